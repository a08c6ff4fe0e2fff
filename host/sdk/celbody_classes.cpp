// The default members of the SDK's classes for celestial bodies' modules
// (CelBodyAPI.h), in the simulator's ABI (compiled so on Windows, as abi/ is,
// since the classes have virtual functions). A body without a module of its
// own gives no ephemerides and has no atmosphere; a CELBODY2 answers its body's
// relations and rotation through the SDK's own calls.
#include "CelBodyAPI.h"

CELBODY::CELBODY() : version(1) {}
bool CELBODY::bEphemeris() const { return false; }
void CELBODY::clbkInit(FILEHANDLE) {}
int CELBODY::clbkEphemeris(double, int, double*) { return 0; }
int CELBODY::clbkFastEphemeris(double, int, double*) { return 0; }
bool CELBODY::clbkAtmParam(double, ATMPARAM*) { return false; }

void CELBODY::Pol2Crt(double* pol, double* crt) {
    const double lng = pol[0], lat = pol[1], r = pol[2];
    const double dlng = pol[3], dlat = pol[4], dr = pol[5];
    const double slng = __builtin_sin(lng), clng = __builtin_cos(lng);
    const double slat = __builtin_sin(lat), clat = __builtin_cos(lat);
    crt[0] = r * clat * clng;
    crt[1] = r * slat;
    crt[2] = r * clat * slng;
    crt[3] = dr * clat * clng - r * slat * clng * dlat - r * clat * slng * dlng;
    crt[4] = dr * slat + r * clat * dlat;
    crt[5] = dr * clat * slng - r * slat * slng * dlat + r * clat * clng * dlng;
}

CELBODY2::CELBODY2(OBJHANDLE hCBody) : hBody(hCBody), atm(0), hAtmModule(0) { version = 2; }
CELBODY2::~CELBODY2() {}
void CELBODY2::clbkInit(FILEHANDLE) {}
OBJHANDLE CELBODY2::GetParent() const { return oapiGetGbodyParent(hBody); }
OBJHANDLE CELBODY2::GetChild(DWORD idx) const { return oapiGetGbodyChild(hBody, idx); }
double CELBODY2::SidRotPeriod() const { return oapiGetPlanetPeriod(hBody); }
void CELBODY2::SetAtmosphere(ATMOSPHERE* a) { atm = a; }
// The module that set an atmosphere owns it; the body lets it go.
bool CELBODY2::FreeAtmosphere() {
    const bool had = atm != 0;
    atm = 0;
    return had;
}
// The stand-in loads no atmosphere modules.
bool CELBODY2::LoadAtmosphereModule(const char*) { return false; }
bool CELBODY2::FreeAtmosphereModule() { return false; }

ATMOSPHERE::ATMOSPHERE(CELBODY2* body) : cbody(body) {}
bool ATMOSPHERE::clbkConstants(ATMCONST*) const { return false; }
bool ATMOSPHERE::clbkParams(const PRM_IN*, PRM_OUT*) { return false; }
