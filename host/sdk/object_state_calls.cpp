// The SDK's questions about an object's state by its handle (oapiGetMass,
// oapiGetGlobalPos, oapiGetAltitude, ...), answered from the state table
// (world/object_state.h). The vessel-only ones answer FALSE or 0 for anything that is
// not a live vessel; the type is asked of the world without reading through the
// handle, so a stale one answers as nothing rather than faulting.
#include "world/world.h"

#include <cmath>

using namespace simhost;

namespace {

VESSEL* LiveVessel(OBJHANDLE hObj) {
    return simObjectType(hObj) == OBJTP_VESSEL ? oapiGetVesselInterface(hObj) : nullptr;
}

}  // namespace

double oapiGetSize(OBJHANDLE hObj) { return StateOrDefault(hObj).size; }
// Planets have no mass here (there is no gravity); a vessel's is its empty mass
// and its propellant.
double oapiGetMass(OBJHANDLE hObj) { return MassOf(StateOrDefault(hObj)); }
double oapiGetEmptyMass(OBJHANDLE hVessel) { return StateOrDefault(hVessel).emptyMass; }

double oapiGetFuelMass(OBJHANDLE hVessel) {
    VESSEL* v = LiveVessel(hVessel);
    return v != nullptr ? v->GetFuelMass() : 0;
}

double oapiGetMaxFuelMass(OBJHANDLE hVessel) {
    VESSEL* v = LiveVessel(hVessel);
    return v != nullptr ? v->GetMaxFuelMass() : 0;
}

double oapiGetPropellantMass(PROPELLANT_HANDLE ph) {
    const Tank* tank = AnyTank(ph);
    return tank != nullptr ? tank->mass : 0;
}

double oapiGetPropellantMaxMass(PROPELLANT_HANDLE ph) {
    const Tank* tank = AnyTank(ph);
    return tank != nullptr ? tank->maxMass : 0;
}

void oapiGetGlobalPos(OBJHANDLE hObj, VECTOR3* pos) {
    if (pos != nullptr) *pos = StateOrDefault(hObj).pos;
}

void oapiGetGlobalVel(OBJHANDLE hObj, VECTOR3* vel) {
    if (vel != nullptr) *vel = StateOrDefault(hObj).vel;
}

void oapiGetRelativePos(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* pos) {
    if (pos != nullptr) *pos = Sub(StateOrDefault(hObj).pos, StateOrDefault(hRef).pos);
}

void oapiGetRelativeVel(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* vel) {
    if (vel != nullptr) *vel = Sub(StateOrDefault(hObj).vel, StateOrDefault(hRef).vel);
}

void oapiGetRotationMatrix(OBJHANDLE hObj, MATRIX3* mat) {
    if (mat != nullptr) *mat = StateOrDefault(hObj).rot;
}

// Planets do not turn here.
double oapiGetPlanetPeriod(OBJHANDLE) { return 0; }

void oapiGetFocusGlobalPos(VECTOR3* pos) {
    if (pos != nullptr) *pos = StateOrDefault(FocusVessel()).pos;
}

BOOL oapiGetAltitude(OBJHANDLE hVessel, double* alt) { return oapiGetAltitude(hVessel, ALTMODE_MEANRAD, alt); }

BOOL oapiGetAltitude(OBJHANDLE hVessel, AltitudeMode mode, double* alt) {
    VESSEL* v = LiveVessel(hVessel);
    if (v == nullptr || alt == nullptr) return FALSE;
    *alt = v->GetAltitude(mode);
    return TRUE;
}

BOOL oapiGetFocusAltitude(double* alt) { return oapiGetAltitude(FocusVessel(), alt); }

BOOL oapiGetAirspeed(OBJHANDLE hVessel, double* airspeed) {
    VESSEL* v = LiveVessel(hVessel);
    if (v == nullptr || airspeed == nullptr) return FALSE;
    *airspeed = v->GetAirspeed();
    return TRUE;
}

BOOL oapiGetFocusAirspeed(double* airspeed) { return oapiGetAirspeed(FocusVessel(), airspeed); }

// The lift-induced drag coefficient of a wing of aspect ratio A and efficiency e.
double oapiGetInducedDrag(double cl, double A, double e) {
    const double d = PI * A * e;
    return d != 0 ? cl * cl / d : 0;
}

// The wave drag coefficient, piecewise in the Mach number: none below M1, rising
// linearly to cmax at M2, cmax up to M3, then falling as 1/sqrt(M^2 - 1).
double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax) {
    if (M < M1) return 0;
    if (M < M2) return M2 > M1 ? cmax * (M - M1) / (M2 - M1) : cmax;
    if (M < M3 || M3 <= 1) return cmax;
    return cmax * std::sqrt(M3 * M3 - 1) / std::sqrt(M * M - 1);
}
