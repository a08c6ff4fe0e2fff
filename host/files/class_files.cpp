// Vessel classes' files (class_files.h): finding them, their Module line, and
// the generic capabilities, one row each in kCaps.
#include "class_files.h"
#include "text_files.h"
#include "world/world.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace simhost {
namespace {

namespace fs = std::filesystem;

// Compares byte by byte after a length check, so "Module" equals "MODULE" but a longer name
// sharing the prefix does not match. The casts to unsigned char are needed because tolower is
// undefined for negative char values.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A name of a file inside its folder: slashes for backslashes, and false for an
// absolute one or one with a `..` part.
bool InsideName(std::string* name) {
    // The caller's string is rewritten even when the answer is false, which is why callers keep
    // the original spelling for their error text.
    for (char& c : *name)
        if (c == '\\') c = '/';
    // Catches an empty name, a leading slash (a leading backslash was turned into one above) and a
    // drive such as "C:".
    if (name->empty() || (*name)[0] == '/' || (name->size() > 1 && (*name)[1] == ':')) return false;
    // Compared part by part, so "a/../b" is refused while a file called "a..b" passes.
    for (const fs::path& part : fs::path(*name))
        if (part == "..") return false;
    return true;
}

// A string of nothing but white space gives an empty one: `from` reaches the end and `to` cannot
// go below it.
std::string Trimmed(const std::string& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && std::isspace(static_cast<unsigned char>(s[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(s[to - 1]))) --to;
    return s.substr(from, to - from);
}

// ---- The capabilities --------------------------------------------------------------------------------

// The vessel's one recorded part of a kind, made on first use (as the SDK's setters keep it).
RecordedPart* Single(ObjectState& s, const std::string& kind) {
    // Only a part with an empty `made` counts as the single one; parts added by Record under a
    // non-empty `made` are passed over. A repeated setting therefore overwrites the earlier one
    // instead of adding a second part.
    for (const auto& part : s.recorded)
        if (part->kind == kind && part->made.empty()) return part.get();
    s.recorded.push_back(MadePart(kind, ""));
    return s.recorded.back().get();
}

// Unlike Single, adds a part at each call, so repeated docks, attachments or meshes pile up.
RecordedPart* Record(ObjectState& s, const std::string& kind, const std::string& made) {
    s.recorded.push_back(MadePart(kind, made));
    return s.recorded.back().get();
}

// The value's numbers, comma-separated as the recorded settings write vectors.
std::string NumbersText(const std::string& value) {
    std::string text;
    double d;
    int used = 0;
    // %n gives the characters consumed, by which the scan moves on. It ends at the first thing
    // that is no number: "1 2.50 3" gives "1,2.5,3", and text without a leading number gives an
    // empty string.
    for (const char* at = value.c_str(); std::sscanf(at, " %lf%n", &d, &used) == 1; at += used) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", d);
        text += (text.empty() ? "" : ",") + std::string(number);
    }
    return text;
}

// Reads the leading number and ignores what follows it. On false *d is left unset, so callers must
// test the result before using it.
bool Number(const std::string& value, double* d) { return std::sscanf(value.c_str(), "%lf", d) == 1; }

Tank* FirstTank(ObjectState& s) { return s.tanks.empty() ? nullptr : s.tanks.front().get(); }

// The group of that type, given that maximum thrust; a group of one thruster
// (on the first tank, at the centre, along `dir`) when the vessel has none.
void GroupThrust(ObjectState& s, THGROUP_TYPE type, const VECTOR3& dir, double thrust) {
    if (thrust < 0) thrust = 0;
    // Each thruster of an existing group gets the full value, not a share: 1000 for a group of two
    // makes 1000 for each.
    if (ThrusterGroup* g = GroupOf(s, type)) {
        for (Thruster* t : g->thrusters) t->maxThrust0 = thrust;
        return;
    }
    // The vessel's list owns the thruster and the group only points to it, so the thruster has to
    // be stored first. Without a tank it is made with a null one.
    s.thrusters.push_back(std::make_unique<Thruster>(Thruster{{0, 0, 0}, dir, thrust, FirstTank(s), 0, 0, 0}));
    s.groups.push_back(std::make_unique<ThrusterGroup>(ThrusterGroup{type, {s.thrusters.back().get()}}));
}

struct Cap {
    const char* item;
    void (*apply)(ObjectState& s, const std::string& value);
};

// Applied in the order of this table, not of the lines in the file. MaxFuel must stay ahead of the
// thrust rows: it makes the first tank, which GroupThrust gives to the thrusters it creates.
const Cap kCaps[] = {
    {"Mass", [](ObjectState& s, const std::string& v) { if (double d; Number(v, &d)) s.emptyMass = d > 0 ? d : 0; }},
    {"Size", [](ObjectState& s, const std::string& v) { if (double d; Number(v, &d)) s.size = d > 0 ? d : 0; }},
    {"MaxFuel",
     [](ObjectState& s, const std::string& v) {
         double d;
         if (!Number(v, &d)) return;
         d = d > 0 ? d : 0;
         // An existing tank is resized, and its contents cut to the new maximum: 500 in a tank now
         // limited to 300 becomes 300. Contents below the limit stay as they are.
         if (Tank* tank = FirstTank(s)) {
             tank->maxMass = d;
             if (tank->mass > d) tank->mass = d;
         } else {
             AddTank(s, d, -1, 1);
         }
     }},
    {"MaxMainThrust", [](ObjectState& s, const std::string& v) { if (double d; Number(v, &d)) GroupThrust(s, THGROUP_MAIN, {0, 0, 1}, d); }},
    {"MaxRetroThrust", [](ObjectState& s, const std::string& v) { if (double d; Number(v, &d)) GroupThrust(s, THGROUP_RETRO, {0, 0, -1}, d); }},
    {"MaxHoverThrust", [](ObjectState& s, const std::string& v) { if (double d; Number(v, &d)) GroupThrust(s, THGROUP_HOVER, {0, 1, 0}, d); }},
    {"MaxAttitudeThrust",
     [](ObjectState& s, const std::string& v) {
         double d;
         if (!Number(v, &d)) return;
         bool any = false;
         // Relies on the attitude group types lying together between PITCHUP and BACK in the SDK's
         // enumeration. No attitude thrusters are created here; a vessel without them only has the
         // value recorded.
         for (const auto& g : s.groups)
             if (g->type >= THGROUP_ATT_PITCHUP && g->type <= THGROUP_ATT_BACK)
                 for (Thruster* t : g->thrusters) t->maxThrust0 = d > 0 ? d : 0, any = true;
         if (!any) Single(s, "attitude thrust")->setting = NumbersText(v);
     }},
    {"Isp", [](ObjectState& s, const std::string& v) { if (double d; Number(v, &d) && d > 0) s.defaultIsp = d; }},
    {"CW", [](ObjectState& s, const std::string& v) { Single(s, "drag coefficients")->setting = NumbersText(v); }},
    {"CrossSections", [](ObjectState& s, const std::string& v) { Single(s, "cross sections")->setting = NumbersText(v); }},
    {"RotResistance", [](ObjectState& s, const std::string& v) { Single(s, "rotation drag")->setting = NumbersText(v); }},
    {"WingAspect", [](ObjectState& s, const std::string& v) { Single(s, "wing aspect")->setting = NumbersText(v); }},
    {"WingEffectiveness", [](ObjectState& s, const std::string& v) { Single(s, "wing effectiveness")->setting = NumbersText(v); }},
    {"COG_OverGround", [](ObjectState& s, const std::string& v) { Single(s, "cog over ground")->setting = NumbersText(v); }},
    {"TouchdownPoints",
     [](ObjectState& s, const std::string& v) {
         // Three points, x,y,z each, as SetTouchdownPoints records them.
         std::string text = NumbersText(v);
         // Every third comma becomes a space: "0,-1,5,-3,-1,-4,3,-1,-4" turns into "0,-1,5
         // -3,-1,-4 3,-1,-4".
         int n = 0;
         for (char& c : text)
             if (c == ',' && ++n % 3 == 0) c = ' ';
         Single(s, "touchdown points")->setting = text;
     }},
    {"MeshName",
     [](ObjectState& s, const std::string& v) {
         Record(s, "mesh", v);
     }},
    {"EnableFocus", [](ObjectState& s, const std::string& v) { Single(s, "focus")->setting = v; }},
    {"CameraOffset", [](ObjectState& s, const std::string& v) { Single(s, "camera offset")->setting = NumbersText(v); }},
    {"ClipRadius", [](ObjectState& s, const std::string& v) { Single(s, "clip radius")->setting = NumbersText(v); }},
};

// Nine numbers: a position, a direction and a rotation.
bool ReadParams(const std::string& text, VECTOR3 params[3], std::string* rest) {
    int used = 0;
    double* d[9] = {&params[0].x, &params[0].y, &params[0].z, &params[1].x, &params[1].y,
                    &params[1].z, &params[2].x, &params[2].y, &params[2].z};
    // %n is not counted in sscanf's result, so nine means all the numbers were read, and `used` is
    // where the rest of the line starts. On failure some of `params` may already be overwritten.
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf%n", d[0], d[1], d[2], d[3], d[4], d[5], d[6],
                    d[7], d[8], &used) != 9)
        return false;
    if (rest) *rest = Trimmed(text.substr(used));
    return true;
}

// The dock list and the attachments: lists of lines, not items.
void ApplyLists(ObjectState& s, const std::string& cfgPath) {
    std::ifstream in(cfgPath, std::ios::binary);
    std::string list;   // the list being read: DOCKLIST, ATTACHMENT or none
    // Numbering carries on from docks already recorded: with two present, the first one listed
    // here is "port 2".
    unsigned docks = 0;
    for (const auto& part : s.recorded)
        if (part->kind == "dock") ++docks;
    for (std::string line; std::getline(in, line);) {
        // Cuts a comment from the semicolon on; without one, find gives npos and the whole line is
        // kept. Trimming also removes the carriage return that binary mode leaves in.
        line = Trimmed(line.substr(0, line.find(';')));
        if (line.empty()) continue;
        if (SameIgnoringCase(line, "BEGIN_DOCKLIST") || SameIgnoringCase(line, "BEGIN_ATTACHMENT")) {
            // Drops the six characters of "BEGIN_", leaving the name that the END_ line must
            // repeat.
            list = line.substr(6);
            continue;
        }
        if (SameIgnoringCase(line, "END_" + list)) {
            list.clear();
            continue;
        }
        if (list.empty()) continue;
        VECTOR3 params[3];
        if (SameIgnoringCase(list, "DOCKLIST")) {
            // A line that does not parse is skipped before docks++, so the port numbers have no
            // gaps.
            if (!ReadParams(line, params, nullptr)) continue;
            RecordedPart* dock = Record(s, "dock", "port " + std::to_string(docks++));
            for (int i = 0; i < 3; ++i) dock->params[i] = params[i];
        } else {
            // P|C, the nine numbers, then the identifier.
            const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
            std::string id;
            // "P 0 0 1 0 0 1 0 1 0 XS" is recorded as "to parent XS", with the nine numbers as its
            // three vectors.
            if ((kind != 'P' && kind != 'C') || !ReadParams(line.substr(1), params, &id)) continue;
            RecordedPart* a = Record(s, "attachment", std::string(kind == 'P' ? "to parent " : "to child ") + id);
            for (int i = 0; i < 3; ++i) a->params[i] = params[i];
        }
    }
}

}  // namespace

// Tries the path as spelt, then walks it part by part from the current folder, listing a folder
// only where the exact name is absent. Returns an empty string when a part has no match or the end
// is not a regular file.
std::string FindIgnoringCase(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
    fs::path found = ".";
    for (const fs::path& part : fs::path(path)) {
        if (fs::exists(found / part, ec)) {
            found /= part;
            continue;
        }
        bool matched = false;
        for (const fs::directory_entry& e : fs::directory_iterator(found, ec))
            if (SameIgnoringCase(e.path().filename().string(), part.string())) {
                found /= e.path().filename();
                matched = true;
                break;
            }
        if (!matched) return {};
    }
    return fs::is_regular_file(found, ec) ? found.lexically_normal().string() : std::string();
}

// True means only that the name is acceptable: when neither place has the file, `path` is empty
// and `looked` tells where it was sought. Config/Vessels/ wins over Config/. On false *found is
// untouched.
bool FindClassFile(const std::string& className, ClassFile* found, std::string* error) {
    std::string name = className;
    if (!InsideName(&name)) {
        if (error) *error = "the class " + className + " is no name of a file in Config/";
        return false;
    }
    found->looked = {"Config/Vessels/" + name + ".cfg", "Config/" + name + ".cfg"};
    found->path.clear();
    for (const std::string& path : found->looked) {
        found->path = FindIgnoringCase(path);
        if (!found->path.empty()) break;
    }
    return true;
}

// A class without a Module line succeeds with an empty path. A module not found on disk also
// succeeds, with the path as built, so "Foo" gives "Modules/Foo.dll".
bool ClassModulePath(FILEHANDLE cfg, std::string* modulePath, std::string* error) {
    std::string module;
    modulePath->clear();
    if (!ReadItem(cfg, "Module", &module) || module.empty()) return true;
    const std::string named = module;
    if (!InsideName(&module)) {
        if (error) *error = "Module = " + named + " names no module in Modules/";
        return false;
    }
    const std::string path = "Modules/" + module + ".dll";
    const std::string there = FindIgnoringCase(path);
    *modulePath = there.empty() ? path : there;
    return true;
}

// Items come through the open handle, but the lists are read by opening the file again by its
// path; an empty path leaves them out. Items absent from the file leave the vessel's state
// unchanged.
void ApplyClassCaps(OBJHANDLE vessel, FILEHANDLE cfg, const std::string& cfgPath) {
    ObjectState& s = StateOf(vessel);
    for (const Cap& cap : kCaps)
        if (std::string value; ReadItem(cfg, cap.item, &value)) cap.apply(s, value);
    if (!cfgPath.empty()) ApplyLists(s, cfgPath);
}

}  // namespace simhost
