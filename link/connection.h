// The link's connections: cpp-httplib's request handling on a socket layer of
// our own.
//
// Rationale: httplib 0.18.7 reads each request of a connection through a fresh
// stream, so the bytes it read ahead of a pipelined request are lost; it keeps a
// connection open after answering a request whose body it never read, so that
// body is parsed as the next request; and it bounds each read, not the whole
// header, so a sender of one byte a second holds a worker for ever. Here one
// stream serves the whole connection (read-ahead kept, requests answered in
// order), reading a request (header and body) has a deadline, and a request
// whose body was not taken, or that could not be parsed, closes the connection
// after its answer ("Connection: close"), its remaining input drained for a
// moment so that the answer is not lost to a reset.
//
// Routing: the pre-routing handler routes every request on its target.
// Handlers registered with HandleAfterBody see the requests it passes on, once
// their body is read; httplib's own matcher (a std::regex, whose matching
// recurses once per character of the address) only ever sees the path "/".
#ifndef VARNEX_LINK_CONNECTION_H
#define VARNEX_LINK_CONNECTION_H

#include "http.h"

#include <chrono>
#include <string>

namespace vlink {

class HttpServer : public httplib::Server {
public:
    HttpServer();

    // Reading one request, header and body, from its first byte: past this
    // the connection is closed.
    void SetRequestDeadline(std::chrono::milliseconds deadline) { requestDeadline_ = deadline; }
    // The handler of METHOD (PUT or DELETE) for every request that the
    // pre-routing handler passes on.
    void HandleAfterBody(const std::string& method, Handler handler);

private:
    bool process_and_close_socket(socket_t sock) override;

    std::chrono::milliseconds requestDeadline_{5000};
};

}  // namespace vlink

#endif
