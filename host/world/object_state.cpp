// The objects' state table (object_state.h), and what a vessel's module
// recorded.
#include "object_state.h"
#include "meshes.h"
#include "host_records.h"
#include "host_world.h"
#include "simworld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace simhost {
namespace {

using StateTable = std::unordered_map<OBJHANDLE, std::unique_ptr<ObjectState>>;

// The map holds pointers, so a reference from StateOf stays good while other objects' states are
// added and the map rehashes; only forgetting that object ends it.
StateTable& Table() {
    static auto* table = new StateTable;   // outlives every module's teardown
    return *table;
}

// Every tank of every object, for the calls that name a tank alone.
std::unordered_map<const void*, const Tank*>& AllTanks() {
    // Keyed by the tank's own address, so AnyTank can test a handle without reading through it.
    // AddTank enters a tank; DeleteTank and ForgetObjectState must take it out, or a stale handle
    // would still be found.
    static auto* tanks = new std::unordered_map<const void*, const Tank*>;
    return *tanks;
}

// Compares addresses only, so a stale or foreign handle gives null and is never dereferenced.
template <typename Part>
Part* Among(const std::vector<std::unique_ptr<Part>>& parts, const void* handle) {
    if (handle == nullptr) return nullptr;
    for (const auto& p : parts)
        if (p.get() == handle) return p.get();
    return nullptr;
}

}  // namespace

ObjectState& StateOf(OBJHANDLE hObj) {
    auto& slot = Table()[hObj];
    if (!slot) slot = std::make_unique<ObjectState>();
    return *slot;
}

// Unknown handles share one constant default state, so a caller must not take its address as the
// identity of an object.
const ObjectState& StateOrDefault(OBJHANDLE hObj) {
    static const ObjectState* defaults = new ObjectState;
    auto it = Table().find(hObj);
    return it != Table().end() ? *it->second : *defaults;
}

void ForgetObjectState(OBJHANDLE hObj) {
    // Done before the lookup, since an object with no state here returns early below.
    ForgetVesselMeshes(hObj);
    auto it = Table().find(hObj);
    if (it == Table().end()) return;
    // Must come before the table's erase, which destroys the tanks. Retired tanks need no step, as
    // DeleteTank already took them out.
    for (const auto& tank : it->second->tanks) AllTanks().erase(tank.get());
    Table().erase(it);
}

// The visitor must not make or forget a state: an insertion may rehash the map and an erase may
// remove the current entry, either of which breaks the loop's iterator.
void EachObjectState(const std::function<void(ObjectState&)>& visit) {
    for (auto& entry : Table()) visit(*entry.second);
}

// Retired tanks are not counted, so deleting a tank also takes its propellant off MassOf.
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
    // With maxMass 100, a mass of -1 gives 100, 250 gives 100 and 40 stays 40. A NaN fails both
    // comparisons and gives 0.
    mass = mass < 0 ? maxMass : mass > 0 ? std::min(mass, maxMass) : 0.0;
    s.tanks.push_back(std::make_unique<Tank>(Tank{maxMass, mass, efficiency}));
    Tank* tank = s.tanks.back().get();
    AllTanks()[tank] = tank;
    return tank;
}

void DeleteThruster(ObjectState& s, Thruster* th) {
    // Groups hold plain pointers, so each must drop the thruster before it is retired.
    for (const auto& g : s.groups) g->thrusters.erase(std::remove(g->thrusters.begin(), g->thrusters.end(), th),
                                                      g->thrusters.end());
    Retire(s.thrusters, s.deletedThrusters, th);
}

void DeleteTank(ObjectState& s, Tank* tank) {
    // Burn skips a thruster whose tank is null, so these stop thrusting until given another tank.
    for (const auto& th : s.thrusters)
        if (th->tank == tank) th->tank = nullptr;
    if (s.defaultTank == tank) s.defaultTank = nullptr;
    AllTanks().erase(tank);
    Retire(s.tanks, s.deletedTanks, tank);
}

Tank* DefaultTank(const ObjectState& s) {
    if (s.defaultTank != nullptr) return s.defaultTank;
    return s.tanks.empty() ? nullptr : s.tanks.front().get();
}

// The group's thrusters stay with the vessel; only the grouping goes.
void DeleteGroup(ObjectState& s, ThrusterGroup* g) { Retire(s.groups, s.deletedGroups, g); }

double IspOf(const ObjectState& s, const Thruster& th) { return th.isp0 > 0 ? th.isp0 : s.defaultIsp; }

// The Isp falls linearly with the ambient pressure, from its vacuum value to
// ispRef at pRef, and the thrust with it.
double MaxThrustAt(const ObjectState& s, const Thruster& th, double p) {
    const double isp0 = IspOf(s, th);
    if (!(th.ispRef > 0) || !(th.pRef > 0) || !(isp0 > 0)) return th.maxThrust0;
    // With isp0 4000, ispRef 3000 and pRef 100000, a pressure of 50000 gives 3500, hence 87.5% of
    // maxThrust0. From 400000 up the clamp holds it at 0, where the line would turn negative and
    // reverse the thrust.
    const double isp = std::max(0.0, isp0 - (isp0 - th.ispRef) * p / th.pRef);
    return th.maxThrust0 * isp / isp0;
}

OBJHANDLE NearestPlanet(const VECTOR3& pos) {
    OBJHANDLE nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (OBJHANDLE h : LiveObjects()) {
        if (simObjectType(h) != OBJTP_PLANET) continue;
        const double d = Length(Sub(StateOrDefault(h).pos, pos));
        // Strictly less, so of two equally near planets the earlier in live order wins. A planet
        // without a state is measured from the default position, the origin.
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

// Multiplies by the transpose, which undoes Rotate only while the matrix is a pure rotation.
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

// Sets both fields, so the general size and the planet's radius agree.
void SetPlanetRadius(OBJHANDLE hPlanet, double radius) {
    ObjectState& s = StateOf(hPlanet);
    s.radius = radius;
    s.size = radius;
}

std::vector<RecordedItem> RecordedItems(OBJHANDLE hVessel) {
    std::vector<RecordedItem> items;
    // Deleted parts are in deletedParts and so are not reported.
    for (const auto& part : StateOrDefault(hVessel).recorded) items.push_back({part->kind, part->made, part->setting});
    return items;
}

}  // namespace simhost

// ---- VESSEL::RecordEvent's record ---------------------------------------------------------

namespace {
std::vector<simhost::RecordedEvent>& Events() {
    static auto* events = new std::vector<simhost::RecordedEvent>;
    return *events;
}
}  // namespace

std::vector<simhost::RecordedEvent> simhost::RecordedEvents() { return Events(); }

void simhost::RecordEvent(OBJHANDLE hVessel, const char* type, const char* event) {
    // Events are kept apart from the object's state, so they outlast ForgetObjectState. Null texts
    // become empty ones, since a std::string cannot be built from null.
    Events().push_back({hVessel, type != nullptr ? type : "", event != nullptr ? event : ""});
}
