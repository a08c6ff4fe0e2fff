// VarxReader: a sample add-on that reads back, before every time step, what the
// sample publisher put on the focus vessel, and publishes a summary of it.
//
// Two of its reads are wrong on purpose, as add-on code goes wrong in practice:
// MET is read as an int although it is a double, and Altitude is a name the
// publisher never used. Both fail, and the monitor's activity page shows them as
// failed gets of Reader. The structure is read through its size field first, so
// a publisher with another layout is noticed instead of misread.
#include "Orbitersdk.h"
#include "Varx2.h"
#include "publisher_status.h"
#include "varx_client.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kModule[] = "Reader";
const char kPublisher[] = VARX_PUBLISHER_MODULE;

class Reader : public oapi::Module {
public:
    explicit Reader(HINSTANCE hDLL) : oapi::Module(hDLL) {}

    // Bound for the simulation, as the publisher does.
    void clbkSimulationStart(RenderMode) override {
        if (!core_.Loaded() && !core_.Bind(VNX_CORE_PATH, &why_))
            core_.Release();   // a core without all its exports is not called
        std::string line = core_.Loaded() ? "   >>> VarxReader: bound the core"
                                          : "   >>> VarxReader: no core (" + why_ + "); reading nothing";
        oapiWriteLog(&line[0]);
    }
    void clbkSimulationEnd() override { core_.Release(); }

    void clbkPreStep(double, double, double) override {
        VESSEL* focus = oapiGetFocusInterface();
        if (focus == nullptr || !core_.Loaded()) return;
        ReadAndSummarise(focus->GetHandle());
    }

private:
    void ReadAndSummarise(OBJHANDLE vessel) {
        int ok = 0;
        int steps = 0;
        bool engineOn = false;
        double met = 0;
        VECTOR3 position{};
        MATRIX3 attitude{};
        MATRIX4 transform{};
        OBJHANDLE self = nullptr;
        ok += core_.VnxGet_int_v1(kModule, kPublisher, "Steps", &steps, vessel);
        ok += core_.VnxGet_bool_v1(kModule, kPublisher, "EngineOn", &engineOn, vessel);
        ok += core_.VnxGet_double_v1(kModule, kPublisher, "MET", &met, vessel);
        ok += core_.VnxGet_VECTOR3_v1(kModule, kPublisher, "Position", &position, vessel);
        ok += core_.VnxGet_MATRIX3_v1(kModule, kPublisher, "Attitude", &attitude, vessel);
        ok += core_.VnxGet_MATRIX4_v1(kModule, kPublisher, "Transform", &transform, vessel);
        ok += core_.VnxGet_OBJHANDLE_v1(kModule, kPublisher, "Self", &self, vessel);
        std::string phase;
        ok += ReadText(kPublisher, "Phase", vessel, &phase);

        // The deliberate mistakes: a wrong type and a wrong name.
        int metAsInt = 0;
        double altitude = 0;
        ok += core_.VnxGet_int_v1(kModule, kPublisher, "MET", &metAsInt, vessel);
        ok += core_.VnxGet_double_v1(kModule, kPublisher, "Altitude", &altitude, vessel);

        double fuel = -1;
        VxStruct* status = nullptr;
        if (core_.VnxGet_VxStruct_v1(kModule, kPublisher, "Status", &status, vessel)) {
            ++ok;
            // The layout is the publisher's; its first field says which one it is.
            const auto* s = reinterpret_cast<const PublisherStatus*>(status);
            if (s != nullptr && s->size == sizeof(PublisherStatus)) fuel = s->fuel;
        }
        VxBase* legacy = nullptr;
        ok += core_.VnxGet_VxBase_v1(kModule, kPublisher, "Legacy", &legacy, vessel);

        char summary[128];
        std::snprintf(summary, sizeof summary, "%s at %.0f m, fuel %.0f%%%s", phase.empty() ? "?" : phase.c_str(),
                      position.z, fuel < 0 ? 0 : 100 * fuel, engineOn ? ", engine on" : "");
        core_.VnxPut_int_v1(kModule, "ReadsOK", &ok, vessel);
        core_.VnxPut_c_str_v1(kModule, "Summary", summary, vessel);
    }

    // A text by the core's two-call protocol: a small buffer first, and when the
    // text did not fit, once more with a buffer of the size the core reported.
    // A text variable by the two-call protocol (varx::ReadText).
    bool ReadText(const char* module, const char* variable, OBJHANDLE vessel, std::string* out) {
        return varx::ReadText(out, [&](char* buffer, unsigned* size) {
                   return core_.VnxGet_c_str_v1(kModule, module, variable, buffer, size, vessel);
               }) == varx::TextRead::kDone;
    }

    varx::Client core_;
    std::string why_;
};

Reader* g_reader = nullptr;

}  // namespace

DLLCLBK void InitModule(HINSTANCE hDLL) {
    g_reader = new Reader(hDLL);
    oapiRegisterModule(g_reader);
}

// The host never deletes a module object it was given: the plug-in does.
DLLCLBK void ExitModule(HINSTANCE) {
    delete g_reader;
    g_reader = nullptr;
}
