// realtime, --serve and the link's address (realtime.h).
#include "realtime.h"

#include "script_error.h"
#include "script_values.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace realtime {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultHz = 60;
constexpr double kMostHz = 1000;
constexpr double kMostFrames = 1e8;
// Frames this far behind the wall clock are not made up in a burst.
constexpr std::chrono::milliseconds kMostBehind{250};

// The comparisons on SECONDS and HZ are negated so that a NaN, which compares false with
// everything, is refused too. The bound on the product also refuses an infinite SECONDS and keeps
// the later rounding to a long in range; at 60 HZ it allows about 1666666 seconds.
std::pair<double, double> Words(const Args& a) {
    const double seconds = ParseNumber(a[0], "SECONDS");
    const double hz = a.size() > 1 ? ParseNumber(a[1], "HZ") : kDefaultHz;
    if (!(seconds >= 0)) throw ScriptError("SECONDS must not be negative");
    if (!(hz > 0) || hz > kMostHz) throw ScriptError("HZ must be above 0 and at most 1000");
    if (seconds * hz > kMostFrames) throw ScriptError("that is more than 100000000 frames");
    return {seconds, hz};
}

// Frames paced to the wall clock, while more() says so.
template <typename More>
void Run(double hz, More more) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    Clock::time_point due = Clock::now();
    for (long frame = 0; more(frame); ++frame) {
        // Sleeping until a set time, not for a period, takes a step's own duration out of the
        // wait. The first frame is due at once.
        std::this_thread::sleep_until(due);
        // Read anew for each frame, so a changed acceleration counts from the next one: at 10
        // times and 60 HZ, dt is 1/6 s.
        const double dt = simhost::TimeAcceleration() / hz;
        std::string why;
        if (!simhost::Step(dt, dt, &why)) throw ScriptError("cannot step: " + why);
        due += period;
        const Clock::time_point now = Clock::now();
        // A 300 ms step at 60 HZ ends about 283 ms past the next due time, so the schedule
        // restarts from now. A smaller lag is kept and made up by frames that do not sleep.
        if (now - due > kMostBehind) due = now;
    }
}

// What the link's last line in the log said: nothing yet, that it serves, or
// that it does not (and why).
enum class LinkState { kUnknown, kServing, kNotServing };
// Set by AnnounceLink and read by LinkNotServing, whose answer is therefore as old as the last
// AnnounceLink call.
LinkState g_link = LinkState::kUnknown;
std::string g_notServing;

}  // namespace

void CheckWords(const Args& a) { Words(a); }

void Realtime(CommandContext&, const Args& a) {
    const auto [seconds, hz] = Words(a);
    if (!simhost::SimulationRunning()) throw ScriptError("cannot run in real time: no simulation is running");
    // Rounded to the nearest frame: 0.01 s at 60 HZ is 0.6, so one frame; 0.005 s is 0.3, so none.
    const long frames = std::lround(seconds * hz);
    Run(hz, [frames](long frame) { return frame < frames; });
}

bool Serve(const volatile std::sig_atomic_t* stop, std::string* why) {
    if (!simhost::SimulationRunning()) {
        *why = "no simulation is running at the script's end";
        return false;
    }
    try {
        // Asked before each frame's sleep, so a stop that comes during the sleep still lets that
        // frame step. A simulation that ends meanwhile also ends the loop, and counts as success.
        Run(kDefaultHz, [stop](long) { return *stop == 0 && simhost::SimulationRunning(); });
    } catch (const ScriptError& e) {
        *why = e.what();
        return false;
    }
    return true;
}

void AnnounceLink(std::ostream& err) {
    static std::string path;
    static std::streamoff read = 0;
    static std::string partial;
    const std::string now = simhost::LogPath();
    if (now != path) {
        path = now;
        read = 0;
        partial.clear();
    }
    std::ifstream log(path, std::ios::binary);
    if (!log) return;
    log.seekg(0, std::ios::end);
    const std::streamoff size = log.tellg();
    if (size < read) read = 0;   // a fresh log
    if (size == read) return;
    log.seekg(read);
    std::string gained(static_cast<std::size_t>(size - read), '\0');
    log.read(&gained[0], static_cast<std::streamsize>(gained.size()));
    read = size;
    // A line may arrive in pieces over several calls; its beginning waits here until its newline
    // is read.
    partial += gained;
    static const std::string kServing = "VarnexLink: serving on ";
    static const std::string kNotServing = "VarnexLink: not serving: ";
    std::size_t start = 0;
    for (std::size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = partial.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const std::size_t at = line.find(kServing); at != std::string::npos) {
            g_link = LinkState::kServing;
            err << "live link: " << line.substr(at + kServing.size()) << std::endl;
        } else if (const std::size_t why = line.find(kNotServing); why != std::string::npos) {
            g_link = LinkState::kNotServing;
            g_notServing = line.substr(why + kNotServing.size());
            err << "live link: not serving: " << g_notServing << std::endl;
        }
    }
    partial.erase(0, start);
}

bool LinkNotServing(std::string* why) {
    // Also false while no line of the link has been read; *why is then left as it was.
    if (g_link != LinkState::kNotServing) return false;
    *why = g_notServing;
    return true;
}

}  // namespace realtime
