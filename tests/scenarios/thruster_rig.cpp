// A plug-in that fits the focus vessel out as a vessel module would, when the
// simulation starts: 500 kg empty, one tank of 750 kg, a main engine of 30 kN
// and 50 km/s along +z, a retro engine like it along -z, and a hover engine of
// 10 kN along +y with the vessel's default Isp; so that a scenario can fly a
// bare vessel with thrust and state.
#include "Orbitersdk.h"

namespace {

struct Rig : oapi::Module {
    Rig(HINSTANCE instance) : oapi::Module(instance) {}
    void clbkSimulationStart(RenderMode) override {
        VESSEL* v = oapiGetFocusInterface();
        if (v == nullptr) return;
        v->SetEmptyMass(500);
        PROPELLANT_HANDLE tank = v->CreatePropellantResource(750);
        THRUSTER_HANDLE main = v->CreateThruster(_V(0, 0, -4), _V(0, 0, 1), 3e4, tank, 5e4);
        THRUSTER_HANDLE retro = v->CreateThruster(_V(0, 0, 4), _V(0, 0, -1), 3e4, tank, 5e4);
        THRUSTER_HANDLE hover = v->CreateThruster(_V(0, -1, 0), _V(0, 1, 0), 1e4, tank);
        v->CreateThrusterGroup(&main, 1, THGROUP_MAIN);
        v->CreateThrusterGroup(&retro, 1, THGROUP_RETRO);
        v->CreateThrusterGroup(&hover, 1, THGROUP_HOVER);
    }
};

Rig* g_rig = nullptr;

}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) {
    g_rig = new Rig(instance);
    oapiRegisterModule(g_rig);
}

DLLCLBK void ExitModule(HINSTANCE) { delete g_rig; }
