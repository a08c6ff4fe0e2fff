// VESSEL's members that read and change the vessel's physical state: mass and
// size and the properties its class sets, tanks, thrusters and their groups,
// the older engine interface, forces applied, control and navigation modes,
// position, velocity, orientation and what follows from them relative to the
// nearest planet, the radios' channels, its status and standard scenario lines
// (world/object_state.h). The calls about visuals, aerodynamics and docking are in
// vessel_recorded_calls.cpp; those answered as for a world without what they
// ask in answered_vessel_calls.cpp; the vessel's identity in
// vessel_identity_calls.cpp and abi/object_queries.cpp.
//
// Every handle a module passes back is looked up among this vessel's parts, so
// one that is not the vessel's (null, another vessel's, a deleted one's) does
// nothing and answers 0 or null, where the simulator would read through it.
//
// The reference frames: the rotation matrix R takes a vector of the vessel's own
// frame into the global one (global = R local + position). A planet's frame is
// its own rotation matrix (the identity unless a host program set one), with
// the north pole on its +y axis. The local horizon is x east, y up, z north.
#include "abi/plugin_abi.h"
#include "files/files.h"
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

// The angles (a, b, g) stand for R = Rx(a) Ry(b) Rz(g), each the rotation about
// that global axis.
MATRIX3 FromEuler(const VECTOR3& arot) {
    const double ca = std::cos(arot.x), sa = std::sin(arot.x);
    const double cb = std::cos(arot.y), sb = std::sin(arot.y);
    const double cg = std::cos(arot.z), sg = std::sin(arot.z);
    MATRIX3 m;
    m.m11 = cb * cg;
    m.m12 = -cb * sg;
    m.m13 = sb;
    m.m21 = sa * sb * cg + ca * sg;
    m.m22 = -sa * sb * sg + ca * cg;
    m.m23 = -sa * cb;
    m.m31 = -ca * sb * cg + sa * sg;
    m.m32 = ca * sb * sg + sa * cg;
    m.m33 = ca * cb;
    return m;
}

VECTOR3 ToEuler(const MATRIX3& m) {
    return _V(std::atan2(-m.m23, m.m33), std::asin(std::clamp(m.m13, -1.0, 1.0)), std::atan2(-m.m12, m.m11));
}

}  // namespace

// The SDK declares some results const; the qualifier means nothing on a value.
#pragma GCC diagnostic ignored "-Wignored-qualifiers"

// ---- Identity and flight model ------------------------------------------------------------

int VESSEL::GetFlightModel() const { return flightmodel; }
bool VESSEL::GetEnableFocus() const { return Read(this).enableFocus; }
void VESSEL::SetEnableFocus(bool enable) const { Own(this).enableFocus = enable; }

// ---- Mass and size --------------------------------------------------------------------

double VESSEL::GetMass() const { return MassOf(Read(this)); }
double VESSEL::GetEmptyMass() const { return Read(this).emptyMass; }
void VESSEL::SetEmptyMass(double m) const { Own(this).emptyMass = std::max(0.0, m); }
double VESSEL::GetSize() const { return Read(this).size; }
void VESSEL::SetSize(double size) const { Own(this).size = std::max(0.0, size); }
double VESSEL::GetClipRadius() const { return Read(this).clipRadius; }
void VESSEL::SetClipRadius(double rad) const { Own(this).clipRadius = std::max(0.0, rad); }
double VESSEL::GetCOG_elev() const { return Read(this).cogElevation; }
void VESSEL::SetCOG_elev(double h) const { Own(this).cogElevation = h; }

bool VESSEL::GetTouchdownPoint(TOUCHDOWNVTX& tdvtx, DWORD idx) const {
    const auto& points = Read(this).touchdown;
    if (idx >= points.size()) return false;
    tdvtx = points[idx];
    return true;
}

DWORD VESSEL::GetTouchdownPointCount() const { return static_cast<DWORD>(Read(this).touchdown.size()); }

// The older form's three points: the front one, then the rear left and right.
void VESSEL::GetTouchdownPoints(VECTOR3& pt1, VECTOR3& pt2, VECTOR3& pt3) const {
    const auto& points = Read(this).touchdown;
    VECTOR3* out[3] = {&pt1, &pt2, &pt3};
    for (std::size_t i = 0; i < 3; ++i) *out[i] = i < points.size() ? points[i].pos : VECTOR3{};
}

void VESSEL::GetCrossSections(VECTOR3& cs) const { cs = Read(this).crossSections; }
void VESSEL::GetPMI(VECTOR3& pmi) const { pmi = Read(this).pmi; }
double VESSEL::GetGravityGradientDamping() const { return Read(this).gravityGradientDamping; }

bool VESSEL::SetGravityGradientDamping(double damp) const {
    Own(this).gravityGradientDamping = damp;
    return true;
}

void VESSEL::GetCW(double& cw_z_pos, double& cw_z_neg, double& cw_x, double& cw_y) const {
    const double* cw = Read(this).cw;
    cw_z_pos = cw[0];
    cw_z_neg = cw[1];
    cw_x = cw[2];
    cw_y = cw[3];
}

double VESSEL::GetWingAspect() const { return Read(this).wingAspect; }
void VESSEL::SetWingAspect(double aspect) const { Own(this).wingAspect = aspect; }
double VESSEL::GetWingEffectiveness() const { return Read(this).wingEffectiveness; }
void VESSEL::SetWingEffectiveness(double eff) const { Own(this).wingEffectiveness = eff; }
void VESSEL::GetRotDrag(VECTOR3& rd) const { rd = Read(this).rotDrag; }
double VESSEL::GetPitchMomentScale() const { return Read(this).pitchMomentScale; }
void VESSEL::SetPitchMomentScale(double scale) const { Own(this).pitchMomentScale = scale; }
double VESSEL::GetYawMomentScale() const { return Read(this).yawMomentScale; }
void VESSEL::SetYawMomentScale(double scale) const { Own(this).yawMomentScale = scale; }
double VESSEL::GetBankMomentScale() const { return Read(this).bankMomentScale; }
void VESSEL::SetBankMomentScale(double scale) const { Own(this).bankMomentScale = scale; }
double VESSEL::GetTrimScale() const { return Read(this).trimScale; }
void VESSEL::SetTrimScale(double scale) const { Own(this).trimScale = scale; }

// The control surfaces' levels are kept by type, whether or not the vessel has
// surfaces of it; with no air they move nothing.
void VESSEL::SetControlSurfaceLevel(AIRCTRL_TYPE type, double level) const { SetControlSurfaceLevel(type, level, false); }

void VESSEL::SetControlSurfaceLevel(AIRCTRL_TYPE type, double level, bool) const {
    if (type >= AIRCTRL_ELEVATOR && type <= AIRCTRL_RUDDERTRIM)
        Own(this).controlSurfaceLevel[type] = std::clamp(level, -1.0, 1.0);
}

double VESSEL::GetControlSurfaceLevel(AIRCTRL_TYPE type) const {
    return type >= AIRCTRL_ELEVATOR && type <= AIRCTRL_RUDDERTRIM ? Read(this).controlSurfaceLevel[type] : 0;
}

// ---- Forces --------------------------------------------------------------------------------

// Held over the next update, in the vessel's frame, with the thrust (motion/).
void VESSEL::AddForce(const VECTOR3& F, const VECTOR3& r) const { Own(this).forces.push_back(AppliedForce{F, r}); }

// What acted over the last update, in the vessel's frame; true when there was any.
bool VESSEL::GetThrustVector(VECTOR3& T) const {
    T = Read(this).lastThrust;
    return Length(T) > 0;
}

bool VESSEL::GetForceVector(VECTOR3& F) const {
    F = Read(this).lastForce;
    return true;
}

void VESSEL::GetLinearMoment(VECTOR3& F) const { F = Read(this).lastForce; }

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
    const Tank* tank = DefaultTank(Read(this));
    return tank != nullptr ? tank->mass : 0;
}

double VESSEL::GetMaxFuelMass() const {
    const Tank* tank = DefaultTank(Read(this));
    return tank != nullptr ? tank->maxMass : 0;
}

void VESSEL::DelPropellantResource(PROPELLANT_HANDLE& ph) const {
    ObjectState& s = Own(this);
    if (Tank* tank = TankOf(s, ph)) {
        DeleteTank(s, tank);
        ph = nullptr;
    }
}

void VESSEL::ClearPropellantResources() const {
    ObjectState& s = Own(this);
    while (!s.tanks.empty()) DeleteTank(s, s.tanks.back().get());
}

// A tank's content is cut to a smaller maximum.
void VESSEL::SetPropellantMaxMass(PROPELLANT_HANDLE ph, double maxmass) const {
    if (Tank* tank = TankOf(Read(this), ph)) {
        tank->maxMass = std::max(0.0, maxmass);
        tank->mass = std::min(tank->mass, tank->maxMass);
    }
}

double VESSEL::GetPropellantEfficiency(PROPELLANT_HANDLE ph) const {
    const Tank* tank = TankOf(Read(this), ph);
    return tank != nullptr ? tank->efficiency : 0;
}

void VESSEL::SetPropellantEfficiency(PROPELLANT_HANDLE ph, double efficiency) const {
    if (Tank* tank = TankOf(Read(this), ph)) tank->efficiency = efficiency;
}

double VESSEL::GetTotalPropellantFlowrate() const {
    double rate = 0;
    for (const auto& tank : Read(this).tanks) rate += tank->flowRate;
    return rate;
}

void VESSEL::SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const {
    ObjectState& s = Own(this);
    if (Tank* tank = TankOf(s, ph)) s.defaultTank = tank;
}

PROPELLANT_HANDLE VESSEL::GetDefaultPropellantResource() const { return DefaultTank(Read(this)); }

// The older interface's fuel: a vessel without a tank gets one.
void VESSEL::SetMaxFuelMass(double mass) const {
    ObjectState& s = Own(this);
    if (Tank* tank = DefaultTank(s)) {
        SetPropellantMaxMass(tank, mass);
    } else {
        AddTank(s, mass, 0, 1);
    }
}

void VESSEL::SetFuelMass(double mass) const {
    if (Tank* tank = DefaultTank(Read(this))) SetPropellantMass(tank, mass);
}

double VESSEL::GetFuelRate() const {
    const Tank* tank = DefaultTank(Read(this));
    return tank != nullptr ? tank->flowRate : 0;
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

bool VESSEL::DelThruster(THRUSTER_HANDLE& th) const {
    ObjectState& s = Own(this);
    Thruster* t = ThrusterOf(s, th);
    if (t == nullptr) return false;
    DeleteThruster(s, t);
    th = nullptr;
    return true;
}

void VESSEL::ClearThrusterDefinitions() const {
    ObjectState& s = Own(this);
    while (!s.groups.empty()) DeleteGroup(s, s.groups.back().get());
    while (!s.thrusters.empty()) DeleteThruster(s, s.thrusters.back().get());
}

PROPELLANT_HANDLE VESSEL::GetThrusterResource(THRUSTER_HANDLE th) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    return t != nullptr ? t->tank : nullptr;
}

// A null (or foreign) tank leaves the thruster without one: it gives no thrust.
void VESSEL::SetThrusterResource(THRUSTER_HANDLE th, PROPELLANT_HANDLE ph) const {
    const ObjectState& s = Read(this);
    if (Thruster* t = ThrusterOf(s, th)) t->tank = TankOf(s, ph);
}

void VESSEL::GetThrusterRef(THRUSTER_HANDLE th, VECTOR3& pos) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    pos = t != nullptr ? t->pos : VECTOR3{};
}

void VESSEL::SetThrusterRef(THRUSTER_HANDLE th, const VECTOR3& pos) const {
    if (Thruster* t = ThrusterOf(Read(this), th)) t->pos = pos;
}

void VESSEL::GetThrusterDir(THRUSTER_HANDLE th, VECTOR3& dir) const {
    const Thruster* t = ThrusterOf(Read(this), th);
    dir = t != nullptr ? t->dir : VECTOR3{};
}

void VESSEL::SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const {
    if (Thruster* t = ThrusterOf(Read(this), th)) t->maxThrust0 = std::max(0.0, maxth0);
}

// The Isp at the ambient pressure (none here: the vacuum Isp), and at p_ref.
double VESSEL::GetThrusterIsp(THRUSTER_HANDLE th) const { return GetThrusterIsp(th, GetAtmPressure()); }

double VESSEL::GetThrusterIsp(THRUSTER_HANDLE th, double p_ref) const {
    const ObjectState& s = Read(this);
    const Thruster* t = ThrusterOf(s, th);
    if (t == nullptr) return 0;
    const double isp0 = IspOf(s, *t);
    const double max0 = t->maxThrust0;
    return max0 > 0 ? isp0 * MaxThrustAt(s, *t, p_ref) / max0 : isp0;
}

void VESSEL::SetThrusterIsp(THRUSTER_HANDLE th, double isp) const { SetThrusterIsp(th, isp, 0, 101.4e3); }

void VESSEL::SetThrusterIsp(THRUSTER_HANDLE th, double isp0, double isp_ref, double p_ref) const {
    if (Thruster* t = ThrusterOf(Read(this), th)) {
        t->isp0 = isp0;
        t->ispRef = isp_ref;
        t->pRef = p_ref;
    }
}

void VESSEL::IncThrusterLevel(THRUSTER_HANDLE th, double dlevel) const {
    if (Thruster* t = ThrusterOf(Read(this), th)) SetLevel(t, t->level + dlevel);
}

// For this frame's update only: the level that acts is `level`.
void VESSEL::SetThrusterLevel_SingleStep(THRUSTER_HANDLE th, double level) const {
    if (Thruster* t = ThrusterOf(Read(this), th)) t->stepLevel = LevelWithin(level) - t->level;
}

// The force the thruster gives now, in the vessel's frame, and its torque about
// the centre of mass (pos x F).
void VESSEL::GetThrusterMoment(THRUSTER_HANDLE th, VECTOR3& F, VECTOR3& T) const {
    const ObjectState& s = Read(this);
    const Thruster* t = ThrusterOf(s, th);
    F = T = VECTOR3{};
    if (t == nullptr || t->tank == nullptr || t->tank->mass <= 0) return;
    F = Scale(t->dir, LevelNow(*t) * MaxThrustAt(s, *t, GetAtmPressure()));
    T = _V(t->pos.y * F.z - t->pos.z * F.y, t->pos.z * F.x - t->pos.x * F.z, t->pos.x * F.y - t->pos.y * F.x);
}

double VESSEL::GetISP() const { return Read(this).defaultIsp; }
void VESSEL::SetISP(double isp) const { Own(this).defaultIsp = isp; }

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

THGROUP_HANDLE VESSEL::GetThrusterGroupHandle(THGROUP_TYPE thgt) const { return GroupOf(Read(this), thgt); }

THGROUP_HANDLE VESSEL::GetUserThrusterGroupHandleByIndex(DWORD idx) const {
    for (const auto& g : Read(this).groups)
        if (g->type >= THGROUP_USER && idx-- == 0) return g.get();
    return nullptr;
}

DWORD VESSEL::GetUserThrusterGroupCount() const {
    DWORD n = 0;
    for (const auto& g : Read(this).groups) n += g->type >= THGROUP_USER ? 1 : 0;
    return n;
}

bool VESSEL::ThrusterGroupDefined(THGROUP_TYPE thgt) const { return GroupOf(Read(this), thgt) != nullptr; }

// ---- The older engine interface ------------------------------------------------------------------

// ENGINE_ATTITUDE stands for every attitude group.
void VESSEL::SetEngineLevel(ENGINETYPE eng, double level) const {
    for (const auto& g : Read(this).groups)
        if (OfEngine(g->type, eng)) SetGroupLevel(g.get(), level);
}

void VESSEL::IncEngineLevel(ENGINETYPE eng, double dlevel) const {
    for (const auto& g : Read(this).groups)
        if (OfEngine(g->type, eng)) IncGroupLevel(g.get(), dlevel);
}

// The engine's first thruster's.
double VESSEL::GetMaxThrust(ENGINETYPE eng) const {
    for (const auto& g : Read(this).groups)
        if (OfEngine(g->type, eng) && !g->thrusters.empty()) return g->thrusters.front()->maxThrust0;
    return 0;
}

double VESSEL::GetEngineLevel(ENGINETYPE eng) const {
    for (const auto& g : Read(this).groups)
        if (OfEngine(g->type, eng)) return GroupLevel(g.get());
    return 0;
}

// ---- Control modes: kept, without effect ------------------------------------------------------

// No keyboard or joystick here: no manual input, ever.
double VESSEL::GetManualControlLevel(THGROUP_TYPE, DWORD, DWORD) const { return 0; }

int VESSEL::GetAttitudeMode() const { return Read(this).attitudeMode; }

bool VESSEL::SetAttitudeMode(int mode) const {
    if (mode < RCS_NONE || mode > RCS_LIN) return false;
    Own(this).attitudeMode = mode;
    return true;
}

// The attitude thrusters' levels by axis: rotation x pitch (up positive), y yaw
// (left positive), z bank (left positive); translation x right, y up, z forward.
// A positive level goes to the first group of the axis's pair, a negative one's
// size to the second; the other gets 0.
namespace {
const THGROUP_TYPE kRotGroups[3][2] = {{THGROUP_ATT_PITCHUP, THGROUP_ATT_PITCHDOWN},
                                       {THGROUP_ATT_YAWLEFT, THGROUP_ATT_YAWRIGHT},
                                       {THGROUP_ATT_BANKLEFT, THGROUP_ATT_BANKRIGHT}};
const THGROUP_TYPE kLinGroups[3][2] = {{THGROUP_ATT_RIGHT, THGROUP_ATT_LEFT},
                                       {THGROUP_ATT_UP, THGROUP_ATT_DOWN},
                                       {THGROUP_ATT_FORWARD, THGROUP_ATT_BACK}};

void SetAxis(const ObjectState& s, const THGROUP_TYPE pair[2], double level) {
    SetGroupLevel(GroupOf(s, pair[0]), level > 0 ? level : 0);
    SetGroupLevel(GroupOf(s, pair[1]), level < 0 ? -level : 0);
}

VECTOR3 AxisLevels(const ObjectState& s, const THGROUP_TYPE pairs[3][2]) {
    VECTOR3 th;
    for (int i = 0; i < 3; ++i)
        th.data[i] = GroupLevel(GroupOf(s, pairs[i][0])) - GroupLevel(GroupOf(s, pairs[i][1]));
    return th;
}
}  // namespace

int VESSEL::ToggleAttitudeMode() const {
    ObjectState& s = Own(this);
    if (s.attitudeMode != RCS_NONE) s.attitudeMode = s.attitudeMode == RCS_ROT ? RCS_LIN : RCS_ROT;
    return s.attitudeMode;
}

void VESSEL::GetAttitudeRotLevel(VECTOR3& th) const { th = AxisLevels(Read(this), kRotGroups); }
void VESSEL::GetAttitudeLinLevel(VECTOR3& th) const { th = AxisLevels(Read(this), kLinGroups); }

void VESSEL::SetAttitudeRotLevel(const VECTOR3& th) const {
    for (int i = 0; i < 3; ++i) SetAxis(Read(this), kRotGroups[i], th.data[i]);
}

void VESSEL::SetAttitudeRotLevel(int axis, double th) const {
    if (axis >= 0 && axis < 3) SetAxis(Read(this), kRotGroups[axis], th);
}

void VESSEL::SetAttitudeLinLevel(const VECTOR3& th) const {
    for (int i = 0; i < 3; ++i) SetAxis(Read(this), kLinGroups[i], th.data[i]);
}

void VESSEL::SetAttitudeLinLevel(int axis, double th) const {
    if (axis >= 0 && axis < 3) SetAxis(Read(this), kLinGroups[axis], th);
}

DWORD VESSEL::GetADCtrlMode() const { return Read(this).adCtrlMode; }
void VESSEL::SetADCtrlMode(DWORD mode) const { Own(this).adCtrlMode = mode; }

bool VESSEL::ActivateNavmode(int mode) {
    if (mode < NAVMODE_KILLROT || mode > NAVMODE_HOLDALT) return false;
    Own(this).navmodes |= 1u << mode;
    return true;
}

bool VESSEL::DeactivateNavmode(int mode) {
    if (mode < NAVMODE_KILLROT || mode > NAVMODE_HOLDALT) return false;
    Own(this).navmodes &= ~(1u << mode);
    return true;
}

bool VESSEL::GetHoverHoldAltitude(double& alt, bool& terrainalt) {
    const ObjectState& s = Read(this);
    alt = s.hoverHoldAltitude;
    terrainalt = s.hoverHoldTerrain;
    return (s.navmodes >> NAVMODE_HOLDALT & 1u) != 0;
}

void VESSEL::SetHoverHoldAltitude(double alt, bool terrainalt) {
    ObjectState& s = Own(this);
    s.hoverHoldAltitude = alt;
    s.hoverHoldTerrain = terrainalt;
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

// Relative to the gravity reference; free flight.
void VESSEL::GetStatus(VESSELSTATUS& status) const {
    const ObjectState& s = Read(this);
    std::memset(&status, 0, sizeof status);
    status.rbody = NearestPlanet(s.pos);
    const ObjectState& ref = StateOrDefault(status.rbody);
    status.rpos = Sub(s.pos, status.rbody != nullptr ? ref.pos : VECTOR3{});
    status.rvel = Sub(s.vel, status.rbody != nullptr ? ref.vel : VECTOR3{});
    status.vrot = s.angVel;
    status.arot = ToEuler(s.rot);
    if (!s.tanks.empty() && s.tanks.front()->maxMass > 0)
        status.fuel = s.tanks.front()->mass / s.tanks.front()->maxMass;
    const double mainLevel = GroupLevel(GroupOf(s, THGROUP_MAIN));
    status.eng_main = mainLevel > 0 ? mainLevel : -GroupLevel(GroupOf(s, THGROUP_RETRO));
    status.eng_hovr = GroupLevel(GroupOf(s, THGROUP_HOVER));
    status.status = 0;
}

// The newer status (a VESSELSTATUS2 of version 2; any other is left alone): the
// reference, position, velocity and orientation. The lists a caller may ask for
// (fuel, thrusters, docks) are not given.
void VESSEL::GetStatusEx(void* status) const {
    auto* vs = static_cast<VESSELSTATUS2*>(status);
    if (vs == nullptr || vs->version != 2) return;
    VESSELSTATUS old;
    GetStatus(old);
    vs->rbody = old.rbody;
    vs->base = nullptr;
    vs->port = 0;
    vs->status = 0;
    vs->rpos = old.rpos;
    vs->rvel = old.rvel;
    vs->vrot = old.vrot;
    vs->arot = old.arot;
}

void VESSEL::DefSetState(const VESSELSTATUS* status) const {
    if (status != nullptr) ApplyVesselStatus(GetHandle(), *status);
}

void VESSEL::DefSetStateEx(const void* status) const {
    if (status != nullptr) ApplyVesselStatus2(GetHandle(), status);
}

// The vessel's standard lines, as VESSEL2's default clbkSaveState writes them.
void VESSEL::SaveDefaultState(FILEHANDLE scn) const { WriteStandardLines(GetHandle(), scn); }

// The older form of ParseScenarioLineEx: what the line gives of the reference,
// position and velocity goes into the older status.
void VESSEL::ParseScenarioLine(char* line, VESSELSTATUS* status) const {
    VESSELSTATUS2 read{};
    read.version = 2;
    if (status != nullptr) read.rbody = status->rbody;
    ParseStandardLine(GetHandle(), line, &read);
    if (status == nullptr) return;
    status->rbody = read.rbody;
    status->rpos = read.rpos;
    status->rvel = read.rvel;
    status->vrot = read.vrot;
    status->arot = read.arot;
    status->status = read.status;
}

// The key goes to the vessel's module (clbkConsumeBufferedKey of a VESSEL2 or
// later), with the keyboard's state (none pressed when not given); a plain
// VESSEL consumes nothing.
int VESSEL::SendBufferedKey(DWORD key, bool down, char* kstate) {
    if (VesselRecordAccess::Version(*this) < 1) return 0;
    char none[256] = {};
    return SimhostVesselBufferedKey(SimhostVessel2(this), key, down, kstate != nullptr ? kstate : none);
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

// ---- Orientation as Euler angles -------------------------------------------------------------


void VESSEL::GetGlobalOrientation(VECTOR3& arot) const { arot = ToEuler(Read(this).rot); }
void VESSEL::SetGlobalOrientation(const VECTOR3& arot) const { Own(this).rot = FromEuler(arot); }
void VESSEL::SetRotationMatrix(const MATRIX3& R) const { Own(this).rot = R; }

// ---- The local horizon and the surface --------------------------------------------------------

void VESSEL::HorizonRot(const VECTOR3& rloc, VECTOR3& rhorizon) const {
    const ObjectState& s = Read(this);
    VECTOR3 axes[3];
    rhorizon = Horizon(SurfaceOf(s), axes) ? InHorizon(axes, Rotate(s.rot, rloc)) : VECTOR3{};
}

void VESSEL::HorizonInvRot(const VECTOR3& rhorizon, VECTOR3& rloc) const {
    const ObjectState& s = Read(this);
    VECTOR3 axes[3];
    if (!Horizon(SurfaceOf(s), axes)) {
        rloc = VECTOR3{};
        return;
    }
    const VECTOR3 global =
        Add(Add(Scale(axes[0], rhorizon.x), Scale(axes[1], rhorizon.y)), Scale(axes[2], rhorizon.z));
    rloc = RotateBack(s.rot, global);
}

// Relative to the gravity reference (the global origin without one), in the
// global frame's orientation.
void VESSEL::Local2Rel(const VECTOR3& local, VECTOR3& rel) const {
    const ObjectState& s = Read(this);
    const OBJHANDLE ref = NearestPlanet(s.pos);
    rel = Add(Rotate(s.rot, local), Sub(s.pos, ref != nullptr ? StateOrDefault(ref).pos : VECTOR3{}));
}

// In the planet's own frame: the longitude from its +x axis towards +z, the
// latitude towards its north pole (+y).
OBJHANDLE VESSEL::GetEquPos(double& longitude, double& latitude, double& radius) const {
    const Surface surface = SurfaceOf(Read(this));
    longitude = latitude = radius = 0;
    if (surface.planet == nullptr) return nullptr;
    const VECTOR3 p = RotateBack(StateOrDefault(surface.planet).rot, surface.relPos);
    radius = Length(p);
    if (radius > 0) {
        latitude = std::asin(std::clamp(p.y / radius, -1.0, 1.0));
        longitude = std::atan2(p.z, p.x);
    }
    return surface.planet;
}

// No atmosphere that turns with the planet: the ground speed is the airspeed.
bool VESSEL::GetGroundspeedVector(REFFRAME frame, VECTOR3& v) const { return GetAirspeedVector(frame, v); }
bool VESSEL::GetHorizonAirspeedVector(VECTOR3& v) const { return GetAirspeedVector(FRAME_HORIZON, v); }
bool VESSEL::GetShipAirspeedVector(VECTOR3& v) const { return GetAirspeedVector(FRAME_LOCAL, v); }

// From the airspeed in the vessel's frame: the angle of attack in its y-z plane
// (positive with the flow from below), the slip angle in its x-z plane.
double VESSEL::GetAOA() const {
    VECTOR3 v;
    GetAirspeedVector(FRAME_LOCAL, v);
    return v.y == 0 && v.z == 0 ? 0 : std::atan2(-v.y, v.z);
}

double VESSEL::GetSlipAngle() const {
    VECTOR3 v;
    GetAirspeedVector(FRAME_LOCAL, v);
    return v.x == 0 && v.z == 0 ? 0 : std::atan2(-v.x, v.z);
}

// ---- The camera -----------------------------------------------------------------------------------

void VESSEL::GetCameraOffset(VECTOR3& co) const { co = Read(this).cameraOffset; }

void VESSEL::GetCameraDefaultDirection(VECTOR3& cd) const { cd = Read(this).cameraDirection; }

// ---- Navigation radios ---------------------------------------------------------------------------

// Channel ch is 108 MHz + ch * 50 kHz, channels 0 to 639.
void VESSEL::InitNavRadios(DWORD nnav) const { Own(this).navChannels.assign(nnav, 0); }
DWORD VESSEL::GetNavCount() const { return static_cast<DWORD>(Read(this).navChannels.size()); }

bool VESSEL::SetNavChannel(DWORD n, DWORD ch) const {
    ObjectState& s = Own(this);
    if (n >= s.navChannels.size() || ch >= 640) return false;
    s.navChannels[n] = ch;
    return true;
}

DWORD VESSEL::GetNavChannel(DWORD n) const {
    const auto& channels = Read(this).navChannels;
    return n < channels.size() ? channels[n] : 0;
}

float VESSEL::GetNavRecvFreq(DWORD n) const {
    const auto& channels = Read(this).navChannels;
    return n < channels.size() ? static_cast<float>(108.0 + 0.05 * channels[n]) : 0.0f;
}

DWORD VESSEL::GetNavRecv(DWORD n) const { return GetNavChannel(n); }

bool VESSEL::SetTransponderChannel(DWORD ch) const {
    if (ch >= 640) return false;
    Own(this).transponderChannel = ch;
    return true;
}

// ---- Wheels --------------------------------------------------------------------------------------

void VESSEL::SetNosewheelSteering(bool activate) const { Own(this).nosewheelSteering = activate; }
bool VESSEL::GetNosewheelSteering() const { return Read(this).nosewheelSteering; }

// which: 0 both, 1 left, 2 right.
void VESSEL::SetWheelbrakeLevel(double level, int which, bool) const {
    ObjectState& s = Own(this);
    if (which == 0 || which == 1) s.wheelbrakeLevel[0] = LevelWithin(level);
    if (which == 0 || which == 2) s.wheelbrakeLevel[1] = LevelWithin(level);
}

double VESSEL::GetWheelbrakeLevel(int which) const {
    const double* level = Read(this).wheelbrakeLevel;
    return which == 1 ? level[0] : which == 2 ? level[1] : (level[0] + level[1]) / 2;
}

// ---- Beacons: the module's own structures, kept by address ------------------------------------------

void VESSEL::AddBeacon(BEACONLIGHTSPEC* bs) {
    if (bs != nullptr) Own(this).beacons.push_back(bs);
}

bool VESSEL::DelBeacon(BEACONLIGHTSPEC* bs) {
    auto& beacons = Own(this).beacons;
    auto it = std::find(beacons.begin(), beacons.end(), bs);
    if (it == beacons.end()) return false;
    beacons.erase(it);
    return true;
}

void VESSEL::ClearBeacons() { Own(this).beacons.clear(); }

const BEACONLIGHTSPEC* VESSEL::GetBeacon(DWORD idx) const {
    const auto& beacons = Read(this).beacons;
    return idx < beacons.size() ? beacons[idx] : nullptr;
}
