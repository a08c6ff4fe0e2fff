// The link's HTTP server: the routes, their checks, and the event streams.
//
// Rationale: the server runs in a game, reachable by any page a browser of the
// same machine opens, so every request is checked before anything is read or
// queued:
//   - it listens on 127.0.0.1 only, on a socket that a second server cannot
//     share (no SO_REUSEPORT; SO_EXCLUSIVEADDRUSE on Windows), with TCP_NODELAY;
//   - the Host header must name 127.0.0.1, localhost or [::1] with our port
//     (DNS rebinding), else 403, for every request;
//   - edits and deletes need the token (Authorization: Bearer, 401), a
//     matching Origin when one is sent (403), and a running simulation (409);
//   - bodies, headers, connections and event streams are limited (413, 431 or
//     a closed connection, 503): streams can never take every worker;
//   - no CORS header is ever sent.
// Server threads never call the core: they queue jobs on the engine.
#ifndef VARNEX_LINK_SERVER_H
#define VARNEX_LINK_SERVER_H

#include "engine.h"
#include "store.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vlink {

struct ServerSettings {
    int port = 8087;                 // 0: a free one
    std::string token;               // 32 hex digits
    std::string coreVersion;
    std::chrono::milliseconds jobTimeout{2000};
    std::chrono::milliseconds requestDeadline{5000};     // to read a request, header and body
    std::chrono::milliseconds keepAliveInterval{5000};   // an idle stream's comment's period
};

class Server {
public:
    Server(Engine& engine, Store& store);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts serving on a thread of its own; false (with the reason)
    // when the port cannot be had.
    bool Start(const ServerSettings& settings, std::string* why);
    // Stops serving and joins every thread. The engine must be stopped first,
    // so that no stream or request still waits on it.
    void Stop();
    int Port() const { return port_; }
    // The log as of the pause, served while paused. [sim-thread]
    void KeepLogForPause();

    struct Impl;

private:
    Engine& engine_;
    Store& store_;
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
    int port_ = 0;
    bool winsock_ = false;   // started by Start (Windows)
};

}  // namespace vlink

#endif
