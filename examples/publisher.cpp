// VarxPublisher: a sample add-on that publishes a value of every type the core
// holds on the focus vessel, before every time step, all of them changing with
// simulation time: a small flight (on the pad, an ascent, orbit).
//
// Plain values are put again each step; the core copies them. The two structures
// are different: the core keeps their addresses for as long as it is loaded, and
// a key that holds a structure can be put only once. So each vessel gets its
// structures once, on the first step it has the focus, and later steps only
// change their contents. They are allocated and never freed, because the core
// may hold their addresses after this library is gone.
#include "Orbitersdk.h"
#include "Varx2.h"
#include "publisher_status.h"
#include "varx_client.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// The structures are never freed on purpose; a leak checker is told so.
#if defined(__SANITIZE_ADDRESS__)
#define VARX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARX_LEAK_CHECKED 1
#endif
#endif
#ifdef VARX_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#define KEEP_FOR_GOOD(block) __lsan_ignore_object(block)
#else
#define KEEP_FOR_GOOD(block) ((void)(block))
#endif

namespace {

const char kModule[] = VARX_PUBLISHER_MODULE;

struct SharedStructures {
    PublisherStatus* status;
    PublisherLegacy* legacy;
};

// The flight, as a function of simulation time t in seconds.
const char* PhaseAt(double t) { return t < 3 ? "prelaunch" : t < 10 ? "ascent" : "orbit"; }
double AltitudeAt(double t) {   // metres
    double burn = std::fmin(std::fmax(t - 3, 0.0), 7.0);
    return 20 * burn * burn + (t > 10 ? 280 * (t - 10) : 0);
}
double FuelAt(double t) { return 1 - std::fmin(std::fmax(t - 3, 0.0), 7.0) * 0.1; }
double PitchAt(double t) { return t < 3 ? 0 : std::fmin((t - 3) * 0.2, 1.5); }   // radians

class Publisher : public oapi::Module {
public:
    explicit Publisher(HINSTANCE hDLL) : oapi::Module(hDLL) {}

    // The core is bound for the simulation, and the host's log says whether the
    // publisher found it. Not in InitModule or ExitModule: those run from the
    // library's entry point, where Windows forbids loading or unloading a library.
    void clbkSimulationStart(RenderMode) override {
        if (!core_.Loaded() && !core_.Bind(VNX_CORE_PATH, &why_))
            core_.Release();   // a core without all its exports is not called
        std::string line = core_.Loaded() ? "   >>> VarxPublisher: bound the core"
                                          : "   >>> VarxPublisher: no core (" + why_ + "); publishing nothing";
        oapiWriteLog(&line[0]);
    }
    void clbkSimulationEnd() override { core_.Release(); }

    void clbkPreStep(double simt, double, double) override {
        VESSEL* focus = oapiGetFocusInterface();
        if (focus == nullptr || !core_.Loaded()) return;
        ++steps_;
        Publish(focus->GetHandle(), simt);
    }

    void clbkDeleteVessel(OBJHANDLE vessel) override { shared_.erase(vessel); }

private:
    void Publish(OBJHANDLE vessel, double t) {
        const int steps = steps_;
        const bool engineOn = std::strcmp(PhaseAt(t), "ascent") == 0;
        const double alt = AltitudeAt(t), pitch = PitchAt(t);
        const double c = std::cos(pitch), s = std::sin(pitch);
        const VECTOR3 position{{0, 0, alt}};
        const MATRIX3 attitude{{c, 0, s, 0, 1, 0, -s, 0, c}};
        const MATRIX4 transform{{c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, alt, 0, 0, 0, 1}};

        // Each put is checked only by the core's log: a sample publisher has no
        // one to tell, and the monitor shows what happened.
        core_.VnxPut_int_v1(kModule, "Steps", &steps, vessel);
        core_.VnxPut_bool_v1(kModule, "EngineOn", &engineOn, vessel);
        core_.VnxPut_double_v1(kModule, "MET", &t, vessel);
        core_.VnxPut_VECTOR3_v1(kModule, "Position", &position, vessel);
        core_.VnxPut_MATRIX3_v1(kModule, "Attitude", &attitude, vessel);
        core_.VnxPut_MATRIX4_v1(kModule, "Transform", &transform, vessel);
        core_.VnxPut_OBJHANDLE_v1(kModule, "Self", &vessel, vessel);
        core_.VnxPut_c_str_v1(kModule, "Phase", PhaseAt(t), vessel);

        SharedStructures& shared = StructuresOf(vessel);
        if (shared.status == nullptr) return;
        shared.status->stage = t < 10 ? 1 : 2;
        shared.status->met = t;
        shared.status->fuel = FuelAt(t);
        std::snprintf(shared.status->phase, sizeof shared.status->phase, "%s", PhaseAt(t));
        shared.legacy->met = t;
    }

    // The vessel's structures, made and published on first use.
    SharedStructures& StructuresOf(OBJHANDLE vessel) {
        auto found = shared_.find(vessel);
        if (found != shared_.end()) return found->second;
        SharedStructures made{new PublisherStatus{sizeof(PublisherStatus), 1, 0, 1, "prelaunch"},
                              new PublisherLegacy{sizeof(PublisherLegacy), 0}};
        KEEP_FOR_GOOD(made.status);
        KEEP_FOR_GOOD(made.legacy);
        core_.VnxPut_VxStruct_v1(kModule, "Status", reinterpret_cast<VxStruct*>(made.status), vessel);
        core_.VnxPut_VxBase_v1(kModule, "Legacy", reinterpret_cast<VxBase*>(made.legacy), vessel);
        return shared_.emplace(vessel, made).first->second;
    }

    varx::Client core_;
    std::string why_;
    int steps_ = 0;
    std::map<OBJHANDLE, SharedStructures> shared_;
};

Publisher* g_publisher = nullptr;

}  // namespace

DLLCLBK void InitModule(HINSTANCE hDLL) {
    g_publisher = new Publisher(hDLL);
    oapiRegisterModule(g_publisher);
}

// The host never deletes a module object it was given: the plug-in does.
DLLCLBK void ExitModule(HINSTANCE) {
    delete g_publisher;
    g_publisher = nullptr;
}
