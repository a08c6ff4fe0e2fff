// The link's connections (connection.h).
#include "connection.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vlink {

namespace {

using Clock = std::chrono::steady_clock;

// Each idle wait is cut into slices of this length, so a connection waiting for its next request
// notices a stopped server within about 100 ms instead of after the whole keep-alive time.
constexpr std::chrono::milliseconds kIdlePoll{100};     // between looks at the server's state
constexpr std::chrono::milliseconds kDrainTime{1000};   // for a refused request's rest
constexpr std::size_t kDrainBytes = 1 << 20;

// What the handlers tell the connection about the request it is answering.
struct Exchange {
    bool parsed = false;      // its line and headers were read whole
    bool bodyTaken = false;   // a handler after the body ran
    bool close = false;       // the connection ends with this answer
};
// httplib's handlers receive only the request and response, so they reach the connection's state
// through this pointer. It is set while process_and_close_socket serves a connection on this
// thread, and null otherwise.
thread_local Exchange* t_exchange = nullptr;

// Judged from the headers alone: "Content-Length: 0" counts as no body, while any
// Transfer-Encoding counts as one, even if it turns out empty.
bool DeclaresBody(const httplib::Request& req) {
    if (req.has_header("Transfer-Encoding")) return true;
    return req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0";
}

// Splits a duration into the pair that select takes: 1500000 us becomes {1, 500000}. A negative
// duration becomes a zero wait.
std::pair<time_t, time_t> SecondsAndMicros(std::chrono::microseconds t) {
    if (t.count() < 0) t = std::chrono::microseconds(0);
    return {static_cast<time_t>(t.count() / 1000000), static_cast<time_t>(t.count() % 1000000)};
}

// One connection's stream, for all its requests: what was read and not yet
// taken stays for the next request.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, std::chrono::microseconds readTimeout, std::chrono::microseconds writeTimeout)
        : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

    // A request begins: its reads end at `deadline`.
    void Begin(Clock::time_point deadline) { deadline_ = deadline; }
    bool Buffered() const { return at_ < size_; }
    bool TimedOut() const { return timedOut_; }

    // Bytes already buffered answer at once, without a look at the socket or the deadline.
    bool is_readable() const override { return Buffered() || WaitReadable(readTimeout_); }
    bool is_writable() const override {
        const auto [s, us] = SecondsAndMicros(writeTimeout_);
        return httplib::detail::select_write(sock_, s, us) > 0 && httplib::detail::is_socket_alive(sock_);
    }

    // Serves what is buffered first and touches the socket only when nothing is left, so a read
    // may return less than asked: with 300 bytes buffered, a request for 1000 gets 300. A timeout
    // gives -1; the socket's own 0 or error is passed on and leaves the buffer empty.
    ssize_t read(char* ptr, std::size_t size) override {
        if (!Buffered()) {
            if (!WaitReadable(readTimeout_)) return -1;
            const ssize_t n = httplib::detail::read_socket(sock_, buffer_, sizeof buffer_, 0);
            if (n <= 0) return n;
            at_ = 0;
            size_ = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(size, size_ - at_);
        std::memcpy(ptr, buffer_ + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    // Bounded by the write timeout alone, as the request's deadline covers reads only. It may send
    // less than `size`; the caller gets the count sent.
    ssize_t write(const char* ptr, std::size_t size) override {
        if (!is_writable()) return -1;
#if defined(_WIN32)
        // Winsock's send takes its length as an int.
        size = std::min(size, static_cast<std::size_t>(std::numeric_limits<int>::max()));
#endif
        return httplib::detail::send_socket(sock_, ptr, size, CPPHTTPLIB_SEND_FLAGS);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        httplib::detail::get_remote_ip_and_port(sock_, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        httplib::detail::get_local_ip_and_port(sock_, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    // Readable within `timeout` and before the request's deadline.
    bool WaitReadable(std::chrono::microseconds timeout) const {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) {
            timedOut_ = true;
            return false;
        }
        // The shorter limit wins: with a 5 s read timeout and 2 s left to the deadline, the wait
        // is 2 s.
        const auto [s, us] = SecondsAndMicros(std::min(timeout, left));
        if (httplib::detail::select_read(sock_, s, us) > 0) return true;
        // A wait that ended on the read timeout alone, with the deadline still ahead, is not
        // recorded as timed out. Once set, the flag stays set; the connection's loop ends on it.
        if (Clock::now() >= deadline_) timedOut_ = true;
        return false;
    }

    socket_t sock_;
    std::chrono::microseconds readTimeout_, writeTimeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
    mutable bool timedOut_ = false;
    char buffer_[4096];
    // The unread bytes are [at_, size_) of buffer_; equal values mean empty.
    std::size_t at_ = 0, size_ = 0;
};

// Shuts the sending side and reads what the client still sends (a refused
// body) for a moment, so that closing does not reset the connection before
// the client has read its answer.
void DrainAndClose(socket_t sock) {
#ifdef _WIN32
    shutdown(sock, SD_SEND);
#else
    shutdown(sock, SHUT_WR);
#endif
    // One time limit for the whole drain, not one for each read, so a slow sender cannot stretch
    // it. The byte limit is checked before each read, so the last read may pass it by less than
    // one sink.
    const Clock::time_point until = Clock::now() + kDrainTime;
    std::size_t drained = 0;
    char sink[4096];
    while (drained < kDrainBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
        if (left.count() <= 0) break;
        const auto [s, us] = SecondsAndMicros(left);
        if (httplib::detail::select_read(sock, s, us) <= 0) break;
        const ssize_t n = httplib::detail::read_socket(sock, sink, sizeof sink, 0);
        if (n <= 0) break;
        drained += static_cast<std::size_t>(n);
    }
}

}  // namespace

HttpServer::HttpServer() {
    // Runs once the answer is decided and before it is written, the last point at which its
    // headers can still announce the close. If the request was not parsed, or its declared body
    // was not taken, where the next request starts in the stream is unknown, so the connection
    // cannot go on.
    set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        Exchange* x = t_exchange;
        if (x == nullptr) return;
        if (!x->parsed || (DeclaresBody(req) && !x->bodyTaken)) x->close = true;
        if (x->close) {
            // set_header adds a header rather than replacing it, so the old values go first.
            res.headers.erase("Keep-Alive");
            res.headers.erase("Connection");
            res.set_header("Connection", "close");
        }
    });
}

void HttpServer::HandleAfterBody(const std::string& method, Handler handler) {
    // The wrapper sets the mark before the handler runs, so a handler that throws still counts as
    // having had its body. Registration is on "/", the path that process_and_close_socket gives
    // every parsed request. A method other than the four below registers nothing.
    Handler marked = [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        if (t_exchange != nullptr) t_exchange->bodyTaken = true;
        handler(req, res);
    };
    if (method == "PUT") Put("/", std::move(marked));
    else if (method == "DELETE") Delete("/", std::move(marked));
    else if (method == "POST") Post("/", std::move(marked));
    else if (method == "PATCH") Patch("/", std::move(marked));
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    std::string remoteAddr, localAddr;
    int remotePort = 0, localPort = 0;
    httplib::detail::get_remote_ip_and_port(sock, remoteAddr, remotePort);
    httplib::detail::get_local_ip_and_port(sock, localAddr, localPort);

    using std::chrono::microseconds;
    using std::chrono::seconds;
    ConnectionStream stream(sock, seconds(read_timeout_sec_) + microseconds(read_timeout_usec_),
                            seconds(write_timeout_sec_) + microseconds(write_timeout_usec_));
    Exchange exchange;
    t_exchange = &exchange;
    // httplib calls this for a request whose line and headers it has read; one that fails earlier
    // leaves `parsed` false, and its answer closes the connection.
    const auto setup = [&exchange](httplib::Request& req) {
        exchange.parsed = true;
        req.path = "/";   // the pre-routing handler has routed it on its target
    };

    bool ok = false;
    // The last permitted request is processed with left == 1, which tells httplib to close after
    // it.
    for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
        // The next request: bytes already read, or some within the keep-alive time.
        const Clock::time_point idleUntil = Clock::now() + seconds(keep_alive_timeout_sec_);
        // A pipelined request may sit wholly in the buffer, where select on the socket would not
        // see it.
        bool ready = stream.Buffered();
        while (!ready && svr_sock_ != INVALID_SOCKET && Clock::now() < idleUntil) {
            const auto [s, us] = SecondsAndMicros(kIdlePoll);
            const ssize_t r = httplib::detail::select_read(sock, s, us);
            if (r < 0) break;
            ready = r > 0;
        }
        if (!ready || svr_sock_ == INVALID_SOCKET) break;

        // Reset for each request, or the body taken by one would vouch for the next. The deadline
        // starts only here, with input at hand, so idle time before the request does not use it
        // up.
        exchange = Exchange{};
        stream.Begin(Clock::now() + requestDeadline_);
        bool closed = false;
        ok = process_request(stream, remoteAddr, remotePort, localAddr, localPort, left == 1, closed, setup);
        if (!ok || closed || exchange.close || stream.TimedOut()) break;
    }
    // `exchange` is about to go out of scope, and the thread may serve other connections.
    t_exchange = nullptr;
    // Only a connection ended with input possibly still on its way is drained; the others close at
    // once.
    if (exchange.close || stream.TimedOut()) DrainAndClose(sock);
    httplib::detail::shutdown_socket(sock);
    httplib::detail::close_socket(sock);
    return ok;
}

}  // namespace vlink
