/*
 * Carries out script commands that set a thruster group's level, print a vessel's state, place an
 * object and list a vessel's recorded items. The two check functions read only the words and never
 * touch the simulation, while the commands read the words again and look up names in the context.
 * In every command a[0] names the object. The words are indexed without testing how many there
 * are, so the count must be settled before a call; Place also relies on CheckPlace having refused
 * six words. Errors leave as exceptions, and results go out through context.Print.
 */
#include "vessel_commands.h"
#include "script_error.h"
#include "script_values.h"
#include "simworld.h"
#include "value_text.h"

#include <cmath>

namespace vessel_commands {

namespace {

struct GroupWord {
    const char* word;
    THGROUP_TYPE type;
};
const GroupWord kGroups[] = {{"main", THGROUP_MAIN}, {"retro", THGROUP_RETRO}, {"hover", THGROUP_HOVER}};

// The reference points into the static table, so callers may keep it.
const GroupWord& GroupArg(const std::string& word) {
    for (const GroupWord& g : kGroups)
        if (word == g.word) return g;
    throw ScriptError("the group must be main, retro or hover, not " + OutputWord(word));
}

double LevelArg(const std::string& word) {
    const double level = ParseNumber(word, "LEVEL");
    // Both ends are allowed, and ParseNumber has already refused anything not finite.
    if (level < 0 || level > 1) throw ScriptError("LEVEL must be from 0 to 1, not " + OutputWord(word));
    return level;
}

// Three numbers from a[first], named by `names` ("X", "Y", "Z" or "VX", ...).
VECTOR3 VectorArgs(const Args& a, std::size_t first, const char* const names[3]) {
    return _V(ParseNumber(a[first], names[0]), ParseNumber(a[first + 1], names[1]),
              ParseNumber(a[first + 2], names[2]));
}
const char* const kPosition[3] = {"X", "Y", "Z"};
const char* const kVelocity[3] = {"VX", "VY", "VZ"};

// place's words: X Y Z, then VX VY VZ or nothing, then REF or nothing (its
// check has refused six words).
bool PlaceHasVelocity(const Args& a) { return a.size() >= 7; }
// Five words are name, X Y Z and REF; eight add the velocity before REF.
bool PlaceHasReference(const Args& a) { return a.size() == 5 || a.size() == 8; }

OBJHANDLE LiveObject(CommandContext& context, const std::string& name) {
    const ScriptNames::NamedObject& o = context.Names().ObjectNamed(name);
    // ObjectNamed also returns deleted objects, so this test keeps stale handles out of the calls
    // below.
    if (o.deleted) throw ScriptError(OutputWord(name) + " is deleted");
    return o.handle;
}

VESSEL* LiveVessel(CommandContext& context, const std::string& name) {
    OBJHANDLE h = LiveObject(context, name);
    // The type is asked first, so the vessel interface is fetched only for a handle that is a
    // vessel's.
    VESSEL* v = simObjectType(h) == OBJTP_VESSEL ? oapiGetVesselInterface(h) : nullptr;
    if (v == nullptr) throw ScriptError(OutputWord(name) + " is not a vessel");
    return v;
}

CommandContext::ResultWord Number(const CommandContext& context, double value) {
    return context.NumbersWord(&value, 1, FixedText(value));
}

CommandContext::ResultWord Vector(const CommandContext& context, const VECTOR3& value) {
    return context.NumbersWord(value.data, 3, VectorText(value));
}

}  // namespace

// The results are dropped; the calls are made for what they throw. The vessel's name is left to
// Thrust, since it depends on which objects exist when the command runs.
void CheckThrust(const Args& a) {
    GroupArg(a[1]);
    LevelArg(a[2]);
}

void CheckPlace(const Args& a) {
    // Six words leave two after X Y Z: too many for REF alone, too few for a velocity.
    if (a.size() == 6) throw UsageError("VX VY VZ go together");
    VectorArgs(a, 1, kPosition);
    if (PlaceHasVelocity(a)) VectorArgs(a, 4, kVelocity);
}

void Thrust(CommandContext& context, const Args& a) {
    VESSEL* v = LiveVessel(context, a[0]);
    const GroupWord& group = GroupArg(a[1]);
    if (v->GetGroupThrusterCount(group.type) == 0)
        throw ScriptError(OutputWord(a[0]) + " has no " + group.word + " thrusters");
    // LevelArg runs before the setter is called, so a bad level throws with the thrusters
    // unchanged.
    v->SetThrusterGroupLevel(group.type, LevelArg(a[2]));
}

void State(CommandContext& context, const Args& a) {
    const VESSEL* v = LiveVessel(context, a[0]);
    VECTOR3 pos, vel;
    v->GetGlobalPos(pos);
    v->GetGlobalVel(vel);
    // The speed is the length of the global velocity: (3, 4, 0) gives 5.
    const double speed = std::sqrt(vel.x * vel.x + vel.y * vel.y + vel.z * vel.z);
    context.Print({Number(context, v->GetMass()), Number(context, v->GetTotalPropellantMass()), Vector(context, pos),
                   Vector(context, vel), Number(context, speed)});
}

void Place(CommandContext& context, const Args& a) {
    // LiveObject, not LiveVessel, so objects other than vessels can be placed too.
    OBJHANDLE h = LiveObject(context, a[0]);
    VECTOR3 pos = VectorArgs(a, 1, kPosition);
    // Without VX VY VZ the velocity is zero, which means at rest in the global frame, or moving
    // along with REF when one is given.
    VECTOR3 vel = PlaceHasVelocity(a) ? VectorArgs(a, 4, kVelocity) : VECTOR3{};
    if (PlaceHasReference(a)) {
        OBJHANDLE ref = LiveObject(context, a.back());
        VECTOR3 refPos, refVel;
        oapiGetGlobalPos(ref, &refPos);
        oapiGetGlobalVel(ref, &refVel);
        // The offset is added along the global axes, with no turning into the reference's own: X =
        // 100 from a reference at 5000 gives 5100.
        pos = _V(pos.x + refPos.x, pos.y + refPos.y, pos.z + refPos.z);
        vel = _V(vel.x + refVel.x, vel.y + refVel.y, vel.z + refVel.z);
    }
    // The world is changed last, after the numbers and both names have been accepted.
    simhost::PlaceObject(h, pos, vel);
}

void Recorded(CommandContext& context, const Args& a) {
    const VESSEL* v = LiveVessel(context, a[0]);
    for (const simhost::RecordedItem& item : simhost::RecordedItems(v->GetHandle())) {
        // An empty text prints as a dash, so each line keeps its three fields.
        auto word = [](const std::string& w) { return w.empty() ? std::string("-") : OutputWord(w); };
        context.Print(Joined({word(item.kind), word(item.made), word(item.setting)}));
    }
}

}  // namespace vessel_commands
