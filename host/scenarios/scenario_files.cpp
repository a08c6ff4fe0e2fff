// Scenario files in the simulator's layout, written and read back through the
// save and load callbacks of vessels and plug-ins.
//
// The layout, in the order written:
//
//   BEGIN_DESC                 a line of description
//   END_DESC
//   BEGIN_ENVIRONMENT          only while a simulation runs: its date
//     Date MJD 51544.5000000000
//   END_ENVIRONMENT
//   BEGIN_FOCUS                only when a vessel has the focus
//     Ship GL-01
//   END_FOCUS
//   BEGIN_SHIPS                every vessel in the order made
//   GL-01:CLASS                NAME:CLASS (scenarios.h), the module's
//     ...                      clbkSaveState lines,
//   END                        and END
//   END_SHIPS
//   BEGIN_Saver                every loaded plug-in that defines opcSaveState,
//     ...                      under its file name without the extension: the
//   END                        lines it writes, and END
//
// Reading takes any section BEGIN_X up to END_X or END, so the simulator's own
// files read (their camera, HUD, MFD and panel sections are kept and not used);
// blank lines and lines beginning `;` outside the sections are passed over, and
// any other line there is an error, as is a section without its end. A
// load makes the vessels of BEGIN_SHIPS in order, each reading its own block,
// gives the focus as BEGIN_FOCUS names it, and then calls opcLoadState of every
// loaded plug-in that defines it and has a section of its name, with that
// section's lines. The date is not set: `start` sets it. A plug-in whose section
// is missing is not called, as in the simulator; a section is a plug-in's when
// its name is the plug-in's in any case.
#include "scenarios.h"
#include "files/files.h"
#include "modules/modules.h"
#include "platform/platform.h"
#include "world/world.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

namespace simhost {
namespace {

using StateCallback = void (*)(FILEHANDLE);

struct Section {
    std::string name;   // X of BEGIN_X
    std::string rest;   // what follows BEGIN_X on its line
    std::vector<std::string> lines;
};

struct SavedVessel {
    std::string name, className;
    int line;   // of its NAME:CLASS
    std::vector<std::string> lines;
};

struct ScenarioContents {
    std::vector<Section> sections;   // all but BEGIN_SHIPS
    std::vector<SavedVessel> ships;
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trimmed(const std::string& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && Blank(s[from])) ++from;
    while (to > from && Blank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

std::string FirstWord(const std::string& s) {
    std::size_t end = 0;
    while (end < s.size() && !Blank(s[end])) ++end;
    return s.substr(0, end);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A block's end, as the scenario reader sees it (files/text_files.h).
bool IsEnd(const std::string& word) { return SameIgnoringCase(word, "END"); }

std::string Where(const std::string& path, int line) { return path + ":" + std::to_string(line) + ": "; }

// The sections of a scenario's lines; false with the reason (PATH:LINE: ...).
bool Parse(const std::string& path, const std::vector<std::string>& lines, ScenarioContents* contents,
           std::string* error) {
    auto fail = [&](int line, const std::string& why) {
        if (error) *error = Where(path, line) + why;
        return false;
    };
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        const std::string line = Trimmed(lines[i]);
        if (line.empty() || line[0] == ';') continue;
        const std::string word = FirstWord(line);
        if (word.compare(0, 6, "BEGIN_") != 0 || word.size() == 6)
            return fail(i + 1, "a line outside the sections: " + line);
        const int opened = i + 1;
        const std::string name = word.substr(6);
        if (name == "SHIPS") {
            SavedVessel* vessel = nullptr;
            for (++i;; ++i) {
                if (i >= count) {
                    if (vessel != nullptr) return fail(vessel->line, "vessel " + vessel->name + " has no END");
                    return fail(opened, "BEGIN_SHIPS has no END_SHIPS");
                }
                const std::string l = Trimmed(lines[i]);
                const std::string first = FirstWord(l);
                if (vessel != nullptr) {
                    if (IsEnd(first)) vessel = nullptr;
                    else if (first == "END_SHIPS") return fail(vessel->line, "vessel " + vessel->name + " has no END");
                    else vessel->lines.push_back(lines[i]);
                    continue;
                }
                if (l.empty() || l[0] == ';') continue;
                if (first == "END_SHIPS") break;
                // NAME:CLASS, or NAME alone: the class is the name.
                const std::size_t colon = l.find(':');
                SavedVessel v{Trimmed(l.substr(0, colon)), colon == std::string::npos ? Trimmed(l) : Trimmed(l.substr(colon + 1)),
                              i + 1, {}};
                if (v.name.empty()) return fail(i + 1, "a vessel without a name: " + l);
                contents->ships.push_back(v);
                vessel = &contents->ships.back();
            }
            continue;
        }
        Section section{name, Trimmed(line.substr(word.size())), {}};
        for (++i;; ++i) {
            if (i >= count) return fail(opened, word + " has no END_" + name + " or END");
            const std::string first = FirstWord(Trimmed(lines[i]));
            if (IsEnd(first) || first == "END_" + name) break;
            section.lines.push_back(lines[i]);
        }
        contents->sections.push_back(std::move(section));
    }
    return true;
}

// The name of a plug-in's section: its file name without the extension.
std::string SectionName(void* library) {
    std::string file = LibraryFileName(library);
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Runs a plug-in's free callback as its notifications run.
void CallPlugin(StateCallback callback, FILEHANDLE scn) {
    RunModuleCode(LibraryOf(reinterpret_cast<const void*>(callback)), [&] { callback(scn); });
}

// Closes the handle however its user leaves.
struct FileCloser {
    FILEHANDLE file;
    ~FileCloser() { CloseHostFile(file); }
};

std::string VesselName(OBJHANDLE vessel) {
    const char* name = ObjectName(vessel);
    return name != nullptr ? std::string(name) : std::string();
}

}  // namespace

bool SaveScenario(const std::string& path, std::string* error) {
    std::string why;
    FileCloser scn{OpenHostFile(path, FILE_OUT, &why)};
    if (!why.empty()) {
        if (error) *error = why;
        return false;
    }
    auto line = [&](const std::string& text) { WriteHostLine(scn.file, text); };
    line("BEGIN_DESC");
    line("Saved by the stand-in host");
    line("END_DESC");
    if (SimulationRunning()) {
        char date[64];
        std::snprintf(date, sizeof date, "  Date MJD %.10f", Mjd());
        line("");
        line("BEGIN_ENVIRONMENT");
        line("  System Sol");
        line(date);
        line("END_ENVIRONMENT");
    }
    if (OBJHANDLE focus = FocusVessel()) {
        line("");
        line("BEGIN_FOCUS");
        line("  Ship " + VesselName(focus));
        line("END_FOCUS");
    }
    line("");
    line("BEGIN_SHIPS");
    for (OBJHANDLE object : LiveObjects()) {
        if (simObjectType(object) != OBJTP_VESSEL) continue;
        line(VesselName(object) + ":" + SavedClass(object));
        SaveVesselState(object, scn.file);
        line("END");
    }
    line("END_SHIPS");
    for (void* library : LoadedLibraries()) {
        auto save = reinterpret_cast<StateCallback>(LibrarySymbol(library, "opcSaveState"));
        if (save == nullptr) continue;
        line("");
        line("BEGIN_" + SectionName(library));
        CallPlugin(save, scn.file);
        line("END");
    }
    return true;
}

bool LoadScenario(const std::string& path, std::vector<OBJHANDLE>* made, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (SimulationRunning()) return fail("a simulation is running (a scenario is where one begins)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read " + path + ": " + std::strerror(errno));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ScenarioContents contents;
    std::string why;
    if (!Parse(path, lines, &contents, &why)) return fail(why);

    // Every name is checked before the first vessel is made.
    std::set<std::string> names;
    for (const SavedVessel& v : contents.ships) {
        if (!names.insert(v.name).second) return fail(Where(path, v.line) + "a second vessel named " + v.name);
        if (FindVessel(v.name) != nullptr) return fail(Where(path, v.line) + "a vessel named " + v.name + " exists already");
    }
    for (const SavedVessel& v : contents.ships) {
        OBJHANDLE vessel = MakeSavedVessel(v.name, v.className, v.lines, &why);
        if (vessel == nullptr) return fail(Where(path, v.line) + why);
        if (made != nullptr) made->push_back(vessel);
    }
    for (const Section& s : contents.sections) {
        if (s.name != "FOCUS") continue;
        for (const std::string& l : s.lines) {
            const std::string t = Trimmed(l);
            if (FirstWord(t) != "Ship") continue;
            if (OBJHANDLE focus = FindVessel(Trimmed(t.substr(4)))) simSetFocus(focus);
        }
    }
    for (void* library : LoadedLibraries()) {
        auto load = reinterpret_cast<StateCallback>(LibrarySymbol(library, "opcLoadState"));
        if (load == nullptr) continue;
        const std::string name = SectionName(library);
        auto section = std::find_if(contents.sections.begin(), contents.sections.end(),
                                    [&](const Section& s) { return SameIgnoringCase(s.name, name); });
        if (section == contents.sections.end()) continue;
        FileCloser scn{OpenLinesReader(section->lines)};
        CallPlugin(load, scn.file);
    }
    return true;
}

}  // namespace simhost
