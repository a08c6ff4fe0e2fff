// VESSEL's members that read and change the vessel's physical state: mass and
// size, tanks, thrusters and their groups, control modes, position, velocity,
// orientation and what follows from them relative to the nearest planet
// (world/object_state.h). The calls about visuals, aerodynamics and docking are in
// vessel_recorded_calls.cpp; the vessel's identity in vessel_identity_calls.cpp
// and abi/object_queries.cpp.
//
// Every handle a module passes back is looked up among this vessel's parts, so
// one that is not the vessel's (null, another vessel's, a deleted one's) does
// nothing and answers 0 or null, where the simulator would read through it.
//
// The reference frames: the rotation matrix R takes a vector of the vessel's own
// frame into the global one (global = R local + position). A planet's frame is
// its own rotation matrix (the identity unless a host program set one), with
// the north pole on its +y axis. The local horizon is x east, y up, z north.
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace simhost;

namespace {

ObjectState& Own(const VESSEL* v) { return StateOf(v->GetHandle()); }
const ObjectState& Read(const VESSEL* v) { return StateOrDefault(v->GetHandle()); }

// Whether a group belongs to an engine of the older interface.
bool OfEngine(THGROUP_TYPE type, ENGINETYPE eng) {
    switch (eng) {
    case ENGINE_MAIN: return type == THGROUP_MAIN;
    case ENGINE_RETRO: return type == THGROUP_RETRO;
    case ENGINE_HOVER: return type == THGROUP_HOVER;
    case ENGINE_ATTITUDE: return type >= THGROUP_ATT_PITCHUP && type <= THGROUP_ATT_BACK;
    }
    return false;
}

VECTOR3 Unit(const VECTOR3& v) {
    const double length = Length(v);
    return length > 0 ? Scale(v, 1 / length) : VECTOR3{};
}

void SetLevel(Thruster* th, double level) {
    if (th != nullptr) th->level = LevelWithin(level);
}

void SetGroupLevel(ThrusterGroup* g, double level) {
    if (g != nullptr)
        for (Thruster* th : g->thrusters) SetLevel(th, level);
}

void IncGroupLevel(ThrusterGroup* g, double dlevel) {
    if (g != nullptr)
        for (Thruster* th : g->thrusters) SetLevel(th, th->level + dlevel);
}

void IncGroupStep(ThrusterGroup* g, double dlevel) {
    if (g != nullptr)
        for (Thruster* th : g->thrusters) th->stepLevel += dlevel;
}

// The level that acts in the next update: the set level and this frame's
// single-step increments.
double LevelNow(const Thruster& th) { return LevelWithin(th.level + th.stepLevel); }

// A group's mean level.
double GroupLevel(const ThrusterGroup* g) {
    if (g == nullptr || g->thrusters.empty()) return 0;
    double sum = 0;
    for (const Thruster* th : g->thrusters) sum += LevelNow(*th);
    return sum / static_cast<double>(g->thrusters.size());
}

bool DeleteGroupOf(ObjectState& s, ThrusterGroup* g, bool delth) {
    if (g == nullptr) return false;
    const std::vector<Thruster*> members = g->thrusters;
    DeleteGroup(s, g);
    if (delth)
        for (Thruster* th : members) DeleteThruster(s, th);
    return true;
}

DWORD GroupCount(const ThrusterGroup* g) { return g != nullptr ? static_cast<DWORD>(g->thrusters.size()) : 0; }

THRUSTER_HANDLE GroupThruster(const ThrusterGroup* g, DWORD idx) {
    return g != nullptr && idx < g->thrusters.size() ? g->thrusters[idx] : nullptr;
}

// Where the vessel is relative to its surface reference, in that planet's frame.
struct Surface {
    OBJHANDLE planet = nullptr;
    VECTOR3 relPos = {}, relVel = {};   // global frame
    double radius = 0;
};

Surface SurfaceOf(const ObjectState& s) {
    Surface surface;
    surface.planet = NearestPlanet(s.pos);
    if (surface.planet == nullptr) return surface;
    const ObjectState& p = StateOrDefault(surface.planet);
    surface.relPos = Sub(s.pos, p.pos);
    surface.relVel = Sub(s.vel, p.vel);
    surface.radius = p.radius;
    return surface;
}

// The local horizon's axes (east, up, north) in the global frame; false where
// there is no horizon (no planet, or at its centre).
bool Horizon(const Surface& surface, VECTOR3 axes[3]) {
    if (surface.planet == nullptr) return false;
    const MATRIX3& pr = StateOrDefault(surface.planet).rot;
    const VECTOR3 p = RotateBack(pr, surface.relPos);   // in the planet's frame
    if (Length(p) <= 0) return false;
    const VECTOR3 up = Unit(p);
    const double across = std::sqrt(p.x * p.x + p.z * p.z);
    const VECTOR3 east = across > 0 ? _V(-p.z / across, 0, p.x / across) : _V(0, 0, 1);
    const VECTOR3 north = _V(east.y * up.z - east.z * up.y, east.z * up.x - east.x * up.z,
                             east.x * up.y - east.y * up.x);   // east x up
    axes[0] = Rotate(pr, east);
    axes[1] = Rotate(pr, up);
    axes[2] = Rotate(pr, north);
    return true;
}

// A global vector's components along the horizon's axes.
VECTOR3 InHorizon(const VECTOR3 axes[3], const VECTOR3& v) { return _V(Dot(axes[0], v), Dot(axes[1], v), Dot(axes[2], v)); }

}  // namespace

// The SDK declares some results const; the qualifier means nothing on a value.
#pragma GCC diagnostic ignored "-Wignored-qualifiers"

// ---- Mass and size --------------------------------------------------------------------

double VESSEL::GetMass() const { return MassOf(Read(this)); }
double VESSEL::GetEmptyMass() const { return Read(this).emptyMass; }
void VESSEL::SetEmptyMass(double m) const { Own(this).emptyMass = std::max(0.0, m); }
double VESSEL::GetSize() const { return Read(this).size; }
void VESSEL::SetSize(double size) const { Own(this).size = std::max(0.0, size); }

// ---- Propellant -------------------------------------------------------------------------

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxmass, double mass, double efficiency) const {
    return AddTank(Own(this), maxmass, mass, efficiency);
}

DWORD VESSEL::GetPropellantCount() const { return static_cast<DWORD>(Read(this).tanks.size()); }

PROPELLANT_HANDLE VESSEL::GetPropellantHandleByIndex(DWORD idx) const {
    const auto& tanks = Read(this).tanks;
    return idx < tanks.size() ? tanks[idx].get() : nullptr;
}

double VESSEL::GetPropellantMass(PROPELLANT_HANDLE ph) const {
    const Tank* tank = TankOf(Read(this), ph);
    return tank != nullptr ? tank->mass : 0;
}

double VESSEL::GetPropellantMaxMass(PROPELLANT_HANDLE ph) const {
    const Tank* tank = TankOf(Read(this), ph);
    return tank != nullptr ? tank->maxMass : 0;
}

void VESSEL::SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const {
    if (Tank* tank = TankOf(Read(this), ph)) tank->mass = mass > 0 ? std::min(mass, tank->maxMass) : 0.0;
}

double VESSEL::GetPropellantFlowrate(PROPELLANT_HANDLE ph) const {
    const Tank* tank = TankOf(Read(this), ph);
    return tank != nullptr ? tank->flowRate : 0;
}

double VESSEL::GetTotalPropellantMass() const { return PropellantOf(Read(this)); }

double VESSEL::GetFuelMass() const {
    const auto& tanks = Read(this).tanks;
    return tanks.empty() ? 0 : tanks.front()->mass;
}

double VESSEL::GetMaxFuelMass() const {
    const auto& tanks = Read(this).tanks;
    return tanks.empty() ? 0 : tanks.front()->maxMass;
}

// ---- Thrusters ---------------------------------------------------------------------------

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp,
                                       double isp0, double isp_ref, double p_ref) const {
    ObjectState& s = Own(this);
    auto th = std::make_unique<Thruster>(
        Thruster{pos, Unit(dir), std::max(0.0, maxth0), TankOf(s, hp), isp0, isp_ref, p_ref});
    s.thrusters.push_back(std::move(th));
    return s.thrusters.back().get();
}

DWORD VESSEL::GetThrusterCount() const { return static_cast<DWORD>(Read(this).thrusters.size()); }

THRUSTER_HANDLE VESSEL::GetThrusterHandleByIndex(DWORD idx) const {
    const auto& thrusters = Read(this).thrusters;
    return idx < thrusters.size() ? thrusters[idx].get() : nullptr;
}

void VESSEL::SetThrusterLevel(THRUSTER_HANDLE th, double level) const { SetLevel(ThrusterOf(Read(this), th), level); }

double VESSEL::GetThrusterLevel(THRUSTER_HANDLE th) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    return t != nullptr ? LevelNow(*t) : 0;
}

void VESSEL::IncThrusterLevel_SingleStep(THRUSTER_HANDLE th, double dlevel) const {
    if (Thruster* t = ThrusterOf(Read(this), th)) t->stepLevel += dlevel;
}

double VESSEL::GetThrusterMax(THRUSTER_HANDLE th) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    return t != nullptr ? MaxThrustAt(Read(this), *t, GetAtmPressure()) : 0;
}

double VESSEL::GetThrusterMax(THRUSTER_HANDLE th, double p_ref) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    return t != nullptr ? MaxThrustAt(Read(this), *t, p_ref) : 0;
}

double VESSEL::GetThrusterMax0(THRUSTER_HANDLE th) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    return t != nullptr ? t->maxThrust0 : 0;
}

double VESSEL::GetThrusterIsp0(THRUSTER_HANDLE th) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    return t != nullptr ? IspOf(Read(this), *t) : 0;
}

void VESSEL::SetThrusterDir(THRUSTER_HANDLE th, const VECTOR3& dir) const {
    if (Thruster* t = ThrusterOf(Read(this), th)) t->dir = Unit(dir);
}

// The older engine interface: every thruster of the engine's group (all attitude
// groups for ENGINE_ATTITUDE) gets that maximum thrust.
void VESSEL::SetMaxThrust(ENGINETYPE eng, double th) const {
    const ObjectState& s = Read(this);
    for (const auto& g : s.groups)
        if (OfEngine(g->type, eng))
            for (Thruster* t : g->thrusters) t->maxThrust0 = std::max(0.0, th);
}

// ---- Thruster groups ------------------------------------------------------------------------

// A standard type has one group: a new one of that type takes the old one's place.
THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE thgt) const {
    ObjectState& s = Own(this);
    if (thgt < THGROUP_USER) DeleteGroupOf(s, GroupOf(s, thgt), false);
    auto g = std::make_unique<ThrusterGroup>(ThrusterGroup{thgt, {}});
    for (int i = 0; th != nullptr && i < nth; ++i)
        if (Thruster* t = ThrusterOf(s, th[i])) g->thrusters.push_back(t);
    s.groups.push_back(std::move(g));
    return s.groups.back().get();
}

bool VESSEL::DelThrusterGroup(THGROUP_HANDLE thg, bool delth) const {
    ObjectState& s = Own(this);
    return DeleteGroupOf(s, GroupOf(s, thg), delth);
}

bool VESSEL::DelThrusterGroup(THGROUP_TYPE thgt, bool delth) const {
    ObjectState& s = Own(this);
    return DeleteGroupOf(s, GroupOf(s, thgt), delth);
}

bool VESSEL::DelThrusterGroup(THGROUP_HANDLE& thg, THGROUP_TYPE thgt, bool delth) const {
    ObjectState& s = Own(this);
    ThrusterGroup* g = GroupOf(s, thg);
    if (g == nullptr || g->type != thgt || !DeleteGroupOf(s, g, delth)) return false;
    thg = nullptr;
    return true;
}

void VESSEL::SetThrusterGroupLevel(THGROUP_HANDLE thg, double level) const { SetGroupLevel(GroupOf(Read(this), thg), level); }
void VESSEL::SetThrusterGroupLevel(THGROUP_TYPE thgt, double level) const { SetGroupLevel(GroupOf(Read(this), thgt), level); }
double VESSEL::GetThrusterGroupLevel(THGROUP_HANDLE thg) const { return GroupLevel(GroupOf(Read(this), thg)); }
double VESSEL::GetThrusterGroupLevel(THGROUP_TYPE thgt) const { return GroupLevel(GroupOf(Read(this), thgt)); }
void VESSEL::IncThrusterGroupLevel(THGROUP_HANDLE thg, double dlevel) const { IncGroupLevel(GroupOf(Read(this), thg), dlevel); }
void VESSEL::IncThrusterGroupLevel(THGROUP_TYPE thgt, double dlevel) const { IncGroupLevel(GroupOf(Read(this), thgt), dlevel); }

void VESSEL::IncThrusterGroupLevel_SingleStep(THGROUP_HANDLE thg, double dlevel) const {
    IncGroupStep(GroupOf(Read(this), thg), dlevel);
}

void VESSEL::IncThrusterGroupLevel_SingleStep(THGROUP_TYPE thgt, double dlevel) const {
    IncGroupStep(GroupOf(Read(this), thgt), dlevel);
}

THRUSTER_HANDLE VESSEL::GetGroupThruster(THGROUP_HANDLE thg, DWORD idx) const {
    return GroupThruster(GroupOf(Read(this), thg), idx);
}

THRUSTER_HANDLE VESSEL::GetGroupThruster(THGROUP_TYPE thgt, DWORD idx) const {
    return GroupThruster(GroupOf(Read(this), thgt), idx);
}

DWORD VESSEL::GetGroupThrusterCount(THGROUP_HANDLE thg) const { return GroupCount(GroupOf(Read(this), thg)); }
DWORD VESSEL::GetGroupThrusterCount(THGROUP_TYPE thgt) const { return GroupCount(GroupOf(Read(this), thgt)); }

// ---- Control modes: kept, without effect ------------------------------------------------------

// No keyboard or joystick here: no manual input, ever.
double VESSEL::GetManualControlLevel(THGROUP_TYPE, DWORD, DWORD) const { return 0; }

int VESSEL::GetAttitudeMode() const { return Read(this).attitudeMode; }

bool VESSEL::SetAttitudeMode(int mode) const {
    if (mode < RCS_NONE || mode > RCS_LIN) return false;
    Own(this).attitudeMode = mode;
    return true;
}

bool VESSEL::ToggleNavmode(int mode) {
    if (mode < NAVMODE_KILLROT || mode > NAVMODE_HOLDALT) return false;
    Own(this).navmodes ^= 1u << mode;
    return true;
}

bool VESSEL::GetNavmodeState(int mode) {
    if (mode < NAVMODE_KILLROT || mode > NAVMODE_HOLDALT) return false;
    return (Read(this).navmodes >> mode & 1u) != 0;
}

// ---- Position, velocity and orientation ------------------------------------------------------

const OBJHANDLE VESSEL::GetSurfaceRef() const { return NearestPlanet(Read(this).pos); }
const OBJHANDLE VESSEL::GetGravityRef() const { return NearestPlanet(Read(this).pos); }
void VESSEL::GetGlobalPos(VECTOR3& pos) const { pos = Read(this).pos; }
void VESSEL::GetGlobalVel(VECTOR3& vel) const { vel = Read(this).vel; }
void VESSEL::GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const { pos = Sub(Read(this).pos, StateOrDefault(hRef).pos); }
void VESSEL::GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const { vel = Sub(Read(this).vel, StateOrDefault(hRef).vel); }
void VESSEL::GetRotationMatrix(MATRIX3& R) const { R = Read(this).rot; }

void VESSEL::Global2Local(const VECTOR3& global, VECTOR3& local) const {
    const ObjectState& s = Read(this);
    local = RotateBack(s.rot, Sub(global, s.pos));
}

void VESSEL::Local2Global(const VECTOR3& local, VECTOR3& global) const {
    const ObjectState& s = Read(this);
    global = Add(Rotate(s.rot, local), s.pos);
}

void VESSEL::GlobalRot(const VECTOR3& rloc, VECTOR3& rglob) const { rglob = Rotate(Read(this).rot, rloc); }
void VESSEL::GetAngularVel(VECTOR3& avel) const { avel = Read(this).angVel; }
void VESSEL::SetAngularVel(const VECTOR3& avel) const { Own(this).angVel = avel; }

// Above the surface reference's mean radius; 0 without one. Planets have no
// terrain here, so the ground is the mean radius too.
double VESSEL::GetAltitude() const {
    const Surface surface = SurfaceOf(Read(this));
    return surface.planet != nullptr ? Length(surface.relPos) - surface.radius : 0;
}

double VESSEL::GetAltitude(AltitudeMode, int* reslvl) {
    if (reslvl != nullptr) *reslvl = 0;
    return static_cast<const VESSEL*>(this)->GetAltitude();
}

// Planets have no atmosphere that turns with them: air and ground speed are both
// the speed relative to the surface reference (the global speed without one).
double VESSEL::GetAirspeed() const {
    const ObjectState& s = Read(this);
    const Surface surface = SurfaceOf(s);
    return Length(surface.planet != nullptr ? surface.relVel : s.vel);
}

double VESSEL::GetGroundspeed() const { return GetAirspeed(); }

bool VESSEL::GetAirspeedVector(REFFRAME frame, VECTOR3& v) const {
    const ObjectState& s = Read(this);
    const Surface surface = SurfaceOf(s);
    const VECTOR3 air = surface.planet != nullptr ? surface.relVel : s.vel;
    VECTOR3 axes[3];
    switch (frame) {
    case FRAME_GLOBAL: v = air; return true;
    case FRAME_LOCAL: v = RotateBack(s.rot, air); return true;
    case FRAME_REFLOCAL:
        if (surface.planet == nullptr) break;
        v = RotateBack(StateOrDefault(surface.planet).rot, air);
        return true;
    case FRAME_HORIZON:
        if (!Horizon(surface, axes)) break;
        v = InHorizon(axes, air);
        return true;
    }
    v = VECTOR3{};
    return false;
}

// The attitude against the local horizon, 0 without one. Pitch: the elevation of
// the vessel's forward axis (+z) above the horizon plane. Yaw: that axis's
// direction in the horizon plane, from north towards east. Bank: the turn of the
// vessel's up axis (+y) about the forward axis, positive with the right side (+x)
// down.
double VESSEL::GetPitch() const {
    const ObjectState& s = Read(this);
    VECTOR3 axes[3];
    if (!Horizon(SurfaceOf(s), axes)) return 0;
    const VECTOR3 forward = InHorizon(axes, Rotate(s.rot, _V(0, 0, 1)));
    return std::asin(std::clamp(forward.y, -1.0, 1.0));
}

double VESSEL::GetYaw() const {
    const ObjectState& s = Read(this);
    VECTOR3 axes[3];
    if (!Horizon(SurfaceOf(s), axes)) return 0;
    const VECTOR3 forward = InHorizon(axes, Rotate(s.rot, _V(0, 0, 1)));
    return forward.x == 0 && forward.z == 0 ? 0 : std::atan2(forward.x, forward.z);
}

double VESSEL::GetBank() const {
    const ObjectState& s = Read(this);
    VECTOR3 axes[3];
    if (!Horizon(SurfaceOf(s), axes)) return 0;
    const VECTOR3 right = InHorizon(axes, Rotate(s.rot, _V(1, 0, 0)));
    const VECTOR3 up = InHorizon(axes, Rotate(s.rot, _V(0, 1, 0)));
    return std::atan2(-right.y, up.y);
}

// Relative to the gravity reference; free flight. The orientation's Euler angles
// are left 0: nothing here reads them back.
void VESSEL::GetStatus(VESSELSTATUS& status) const {
    const ObjectState& s = Read(this);
    std::memset(&status, 0, sizeof status);
    status.rbody = NearestPlanet(s.pos);
    const ObjectState& ref = StateOrDefault(status.rbody);
    status.rpos = Sub(s.pos, status.rbody != nullptr ? ref.pos : VECTOR3{});
    status.rvel = Sub(s.vel, status.rbody != nullptr ? ref.vel : VECTOR3{});
    status.vrot = s.angVel;
    if (!s.tanks.empty() && s.tanks.front()->maxMass > 0)
        status.fuel = s.tanks.front()->mass / s.tanks.front()->maxMass;
    const double mainLevel = GroupLevel(GroupOf(s, THGROUP_MAIN));
    status.eng_main = mainLevel > 0 ? mainLevel : -GroupLevel(GroupOf(s, THGROUP_RETRO));
    status.eng_hovr = GroupLevel(GroupOf(s, THGROUP_HOVER));
    status.status = 0;
}

// Planets have no mass here, and without gravity there is no orbit: no elements.
OBJHANDLE VESSEL::GetElements(ELEMENTS& el, double& mjd_ref) const {
    std::memset(&el, 0, sizeof el);
    mjd_ref = 0;
    return nullptr;
}

bool VESSEL::GetElements(OBJHANDLE, ELEMENTS& el, ORBITPARAM* prm, double, int) const {
    std::memset(&el, 0, sizeof el);
    if (prm != nullptr) std::memset(prm, 0, sizeof *prm);
    return false;
}

OBJHANDLE VESSEL::GetApDist(double& apdist) const {
    apdist = 0;
    return nullptr;
}

OBJHANDLE VESSEL::GetPeDist(double& pedist) const {
    pedist = 0;
    return nullptr;
}

// No atmosphere: no pressure, no aerodynamic force.
double VESSEL::GetAtmPressure() const { return 0; }
double VESSEL::GetDynPressure() const { return 0; }
double VESSEL::GetDrag() const { return 0; }
double VESSEL::GetLift() const { return 0; }
