// A vessel module that writes to the host's log every call the host makes on
// it, so that a test can hold the host to the simulator's order for vessels:
// ovcInit, clbkSetClassCaps, clbkPostCreation, the steps and focus changes,
// ovcExit. A vessel named "Nobody" gets no interface from ovcInit; one named
// "Thrower" lets an exception out of its pre-step (where exceptions are had:
// not in the freestanding build for the simulator's ABI). Built with
// PLAIN_VESSEL, its ovcInit makes a plain VESSEL, whose callbacks the host must
// never call.
#include "Orbitersdk.h"
#include "log_line.h"

#ifndef _WIN32
#  include <stdexcept>
#endif

namespace {

class TestVessel final : public VESSEL2 {
public:
    TestVessel(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel), slide_(0, &group_, 1, _V(0, 0, 1)) {}
    ~TestVessel() { LogLine() << "V " << GetName() << " destroyed"; }

    void clbkSetClassCaps(FILEHANDLE) override {
        LogLine() << "V " << GetName() << " clbkSetClassCaps";
        // A transform object of this module's own, which the host asks its type.
        AddAnimationComponent(CreateAnimation(0), 0, 1, &slide_);
    }
    void clbkPostCreation() override {
        LogLine() << "V " << GetName() << " clbkPostCreation, class " << GetClassName();
    }
    void clbkPreStep(double simt, double simdt, double) override {
#ifndef _WIN32
        if (SameText(GetName(), "Thrower")) throw std::runtime_error("no pre-step today");
#endif
        LogLine() << "V " << GetName() << " clbkPreStep " << simt << " " << simdt;
    }
    void clbkPostStep(double simt, double simdt, double) override {
        LogLine() << "V " << GetName() << " clbkPostStep " << simt << " " << simdt;
    }
    void clbkFocusChanged(bool getfocus, OBJHANDLE newFocus, OBJHANDLE oldFocus) override {
        LogLine line;
        line << "V " << GetName() << " clbkFocusChanged " << (getfocus ? "gets " : "loses ");
        line.Name(newFocus) << " ";
        line.Name(oldFocus);
    }

private:
    UINT group_ = 0;
    MGROUP_TRANSLATE slide_;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) {
    char name[64];
    oapiGetObjectName(h, name, sizeof name);
    LogLine() << "ovcInit " << name << " " << flightmodel;
    if (SameText(name, "Nobody")) return nullptr;
#ifdef PLAIN_VESSEL
    return new VESSEL(h, flightmodel);
#else
    return new TestVessel(h, flightmodel);
#endif
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    LogLine() << "ovcExit " << vessel->GetName();
#ifdef PLAIN_VESSEL
    delete vessel;
#else
    delete static_cast<TestVessel*>(vessel);
#endif
}
