// The standard lines of a vessel's block (standard_lines.h): one row each, with
// the writer that gives its text and the reader that applies it.
#include "standard_lines.h"
#include "number_text.h"
#include "text_files.h"
#include "world/world.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace simhost {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

std::string ExactNumber(double d) { return varx::ShortestNumberText(d); }

std::string VectorText(const VECTOR3& v) {
    return ExactNumber(v.x) + " " + ExactNumber(v.y) + " " + ExactNumber(v.z);
}

bool ReadVector(const char* text, VECTOR3* v) {
    return std::sscanf(text, "%lf %lf %lf", &v->x, &v->y, &v->z) == 3;
}

// The status a reader may keep the reference in: a VESSELSTATUS2, or none.
VESSELSTATUS2* StatusOf(void* status) {
    auto* s = static_cast<VESSELSTATUS2*>(status);
    return s != nullptr && s->version == 2 ? s : nullptr;
}

// The reference's global position and velocity (the origin at rest for none).
VECTOR3 RefPos(OBJHANDLE ref) { return ref != nullptr ? StateOrDefault(ref).pos : VECTOR3{}; }
VECTOR3 RefVel(OBJHANDLE ref) { return ref != nullptr ? StateOrDefault(ref).vel : VECTOR3{}; }
OBJHANDLE RefOf(const VESSELSTATUS2* status) { return status != nullptr ? status->rbody : nullptr; }

// ---- The writers: the text after the keyword; empty: no line ----------------------------

std::string StatusText(const ObjectState& s) {
    OBJHANDLE ref = NearestPlanet(s.pos);
    if (ref == nullptr) return {};
    return std::string("Orbiting ") + ObjectName(ref);
}

std::string RposText(const ObjectState& s) { return VectorText(Sub(s.pos, RefPos(NearestPlanet(s.pos)))); }
std::string RvelText(const ObjectState& s) { return VectorText(Sub(s.vel, RefVel(NearestPlanet(s.pos)))); }
std::string VrotText(const ObjectState& s) { return VectorText(Scale(s.angVel, 1 / kDegree)); }

// The angles of R (rows as AROT gives them, standard_lines.h), in degrees: y from
// -sy, x and z from the third column and first row; where cos y is 0 (x and z
// turn about the same axis) x is 0.
std::string ArotText(const ObjectState& s) {
    const MATRIX3& r = s.rot;
    const double sy = r.m13 < -1 ? 1 : r.m13 > 1 ? -1 : -r.m13;
    const double y = std::asin(sy);
    double x, z;
    if (std::hypot(r.m23, r.m33) < 1e-12) {
        x = 0;
        z = std::atan2(-r.m21, r.m22);
    } else {
        x = std::atan2(r.m23, r.m33);
        z = std::atan2(r.m12, r.m11);
    }
    // + 0.0: a zero angle is written 0, never -0.
    return VectorText(Scale({x + 0.0, y + 0.0, z + 0.0}, 1 / kDegree));
}

// The thrusters that burn, by index; none: no line.
std::string ThlevelText(const ObjectState& s) {
    std::string text;
    for (std::size_t i = 0; i < s.thrusters.size(); ++i)
        if (s.thrusters[i]->level > 0)
            text += (text.empty() ? "" : " ") + std::to_string(i) + ":" + ExactNumber(s.thrusters[i]->level);
    return text;
}

std::string PrplevelText(const ObjectState& s) {
    std::string text;
    for (std::size_t i = 0; i < s.tanks.size(); ++i) {
        const Tank& tank = *s.tanks[i];
        const double level = tank.maxMass > 0 ? tank.mass / tank.maxMass : 0.0;
        text += (i > 0 ? " " : "") + std::to_string(i) + ":" + ExactNumber(level);
    }
    return text;
}

// ---- The readers: the line's text after the keyword ------------------------------------

void ReadStatus(ObjectState& s, const char* text, VESSELSTATUS2* status) {
    if (status == nullptr) return;
    char mode[32] = {}, name[256] = {};
    if (std::sscanf(text, "%31s %255s", mode, name) != 2) return;
    std::string how = mode;
    for (char& c : how) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (how != "orbiting" && how != "landed") return;
    OBJHANDLE ref = FindObject(name, IsCelestialBody);
    // What RPOS and RVEL said before holds relative to the new reference.
    s.pos = Add(s.pos, Sub(RefPos(ref), RefPos(status->rbody)));
    s.vel = Add(s.vel, Sub(RefVel(ref), RefVel(status->rbody)));
    status->rbody = ref;
    status->status = how == "landed" ? 1 : 0;
}

void ReadRpos(ObjectState& s, const char* text, VESSELSTATUS2* status) {
    VECTOR3 rel;
    if (!ReadVector(text, &rel)) return;
    s.pos = Add(RefPos(RefOf(status)), rel);
    if (status != nullptr) status->rpos = rel;
}

void ReadRvel(ObjectState& s, const char* text, VESSELSTATUS2* status) {
    VECTOR3 rel;
    if (!ReadVector(text, &rel)) return;
    s.vel = Add(RefVel(RefOf(status)), rel);
    if (status != nullptr) status->rvel = rel;
}

void ReadVrot(ObjectState& s, const char* text, VESSELSTATUS2* status) {
    VECTOR3 degrees;
    if (!ReadVector(text, &degrees)) return;
    s.angVel = Scale(degrees, kDegree);
    if (status != nullptr) status->vrot = s.angVel;
}

// `i:level` pairs; the first that does not read ends the line.
void ReadPrplevel(ObjectState& s, const char* text, VESSELSTATUS2*) {
    unsigned long index;
    double level;
    for (int used = 0; std::sscanf(text, " %lu:%lf%n", &index, &level, &used) == 2; text += used)
        if (index < s.tanks.size()) {
            Tank& tank = *s.tanks[index];
            tank.mass = LevelWithin(level) * tank.maxMass;
        }
}

void ReadArot(ObjectState& s, const char* text, VESSELSTATUS2* status) {
    VECTOR3 a;
    if (!ReadVector(text, &a)) return;
    a = Scale(a, kDegree);
    s.rot = RotationOfAngles(a);
    if (status != nullptr) status->arot = a;
}

// `i:level` pairs, as PRPLEVEL's.
void ReadThlevel(ObjectState& s, const char* text, VESSELSTATUS2*) {
    unsigned long index;
    double level;
    for (int used = 0; std::sscanf(text, " %lu:%lf%n", &index, &level, &used) == 2; text += used)
        if (index < s.thrusters.size()) s.thrusters[index]->level = LevelWithin(level);
}

// The older form: the first tank's level.
void ReadFuel(ObjectState& s, const char* text, VESSELSTATUS2*) {
    double level;
    if (std::sscanf(text, "%lf", &level) == 1 && !s.tanks.empty())
        s.tanks.front()->mass = LevelWithin(level) * s.tanks.front()->maxMass;
}

// Never written: a line read in its older form.
std::string NoText(const ObjectState&) { return {}; }

struct StandardLine {
    const char* keyword;
    std::string (*write)(const ObjectState&);
    void (*read)(ObjectState&, const char* text, VESSELSTATUS2* status);
};

// In the order the lines are written.
const StandardLine kLines[] = {
    {"STATUS", StatusText, ReadStatus},
    {"RPOS", RposText, ReadRpos},
    {"RVEL", RvelText, ReadRvel},
    {"AROT", ArotText, ReadArot},
    {"VROT", VrotText, ReadVrot},
    {"PRPLEVEL", PrplevelText, ReadPrplevel},
    {"THLEVEL", ThlevelText, ReadThlevel},
    {"FUEL", NoText, ReadFuel},
};

std::vector<std::string>* g_unapplied = nullptr;   // UnappliedLines' list while it lives

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether `word` (of `length` characters) is the keyword, in any case.
bool IsKeyword(const char* word, std::size_t length, const char* keyword) {
    std::size_t i = 0;
    for (; i < length && keyword[i] != '\0'; ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    return i == length && keyword[i] == '\0';
}

// The part at `index` of a vessel's list, or null.
template <typename Part>
Part* Indexed(const std::vector<std::unique_ptr<Part>>& parts, DWORD index) {
    return index < parts.size() ? parts[index].get() : nullptr;
}

void SetGroupLevel(ObjectState& s, THGROUP_TYPE type, double level) {
    if (ThrusterGroup* g = GroupOf(s, type))
        for (Thruster* th : g->thrusters) th->level = LevelWithin(level);
}

}  // namespace

MATRIX3 RotationOfAngles(const VECTOR3& a) {
    const double sx = std::sin(a.x), cx = std::cos(a.x), sy = std::sin(a.y), cy = std::cos(a.y);
    const double sz = std::sin(a.z), cz = std::cos(a.z);
    return MATRIX3{{cy * cz, cy * sz, -sy,
                    sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy,
                    cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}};
}

UnappliedLines::UnappliedLines() : previous_(g_unapplied) { g_unapplied = &lines_; }
UnappliedLines::~UnappliedLines() { g_unapplied = previous_; }

void ApplyVesselStatus(OBJHANDLE vessel, const VESSELSTATUS& status) {
    ObjectState& s = StateOf(vessel);
    s.pos = Add(RefPos(status.rbody), status.rpos);
    s.vel = Add(RefVel(status.rbody), status.rvel);
    s.angVel = status.vrot;
    if (Tank* tank = Indexed(s.tanks, 0)) tank->mass = LevelWithin(status.fuel) * tank->maxMass;
    SetGroupLevel(s, THGROUP_MAIN, status.eng_main > 0 ? status.eng_main : 0);
    SetGroupLevel(s, THGROUP_RETRO, status.eng_main < 0 ? -status.eng_main : 0);
    SetGroupLevel(s, THGROUP_HOVER, status.eng_hovr);
}

void ApplyVesselStatus2(OBJHANDLE vessel, const void* status) {
    const auto* st = static_cast<const VESSELSTATUS2*>(status);
    if (st == nullptr || st->version != 2) return;
    ObjectState& s = StateOf(vessel);
    s.pos = Add(RefPos(st->rbody), st->rpos);
    s.vel = Add(RefVel(st->rbody), st->rvel);
    s.angVel = st->vrot;
    for (DWORD i = 0; st->fuel != nullptr && i < st->nfuel; ++i)
        if (Tank* tank = Indexed(s.tanks, st->fuel[i].idx)) tank->mass = LevelWithin(st->fuel[i].level) * tank->maxMass;
    for (DWORD i = 0; st->thruster != nullptr && i < st->nthruster; ++i)
        if (Thruster* th = Indexed(s.thrusters, st->thruster[i].idx)) th->level = LevelWithin(st->thruster[i].level);
}

void WriteStandardLines(OBJHANDLE vessel, FILEHANDLE scn) {
    const ObjectState& s = StateOrDefault(vessel);
    for (const StandardLine& l : kLines) {
        const std::string text = l.write(s);
        if (!text.empty()) WriteHostLine(scn, std::string("  ") + l.keyword + " " + text);
    }
}

void ParseStandardLine(OBJHANDLE vessel, const char* line, void* status) {
    if (line == nullptr) return;
    while (Blank(*line)) ++line;
    std::size_t length = 0;
    while (line[length] != '\0' && !Blank(line[length])) ++length;
    if (length == 0) return;
    for (const StandardLine& l : kLines)
        if (IsKeyword(line, length, l.keyword)) return l.read(StateOf(vessel), line + length, StatusOf(status));
    if (g_unapplied != nullptr) g_unapplied->push_back(line);
}

void ReadStandardLines(OBJHANDLE vessel, FILEHANDLE scn) {
    VESSELSTATUS2 status{};
    status.version = 2;
    for (char* line = nullptr; NextScenarioLine(scn, &line);) ParseStandardLine(vessel, line, &status);
}

}  // namespace simhost
