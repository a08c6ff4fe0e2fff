// The link's server (server.h): checks, routes and event streams.
//
// Every request passes the pre-routing handler first, before its body is read:
// the Host check, the route and its methods, and for edits the Origin, the
// token and the pause. Reads are answered there; edits go on to have their body
// read (within the size limit) and to their handlers.
#include "server.h"

#include "json_mapping.h"
#include "link_page.h"
#include "varx_version.h"

#include "connection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

namespace vlink {

namespace {

using httplib::Request;
using httplib::Response;
using Handled = httplib::Server::HandlerResponse;

// 65,536 bytes, far more than the small JSON object that a put carries.
constexpr std::size_t kBodyLimit = 64 * 1024;
constexpr std::size_t kWorkers = 12;         // at most 4 of them streaming
// With all 12 workers busy, up to 32 further connections queue for one.
constexpr std::size_t kWaitingConnections = 32;
// How long an idle connection is held open for its next request. The comments written to quiet
// event streams follow settings.keepAliveInterval instead.
constexpr std::chrono::seconds kKeepAlive{5};
// Events per second of a stream: the default 20 leaves 50 ms between events, 0.1 leaves 10 s and
// 60 about 17 ms.
constexpr double kDefaultHz = 20, kLeastHz = 0.1, kMostHz = 60;

void Reply(Response& res, int status, const Json& body) {
    res.status = status;
    // Names are carried as code points up to U+00FF, so a body is always UTF-8;
    // should a byte slip through, it is replaced, never thrown on.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}


void Fail(Response& res, int status, const std::string& why) { Reply(res, status, Json{{"error", why}}); }

std::string Lower(std::string s) {
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which bytes above 0x7F would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Equal texts in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b) {
    // The loop below indexes both strings by a's length, so the lengths must agree first.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered without an early exit. A bit once set in diff stays set, so it ends
    // at 0 only if every byte matched.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

enum class Route { kNone, kPage, kVersion, kVariables, kVariable, kLog, kEvents };

// page is set for kPage only. segments can be filled although the route stays kNone, when a
// variable's path has the wrong number of them.
struct Parsed {
    Route route = Route::kNone;
    const PageFile* page = nullptr;
    std::vector<std::string> segments;   // of a variable's path, still encoded
};

// The route of a request's target (its path as sent, so that an encoded "/"
// stays inside its segment).
Parsed Match(const std::string& target) {
    Parsed p;
    // Without a "?" find gives npos, and substr then takes the whole target.
    const std::string path = target.substr(0, target.find('?'));
    for (std::size_t i = 0; i < kPageFileCount; ++i)
        if (path == kPageFiles[i].path) {
            p.route = Route::kPage;
            p.page = &kPageFiles[i];
            return p;
        }
    if (path == "/api/v1/version") p.route = Route::kVersion;
    else if (path == "/api/v1/variables") p.route = Route::kVariables;
    else if (path == "/api/v1/log") p.route = Route::kLog;
    else if (path == "/api/v1/events") p.route = Route::kEvents;
    else {
        const std::string prefix = "/api/v1/variables/";
        if (path.compare(0, prefix.size(), prefix) != 0) return p;
        std::string rest = path.substr(prefix.size());
        std::size_t at = 0;
        // Splits at each "/" and keeps empty pieces: "a/b%2Fc/d" gives "a", "b%2Fc" and "d", while
        // "a/b/c/" gives a fourth, empty segment and so no route.
        for (;;) {
            const std::size_t slash = rest.find('/', at);
            p.segments.push_back(rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        if (p.segments.size() == 3) p.route = Route::kVariable;
    }
    return p;
}

// A vessel as a request names it: its name, or "@" and its handle's text.
bool ParseVessel(const std::string& bytes, Target* t) {
    // A leading "@" is read as a handle in every case, so a vessel whose own name begins with "@"
    // is reached by its handle.
    if (!bytes.empty() && bytes[0] == '@') {
        t->byHandle = true;
        return ParseHandleHex(std::string_view(bytes).substr(1), &t->handle);
    }
    t->byHandle = false;
    t->vessel = bytes;
    return !bytes.empty();
}

// Needs exactly three segments, which it indexes unchecked: call it only for a match whose route
// is kVariable. On false, why is set and t may be partly filled.
bool ParseTarget(const Parsed& p, Target* t, std::string* why) {
    std::string vessel;
    if (!DecodeSegment(p.segments[0], &vessel) || !ParseVessel(vessel, t)) {
        *why = "the vessel segment names no vessel (a name, or @ and a handle)";
        return false;
    }
    if (!DecodeSegment(p.segments[1], &t->module) || !DecodeSegment(p.segments[2], &t->name)) {
        *why = "a name segment is empty or not percent-encoded UTF-8 of code points from U+0001 to U+00FF";
        return false;
    }
    return true;
}

// The variable an edit's path names; false, with the answer given, when it names none.
bool VariableTarget(const Request& req, Response& res, Target* t) {
    // The target is matched a second time because a handler is given the request alone, not what
    // PreRoute parsed.
    const Parsed p = Match(req.target);
    std::string why;
    if (p.route != Route::kVariable) {
        Fail(res, 404, "no such path");
        return false;
    }
    if (!ParseTarget(p, t, &why)) {
        Fail(res, 400, why);
        return false;
    }
    return true;
}

// The filters of a listing or a stream: exact names, each optional.
struct Filter {
    bool vessel = false, module = false, name = false;
    Target target;     // the vessel, module and name to match
    // A type code, or 0 to let every type through.
    char type = 0;

    // An unset filter lets everything through and the set ones must all match. A vessel without a
    // name never passes a filter by name, only one by handle. The parameter t hides nothing of use
    // here: it is the variable's type code, with 0 for one that is not known.
    bool Passes(const Vessel& v, const std::string& m, const std::string& n, char t) const {
        if (vessel) {
            if (target.byHandle ? v.handle != target.handle : (!v.named || v.name != target.vessel)) return false;
        }
        if (module && m != target.module) return false;
        if (name && n != target.name) return false;
        // A t of 0 passes even a set type filter. Removed variables are tested that way, so a
        // stream filtered by type also reports removals of other types.
        return type == 0 || t == 0 || t == type;
    }
    bool Passes(const Vessel& v, const Variable& var) const { return Passes(v, var.module, var.name, var.value.type); }
};

// Fills f from the query and returns false with why set at the first bad filter. Absent filters
// leave f's defaults, which match everything.
bool ParseFilter(const Request& req, Filter* f, std::string* why) {
    // Gives false both for an absent filter and for a bad one; only why tells the two apart. That
    // is why it is cleared first and looked at after each call.
    auto param = [&](const char* key, std::string* bytes) {
        if (!req.has_param(key)) return false;
        if (!Utf8ToBytes(req.get_param_value(key), bytes) || bytes->empty()) {
            *why = std::string("the filter ") + key + " is empty or has a code point above U+00FF";
            return false;
        }
        return true;
    };
    std::string text;
    why->clear();
    if (param("vessel", &text)) {
        f->vessel = true;
        if (!ParseVessel(text, &f->target)) *why = "the vessel filter names no vessel";
    }
    if (!why->empty()) return false;
    f->module = param("module", &f->target.module);
    if (!why->empty()) return false;
    f->name = param("name", &f->target.name);
    if (!why->empty()) return false;
    if (param("type", &text)) {
        // TypeCode gives 0 for an unknown word. It has to be refused here, since a type of 0 in
        // the filter would mean no type filter at all.
        f->type = TypeCode(text);
        if (f->type == 0) *why = "unknown type; the types are " + TypeWordList();
    }
    return why->empty();
}

// The paused flag passed in covers a pause that began after the frame was taken; the frame's own
// flag counts as well. A stream passes false and so reports the frame's flag alone.
Json Listing(const Frame& frame, bool paused, const Filter& filter) {
    Json vars = Json::array();
    // A variable's vessel is an index into the vessels of the same snapshot, so the two lists must
    // never be mixed between frames.
    const Snapshot& s = *frame.snapshot;
    for (const Variable& v : s.variables)
        if (filter.Passes(s.vessels[v.vessel], v)) vars.push_back(VariableJson(s.vessels[v.vessel], v));
    return Json{{"paused", paused || frame.paused}, {"time", frame.time}, {"frame", frame.frame}, {"variables", vars}};
}

// The filter applies to added, changed and removed variables. Log entries and edits go to every
// stream whole, whatever its filter.
Json ChangesJson(const FeedEvent& e, const Filter& filter) {
    Json added = Json::array(), changed = Json::array(), removed = Json::array(), log = Json::array(),
         edits = Json::array();
    for (const VariableRef& v : e.added)
        if (filter.Passes(v.vessel(), *v.variable)) added.push_back(VariableJson(v.vessel(), *v.variable));
    for (const VariableRef& v : e.changed)
        if (filter.Passes(v.vessel(), *v.variable)) changed.push_back(VariableJson(v.vessel(), *v.variable));
    for (const Removed* r : e.removed)
        if (filter.Passes(r->vessel, r->module, r->name, 0)) removed.push_back(RemovedJson(*r));
    for (const LogEntry* l : e.log) log.push_back(LogEntryJson(*l));
    for (const Edit* x : e.edits) edits.push_back(EditJson(*x));
    return Json{{"time", e.time},               {"frame", e.frame},         {"paused", e.paused},
                {"added", added},               {"changed", changed},       {"removed", removed},
                {"log", log},                   {"edits", edits},           {"logRestarted", e.logRestarted}};
}

std::string WallClock() {
    const std::time_t now = std::time(nullptr);
    // Zeroed, so that the result is an empty string should gmtime give null.
    char text[32] = {};
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
    return text;
}

// A name for a log line: JSON with every byte outside printable ASCII escaped,
// so that no name can make a line of its own.
std::string LogWord(const std::string& bytes) { return BytesJson(bytes).dump(-1, ' ', true); }

// The record of an edit of `t` on `vessel` at the engine's time, its value
// still to be set for a put.
Edit EditOf(const Engine& engine, bool put, const Vessel& vessel, const Target& t) {
    Edit edit;
    edit.time = engine.Time();
    edit.wall = WallClock();
    edit.put = put;
    edit.vessel = vessel;
    edit.module = t.module;
    edit.name = t.name;
    return edit;
}

// The words of an edit's log line that name its variable.
std::string EditedWords(const Vessel& vessel, const Target& t) {
    // A vessel without a name is written by its handle instead.
    return "vessel " + LogWord(vessel.named ? vessel.name : HandleHex(vessel.handle)) + " module " +
           LogWord(t.module) + " variable " + LogWord(t.name);
}

// Turns a job that did not run to its end into an answer. For kDone it leaves the response
// untouched, because the caller then has the store's own answer to give.
void Outcome(Response& res, Engine::Outcome o) {
    switch (o) {
    case Engine::Outcome::kDone: return;
    case Engine::Outcome::kPaused: return Fail(res, 409, "paused");
    case Engine::Outcome::kTimedOut: return Fail(res, 503, "the simulation did not take the request in time");
    case Engine::Outcome::kStopped: return Fail(res, 503, "the simulation is not running");
    case Engine::Outcome::kBusy: return Fail(res, 503, "too many requests are waiting");
    }
}

}  // namespace

// The state of one run of the server, made by Start and dropped by Stop. The handlers and the
// listening thread hold references into it, so it may go only after that thread is joined.
struct Server::Impl {
    Impl(Engine& e, Store& s) : engine(e), store(s) {}

    Engine& engine;
    Store& store;
    ServerSettings settings;
    HttpServer http;
    // Filled once the port is known and before the listening thread starts, then only read, so the
    // workers need no lock for them.
    std::vector<std::string> hosts, origins;   // lower case
    // Guards pausedLog, which KeepLogForPause replaces while workers may be copying it.
    std::mutex logMutex;
    std::vector<LogEntry> pausedLog;

    bool HostAllowed(const Request& req) const {
        if (!req.has_header("Host")) return false;
        return std::find(hosts.begin(), hosts.end(), Lower(req.get_header_value("Host"))) != hosts.end();
    }
    // A missing Origin passes, since clients other than browsers commonly send none. An edit still
    // has to show the token.
    bool OriginAllowed(const Request& req) const {
        if (!req.has_header("Origin")) return true;
        return std::find(origins.begin(), origins.end(), Lower(req.get_header_value("Origin"))) != origins.end();
    }
    bool Authorized(const Request& req) const {
        const std::string value = req.get_header_value("Authorization");
        const std::string scheme = "Bearer ";
        // The scheme's case does not matter, the token's does. A value no longer than "Bearer " (7
        // characters) holds no token; a missing header comes as an empty string and fails here
        // too.
        if (value.size() <= scheme.size() || Lower(value.substr(0, scheme.size())) != Lower(scheme)) return false;
        return SameSecret(value.substr(scheme.size()), settings.token);
    }

    Handled PreRoute(const Request& req, Response& res);
    void Version(Response& res);
    void Variables(const Request& req, Response& res);
    void GetVariable(const Target& t, Response& res);
    void Log(Response& res);
    void Events(const Request& req, Response& res);
    void Put(const Request& req, Response& res);
    void Delete(const Request& req, Response& res);
};

// Returning Handled ends the request with the response as it stands; Unhandled lets the library
// read the body and go on to Put or Delete. The Host check comes first, so that a foreign host
// name learns nothing about the paths.
Handled Server::Impl::PreRoute(const Request& req, Response& res) {
    if (!HostAllowed(req)) {
        Fail(res, 403, "the Host header must be 127.0.0.1, localhost or [::1] with the link's port");
        return Handled::Handled;
    }
    const Parsed p = Match(req.target);
    if (p.route == Route::kNone) {
        Fail(res, 404, "no such path");
        return Handled::Handled;
    }
    // HEAD takes the same way as GET through the routes below.
    const bool read = req.method == "GET" || req.method == "HEAD";
    // PUT and DELETE count as edits on a variable's path only. A PUT to /api/v1/log is neither
    // read nor edit and gets 405 with "GET, HEAD" allowed.
    const bool edit = p.route == Route::kVariable && (req.method == "PUT" || req.method == "DELETE");
    if (!read && !edit) {
        res.set_header("Allow", p.route == Route::kVariable ? "GET, HEAD, PUT, DELETE" : "GET, HEAD");
        Fail(res, 405, "method not allowed");
        return Handled::Handled;
    }
    if (edit) {
        if (!OriginAllowed(req)) {
            Fail(res, 403, "edits are taken from the link's own page only");
            return Handled::Handled;
        }
        if (!Authorized(req)) {
            res.set_header("WWW-Authenticate", "Bearer");
            Fail(res, 401, "edits need the token of VarnexLink.token as Authorization: Bearer TOKEN");
            return Handled::Handled;
        }
        // Refused before the body is read. A pause can still begin after this check; the engine
        // then reports kPaused to the handler, which gives the same 409.
        if (engine.Paused()) {
            Fail(res, 409, "paused");
            return Handled::Handled;
        }
        return Handled::Unhandled;   // its body is read, then Put or Delete
    }
    switch (p.route) {
    case Route::kPage: {
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
                       "frame-ancestors 'none'");
        res.set_content(reinterpret_cast<const char*>(p.page->data), p.page->size, p.page->type);
        break;
    }
    case Route::kVersion: Version(res); break;
    case Route::kVariables: Variables(req, res); break;
    case Route::kVariable: {
        Target t;
        std::string why;
        if (!ParseTarget(p, &t, &why)) Fail(res, 400, why);
        else GetVariable(t, res);
        break;
    }
    case Route::kLog: Log(res); break;
    case Route::kEvents: Events(req, res); break;
    // Answered with 404 above; the case is here so that the switch names every route.
    case Route::kNone: break;
    }
    return Handled::Handled;
}

// Put together from the settings and the engine's state, with no job for the simulation, so it is
// also answered during a pause.
void Server::Impl::Version(Response& res) {
    Reply(res, 200,
          Json{{"link", VARX_VERSION}, {"core", BytesJson(settings.coreVersion)}, {"paused", engine.Paused()},
               {"time", engine.Time()}});
}

void Server::Impl::Variables(const Request& req, Response& res) {
    Filter filter;
    std::string why;
    if (!ParseFilter(req, &filter, &why)) return Fail(res, 400, why);
    // The shared pointer keeps the frame alive while the listing is built from it on this worker,
    // whatever the engine publishes meanwhile.
    std::shared_ptr<const Frame> frame = engine.FreshFrame(settings.jobTimeout);
    if (!frame) return Fail(res, 503, "no snapshot yet: the simulation is not stepping");
    Reply(res, 200, Listing(*frame, engine.Paused(), filter));
}

// Looks the variable up in the store itself, by a job, while the simulation runs. During a pause
// the last frame is searched instead.
void Server::Impl::GetVariable(const Target& t, Response& res) {
    if (engine.Paused()) {
        // The last snapshot, as every read while paused.
        std::shared_ptr<const Frame> frame = engine.Latest();
        if (frame) {
            const Snapshot& s = *frame->snapshot;
            // The type stays 0, so that vessel, module and name alone decide the match.
            Filter exact;
            exact.vessel = exact.module = exact.name = true;
            exact.target = t;
            for (const Variable& v : s.variables)
                if (exact.Passes(s.vessels[v.vessel], v)) return Reply(res, 200, VariableJson(s.vessels[v.vessel], v));
        }
        // Reached when the snapshot lacks the variable and also when there is no frame yet.
        return Fail(res, 404, "no such variable");
    }
    Vessel vessel;
    Variable variable;
    Answer answer;
    // The job writes into this function's locals by reference, so Call must be finished with it by
    // the time it returns, on a timeout too.
    const Engine::Outcome o =
        engine.Call([&] { answer = store.Lookup(t, &vessel, &variable); }, settings.jobTimeout);
    if (o != Engine::Outcome::kDone) return Outcome(res, o);
    // Two results to check in this order: the outcome says whether the job ran, and only then does
    // the answer hold the store's verdict.
    if (answer.status != 200) return Fail(res, answer.status, answer.error);
    Reply(res, 200, VariableJson(vessel, variable));
}

void Server::Impl::Log(Response& res) {
    std::vector<LogEntry> entries;
    if (engine.Paused()) {
        std::lock_guard<std::mutex> lock(logMutex);
        entries = pausedLog;
    } else {
        const Engine::Outcome o = engine.Call([&] { store.ReadLog(&entries); }, settings.jobTimeout);
        // The pause began between the check above and the call, so the kept copy answers here as
        // well.
        if (o == Engine::Outcome::kPaused) {
            std::lock_guard<std::mutex> lock(logMutex);
            entries = pausedLog;
        } else if (o != Engine::Outcome::kDone) {
            return Outcome(res, o);
        }
    }
    Json log = Json::array(), edits = Json::array();
    for (const LogEntry& e : entries) log.push_back(LogEntryJson(e));
    // The edits come from the engine's own record in both cases, paused or running.
    for (const Edit& e : engine.Edits()) edits.push_back(EditJson(e));
    Reply(res, 200, Json{{"entries", log}, {"edits", edits}});
}

namespace {

// One event stream's state, kept by its provider.
struct Stream {
    Stream(const Engine& e, std::uint64_t after) : feed(e, after) {}
    // Remembers how far this client has been served, so each stream moves on at its own pace.
    Feed feed;
    // What Subscribe returned, needed to give the slot back; 0 is no slot.
    int id = 0;
    double hz = kDefaultHz;
    Filter filter;
    // lastEvent begins at the clock's epoch, so the first event is not held back by the rate.
    // lastWrite begins at the stream's opening, and the first keep-alive is counted from there.
    Clock::time_point lastEvent{}, lastWrite = Clock::now();
};

// The longest single wait of a stream: a client that has gone is noticed within about a quarter of
// a second, even at 0.1 events a second.
constexpr std::chrono::milliseconds kStreamLook{250};

// The blank line ends the event. dump() without an indent gives one line and escapes line breaks
// within strings, so a single "data:" field holds it all.
std::string EventText(const char* name, const Json& data) {
    return std::string("event: ") + name + "\ndata: " + data.dump() + "\n\n";
}

}  // namespace

// Checks the request, takes a slot and installs the provider, then returns. The streaming itself
// happens when the library calls the provider, which keeps its worker busy until the stream ends.
void Server::Impl::Events(const Request& req, Response& res) {
    // Another site's page can open a stream (EventSource) though it cannot
    // read it: refused before it takes one of the few slots.
    if (!OriginAllowed(req)) return Fail(res, 403, "event streams are served to the link's own page only");
    Filter filter;
    std::string why;
    if (!ParseFilter(req, &filter, &why)) return Fail(res, 400, why);
    double hz = kDefaultHz;
    if (req.has_param("hz")) {
        const std::string text = req.get_param_value("hz");
        char* end = nullptr;
        // strtod stops at the first character it cannot use, so "20x" leaves end at the "x" and is
        // refused. Writing !(hz >= kLeastHz) instead of hz < kLeastHz refuses "nan" too, as every
        // comparison with it is false.
        hz = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !(hz >= kLeastHz) || hz > kMostHz)
            return Fail(res, 400, "hz must be a number from 0.1 to 60");
    }
    // Read before subscribing; 0 stands for no frame so far.
    const std::shared_ptr<const Frame> before = engine.Latest();
    auto stream = std::make_shared<Stream>(engine, before ? before->seq : 0);
    stream->hz = hz;
    stream->filter = filter;
    // From here on a slot is held. The releaser given with the provider frees it however the
    // stream ends, so no failing return may be put between a successful Subscribe and the
    // provider's installation.
    stream->id = engine.Subscribe(hz);
    if (stream->id == 0) return Fail(res, 503, "too many event streams are open");
    // Asks a reverse proxy that heeds this header to pass events on at once rather than collect
    // them.
    res.set_header("X-Accel-Buffering", "no");
    // The provider outlives this call, so it takes the engine by reference, the interval by value
    // and a share of the stream, and none of this function's locals by reference.
    Engine& e = engine;
    const Clock::duration keepAlive = settings.keepAliveInterval;
    res.set_chunked_content_provider(
        "text/event-stream",
        [&e, stream, keepAlive](std::size_t, httplib::DataSink& sink) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / stream->hz));
            for (;;) {
                // Ends the response properly once the engine is stopped. The worker comes free
                // this way, which Server::Stop needs for its join.
                if (e.Stopped()) {
                    sink.done();
                    return true;
                }
                if (!sink.is_writable()) return false;   // the client has gone: the slot is freed
                const Clock::time_point now = Clock::now();
                const Clock::time_point idleUntil = stream->lastWrite + keepAlive;
                if (now >= idleUntil) {
                    // A comment while there is nothing to send, so that a client
                    // that went without a word is found out by the write.
                    static const char kComment[] = ": keepalive\n\n";
                    // lastEvent is left alone, so a comment does not put off the next event.
                    stream->lastWrite = now;
                    return sink.write(kComment, sizeof kComment - 1);
                }
                // Every wait ends within a look's time, to see the client and the
                // keep-alive due, whatever the stream's rate.
                const Clock::time_point lookAgain = std::min(idleUntil, now + kStreamLook);
                if (now < stream->lastEvent + period) {
                    // No sequence number is greater than UINT64_MAX, so a new frame does not cut
                    // this wait short. At 20 Hz, with an event sent at 0 ms and a frame arriving
                    // at 10 ms, the frame is sent at about 50 ms.
                    e.WaitNewer(UINT64_MAX, std::min(stream->lastEvent + period, lookAgain));   // the stream's rate
                    continue;
                }
                const bool newer = e.WaitNewer(stream->feed.Seen(), lookAgain);
                // A stream opened during a pause may get no newer frame, so it is given its first
                // event from what there is. Once the feed has started, only newer frames count.
                if (newer || (!stream->feed.Started() && e.Paused())) {
                    FeedEvent event = stream->feed.Next();
                    std::string text;
                    if (event.kind == FeedEvent::kSnapshot)
                        text = EventText("snapshot", Listing(*event.latest, false, stream->filter));
                    else if (event.kind == FeedEvent::kChanges)
                        text = EventText("changes", ChangesJson(event, stream->filter));
                    // The feed may have nothing to tell; text is then empty and the loop goes on
                    // waiting.
                    if (!text.empty()) {
                        stream->lastEvent = stream->lastWrite = Clock::now();
                        return sink.write(text.data(), text.size());   // one write an event
                    }
                }
            }
        },
        [&e, stream](bool) { e.Unsubscribe(stream->id); });
}

// The path, the body and the value are checked on the worker, so a malformed request costs the
// simulation thread nothing. Only the store's write, the log line and the record go into the job.
void Server::Impl::Put(const Request& req, Response& res) {
    Target t;
    std::string why;
    if (!VariableTarget(req, res, &t)) return;
    // With exceptions off, a parse error comes back as a discarded value, tested on the next line.
    const Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded()) return Fail(res, 400, "the body is not JSON");
    if (!body.is_object() || !body.contains("type") || !body["type"].is_string() || !body.contains("value"))
        return Fail(res, 400, "the body must be {\"type\": TYPE, \"value\": VALUE}");
    // get_ref would throw for anything but a string; the check above has ruled that out.
    const char type = TypeCode(body["type"].get_ref<const std::string&>());
    if (type == 0) return Fail(res, 400, "unknown type; the types are " + TypeWordList());
    Value value;
    // The type named in the body decides how the value is read, so the two must fit each other.
    if (!ValueFromJson(type, body["value"], &value, &why)) return Fail(res, 400, why);

    Vessel vessel;
    Variable variable;
    Answer answer;
    Engine& e = engine;
    Store& s = store;
    const Engine::Outcome o = engine.Call(
        [&] {
            answer = s.Put(t, value, &vessel, &variable);
            // A refused put leaves neither a log line nor a record.
            if (answer.status != 200) return;
            Edit edit = EditOf(e, true, vessel, t);
            // The value recorded, logged and sent back is the one the store returned in variable,
            // not the one taken from the body.
            edit.value = variable.value;
            // Dumped as ASCII with escapes, so a string value cannot break the log line.
            s.WriteLog("VarnexLink: edit: put " + std::string(TypeWord(type)) + " " +
                       ValueJson(variable.value).dump(-1, ' ', true) + " " + EditedWords(vessel, t));
            e.RecordEdit(std::move(edit));
        },
        settings.jobTimeout);
    if (o != Engine::Outcome::kDone) return Outcome(res, o);
    if (answer.status != 200) return Fail(res, answer.status, answer.error);
    Reply(res, 200, VariableJson(vessel, variable));
}

void Server::Impl::Delete(const Request& req, Response& res) {
    Target t;
    if (!VariableTarget(req, res, &t)) return;
    Vessel vessel;
    Answer answer;
    Engine& e = engine;
    Store& s = store;
    const Engine::Outcome o = engine.Call(
        [&] {
            // The store fills in the vessel, which the log line and the record need even when the
            // request named it by handle.
            answer = s.Delete(t, &vessel);
            if (answer.status != 200) return;
            s.WriteLog("VarnexLink: edit: delete " + EditedWords(vessel, t));
            // A record with put false carries no value of its own.
            e.RecordEdit(EditOf(e, false, vessel, t));
        },
        settings.jobTimeout);
    if (o != Engine::Outcome::kDone) return Outcome(res, o);
    if (answer.status != 200) return Fail(res, answer.status, answer.error);
    Reply(res, 200, Json{{"deleted", true}});
}

// Keeps references only, so the engine and the store must outlive the server. Nothing runs until
// Start.
Server::Server(Engine& engine, Store& store) : engine_(engine), store_(store) {}

// A std::thread destroyed while still joinable ends the process, so the destructor has to stop and
// join.
Server::~Server() { Stop(); }

// Stops a running server first, so it can be called again. On false, why is set and nothing is
// left running: failures after impl_ is made go through Stop, which gives back whatever was taken
// so far.
bool Server::Start(const ServerSettings& settings, std::string* why) {
    Stop();
#ifdef _WIN32
    WSADATA winsock;
    if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) {
        *why = "Winsock does not start";
        return false;
    }
    // Set only after a successful WSAStartup, because each success has to be matched by one
    // WSACleanup, in Stop.
    winsock_ = true;
#endif
    impl_ = std::make_unique<Impl>(engine_, store_);
    Impl& impl = *impl_;
    impl.settings = settings;
    HttpServer& http = impl.http;
    // The library takes ownership of the pool and deletes it when listening ends.
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers, kWaitingConnections); };
    http.set_payload_max_length(kBodyLimit);
    http.set_keep_alive_timeout(kKeepAlive.count());
    // After 100 requests a connection is closed and the client must open another.
    http.set_keep_alive_max_count(100);
    // Two seconds for a read and, below, five for a write, so that a client that stalls does not
    // hold one of the workers for long.
    http.set_read_timeout(2, 0);
    http.set_write_timeout(5, 0);
    http.set_tcp_nodelay(true);
    // A port of our own: on Linux SO_REUSEADDR (which lets a restart bind past
    // old connections, and never lets two listeners share a port) and no
    // SO_REUSEPORT; on Windows SO_EXCLUSIVEADDRUSE alone.
    http.set_socket_options([](socket_t sock) {
        int on = 1;
#ifdef _WIN32
        setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
#else
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    });
    // Answers show a state that changes from step to step, so none may be cached; nosniff makes
    // browsers keep to the declared Content-Type.
    http.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
    // Every handler captures impl by reference, which holds because Stop joins the listening
    // thread before it drops impl_.
    http.set_pre_routing_handler([&impl](const Request& req, Response& res) { return impl.PreRoute(req, res); });
    http.SetRequestDeadline(settings.requestDeadline);
    http.HandleAfterBody("PUT", [&impl](const Request& req, Response& res) { impl.Put(req, res); });
    http.HandleAfterBody("DELETE", [&impl](const Request& req, Response& res) { impl.Delete(req, res); });
    // The library also calls this for errors it raises itself, such as a body over the limit.
    // Those come without a body and get one in the usual JSON form; an answer already written by
    // Fail is kept.
    http.set_error_handler([](const Request&, Response& res) {
        if (res.body.empty()) Fail(res, res.status, httplib::status_message(res.status));
    });
    // What was thrown is not told to the client.
    http.set_exception_handler([](const Request&, Response& res, std::exception_ptr) {
        Fail(res, 500, "the link failed on this request");
    });

    int port = settings.port;
    // Port 0 asks the system for a free port. The number it gives is what Port() and the Host and
    // Origin lists must use, not the setting.
    if (port == 0) {
        port = http.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            *why = "no free port on 127.0.0.1";
            // The thread has not been started yet, so Stop skips the join and only drops impl_ and
            // Winsock.
            Stop();
            return false;
        }
    } else if (!http.bind_to_port("127.0.0.1", port)) {
        *why = "port " + std::to_string(port) + " on 127.0.0.1 is taken or not allowed";
        Stop();
        return false;
    }
    port_ = port;
    const std::string p = std::to_string(port);
    // Possible only after the bind, when the port is certain, and needed before the thread starts,
    // as the first request is checked against these lists.
    impl.hosts = {"127.0.0.1:" + p, "localhost:" + p, "[::1]:" + p};
    impl.origins = {"http://127.0.0.1:" + p, "http://localhost:" + p, "http://[::1]:" + p};
    thread_ = std::thread([&http] { http.listen_after_bind(); });
    // Listening before Start returns: a stop that came before the thread had
    // begun to listen would find nothing to stop, and the join would wait for ever.
    http.wait_until_ready();
    return true;
}

// Safe to repeat, or to call without a Start. The engine should be stopped beforehand, as
// module.cpp does: open streams end by themselves on Stopped(), and the join waits for the workers
// they occupy. WakeStreams cuts their waits short so that they see it at once.
void Server::Stop() {
    if (impl_) {
        engine_.WakeStreams();
        impl_->http.stop();
        if (thread_.joinable()) thread_.join();
        // Only after the join, as the thread and its workers use impl_ until then.
        impl_.reset();
        port_ = 0;
    }
#ifdef _WIN32
    if (winsock_) WSACleanup();
#endif
    winsock_ = false;
}

// Called at the start of a pause, from the simulation thread, so that Log has entries to show
// while jobs are refused. Without a running server there is nowhere to keep them.
void Server::KeepLogForPause() {
    if (!impl_) return;
    std::vector<LogEntry> entries;
    store_.ReadLog(&entries);
    // Taken after the log is read, so requests wait for the move alone and not for the reading.
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    impl_->pausedLog = std::move(entries);
}

}  // namespace vlink
