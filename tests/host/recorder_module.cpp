// A plug-in that writes to the host's log every notification it gets, with the
// times the host answers then, so that a test can hold the host's frames to the
// simulator's order and clock. Built twice: RECORDER_ACTS makes the actor ("A"),
// which also does in its pre-step what some vessels' names ask of a module
// (deletes "Doomed", makes "Spawned" for "Spawner", asks for time acceleration
// 10 for "Warper", pauses for "Pauser", gives "Focuser" the focus); the other
// ("B"), loaded after it, is the witness, which reports in its post-step
// whether the vessel "Doomed" it saw in its pre-step is still valid.
#include "Orbitersdk.h"
#include "log_line.h"

namespace {

#ifdef RECORDER_ACTS
const char kRole[] = "A ";
#else
const char kRole[] = "B ";
#endif

OBJHANDLE Vessel(const char* name) { return oapiGetVesselByName(const_cast<char*>(name)); }

// What the notification was given, and what the host answers during it.
void Times(LogLine& line, double simt, double simdt) {
    line << " t=" << simt << " dt=" << simdt << " sim=" << oapiGetSimTime() << "/" << oapiGetSimStep()
         << " sys=" << oapiGetSysTime() << "/" << oapiGetSysStep();
}

struct Recorder : oapi::Module {
    explicit Recorder(HINSTANCE instance) : oapi::Module(instance) {}
    void clbkSimulationStart(RenderMode) override { LogLine() << kRole << "start"; }
    void clbkSimulationEnd() override { LogLine() << kRole << "end"; }
    void clbkPreStep(double simt, double simdt, double) override {
        {
            LogLine line;
            Times(line << kRole << "pre", simt, simdt);
        }
        seen_ = Vessel("Doomed");
#ifdef RECORDER_ACTS
        Act();
#endif
    }
    void clbkPostStep(double simt, double simdt, double) override {
        {
            LogLine line;
            Times(line << kRole << "post", simt, simdt);
        }
#ifndef RECORDER_ACTS
        if (seen_ != nullptr)
            LogLine() << kRole << "post sees Doomed as " << oapiGetObjectType(seen_) << " "
                      << oapiGetVesselInterface(seen_)->GetName();
#endif
    }
    void clbkFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus) override {
        LogLine line;
        line << kRole << "focus ";
        line.Name(newFocus) << " ";
        line.Name(oldFocus);
    }
    void clbkTimeAccChanged(double newWarp, double oldWarp) override {
        LogLine() << kRole << "warp " << newWarp << " " << oldWarp;
    }
    void clbkNewVessel(OBJHANDLE h) override {
        LogLine line;
        line << kRole << "new ";
        line.Name(h);
    }
    void clbkDeleteVessel(OBJHANDLE h) override {
        LogLine line;
        line << kRole << "delete ";
        line.Name(h) << (oapiGetObjectType(h) == OBJTP_VESSEL ? " (a vessel still)" : "");
    }
    void clbkPause(bool pause) override { LogLine() << kRole << (pause ? "pause on" : "pause off"); }

private:
#ifdef RECORDER_ACTS
    void Act() {
        OBJHANDLE doomed = Vessel("Doomed");
        if (doomed != nullptr && doomed != deleted_) {
            deleted_ = doomed;
            LogLine() << kRole << "deletes Doomed: " << oapiDeleteVessel(doomed);
        }
        if (Vessel("Spawner") != nullptr && !spawned_) {
            spawned_ = true;
            OBJHANDLE made = oapiCreateVesselEx("Spawned", "", nullptr);
            LogLine() << kRole << "made Spawned: " << (made != nullptr && Vessel("Spawned") == made ? "there at once" : "missing");
        }
        if (Vessel("Warper") != nullptr && !warped_) {
            warped_ = true;
            oapiSetTimeAcceleration(10);
            LogLine() << kRole << "asks for warp 10; now " << oapiGetTimeAcceleration();
        }
        if (Vessel("Pauser") != nullptr && !paused_) {
            paused_ = true;
            oapiSetPause(true);
            LogLine() << kRole << "pauses; paused " << oapiGetPause();
        }
        OBJHANDLE focuser = Vessel("Focuser");
        if (focuser != nullptr && !focused_) {
            focused_ = true;
            OBJHANDLE had = oapiSetFocusObject(focuser);
            LogLine line;
            line << kRole << "focuses Focuser; had ";
            line.Name(had) << ", now ";
            line.Name(oapiGetFocusObject());
        }
    }
    OBJHANDLE deleted_ = nullptr;
    bool spawned_ = false, warped_ = false, paused_ = false, focused_ = false;
#endif
    OBJHANDLE seen_ = nullptr;
};

Recorder* g_recorder = nullptr;

}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) { oapiRegisterModule(g_recorder = new Recorder(instance)); }
DLLCLBK void ExitModule(HINSTANCE) { delete g_recorder; }
