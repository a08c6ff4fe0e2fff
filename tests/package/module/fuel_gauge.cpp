// A module of an author's own: it publishes the focus vessel's fuel, which
// falls by a tenth every second of simulation time.
#include "Orbitersdk.h"
#include "varx_client.h"

namespace {

class FuelGauge : public oapi::Module {
public:
    FuelGauge(HINSTANCE h) : oapi::Module(h) {}
    void clbkSimulationStart(RenderMode) override { core_.Bind(); }
    void clbkSimulationEnd() override { core_.Release(); }
    void clbkPreStep(double simt, double, double) override {
        VESSEL* focus = oapiGetFocusInterface();
        if (focus == nullptr || !core_.Loaded()) return;
        const double fuel = 1 - 0.1 * simt;
        core_.VnxPut_double_v1("FuelGauge", "Fuel", &fuel, focus->GetHandle());
    }

private:
    varx::Client core_;
};

FuelGauge* g_gauge = nullptr;

}  // namespace

DLLCLBK void InitModule(HINSTANCE h) { oapiRegisterModule(g_gauge = new FuelGauge(h)); }
DLLCLBK void ExitModule(HINSTANCE) { delete g_gauge; }
