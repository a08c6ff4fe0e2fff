// A plug-in of an author's own: it publishes the focus vessel's empty mass.
// Written in C++14, as its project is.
#include "Orbitersdk.h"
#include "varx_client.h"

namespace {

class Gauge : public oapi::Module {
public:
    explicit Gauge(HINSTANCE h) : oapi::Module(h) {}
    void clbkSimulationStart(RenderMode) override { core_.Bind(); }
    void clbkSimulationEnd() override { core_.Release(); }
    void clbkPreStep(double, double, double) override {
        VESSEL* focus = oapiGetFocusInterface();
        if (focus == nullptr || !core_.Loaded()) return;
        const double mass = focus->GetEmptyMass();
        core_.VnxPut_double_v1("Gauge", "Mass", &mass, focus->GetHandle());
    }

private:
    varx::Client core_;
};

Gauge* g_gauge = nullptr;

}  // namespace

DLLCLBK void InitModule(HINSTANCE h) { oapiRegisterModule(g_gauge = new Gauge(h)); }
DLLCLBK void ExitModule(HINSTANCE) { delete g_gauge; }
