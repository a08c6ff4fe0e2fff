// The objects' state table and the frame's update (vessel_state.h).
//
// The update is the simplest model that keeps a module's bookkeeping honest:
// thrust and propellant only. There is no gravity, drag, contact or attitude
// dynamics; angular velocity is kept and reported but turns nothing, and a
// thruster's position gives no torque. Each object moves in a straight line
// unless its own thrusters push it.
#include "vessel_state.h"
#include "hostapp.h"
#include "simworld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace simhost {
namespace {

using StateTable = std::unordered_map<OBJHANDLE, std::unique_ptr<ObjectState>>;

StateTable& Table() {
    static auto* table = new StateTable;   // outlives every module's teardown
    return *table;
}

// Every tank of every object, for the calls that name a tank alone.
std::unordered_map<const void*, const Tank*>& AllTanks() {
    static auto* tanks = new std::unordered_map<const void*, const Tank*>;
    return *tanks;
}

template <typename Part>
Part* Among(const std::vector<std::unique_ptr<Part>>& parts, const void* handle) {
    if (handle == nullptr) return nullptr;
    for (const auto& p : parts)
        if (p.get() == handle) return p.get();
    return nullptr;
}

// One vessel's thrust over simdt: the burn from each tank, shared among the
// thrusters it feeds in proportion to what each asks when it holds less than
// they ask together; the force in the vessel's frame.
VECTOR3 Burn(ObjectState& s, double simdt) {
    struct Demand {
        Thruster* th;
        double thrust;   // [N] at the level read at the update's start
        double kg;       // what that thrust burns over simdt
    };
    std::vector<Demand> demands;
    for (const auto& th : s.thrusters) {
        const double level = LevelWithin(th->level + th->stepLevel);
        th->stepLevel = 0;
        const double isp = IspOf(s, *th);
        if (level <= 0 || th->tank == nullptr || !(isp > 0)) continue;
        const double thrust = level * th->maxThrust0;
        demands.push_back({th.get(), thrust, thrust / isp * simdt});
    }
    VECTOR3 force = {};
    for (const auto& tank : s.tanks) {
        double asked = 0;
        for (const Demand& d : demands)
            if (d.th->tank == tank.get()) asked += d.kg;
        const double burnt = std::min(asked, tank->mass);
        const double share = asked > 0 ? burnt / asked : 0;
        for (const Demand& d : demands)
            if (d.th->tank == tank.get()) force = Add(force, Scale(d.th->dir, d.thrust * share));
        tank->mass = std::max(0.0, tank->mass - burnt);
        tank->flowRate = burnt / simdt;
    }
    return force;
}

}  // namespace

ObjectState& StateOf(OBJHANDLE hObj) {
    auto& slot = Table()[hObj];
    if (!slot) slot = std::make_unique<ObjectState>();
    return *slot;
}

const ObjectState& StateOrDefault(OBJHANDLE hObj) {
    static const ObjectState* defaults = new ObjectState;
    auto it = Table().find(hObj);
    return it != Table().end() ? *it->second : *defaults;
}

void ForgetObjectState(OBJHANDLE hObj) {
    auto it = Table().find(hObj);
    if (it == Table().end()) return;
    for (const auto& tank : it->second->tanks) AllTanks().erase(tank.get());
    Table().erase(it);
}

void AdvanceVessels(double simdt) {
    for (auto& [handle, state] : Table()) {
        ObjectState& s = *state;
        if (!(simdt > 0)) {
            for (const auto& th : s.thrusters) th->stepLevel = 0;
            for (const auto& tank : s.tanks) tank->flowRate = 0;
            continue;
        }
        const double mass = MassOf(s);   // before the burn
        const VECTOR3 force = Burn(s, simdt);
        if (mass > 0) s.vel = Add(s.vel, Scale(Rotate(s.rot, force), simdt / mass));
        s.pos = Add(s.pos, Scale(s.vel, simdt));
    }
}

double PropellantOf(const ObjectState& s) {
    double kg = 0;
    for (const auto& tank : s.tanks) kg += tank->mass;
    return kg;
}

double MassOf(const ObjectState& s) { return s.emptyMass + PropellantOf(s); }

Tank* TankOf(const ObjectState& s, PROPELLANT_HANDLE ph) { return Among(s.tanks, ph); }
Thruster* ThrusterOf(const ObjectState& s, THRUSTER_HANDLE th) { return Among(s.thrusters, th); }
ThrusterGroup* GroupOf(const ObjectState& s, THGROUP_HANDLE thg) { return Among(s.groups, thg); }

ThrusterGroup* GroupOf(const ObjectState& s, THGROUP_TYPE type) {
    if (type >= THGROUP_USER) return nullptr;
    for (const auto& g : s.groups)
        if (g->type == type) return g.get();
    return nullptr;
}

const Tank* AnyTank(PROPELLANT_HANDLE ph) {
    auto it = AllTanks().find(ph);
    return it != AllTanks().end() ? it->second : nullptr;
}

Tank* AddTank(ObjectState& s, double maxMass, double mass, double efficiency) {
    maxMass = maxMass > 0 ? maxMass : 0.0;
    mass = mass < 0 ? maxMass : mass > 0 ? std::min(mass, maxMass) : 0.0;
    s.tanks.push_back(std::make_unique<Tank>(Tank{maxMass, mass, efficiency}));
    Tank* tank = s.tanks.back().get();
    AllTanks()[tank] = tank;
    return tank;
}

void DeleteThruster(ObjectState& s, Thruster* th) {
    for (const auto& g : s.groups) g->thrusters.erase(std::remove(g->thrusters.begin(), g->thrusters.end(), th),
                                                      g->thrusters.end());
    Retire(s.thrusters, s.deletedThrusters, th);
}

void DeleteGroup(ObjectState& s, ThrusterGroup* g) { Retire(s.groups, s.deletedGroups, g); }

double IspOf(const ObjectState& s, const Thruster& th) { return th.isp0 > 0 ? th.isp0 : s.defaultIsp; }

// The Isp falls linearly with the ambient pressure, from its vacuum value to
// ispRef at pRef, and the thrust with it.
double MaxThrustAt(const ObjectState& s, const Thruster& th, double p) {
    const double isp0 = IspOf(s, th);
    if (!(th.ispRef > 0) || !(th.pRef > 0) || !(isp0 > 0)) return th.maxThrust0;
    const double isp = std::max(0.0, isp0 - (isp0 - th.ispRef) * p / th.pRef);
    return th.maxThrust0 * isp / isp0;
}

OBJHANDLE NearestPlanet(const VECTOR3& pos) {
    OBJHANDLE nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (OBJHANDLE h : LiveObjects()) {
        if (simObjectType(h) != OBJTP_PLANET) continue;
        const double d = Length(Sub(StateOrDefault(h).pos, pos));
        if (d < best) {
            best = d;
            nearest = h;
        }
    }
    return nearest;
}

VECTOR3 Add(const VECTOR3& a, const VECTOR3& b) { return _V(a.x + b.x, a.y + b.y, a.z + b.z); }
VECTOR3 Sub(const VECTOR3& a, const VECTOR3& b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
VECTOR3 Scale(const VECTOR3& a, double f) { return _V(a.x * f, a.y * f, a.z * f); }
double Dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const VECTOR3& a) { return std::sqrt(Dot(a, a)); }

VECTOR3 Rotate(const MATRIX3& m, const VECTOR3& v) {
    return _V(m.m11 * v.x + m.m12 * v.y + m.m13 * v.z, m.m21 * v.x + m.m22 * v.y + m.m23 * v.z,
              m.m31 * v.x + m.m32 * v.y + m.m33 * v.z);
}

VECTOR3 RotateBack(const MATRIX3& m, const VECTOR3& v) {
    return _V(m.m11 * v.x + m.m21 * v.y + m.m31 * v.z, m.m12 * v.x + m.m22 * v.y + m.m32 * v.z,
              m.m13 * v.x + m.m23 * v.y + m.m33 * v.z);
}

// ---- What a host program sets directly (hostapp.h) -------------------------------------

void PlaceObject(OBJHANDLE hObj, const VECTOR3& pos, const VECTOR3& vel) {
    ObjectState& s = StateOf(hObj);
    s.pos = pos;
    s.vel = vel;
}

void SetRotation(OBJHANDLE hObj, const MATRIX3& rot) { StateOf(hObj).rot = rot; }

void SetPlanetRadius(OBJHANDLE hPlanet, double radius) {
    ObjectState& s = StateOf(hPlanet);
    s.radius = radius;
    s.size = radius;
}

std::vector<RecordedItem> RecordedItems(OBJHANDLE hVessel) {
    std::vector<RecordedItem> items;
    for (const auto& part : StateOrDefault(hVessel).recorded) items.push_back({part->kind, part->made, part->setting});
    return items;
}

}  // namespace simhost
