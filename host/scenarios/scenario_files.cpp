// Scenario files in the simulator's layout, written and read back through the
// save and load callbacks of vessels, plug-ins and MFDs.
//
// The layout, in the order written:
//
//   BEGIN_DESC                 a line of description
//   END_DESC
//   BEGIN_ENVIRONMENT          only while a simulation runs: its date
//     System Sol
//     Date MJD 51544.5000000000
//   END_ENVIRONMENT
//   BEGIN_FOCUS                only when a vessel has the focus
//     Ship GL-01
//   END_FOCUS
//   BEGIN_MFD Left             each plug-in MFD open on the focus vessel, Left
//     TYPE User                and Right: its mode by name and the lines of
//     MODE VarxMFD             its WriteStatus
//     ...
//   END_MFD
//   BEGIN_SHIPS                every vessel in the order made
//   GL-01:CLASS                NAME:CLASS (scenarios.h), the module's
//     ...                      clbkSaveState lines,
//   END                        and END
//   END_SHIPS
//   BEGIN_Saver                every loaded plug-in that defines opcSaveState,
//     ...                      under its file name without the extension: the
//   END                        lines it writes, and END
//
// Reading takes any section BEGIN_X up to END_X or END; blank lines and lines
// beginning `;` outside the sections are passed over, and any other line there
// is an error, as is a section without its end. A load checks every vessel's
// name and class (its class file, files/class_files.h) before the first is
// made, makes the vessels of BEGIN_SHIPS in order, each reading its own block,
// gives the focus as BEGIN_FOCUS names it, and then calls opcLoadState of every
// loaded plug-in that defines it and has a section of its name (in any case),
// with that section's lines. The date of BEGIN_ENVIRONMENT (Date MJD, JD or
// JE) is the next simulation's when its start gives none (ScenarioDate), and
// each BEGIN_MFD of TYPE User opens its mode on the focus vessel when that
// simulation starts, handing the mode its lines (ReadStatus).
//
// Nothing is dropped in silence: each line and section the stand-in does not
// apply (a built-in MFD mode's section, the camera, a vessel's line its module
// leaves to the standard lines and that they do not know, ...) is a warning,
// PATH:LINE: warning: ..., written to the log and kept for TakeScenarioWarnings.
// The System line is taken as the world the host program made.
#include "scenarios.h"
#include "files/files.h"
#include "instruments/instruments.h"
#include "modules/modules.h"
#include "platform/platform.h"
#include "world/world.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
    int line = 0;   // of BEGIN_X; lines[i] is at line + 1 + i
};

struct SavedVessel {
    std::string name, className;
    int line;   // of its NAME:CLASS
    std::vector<std::string> lines;
    std::vector<int> numbers;   // each line's
};

// A BEGIN_MFD section of a user mode, waiting for the simulation to start.
struct PendingMfd {
    int position;
    std::string mode;
    std::vector<std::string> lines;   // after MODE
    std::string where;   // PATH:LINE: of its BEGIN_MFD
};

struct Warning {
    int line;
    std::string text;
};

struct ScenarioState {
    bool hasDate = false;
    double mjd = 0;
    std::vector<PendingMfd> mfds;
    std::vector<Warning> fresh;   // the warnings of the load or start under way
    std::vector<std::string> warnings;   // for TakeScenarioWarnings
};

ScenarioState& Pending() {
    static auto* state = new ScenarioState;
    return *state;
}

// `where` is PATH:LINE: (Where).
void Warn(const std::string& where, const std::string& what) {
    const std::string head = where.substr(0, where.size() - 2);   // without the last ": "
    const std::size_t colon = head.rfind(':');
    const int line = colon == std::string::npos ? 0 : std::atoi(head.c_str() + colon + 1);
    Pending().fresh.push_back({line, where + "warning: " + what});
}

// The warnings of a load or a start, in the file's order, to the log and kept.
void FlushWarnings() {
    ScenarioState& p = Pending();
    std::stable_sort(p.fresh.begin(), p.fresh.end(), [](const Warning& a, const Warning& b) { return a.line < b.line; });
    for (const Warning& w : p.fresh) {
        WriteLog(w.text.c_str());
        p.warnings.push_back(w.text);
    }
    p.fresh.clear();
}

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
                    else vessel->lines.push_back(lines[i]), vessel->numbers.push_back(i + 1);
                    continue;
                }
                if (l.empty() || l[0] == ';') continue;
                if (first == "END_SHIPS") break;
                // NAME:CLASS, or NAME alone: the class is the name.
                const std::size_t colon = l.find(':');
                SavedVessel v{Trimmed(l.substr(0, colon)), colon == std::string::npos ? Trimmed(l) : Trimmed(l.substr(colon + 1)),
                              i + 1, {}, {}};
                if (v.name.empty()) return fail(i + 1, "a vessel without a name: " + l);
                contents->ships.push_back(v);
                vessel = &contents->ships.back();
            }
            continue;
        }
        Section section{name, Trimmed(line.substr(word.size())), {}, opened};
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

constexpr const char* kPositions[] = {"Left", "Right"};   // MFD_LEFT, MFD_RIGHT

std::string ModeName(int id) {
    for (const MfdMode& m : MfdModes())
        if (m.id == id) return m.name;
    return {};
}

// The date a Date line gives, as an MJD; false when it reads as none.
bool ReadDate(const std::string& rest, double* mjd) {
    char kind[8] = {};
    double value;
    if (std::sscanf(rest.c_str(), "%7s %lf", kind, &value) != 2) return false;
    const std::string k = kind;
    if (SameIgnoringCase(k, "MJD")) *mjd = value;
    else if (SameIgnoringCase(k, "JD")) *mjd = value - 2400000.5;
    else if (SameIgnoringCase(k, "JE")) *mjd = 51544.5 + (value - 2000) * 365.25;
    else return false;
    return true;
}

void ReadEnvironment(const std::string& path, const Section& s) {
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const std::string l = Trimmed(s.lines[i]);
        const std::string word = FirstWord(l);
        const std::string where = Where(path, s.line + 1 + static_cast<int>(i));
        if (l.empty() || l[0] == ';' || word == "System") continue;
        double mjd;
        if (word == "Date" && ReadDate(Trimmed(l.substr(4)), &mjd)) {
            Pending().hasDate = true;
            Pending().mjd = mjd;
            continue;
        }
        Warn(where, "the environment's line \"" + l + "\" is not applied");
    }
}

void ReadFocus(const std::string& path, const Section& s) {
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const std::string t = Trimmed(s.lines[i]);
        const std::string where = Where(path, s.line + 1 + static_cast<int>(i));
        if (t.empty() || t[0] == ';') continue;
        if (FirstWord(t) != "Ship") {
            Warn(where, "the focus's line \"" + t + "\" is not applied");
            continue;
        }
        if (OBJHANDLE focus = FindVessel(Trimmed(t.substr(4)))) simSetFocus(focus);
        else Warn(where, "no vessel " + Trimmed(t.substr(4)) + " to give the focus");
    }
}

// A BEGIN_MFD section: a user mode waits for the start; a built-in one is a warning.
void ReadMfd(const std::string& path, const Section& s) {
    const std::string where = Where(path, s.line);
    int position = -1;
    for (int p = 0; p < 2; ++p)
        if (SameIgnoringCase(s.rest, kPositions[p])) position = p;
    if (position < 0) return Warn(where, "an MFD section of the position \"" + s.rest + "\" is not applied");
    std::string type, mode;
    std::size_t i = 0;
    for (; i < s.lines.size(); ++i) {
        const std::string t = Trimmed(s.lines[i]);
        const std::string word = FirstWord(t);
        if (t.empty() || t[0] == ';') continue;
        if (word == "TYPE") type = Trimmed(t.substr(4));
        else if (word == "MODE") mode = Trimmed(t.substr(4));
        else break;
        if (!mode.empty()) {
            ++i;
            break;
        }
    }
    if (!SameIgnoringCase(type, "User"))
        return Warn(where, "the " + s.rest + " MFD's section of the built-in mode TYPE " + type + " is not applied");
    if (mode.empty()) return Warn(where, "the " + s.rest + " MFD's section of TYPE User names no MODE: not applied");
    Pending().mfds.push_back({position, mode, std::vector<std::string>(s.lines.begin() + static_cast<long>(i), s.lines.end()), where});
}

// The lines of a vessel's block that no one applied, each at its line.
void WarnUnapplied(const std::string& path, const SavedVessel& v, const std::vector<std::string>& unapplied) {
    std::size_t from = 0;
    for (const std::string& line : unapplied) {
        int number = v.line;
        for (std::size_t j = from; j < v.lines.size(); ++j)
            if (Trimmed(v.lines[j]) == Trimmed(line)) {
                number = v.numbers[j];
                from = j + 1;
                break;
            }
        Warn(Where(path, number), "vessel " + v.name + ": the line \"" + Trimmed(line) + "\" is not applied");
    }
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
        for (int p = 0; p < 2; ++p) {
            const MfdAt at{focus, p};
            const std::string mode = ModeName(MfdModeAt(at));
            if (mode.empty()) continue;
            line("");
            line(std::string("BEGIN_MFD ") + kPositions[p]);
            line("  TYPE User");
            line("  MODE " + mode);
            WriteMfdStatus(at, scn.file);
            line("END_MFD");
        }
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

    // Every name and class is checked before the first vessel is made.
    std::set<std::string> names;
    for (const SavedVessel& v : contents.ships) {
        if (!names.insert(v.name).second) return fail(Where(path, v.line) + "a second vessel named " + v.name);
        if (FindVessel(v.name) != nullptr) return fail(Where(path, v.line) + "a vessel named " + v.name + " exists already");
        if (v.className.empty()) continue;
        ClassFile file;
        if (!FindClassFile(v.className, &file, &why)) return fail(Where(path, v.line) + why);
        if (file.path.empty())
            return fail(Where(path, v.line) + "no class " + v.className + ": neither " + file.looked[0] + " nor " +
                        file.looked[1] + " is there");
    }
    // A new scenario: what an earlier one left waiting goes.
    Pending().hasDate = false;
    Pending().mfds.clear();
    for (const SavedVessel& v : contents.ships) {
        OBJHANDLE vessel = nullptr;
        std::vector<std::string> unapplied;
        {
            UnappliedLines noted;
            vessel = MakeSavedVessel(v.name, v.className, v.lines, &why);
            unapplied = noted.Lines();
        }
        if (vessel == nullptr) {
            FlushWarnings();
            return fail(Where(path, v.line) + why);
        }
        if (made != nullptr) made->push_back(vessel);
        WarnUnapplied(path, v, unapplied);
    }
    std::vector<bool> taken(contents.sections.size(), false);
    for (std::size_t i = 0; i < contents.sections.size(); ++i) {
        const Section& s = contents.sections[i];
        taken[i] = true;
        if (s.name == "DESC") continue;
        else if (s.name == "FOCUS") ReadFocus(path, s);
        else if (s.name == "ENVIRONMENT") ReadEnvironment(path, s);
        else if (s.name == "MFD") ReadMfd(path, s);
        else taken[i] = false;
    }
    for (void* library : LoadedLibraries()) {
        auto load = reinterpret_cast<StateCallback>(LibrarySymbol(library, "opcLoadState"));
        if (load == nullptr) continue;
        const std::string name = SectionName(library);
        auto section = std::find_if(contents.sections.begin(), contents.sections.end(),
                                    [&](const Section& s) { return SameIgnoringCase(s.name, name); });
        if (section == contents.sections.end()) continue;
        taken[static_cast<std::size_t>(section - contents.sections.begin())] = true;
        FileCloser scn{OpenLinesReader(section->lines)};
        CallPlugin(load, scn.file);
    }
    for (std::size_t i = 0; i < contents.sections.size(); ++i)
        if (!taken[i])
            Warn(Where(path, contents.sections[i].line),
                 "the section BEGIN_" + contents.sections[i].name + " is not applied (no loaded plug-in takes it)");
    FlushWarnings();
    return true;
}

bool ScenarioDate(double* mjd) {
    if (!Pending().hasDate) return false;
    *mjd = Pending().mjd;
    return true;
}

void OpenScenarioMfds() {
    ScenarioState& p = Pending();
    p.hasDate = false;
    const std::vector<PendingMfd> mfds = std::move(p.mfds);
    p.mfds.clear();
    const OBJHANDLE focus = FocusVessel();
    for (const PendingMfd& m : mfds) {
        std::string why;
        if (focus == nullptr) {
            Warn(m.where, "no vessel has the focus: the MFD " + m.mode + " is not opened");
            continue;
        }
        const MfdAt at{focus, m.position};
        if (!SelectMfdMode(at, m.mode, &why)) {
            Warn(m.where, "the MFD mode " + m.mode + " is not opened: " + why);
            continue;
        }
        FileCloser scn{OpenLinesReader(m.lines)};
        ReadMfdStatus(at, scn.file);
    }
    FlushWarnings();
}

std::vector<std::string> TakeScenarioWarnings() {
    std::vector<std::string> taken;
    taken.swap(Pending().warnings);
    return taken;
}

}  // namespace simhost
