// A vessel module for the runner's scenarios: each of its vessels shares in the
// core what the host has done to it, under the module name "Ship", so that a
// script can check it with get: the frames it has seen (Frames, int), whether it
// has the focus (Focus, bool), its class name (Class, text), and, at its last
// post-step, the simulation time, system step and MJD (SimTime, SysStep, MJD,
// double). The core is bound at the first vessel's creation, outside any
// library's entry point, and kept.
#include "Orbitersdk.h"
#include "varx_client.h"

namespace {

varx::Client& Core() {
    static varx::Client core;
    if (!core.Loaded()) core.Bind(VNX_CORE_PATH_POSIX);
    return core;
}

class Ship final : public VESSEL2 {
public:
    Ship(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkPostCreation() override {
        Core().VnxPut_c_str_v1("Ship", "Class", GetClassName(), GetHandle());
        Share();
    }
    void clbkFocusChanged(bool getfocus, OBJHANDLE, OBJHANDLE) override {
        focus_ = getfocus;
        Share();
    }
    void clbkPreStep(double, double, double) override { ++frames_; }
    void clbkPostStep(double simt, double, double mjd) override {
        double sysStep = oapiGetSysStep();
        Core().VnxPut_double_v1("Ship", "SimTime", &simt, GetHandle());
        Core().VnxPut_double_v1("Ship", "SysStep", &sysStep, GetHandle());
        Core().VnxPut_double_v1("Ship", "MJD", &mjd, GetHandle());
        Share();
    }

private:
    void Share() {
        Core().VnxPut_int_v1("Ship", "Frames", &frames_, GetHandle());
        Core().VnxPut_bool_v1("Ship", "Focus", &focus_, GetHandle());
    }
    int frames_ = 0;
    bool focus_ = false;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Ship(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<Ship*>(vessel); }
