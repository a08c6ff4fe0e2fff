// VESSEL's calls that the stand-in answers as the simulator does when it has
// nothing to give: what needs gravity, terrain, an atmosphere, a superstructure,
// a panel, a light emitter or a recording, none of which the world has yet.
// Each answers 0, false, null or the zero vector and changes nothing.
#include "world/world.h"

// The SDK declares some results const; the qualifier means nothing on a value.
#pragma GCC diagnostic ignored "-Wignored-qualifiers"

bool VESSEL::GetEditorModule(char*) const { return false; }
int VESSEL::GetDamageModel() const { return 0; }   // no damage

bool VESSEL::GroundContact() const { return false; }
bool VESSEL::OrbitStabilised() const { return false; }
bool VESSEL::NonsphericalGravityEnabled() const { return false; }
void VESSEL::GetAngularAcc(VECTOR3& aacc) const { aacc = VECTOR3{}; }   // nothing turns a vessel here
void VESSEL::GetAngularMoment(VECTOR3& amom) const { amom = VECTOR3{}; }

// No gravity: no orbit to set or read.
bool VESSEL::SetElements(OBJHANDLE, const ELEMENTS&, ORBITPARAM*, double, int) const { return false; }

OBJHANDLE VESSEL::GetSMi(double& smi) const {
    smi = 0;
    return nullptr;
}

OBJHANDLE VESSEL::GetArgPer(double& arg) const {
    arg = 0;
    return nullptr;
}

// No terrain: the ground is the mean radius, level.
double VESSEL::GetSurfaceElevation() const { return 0; }
VECTOR3 VESSEL::GetSurfaceNormal() const { return _V(0, 1, 0); }

// No atmosphere.
const OBJHANDLE VESSEL::GetAtmRef() const { return nullptr; }
double VESSEL::GetAtmTemperature() const { return 0; }
double VESSEL::GetAtmDensity() const { return 0; }
double VESSEL::GetMachNumber() const { return 0; }
double VESSEL::GetSideForce() const { return 0; }

bool VESSEL::GetWeightVector(VECTOR3& G) const {
    G = VECTOR3{};
    return false;
}

bool VESSEL::GetLiftVector(VECTOR3& L) const {
    L = VECTOR3{};
    return false;
}

bool VESSEL::GetDragVector(VECTOR3& D) const {
    D = VECTOR3{};
    return false;
}

bool VESSEL::GetSideForceVector(VECTOR3& SF) const {
    SF = VECTOR3{};
    return false;
}

bool VESSEL::GetTorqueVector(VECTOR3& M) const {
    M = VECTOR3{};
    return false;
}

// No transmitters.
NAVHANDLE VESSEL::GetTransponder() const { return nullptr; }
NAVHANDLE VESSEL::GetIDS(DOCKHANDLE) const { return nullptr; }

// No panels to redraw.
void VESSEL::TriggerPanelRedrawArea(int, int) {}
void VESSEL::TriggerRedrawArea(int, int, int) {}

// Never part of a superstructure; nothing is recorded.
SUPERVESSELHANDLE VESSEL::GetSupervessel() const { return nullptr; }
VECTOR3 VESSEL::GetSupervesselCG() const { return VECTOR3{}; }
bool VESSEL::Recording() const { return false; }

bool VESSEL::GetSuperstructureCG(VECTOR3& cg) const {
    cg = VECTOR3{};
    return false;
}

// No light emitters are made (AddPointLight and AddSpotLight answer null).
DWORD VESSEL::LightEmitterCount() const { return 0; }
const LightEmitter* VESSEL::GetLightEmitter(DWORD) const { return nullptr; }
bool VESSEL::DelLightEmitter(LightEmitter*) const { return false; }
void VESSEL::ClearLightEmitters() const {}

// No thrust modulation of the older interface.
double* VESSEL::GetMainThrustModPtr() const { return nullptr; }
