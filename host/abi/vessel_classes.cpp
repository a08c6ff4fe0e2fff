// The host's side of vessel modules and of older plug-ins, in the plug-ins' C++
// ABI (plugin_abi.h): VESSEL2, VESSEL3 and VESSEL4 with their default callbacks
// and their members, the
// host's calls of a vessel module's callbacks, the module object the host makes
// for a plug-in that registers none, and the module notifications that the rest
// of the plug-in side does not send.
//
// A vessel module's VESSEL* points into its VESSEL2 object, after the table of
// virtual functions; the cast back to VESSEL2 is valid only for an interface
// whose version a VESSEL2 constructor raised, which the world checks before it
// calls any of these. Nothing here may use the C++ library or exceptions: on
// Windows this file is compiled for Microsoft's target with neither.
#include "plugin_abi.h"
#include "vessel_record_access.h"

// The address a call returns to: in the code of whoever called.
#ifdef _MSC_VER
#  include <intrin.h>
#  define SIMHOST_CALLER() _ReturnAddress()
#else
#  define SIMHOST_CALLER() __builtin_return_address(0)
#endif

// ---- VESSEL2, VESSEL3, VESSEL4: constructors and the defaults (do nothing, consume nothing) ----

// A static member, which the generated side cannot hand over: oapiCreateVessel's.
OBJHANDLE VESSEL::Create(const char* name, const char* classname, const VESSELSTATUS& status) {
    return oapiCreateVessel(name, classname, status);
}

VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) { VesselRecordAccess::SetVersion(*this, 1); }
void VESSEL2::clbkSetClassCaps(FILEHANDLE) {}

// As in the simulator, the defaults of the scenario callbacks are the vessel's
// standard lines: written, and every line of the block read back through
// ParseScenarioLineEx (here through the world's seam, which both share, since
// this side defines neither oapiReadScenario_nextline nor ParseScenarioLineEx).
void VESSEL2::clbkSaveState(FILEHANDLE scn) { SimhostWriteStandardLines(GetHandle(), scn); }
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (SimhostNextScenarioLine(scn, &line)) SimhostParseScenarioLine(GetHandle(), line, status);
}
// As in the simulator, the default applies the creation status.
void VESSEL2::clbkSetStateEx(const void* status) { SimhostApplyVesselStatus2(GetHandle(), status); }
void VESSEL2::clbkPostCreation() {}
void VESSEL2::clbkFocusChanged(bool, OBJHANDLE, OBJHANDLE) {}
void VESSEL2::clbkPreStep(double, double, double) {}
void VESSEL2::clbkPostStep(double, double, double) {}
bool VESSEL2::clbkPlaybackEvent(double, double, const char*, const char*) { return false; }
void VESSEL2::clbkVisualCreated(VISHANDLE, int) {}
void VESSEL2::clbkVisualDestroyed(VISHANDLE, int) {}
void VESSEL2::clbkDrawHUD(int, const HUDPAINTSPEC*, HDC) {}
void VESSEL2::clbkRCSMode(int) {}
void VESSEL2::clbkADCtrlMode(DWORD) {}
void VESSEL2::clbkHUDMode(int) {}
void VESSEL2::clbkMFDMode(int, int) {}
void VESSEL2::clbkNavMode(int, bool) {}
void VESSEL2::clbkDockEvent(int, OBJHANDLE) {}
void VESSEL2::clbkAnimate(double) {}
int VESSEL2::clbkConsumeDirectKey(char*) { return 0; }
int VESSEL2::clbkConsumeBufferedKey(DWORD, bool, char*) { return 0; }
bool VESSEL2::clbkLoadGenericCockpit() { return false; }
bool VESSEL2::clbkLoadPanel(int) { return false; }
bool VESSEL2::clbkPanelMouseEvent(int, int, int, int) { return false; }
bool VESSEL2::clbkPanelRedrawEvent(int, int, SURFHANDLE) { return false; }
bool VESSEL2::clbkLoadVC(int) { return false; }
bool VESSEL2::clbkVCMouseEvent(int, int, VECTOR3&) { return false; }
bool VESSEL2::clbkVCRedrawEvent(int, int, SURFHANDLE) { return false; }

VESSEL3::VESSEL3(OBJHANDLE hVessel, int fmodel) : VESSEL2(hVessel, fmodel) { VesselRecordAccess::SetVersion(*this, 2); }
// No 2D panels here: their set-up succeeds (0) and sets up nothing.
int VESSEL3::SetPanelBackground(PANELHANDLE, SURFHANDLE*, DWORD, MESHHANDLE, DWORD, DWORD, DWORD, DWORD) { return 0; }
int VESSEL3::SetPanelScaling(PANELHANDLE, double, double) { return 0; }
int VESSEL3::RegisterPanelMFDGeometry(PANELHANDLE, int, int, int) { return 0; }
int VESSEL3::RegisterPanelArea(PANELHANDLE, int, const RECT&, const RECT&, int, int, int) { return 0; }
int VESSEL3::RegisterPanelArea(PANELHANDLE, int, const RECT&, int, int, SURFHANDLE, void*) { return 0; }
bool VESSEL3::clbkPanelMouseEvent(int, int, int, int, void*) { return false; }
bool VESSEL3::clbkPanelRedrawEvent(int, int, SURFHANDLE, void*) { return false; }
int VESSEL3::clbkGeneric(int, int, void*) { return 0; }
bool VESSEL3::clbkLoadPanel2D(int, PANELHANDLE, DWORD, DWORD) { return false; }
bool VESSEL3::clbkDrawHUD(int, const HUDPAINTSPEC*, oapi::Sketchpad*) { return false; }
void VESSEL3::clbkRenderHUD(int, const HUDPAINTSPEC*, SURFHANDLE) {}
void VESSEL3::clbkGetRadiationForce(const VECTOR3&, VECTOR3& F, VECTOR3& pos) {
    // No radiation pressure: no force, at the centre of mass.
    F = _V(0, 0, 0);
    pos = _V(0, 0, 0);
}

VESSEL4::VESSEL4(OBJHANDLE hVessel, int fmodel) : VESSEL3(hVessel, fmodel) { VesselRecordAccess::SetVersion(*this, 3); }
int VESSEL4::RegisterPanelArea(PANELHANDLE, int, const RECT&, int, const RECT&, int, int, int) { return 0; }
// A mode of the host's, credited to the module whose code registers it.
int VESSEL4::RegisterMFDMode(const MFDMODESPECEX& spec) {
    return SimhostRegisterMode(spec.name, spec.key, spec.context, spec.msgproc, SIMHOST_CALLER());
}
bool VESSEL4::UnregisterMFDMode(int mode) { return SimhostUnregisterMode(mode); }
int VESSEL4::clbkNavProcess(int mode) { return mode; }

namespace {

// The module object of a plug-in that registers none: its notifications are the
// plug-in's free callbacks, those it defines.
class LegacyModule : public oapi::Module {
public:
    LegacyModule(HINSTANCE instance, const SimhostLegacyCallbacks& callbacks)
        : oapi::Module(instance), c_(callbacks) {}
    ~LegacyModule() override {}

    void clbkSimulationStart(RenderMode) override {
        // No render window here: a null window of no size, not full screen.
        if (c_.openRenderViewport) c_.openRenderViewport(nullptr, 0, 0, 0);   // FALSE
    }
    void clbkSimulationEnd() override {
        if (c_.closeRenderViewport) c_.closeRenderViewport();
    }
    void clbkPreStep(double simt, double simdt, double mjd) override {
        if (c_.preStep) c_.preStep(simt, simdt, mjd);
    }
    void clbkPostStep(double simt, double simdt, double mjd) override {
        if (c_.postStep) c_.postStep(simt, simdt, mjd);
    }
    void clbkFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus) override {
        if (c_.focusChanged) c_.focusChanged(newFocus, oldFocus);
    }
    void clbkTimeAccChanged(double newWarp, double oldWarp) override {
        if (c_.timeAccChanged) c_.timeAccChanged(newWarp, oldWarp);
    }
    void clbkDeleteVessel(OBJHANDLE hVessel) override {
        if (c_.deleteVessel) c_.deleteVessel(hVessel);
    }
    void clbkPause(bool pause) override {
        if (c_.pause) c_.pause(pause);
    }

private:
    SimhostLegacyCallbacks c_;
};

}  // namespace

extern "C" {

VESSEL2* SimhostVessel2(VESSEL* vessel) { return static_cast<VESSEL2*>(vessel); }
void SimhostVesselSetClassCaps(VESSEL2* vessel, FILEHANDLE cfg) { vessel->clbkSetClassCaps(cfg); }
void SimhostVesselSetStateEx(VESSEL2* vessel, const void* status) { vessel->clbkSetStateEx(status); }
void SimhostVesselPostCreation(VESSEL2* vessel) { vessel->clbkPostCreation(); }
void SimhostVesselSaveState(VESSEL2* vessel, FILEHANDLE scn) { vessel->clbkSaveState(scn); }
void SimhostVesselLoadStateEx(VESSEL2* vessel, FILEHANDLE scn, void* status) { vessel->clbkLoadStateEx(scn, status); }
void SimhostVesselPreStep(VESSEL2* vessel, double simt, double simdt, double mjd) {
    vessel->clbkPreStep(simt, simdt, mjd);
}
void SimhostVesselPostStep(VESSEL2* vessel, double simt, double simdt, double mjd) {
    vessel->clbkPostStep(simt, simdt, mjd);
}
void SimhostVesselFocusChanged(VESSEL2* vessel, bool getFocus, OBJHANDLE newFocus, OBJHANDLE oldFocus) {
    vessel->clbkFocusChanged(getFocus, newFocus, oldFocus);
}
int SimhostVesselDirectKey(VESSEL2* vessel, char* kstate) { return vessel->clbkConsumeDirectKey(kstate); }
int SimhostVesselBufferedKey(VESSEL2* vessel, DWORD key, bool down, char* kstate) {
    return vessel->clbkConsumeBufferedKey(key, down, kstate);
}
int SimhostVesselNavProcess(VESSEL2* vessel, int mode) { return static_cast<VESSEL4*>(vessel)->clbkNavProcess(mode); }
void SimhostVesselAnimate(VESSEL2* vessel, double simt) { vessel->clbkAnimate(simt); }
void SimhostVesselVisualCreated(VESSEL2* vessel, VISHANDLE vis, int refcount) {
    vessel->clbkVisualCreated(vis, refcount);
}
void SimhostVesselVisualDestroyed(VESSEL2* vessel, VISHANDLE vis, int refcount) {
    vessel->clbkVisualDestroyed(vis, refcount);
}

void SimhostNotifyTimeAccChanged(oapi::Module* module, double newWarp, double oldWarp) {
    module->clbkTimeAccChanged(newWarp, oldWarp);
}
void SimhostNotifyNewVessel(oapi::Module* module, OBJHANDLE hVessel) { module->clbkNewVessel(hVessel); }

oapi::Module* SimhostMakeLegacyModule(HINSTANCE instance, const SimhostLegacyCallbacks* callbacks) {
    return new LegacyModule(instance, *callbacks);
}
void SimhostDeleteLegacyModule(oapi::Module* module) { delete module; }

}  // extern "C"
