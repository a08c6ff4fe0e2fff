// A deleted object keeps its entry in the names, marked deleted, so that its name
// goes on standing for the stale handle.
#include "world_commands.h"
#include "scenario_commands.h"
#include "script_error.h"
#include "script_values.h"
#include "value_text.h"
#include "simworld.h"

#include <cmath>

namespace world_commands {

namespace {

// The step length when step is given no DT, and the one relist always uses.
constexpr double kDefaultStep = 0.1;
constexpr double kMostSteps = 1e6;   // a step command beyond this is surely a typo
constexpr double kRelistSeconds = 2.1;   // past the monitor's 2 seconds between rebuilds
constexpr double kDefaultMjd = 51544.5;   // the simulator's default date

// The words object accepts, each with the SDK type it stands for. A vessel is not among them, so
// KindArg refuses that word here.
struct ObjectKind {
    const char* word;
    int type;
};
const ObjectKind kObjectKinds[] = {{"planet", OBJTP_PLANET},     {"star", OBJTP_STAR},   {"base", OBJTP_SURFBASE},
                                   {"generic", OBJTP_GENERIC},   {"celestial", OBJTP_CBODY}};

// The name is checked before the host is asked, so a refused name leaves no object behind in the
// simulation that the script could not reach.
void MakeObject(CommandContext& context, const std::string& name, int type) {
    context.Names().CheckNewObject(name);
    OBJHANDLE h = simCreateObject(type, name.c_str());
    if (h == nullptr) throw ScriptError("the host made no object (it has no room left)");
    context.Names().AddObject(name, h);
}

int KindArg(const std::string& word) {
    for (const ObjectKind& k : kObjectKinds)
        if (word == k.word) return k.type;
    throw ScriptError("the kind must be planet, star, base, generic or celestial, not " + OutputWord(word));
}

// object's RADIUS: a planet's only, in metres.
double RadiusArg(const Args& a) {
    // 0 stands for no RADIUS given. Object tests the word count again before setting a radius, so
    // this 0 never reaches the host.
    if (a.size() < 3) return 0;
    if (KindArg(a[0]) != OBJTP_PLANET) throw ScriptError("only a planet takes a RADIUS");
    const double radius = ParseNumber(a[2], "RADIUS");
    if (radius < 0) throw ScriptError("RADIUS must not be negative");
    return radius;
}

// SECONDS and DT of step, within the step limits.
std::pair<double, double> StepArgs(const Args& a) {
    const double seconds = ParseNumber(a[0], "SECONDS");
    const double dt = a.size() > 1 ? ParseNumber(a[1], "DT") : kDefaultStep;
    if (seconds < 0) throw ScriptError("SECONDS must not be negative");
    if (dt <= 0) throw ScriptError("DT must be above 0");
    // The count is compared as a double, before any conversion to an integer. For example, 10
    // seconds at 0.001 is about 10000 steps and passes; 10 seconds at 0.000001 is about ten
    // million and is refused.
    if (std::ceil(seconds / dt) > kMostSteps)
        throw ScriptError("that is more than " + std::to_string(static_cast<long>(kMostSteps)) + " steps");
    return {seconds, dt};
}

// The vessel's CLASS word: a name or a path, never empty.
const std::string& ClassArg(const std::string& word) {
    if (word.empty()) throw ScriptError("CLASS must not be empty (a vessel without a class takes no CLASS)");
    return word;
}

double MjdArg(const Args& a) { return a.empty() ? kDefaultMjd : ParseNumber(a[0], "MJD"); }

// The range test is negated as a whole so that a NaN, which fails both comparisons, is refused as
// well.
double WarpArg(const std::string& word) {
    const double warp = ParseNumber(word, "FACTOR");
    if (!(warp >= simhost::kMinTimeAcceleration && warp <= simhost::kMaxTimeAcceleration))
        throw ScriptError("FACTOR must lie between 0.1 and 100000, not " + word);
    return warp;
}

bool PauseArg(const std::string& word) {
    if (word != "on" && word != "off") throw ScriptError("on or off expected, not " + OutputWord(word));
    return word == "on";
}

// The host's reasons name files by their full paths; the script knows them by
// their paths in the tree.
std::string InTree(std::string why) {
    // The slash is part of what is cut, so a path under /t/host becomes Modules/X while one under
    // /t/host2 stays whole. It also keeps the search text from being empty, so each erase shortens
    // the string and the loop ends.
    const std::string tree = simhost::HostTree() + "/";
    for (std::size_t at; (at = why.find(tree)) != std::string::npos;) why.erase(at, tree.size());
    return why;
}

}  // namespace

void Vessel(CommandContext& context, const Args& a) {
    if (a.size() == 1) return MakeObject(context, a[0], OBJTP_VESSEL);
    context.Names().CheckNewObject(a[0]);
    std::string why;
    OBJHANDLE h = simhost::CreateVessel(a[0], ClassArg(a[1]), &why);
    if (h == nullptr) throw ScriptError("cannot make " + OutputWord(a[0]) + ": " + InTree(why));
    context.Names().AddObject(a[0], h);
}

// The temporary ScriptNames is not the running script's own, so a clash with an object the script
// has made is left to Vessel, which asks the context's names.
void CheckVessel(const Args& a) {
    ScriptNames().CheckNewObject(a[0]);
    if (a.size() > 1) ClassArg(a[1]);
}

void CheckObject(const Args& a) {
    KindArg(a[0]);
    ScriptNames().CheckNewObject(a[1]);
    RadiusArg(a);
}

// These checks run the same parsers as the commands and drop the values; only the exception
// matters. A limit changed in a parser therefore holds both before and during the run.
void CheckStart(const Args& a) { MjdArg(a); }
void CheckStep(const Args& a) { StepArgs(a); }
void CheckPause(const Args& a) { PauseArg(a[0]); }
void CheckWarp(const Args& a) { WarpArg(a[0]); }

// RADIUS is read before anything is made, so a bad one fails without leaving a planet behind. The
// handle is then looked up under the name MakeObject has just added.
void Object(CommandContext& context, const Args& a) {
    const double radius = RadiusArg(a);
    MakeObject(context, a[1], KindArg(a[0]));
    if (a.size() > 2) simhost::SetPlanetRadius(context.Names().ObjectNamed(a[1]).handle, radius);
}

void Delete(CommandContext& context, const Args& a) {
    ScriptNames::NamedObject& o = context.Names().ObjectNamed(a[0]);
    // A module may have deleted it (oapiDeleteVessel) since the script named it.
    if (o.deleted || !simhost::IsLive(o.handle)) {
        // The mark is set before the throw, through a reference to the script's own entry.
        // Although this command fails, Focus will then refuse the name and Replace will accept it.
        o.deleted = true;
        throw ScriptError(OutputWord(a[0]) + " is deleted already");
    }
    // If the host refuses, the entry stays unmarked and the name remains usable.
    if (!simDeleteObject(o.handle)) throw ScriptError("the host did not delete " + OutputWord(a[0]));
    o.deleted = true;
}

// A new vessel where a deleted object's record was: the deleted object's name
// goes on standing for the handle, which now names the new vessel.
void Replace(CommandContext& context, const Args& a) {
    const ScriptNames::NamedObject& old = context.Names().ObjectNamed(a[0]);
    if (!old.deleted) throw ScriptError(OutputWord(a[0]) + " is not deleted");
    context.Names().CheckNewObject(a[1]);
    OBJHANDLE h = simCreateVesselAt(old.handle, a[1].c_str());
    if (h == nullptr) throw ScriptError("the host did not place " + OutputWord(a[1]) + " at " + OutputWord(a[0]));
    context.Names().AddObject(a[1], h);
}

// Only the new name can be judged beforehand; whether the first object is deleted is known only
// when the command runs.
void CheckReplace(const Args& a) { ScriptNames().CheckNewObject(a[1]); }

void Focus(CommandContext& context, const Args& a) {
    const ScriptNames::NamedObject& o = context.Names().ObjectNamed(a[0]);
    // This must come before the handle is used: after a replace the stale handle names the new
    // vessel, and the focus would go to that one under the deleted object's name.
    if (o.deleted) throw ScriptError(OutputWord(a[0]) + " is deleted");
    if (!simSetFocus(o.handle)) throw ScriptError(OutputWord(a[0]) + " is not a vessel");
}

void Load(CommandContext&, const Args& a) {
    std::string why;
    if (!simhost::LoadModule(a[0], &why)) throw ScriptError("cannot load " + a[0] + ": " + InTree(why));
}

void Unload(CommandContext&, const Args& a) {
    std::string why;
    if (!simhost::UnloadModule(a[0], &why)) throw ScriptError("cannot unload " + a[0] + ": " + InTree(why));
}

// Without MJD, the date of the scenario loaded last, if it gave one.
void Start(CommandContext&, const Args& a) {
    std::string why;
    double mjd = MjdArg(a);
    // mjd already holds the default date, which stands if the scenario gave none. A date given in
    // the command skips this, so it wins over the scenario's.
    if (a.empty()) simhost::ScenarioDate(&mjd);
    const bool started = simhost::StartSimulation(mjd, &why);
    // Reported before the result is tested, so that the warnings also come out when the start
    // fails and the throw below leaves the function.
    scenario_commands::ReportScenarioWarnings();
    if (!started) throw ScriptError("cannot start: " + why);
}

void End(CommandContext&, const Args&) {
    std::string why;
    if (!simhost::EndSimulation(&why)) throw ScriptError("cannot end: " + why);
}

void StepTime(CommandContext&, const Args& a) {
    const auto [seconds, dt] = StepArgs(a);
    std::string why;
    if (!simhost::Step(seconds, dt, &why)) throw ScriptError("cannot step: " + why);
}

void Pause(CommandContext&, const Args& a) {
    const bool on = PauseArg(a[0]);
    // The word is parsed first, so a wrong one is reported as such even when no simulation is
    // running.
    if (!simhost::SimulationRunning()) throw ScriptError("cannot pause: no simulation is running");
    simhost::SetPaused(on);
}

void Warp(CommandContext&, const Args& a) {
    std::string why;
    if (!simhost::SetTimeAcceleration(WarpArg(a[0]), &why)) throw ScriptError("cannot warp: " + why);
}

void Time(CommandContext& context, const Args&) {
    const double time = simhost::SimTime();
    context.Print({{FixedText(time), {time}}});
}

void Debug(CommandContext& context, const Args&) { context.Print(OutputWord(simhost::DebugString())); }

void Relist(CommandContext&, const Args&) {
    // Both conditions are needed: with no simulation running the pause message would mislead, so
    // that case goes on to Step, whose reason is reported.
    if (simhost::SimulationRunning() && simhost::Paused())
        throw ScriptError("cannot relist while paused: the monitor rebuilds its listing in its pre-step, which a "
                          "paused simulation does not send (pause off first)");
    std::string why;
    if (!simhost::Step(kRelistSeconds, kDefaultStep, &why)) throw ScriptError("cannot step: " + why);
}

}  // namespace world_commands
