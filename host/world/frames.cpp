// The simulation's frames and its clock, and the notifications of what happens
// in the world (a vessel made, the focus moved, a vessel leaving).
//
// A frame's times are set once at its start and hold through all of it:
// simulation time and step, system time and step, the MJD. System time is made
// of the frames' lengths, never of the wall clock, so two runs of a script see
// the same times. A frame begins with the user's input (events::FrameBegun: the
// keys), paused or not; it runs, unless paused, the pre-step (events::PreStep:
// the modules' then the vessels'), the motion's update (motion/motion.h), the
// post-step; paused or not it ends with the deletions oapiDeleteVessel asked for, so a handle that was live at a frame's start stays valid until its
// post-step is over. Pause and time acceleration change as the simulator changes
// them: a pause at once (clbkPause), the frame under way finishing as it began;
// a time acceleration a module asks for during a frame at the next frame's start,
// one asked for between frames at once, each with clbkTimeAccChanged.
//
// A step's frames take their ends from the step's start, so that many short
// frames add up to exactly the time asked for.
#include "frames.h"
#include "world.h"
#include "motion/motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace simhost {
namespace {

constexpr double kSecondsPerDay = 86400.0;

struct Clock {
    bool running = false;
    bool paused = false;
    bool inFrame = false;
    double mjd0 = 51544.5;
    double simt = 0, simdt = 0;
    double syst = 0, sysdt = 0;
    double warp = 1;
    double requestedWarp = 0;   // a module's request during a frame; 0: none
    std::vector<OBJHANDLE> doomed;   // oapiDeleteVessel's, in the order asked
};

Clock& TheClock() {
    static auto* clock = new Clock;
    return *clock;
}

// Marks the frame under way for as long as it lasts, whatever a module throws.
struct FrameScope {
    FrameScope() { TheClock().inFrame = true; }
    ~FrameScope() { TheClock().inFrame = false; }
};

void ChangeWarp(double warp) {
    Clock& c = TheClock();
    const double old = c.warp;
    if (warp == old) return;
    c.warp = warp;
    events::TimeAccelerationChanged(warp, old);
}

double ClampedWarp(double warp) { return std::min(kMaxTimeAcceleration, std::max(kMinTimeAcceleration, warp)); }

// The deletions asked for, each vessel whole before the next; a deletion may ask
// for more.
void CarryOutDeletions() {
    Clock& c = TheClock();
    while (!c.doomed.empty()) {
        const OBJHANDLE h = c.doomed.front();
        c.doomed.erase(c.doomed.begin());
        simDeleteObject(h);
    }
}

// One frame whose simulation time ends at simt (unless paused) and whose system
// time ends at syst.
void RunFrame(double length, double simt, double syst) {
    Clock& c = TheClock();
    FrameScope frame;
    const bool paused = c.paused;
    c.sysdt = syst - c.syst;
    c.syst = syst;
    c.simdt = paused ? 0 : length;
    if (!paused) c.simt = simt;
    const double t = c.simt, dt = c.simdt, mjd = c.mjd0 + c.simt / kSecondsPerDay;
    events::FrameBegun(!paused);
    if (!paused) {
        events::PreStep(t, dt, mjd);
        AdvanceVessels(dt);
        events::PostStep(t, dt, mjd);
    }
    CarryOutDeletions();
}

}  // namespace

bool StartSimulation(double mjd, std::string* error) {
    Clock& c = TheClock();
    if (c.running) {
        if (error) *error = "a simulation is running already";
        return false;
    }
    if (!std::isfinite(mjd)) {
        if (error) *error = "the MJD must be a finite number";
        return false;
    }
    c = Clock{};
    c.running = true;
    c.mjd0 = mjd;
    // As in the simulator, the focus is announced before the start.
    events::SimulationStarted(FocusVessel());
    return true;
}

bool EndSimulation(std::string* error) {
    Clock& c = TheClock();
    if (!c.running) {
        if (error) *error = "no simulation is running";
        return false;
    }
    CarryOutDeletions();
    events::SimulationEnding();
    c = Clock{};
    return true;
}

bool Step(double seconds, double dt, std::string* error) {
    Clock& c = TheClock();
    if (!c.running) {
        if (error) *error = "no simulation is running";
        return false;
    }
    if (!(seconds >= 0) || !(dt >= 0)) {
        if (error) *error = "step lengths must not be negative";
        return false;
    }
    if (!std::isfinite(c.simt + seconds) || !std::isfinite(c.syst + seconds / c.warp)) {
        if (error) *error = "the simulation time would become infinite";
        return false;
    }
    if (dt == 0 || dt > seconds) dt = seconds;
    const long frames = dt > 0 ? std::max(1L, static_cast<long>(std::ceil(seconds / dt - 1e-9))) : 1;
    const double simStart = c.simt;
    double skipped = 0;   // the planned time of paused frames, which simulation time never saw
    // System time runs from the last change of time acceleration.
    double sysStart = c.syst, sysFrom = 0, warp = c.warp;
    double done = 0;
    for (long k = 1; k <= frames && c.running; ++k) {
        if (c.requestedWarp != 0) {
            ChangeWarp(c.requestedWarp);
            c.requestedWarp = 0;
        }
        if (c.warp != warp) {
            sysStart = c.syst;
            sysFrom = done;
            warp = c.warp;
        }
        const double to = k == frames ? seconds : std::min(seconds, static_cast<double>(k) * dt);
        const double length = to - done;
        done = to;
        if (c.paused) skipped += length;
        RunFrame(length, simStart + to - skipped, sysStart + (to - sysFrom) / warp);
    }
    return true;
}

void SetPaused(bool paused) {
    Clock& c = TheClock();
    if (!c.running || c.paused == paused) return;
    c.paused = paused;
    events::PauseChanged(paused);
}

bool SetTimeAcceleration(double warp, std::string* error) {
    if (!TheClock().running) {
        if (error) *error = "no simulation is running";
        return false;
    }
    if (!(warp >= kMinTimeAcceleration && warp <= kMaxTimeAcceleration)) {
        if (error) *error = "the time acceleration must lie between 0.1 and 100000";
        return false;
    }
    TheClock().requestedWarp = 0;
    ChangeWarp(warp);
    return true;
}

bool SimulationRunning() { return TheClock().running; }
bool Paused() { return TheClock().paused; }
double SimTime() { return TheClock().simt; }
double Mjd() { return TheClock().mjd0 + TheClock().simt / kSecondsPerDay; }
double SimStep() { return TheClock().simdt; }
double SysTime() { return TheClock().syst; }
double SysStep() { return TheClock().sysdt; }
double TimeAcceleration() { return TheClock().warp; }

void ForgetDeletion(OBJHANDLE hVessel) {
    auto& doomed = TheClock().doomed;
    doomed.erase(std::remove(doomed.begin(), doomed.end(), hVessel), doomed.end());
}

double MjdAt(double simt) { return TheClock().mjd0 + simt / kSecondsPerDay; }
double SysMjd() { return TheClock().mjd0 + TheClock().syst / kSecondsPerDay; }

void RequestTimeAcceleration(double warp) {
    Clock& c = TheClock();
    if (!c.running || !(warp == warp)) return;
    // As in the simulator, out-of-range requests are held to the range.
    if (c.inFrame) c.requestedWarp = ClampedWarp(warp);
    else ChangeWarp(ClampedWarp(warp));
}

bool RequestDeletion(OBJHANDLE hVessel) {
    if (simObjectType(hVessel) != OBJTP_VESSEL) return false;
    Clock& c = TheClock();
    if (!c.running) return simDeleteObject(hVessel);
    if (std::find(c.doomed.begin(), c.doomed.end(), hVessel) == c.doomed.end()) c.doomed.push_back(hVessel);
    return true;
}

}  // namespace simhost
