// SampleVessel: a small spacecraft's module, written as the simulator's vessel
// modules are written, so that it builds unchanged for the simulator and for the
// stand-in host. One tank feeds a main, a retro and a hover engine; the class's
// figures can be changed in its class file, Config/Vessels/SampleVessel.cfg
// (EmptyMass, PropellantMass, MainThrust, RetroThrust, HoverThrust, Isp), and
// without those items it is a
// 500 kg craft carrying 750 kg of propellant, whose 30 kN main engine burns it at
// an Isp of 50 km/s. The module keeps its own record of the main engine's burns
// (the number of ignitions and the seconds burnt at full thrust), writes it to
// the scenario and reads it back, and shares it in the core under the module
// name "SampleVessel" (Ignitions, BurnTime) after every time step.
//
// The core is bound by the first time step that has one to bind, never in the
// library's entry point, where Windows forbids loading a library.
#define STRICT
#define ORBITER_MODULE
#include <windows.h>
#include "orbitersdk.h"
#include "varx_client.h"

#include <stdio.h>
#include <string.h>

namespace {

// Where the class's figures come from when its config file does not give them.
const double kEmptyMass = 500.0;         // kg
const double kPropellantMass = 750.0;    // kg
const double kMainThrust = 30e3;         // N
const double kRetroThrust = 7.5e3;       // N
const double kHoverThrust = 12e3;        // N
const double kIsp = 50e3;                // m/s

const char kModuleName[] = "SampleVessel";

// Final: ovcExit deletes it as what it is, and the host's bases declare no
// virtual destructor.
class SampleVessel final : public VESSEL3 {
public:
    SampleVessel(OBJHANDLE hVessel, int fmodel);

    void clbkSetClassCaps(FILEHANDLE cfg);
    void clbkSaveState(FILEHANDLE scn);
    void clbkLoadStateEx(FILEHANDLE scn, void* status);
    void clbkPostStep(double simt, double simdt, double mjd);

private:
    void Share();

    PROPELLANT_HANDLE tank;
    THRUSTER_HANDLE thMain, thRetro, thHover;
    int ignitions;      // times the main engine was lit from cold
    double burnTime;    // seconds of main engine burn, weighted by its level
    bool burning;       // the main engine was lit in the last step
    bool coreTried;     // the binding was tried once (a missing core is not asked for again)
    varx::Client core;  // released with the vessel
};

SampleVessel::SampleVessel(OBJHANDLE hVessel, int fmodel)
    : VESSEL3(hVessel, fmodel), tank(NULL), thMain(NULL), thRetro(NULL), thHover(NULL), ignitions(0),
      burnTime(0.0), burning(false), coreTried(false) {}

void SampleVessel::clbkSetClassCaps(FILEHANDLE cfg) {
    double emptyMass = kEmptyMass, propellantMass = kPropellantMass, isp = kIsp;
    double mainThrust = kMainThrust, retroThrust = kRetroThrust, hoverThrust = kHoverThrust;
    oapiReadItem_float(cfg, "EmptyMass", emptyMass);
    oapiReadItem_float(cfg, "PropellantMass", propellantMass);
    oapiReadItem_float(cfg, "MainThrust", mainThrust);
    oapiReadItem_float(cfg, "RetroThrust", retroThrust);
    oapiReadItem_float(cfg, "HoverThrust", hoverThrust);
    oapiReadItem_float(cfg, "Isp", isp);

    SetSize(3.5);
    SetEmptyMass(emptyMass);
    SetPMI(_V(2.28, 2.31, 0.79));
    SetCrossSections(_V(10.5, 15.0, 5.8));
    SetRotDrag(_V(0.1, 0.1, 0.1));
    SetCW(0.3, 0.3, 0.6, 0.9);
    SetTouchdownPoints(_V(0, -1.5, 2), _V(-1, -1.5, -1.5), _V(1, -1.5, -1.5));
    SetCameraOffset(_V(0, 0.8, 0));

    tank = CreatePropellantResource(propellantMass);

    // The main engine pushes along +z, the retro engine against it, the hover
    // engine up; all three draw on the one tank.
    thMain = CreateThruster(_V(0, 0, -4.35), _V(0, 0, 1), mainThrust, tank, isp);
    CreateThrusterGroup(&thMain, 1, THGROUP_MAIN);
    AddExhaust(thMain, 8, 1, _V(0, 0.3, -4.35), _V(0, 0, -1));

    thRetro = CreateThruster(_V(0, 0, 4.35), _V(0, 0, -1), retroThrust, tank, isp);
    CreateThrusterGroup(&thRetro, 1, THGROUP_RETRO);
    AddExhaust(thRetro, 2, 0.5, _V(0, 0, 4.35), _V(0, 0, 1));

    thHover = CreateThruster(_V(0, -1.5, 0), _V(0, 1, 0), hoverThrust, tank, isp);
    CreateThrusterGroup(&thHover, 1, THGROUP_HOVER);
    AddExhaust(thHover, 4, 0.6, _V(0, -1.5, 0), _V(0, -1, 0));

    AddMesh("ShuttlePB");
}

void SampleVessel::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);   // the host's own lines: status, position, tanks ...
    oapiWriteScenario_int(scn, "IGNITIONS", ignitions);
    oapiWriteScenario_float(scn, "BURNTIME", burnTime);
}

void SampleVessel::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line;
    while (oapiReadScenario_nextline(scn, line)) {
        if (!_strnicmp(line, "IGNITIONS", 9)) {
            sscanf(line + 9, "%d", &ignitions);
        } else if (!_strnicmp(line, "BURNTIME", 8)) {
            sscanf(line + 8, "%lf", &burnTime);
        } else {
            ParseScenarioLineEx(line, status);   // the lines the host knows
        }
    }
}

void SampleVessel::clbkPostStep(double, double simdt, double) {
    const double level = GetThrusterGroupLevel(THGROUP_MAIN);
    const bool lit = level > 0 && GetPropellantMass(tank) > 0;
    if (lit && !burning) ++ignitions;
    if (lit) burnTime += level * simdt;
    burning = lit;
    Share();
}

void SampleVessel::Share() {
    if (!coreTried) {
        coreTried = true;
        if (!core.Bind(VNX_CORE_PATH)) core.Release();   // no core: share nothing
    }
    if (!core.Loaded()) return;
    core.VnxPut_int_v1(kModuleName, "Ignitions", &ignitions, GetHandle());
    core.VnxPut_double_v1(kModuleName, "BurnTime", &burnTime, GetHandle());
}

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) { return new SampleVessel(hvessel, flightmodel); }

DLLCLBK void ovcExit(VESSEL* vessel) {
    if (vessel) delete (SampleVessel*)vessel;
}
