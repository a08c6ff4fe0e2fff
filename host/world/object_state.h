// The model's vessel, and any object's physical state (object_state.cpp): masses,
// tanks, thrusters and their groups, positions, velocities and orientations, a
// planet's radius, and what a vessel's module set up that the stand-in records
// without effect (sdk/vessel_recorded_calls.cpp). The motion changes it once a
// frame (motion/motion.h); the SDK's VESSEL calls read and set it
// (sdk/vessel_calls.cpp). Part of the world's door (world.h).
//
// Invariants:
//  - One ObjectState per object, in a table of this file keyed by the handle,
//    never in the world's records. It is made on the first write; a read of an
//    object with none answers the defaults (DefaultState) and makes nothing, so
//    a question about any handle at all never grows the table.
//  - A tank, thruster, group or recorded item belongs to one object's state,
//    which owns it; its address is the handle the SDK hands out, and stays the
//    same for as long as the part exists. Every handle a caller passes back is
//    looked up among the parts of the vessel it is passed to (or, for the calls
//    that take none, among all tanks), never read through.
//  - A thruster's tank is null or one of its vessel's tanks; a group's thrusters
//    are thrusters of its vessel; there is at most one group of each standard
//    type (THGROUP_MAIN to THGROUP_ATT_BACK), and any number of user groups.
//  - A deleted part is kept, out of use, until its object goes, so its address is
//    never handed out again for a new part: a stale handle names nothing.
//  - Levels are within 0 and 1; a tank holds between 0 and its maximum mass.
#ifndef VARX_HOST_OBJECT_STATE_H
#define VARX_HOST_OBJECT_STATE_H

#include "Orbitersdk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace simhost {

// Drops what is kept of an object that is being destroyed.
void ForgetObjectState(OBJHANDLE hObj);

constexpr double kDefaultIsp = 5e4;   // [m/s], a vessel's until SetISP changes it

struct Tank {
    double maxMass;
    double mass;
    double efficiency;   // kept; it changes nothing here
    double flowRate = 0;   // [kg/s] over the last update
};

struct Thruster {
    VECTOR3 pos;
    VECTOR3 dir;           // unit length, or zero (no thrust)
    double maxThrust0;     // [N] in vacuum
    Tank* tank;            // null: no thrust
    double isp0;           // [m/s] in vacuum; 0 or less: the vessel's default
    double ispRef, pRef;   // Isp at the reference pressure (0: none)
    double level = 0;
    double stepLevel = 0;  // the single-step increments of this frame
};

struct ThrusterGroup {
    THGROUP_TYPE type;
    std::vector<Thruster*> thrusters;
};

// What a module made or set that has no effect here, for tests to read back
// (hostapp.h, RecordedItems).
struct RecordedPart {
    std::string kind;      // "mesh", "exhaust", "animation", "dock", ...
    std::string made;      // what it was made with
    std::string setting;   // its latest setting; empty while none
    VECTOR3 params[3] = {};   // a dock's or attachment's pos, dir, rot
    std::string id;           // an attachment's identifier
    bool toParent = false;    // an attachment: to a parent (else to a child)
    OBJHANDLE attached = nullptr;   // an attachment's other vessel, while attached
};
// A part of `kind` made with `made`, not set yet.
inline std::unique_ptr<RecordedPart> MadePart(const std::string& kind, const std::string& made) {
    auto part = std::make_unique<RecordedPart>();
    part->kind = kind;
    part->made = made;
    return part;
}

// A force a module applied (VESSEL::AddForce): in the vessel's frame, at r.
struct AppliedForce {
    VECTOR3 force;
    VECTOR3 at;
};

struct ObjectState {
    double emptyMass = 0;
    double size = 0;
    double radius = 0;    // planets
    double defaultIsp = kDefaultIsp;
    VECTOR3 pos = {};
    VECTOR3 vel = {};
    VECTOR3 angVel = {};   // [rad/s] about the vessel's own axes; kept, it turns nothing
    MATRIX3 rot = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};   // vessel frame to global frame
    std::vector<std::unique_ptr<Tank>> tanks;
    std::vector<std::unique_ptr<Thruster>> thrusters;
    std::vector<std::unique_ptr<ThrusterGroup>> groups;
    int attitudeMode = RCS_NONE;
    unsigned navmodes = 0;   // bit n: navmode n is on
    Tank* defaultTank = nullptr;   // the older interface's fuel; null: the first tank
    // Forces applied since the last update, which acts with them and clears them.
    std::vector<AppliedForce> forces;
    VECTOR3 lastForce = {};   // [N] in the vessel's frame over the last update: thrust and forces
    VECTOR3 lastThrust = {};  // [N] the thrust alone
    // The vessel's properties as its class sets them; kept for the flight model
    // to come, read back by their getters.
    bool enableFocus = true;
    double clipRadius = 0;
    double cogElevation = 0;
    std::vector<TOUCHDOWNVTX> touchdown;
    VECTOR3 crossSections = {};
    VECTOR3 pmi = {};
    VECTOR3 rotDrag = {};
    double cw[4] = {};   // z positive, z negative, x, y
    double wingAspect = 0, wingEffectiveness = 0;
    double pitchMomentScale = 0, yawMomentScale = 0, bankMomentScale = 0, trimScale = 0;
    double gravityGradientDamping = 0;
    double controlSurfaceLevel[6] = {};   // by AIRCTRL_TYPE
    DWORD adCtrlMode = 0;
    double hoverHoldAltitude = 0;
    bool hoverHoldTerrain = false;
    VECTOR3 cameraOffset = {};
    VECTOR3 cameraDirection = {0, 0, 1};
    std::vector<DWORD> navChannels;   // the receivers' channels
    DWORD transponderChannel = 0;
    bool nosewheelSteering = false;
    double wheelbrakeLevel[2] = {};   // left, right
    std::vector<BEACONLIGHTSPEC*> beacons;   // the module's own, by address
    std::vector<std::unique_ptr<RecordedPart>> recorded;
    // Deleted parts, out of use (above).
    std::vector<std::unique_ptr<Tank>> deletedTanks;
    std::vector<std::unique_ptr<Thruster>> deletedThrusters;
    std::vector<std::unique_ptr<ThrusterGroup>> deletedGroups;
    std::vector<std::unique_ptr<RecordedPart>> deletedParts;
    unsigned exhausts = 0;
};

// The object's state, made (with the defaults) on first use.
ObjectState& StateOf(OBJHANDLE hObj);
// The object's state, or the defaults when none is kept; never makes one.
const ObjectState& StateOrDefault(OBJHANDLE hObj);
// Every state kept, in the table's order (the motion's update).
void EachObjectState(const std::function<void(ObjectState&)>& visit);
// What VESSEL::RecordEvent was given, for RecordedEvents (host_records.h).
void RecordEvent(OBJHANDLE hVessel, const char* type, const char* event);

double MassOf(const ObjectState& s);
double PropellantOf(const ObjectState& s);

// The parts of one object's state that a caller's handle names; null for a
// handle that is none of that object's.
Tank* TankOf(const ObjectState& s, PROPELLANT_HANDLE ph);
Thruster* ThrusterOf(const ObjectState& s, THRUSTER_HANDLE th);
ThrusterGroup* GroupOf(const ObjectState& s, THGROUP_HANDLE thg);
// The standard group of that type; null for a user type or when there is none.
ThrusterGroup* GroupOf(const ObjectState& s, THGROUP_TYPE type);
// A new tank of maxMass kg holding mass kg (full when mass is negative).
Tank* AddTank(ObjectState& s, double maxMass, double mass, double efficiency);
// A tank of any object (the oapi calls that take the tank's handle alone).
const Tank* AnyTank(PROPELLANT_HANDLE ph);
// Removes a tank from its vessel (its thrusters are left without one).
void DeleteTank(ObjectState& s, Tank* tank);
// The older interface's fuel tank: the default one, else the first; null for none.
Tank* DefaultTank(const ObjectState& s);
// Removes a thruster from its vessel and from every group; a group from its vessel.
void DeleteThruster(ObjectState& s, Thruster* th);
void DeleteGroup(ObjectState& s, ThrusterGroup* g);
// Moves a part out of use: from `parts` to `deleted`.
template <typename Part>
void Retire(std::vector<std::unique_ptr<Part>>& parts, std::vector<std::unique_ptr<Part>>& deleted, const Part* part) {
    for (auto it = parts.begin(); it != parts.end(); ++it)
        if (it->get() == part) {
            deleted.push_back(std::move(*it));
            parts.erase(it);
            return;
        }
}

// A level kept within 0 and 1 (what is no number is 0).
inline double LevelWithin(double level) { return level > 0 ? (level < 1 ? level : 1.0) : 0.0; }

// The effective vacuum Isp of a thruster, and its maximum thrust at pressure p [Pa].
double IspOf(const ObjectState& s, const Thruster& th);
double MaxThrustAt(const ObjectState& s, const Thruster& th, double p);

// The surface and gravity reference: the live planet whose centre is nearest
// to pos; null when there is none.
OBJHANDLE NearestPlanet(const VECTOR3& pos);

// Vectors and matrices as the state needs them.
VECTOR3 Add(const VECTOR3& a, const VECTOR3& b);
VECTOR3 Sub(const VECTOR3& a, const VECTOR3& b);
VECTOR3 Scale(const VECTOR3& a, double f);
double Dot(const VECTOR3& a, const VECTOR3& b);
double Length(const VECTOR3& a);
VECTOR3 Rotate(const MATRIX3& m, const VECTOR3& v);          // m v
VECTOR3 RotateBack(const MATRIX3& m, const VECTOR3& v);      // m^T v

}  // namespace simhost

#endif
