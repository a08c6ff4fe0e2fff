// The SDK's calls that other calls answer: the focus object's state, the
// engines and attitude mode of a vessel by its handle (through its VESSEL, as
// the simulator's own are), frame conversions from the object's position and
// rotation, and the few that are plain arithmetic (great-circle distances,
// colours, formatted values, random numbers). A handle that is no vessel gets
// the answers of nothing there: null, 0, zero levels.
#include "OrbiterAPI.h"
#include "VesselAPI.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

VESSEL* VesselOf(OBJHANDLE hVessel) { return oapiIsVessel(hVessel) ? oapiGetVesselInterface(hVessel) : nullptr; }

}  // namespace

// The version of the simulator whose SDK these headers declare, as a date
// (YYMMDD), which oapiGetModuleVersion also answers.
int oapiGetOrbiterVersion() { return 240101; }

// f with `precision` significant digits and an SI prefix (k, M, G, T; m, u for
// the small), so that the number before it lies in [1, 1000).
void FormatValue(char* cbuf, int n, double f, int precision) {
    if (cbuf == nullptr || n <= 0) return;
    static const struct {
        double scale;
        const char* prefix;
    } kPrefixes[] = {{1e12, "T"}, {1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1.0, ""}, {1e-3, "m"}, {1e-6, "u"}};
    double a = f < 0 ? -f : f;
    double scale = 1.0;
    const char* prefix = "";
    if (a != 0.0) {
        for (const auto& p : kPrefixes) {
            scale = p.scale;
            prefix = p.prefix;
            if (a >= p.scale) break;
        }
    }
    if (precision < 1) precision = 1;
    const double m = f / scale, am = a / scale;
    const int whole = am >= 100 ? 3 : am >= 10 ? 2 : 1;
    const int decimals = precision > whole ? precision - whole : 0;
    std::snprintf(cbuf, static_cast<std::size_t>(n), "%.*f%s", decimals, m, prefix);
}

void oapiGetBarycentre(OBJHANDLE hObj, VECTOR3* bary) { oapiGetGlobalPos(hObj, bary); }
void oapiSetEmptyMass(OBJHANDLE hVessel, double mass) {
    if (VESSEL* v = VesselOf(hVessel)) v->SetEmptyMass(mass);
}
PROPELLANT_HANDLE oapiGetPropellantHandle(OBJHANDLE hVessel, DWORD idx) {
    VESSEL* v = VesselOf(hVessel);
    return v ? v->GetPropellantHandleByIndex(idx) : nullptr;
}
DOCKHANDLE oapiGetDockHandle(OBJHANDLE hVessel, UINT n) {
    VESSEL* v = VesselOf(hVessel);
    return v ? v->GetDockHandle(n) : nullptr;
}

void oapiGetFocusGlobalVel(VECTOR3* vel) { oapiGetGlobalVel(oapiGetFocusObject(), vel); }
void oapiGetFocusRelativePos(OBJHANDLE hRef, VECTOR3* pos) { oapiGetRelativePos(oapiGetFocusObject(), hRef, pos); }
void oapiGetFocusRelativeVel(OBJHANDLE hRef, VECTOR3* vel) { oapiGetRelativeVel(oapiGetFocusObject(), hRef, vel); }

// The main engine's level is the main group's less the retro group's.
void oapiGetEngineStatus(OBJHANDLE hVessel, ENGINESTATUS* es) {
    if (es == nullptr) return;
    *es = ENGINESTATUS();
    if (VESSEL* v = VesselOf(hVessel)) {
        es->main = v->GetThrusterGroupLevel(THGROUP_MAIN) - v->GetThrusterGroupLevel(THGROUP_RETRO);
        es->hover = v->GetThrusterGroupLevel(THGROUP_HOVER);
        es->attmode = v->GetAttitudeMode();
    }
}
void oapiGetFocusEngineStatus(ENGINESTATUS* es) { oapiGetEngineStatus(oapiGetFocusObject(), es); }
// A positive main level sets the main group and clears the retro group, a
// negative one the reverse.
void oapiSetEngineLevel(OBJHANDLE hVessel, ENGINETYPE engine, double level) {
    VESSEL* v = VesselOf(hVessel);
    if (v == nullptr) return;
    switch (engine) {
        case ENGINE_MAIN:
            v->SetThrusterGroupLevel(THGROUP_MAIN, level > 0 ? level : 0.0);
            v->SetThrusterGroupLevel(THGROUP_RETRO, level < 0 ? -level : 0.0);
            break;
        case ENGINE_RETRO:
            v->SetThrusterGroupLevel(THGROUP_RETRO, level);
            break;
        case ENGINE_HOVER:
            v->SetThrusterGroupLevel(THGROUP_HOVER, level);
            break;
        case ENGINE_ATTITUDE:
            break;
    }
}

int oapiGetAttitudeMode(OBJHANDLE hVessel) {
    VESSEL* v = VesselOf(hVessel);
    return v ? v->GetAttitudeMode() : RCS_NONE;
}
// Rotational to linear and back; a disabled RCS stays disabled.
int oapiToggleAttitudeMode(OBJHANDLE hVessel) {
    VESSEL* v = VesselOf(hVessel);
    if (v == nullptr) return RCS_NONE;
    const int mode = v->GetAttitudeMode();
    if (mode == RCS_ROT || mode == RCS_LIN) v->SetAttitudeMode(mode == RCS_ROT ? RCS_LIN : RCS_ROT);
    return v->GetAttitudeMode();
}
bool oapiSetAttitudeMode(OBJHANDLE hVessel, int mode) {
    VESSEL* v = VesselOf(hVessel);
    return v != nullptr && v->SetAttitudeMode(mode);
}
int oapiGetFocusAttitudeMode() { return oapiGetAttitudeMode(oapiGetFocusObject()); }
int oapiToggleFocusAttitudeMode() { return oapiToggleAttitudeMode(oapiGetFocusObject()); }
bool oapiSetFocusAttitudeMode(int mode) { return oapiSetAttitudeMode(oapiGetFocusObject(), mode); }

// The object's frame: its rotation matrix turns its axes into the global ones,
// about its position.
void oapiGlobalToLocal(OBJHANDLE hObj, const VECTOR3* glob, VECTOR3* loc) {
    if (glob == nullptr || loc == nullptr) return;
    VECTOR3 pos;
    MATRIX3 rot;
    oapiGetGlobalPos(hObj, &pos);
    oapiGetRotationMatrix(hObj, &rot);
    *loc = tmul(rot, *glob - pos);
}
void oapiLocalToGlobal(OBJHANDLE hObj, const VECTOR3* loc, VECTOR3* glob) {
    if (glob == nullptr || loc == nullptr) return;
    VECTOR3 pos;
    MATRIX3 rot;
    oapiGetGlobalPos(hObj, &pos);
    oapiGetRotationMatrix(hObj, &rot);
    *glob = mul(rot, *loc) + pos;
}

// The angle between two points of a sphere given by longitude and latitude
// (haversine, which keeps small distances exact).
double oapiOrthodome(double lng1, double lat1, double lng2, double lat2) {
    const double a = std::sin((lat2 - lat1) / 2), b = std::sin((lng2 - lng1) / 2);
    const double h = a * a + std::cos(lat1) * std::cos(lat2) * b * b;
    return 2.0 * std::asin(std::sqrt(h < 1.0 ? h : 1.0));
}

// Uniform in [0, 1), from a generator of the host's own with a fixed seed, so
// that a run is the same each time.
double oapiRand() {
    static std::mt19937 generator(5489u);
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// A colour of the stand-in's surfaces: 8 bits of each, red highest.
DWORD oapiGetColour(DWORD red, DWORD green, DWORD blue) {
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

// An error line in the log, with where it was written.
extern "C" void SimhostSdk___writeLogError(const char* func, const char* file, int line, const char* format,
                                           va_list args) {
    if (format == nullptr) return;
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    if (n >= 0) {
        std::vector<char> text(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        char head[512];
        std::snprintf(head, sizeof head, "ERROR: %s (%s, line %d): ", func ? func : "", file ? file : "", line);
        std::string all = std::string(head) + text.data();
        oapiWriteLog(const_cast<char*>(all.c_str()));
    }
    va_end(again);
}

void __writeLogError(const char* func, const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    SimhostSdk___writeLogError(func, file, line, format, args);
    va_end(args);
}
