// The table's order is the reference's order: a group's commands stand together,
// since the reference starts a heading wherever the group changes. A family's
// commands (mfd open, mfd mode, ...) are rows of their own like any other; the
// family's word alone names none of them.
#include "command_table.h"
#include "core_commands.h"
#include "expectations.h"
#include "key_commands.h"
#include "mfd_commands.h"
#include "realtime.h"
#include "script_error.h"
#include "scenario_commands.h"
#include "script_values.h"
#include "vessel_commands.h"
#include "world_commands.h"

#include <algorithm>
#include <sstream>

namespace {

// One command: everything the check, the run and the reference know of it.
struct Command {
    // CommandReference and CommandTableMarkdown compare this pointer, not the text it points to,
    // to notice a new group. A row should therefore name one of the shared constants below and not
    // repeat the heading as a literal of its own.
    const char* group;     // heading in the reference
    // Lookup compares the whole name, joining a family's two words with a single blank, so the
    // name must hold exactly one blank there. Once a row starts with a word and a blank, that word
    // needs a second one after it, and a row named by the word alone could not be reached.
    const char* name;      // one word, or a family's word and a second word ("mfd open")
    // Only shown to the reader, never parsed: the limits that count are minArgs and maxArgs, which
    // have to be kept in step with it by hand. A command without arguments has an empty string
    // here, not null, since Synopsis reads its first character.
    const char* words;     // what follows the name
    // Counts the words after the name, and a family's second word belongs to the name: mfd open
    // with a vessel and a position has 2 arguments, not 3.
    int minArgs, maxArgs;  // maxArgs -1: no limit
    // Line breaks and runs of blanks in it have no effect, because both references split it into
    // words and join them again with single blanks.
    const char* help;
    // Gets its arguments without a fresh count: RunLine does not compare them with minArgs and
    // maxArgs, so a handler may rely on their number only because CheckLine accepted the line
    // before.
    void (*run)(CommandContext& context, const Args& args);
    // The words beyond their number, as far as they do not depend on what the
    // lines before do; throws ScriptError, or UsageError for words the usage
    // does not allow. Null: nothing to check.
    void (*check)(const Args& args) = nullptr;
};

// Each heading is one named array, so that its address can stand for the group in the comparisons
// of the two references. Two equal literals in two rows might have different addresses and would
// then print the heading twice.
const char kWorld[] = "The simulation's objects";
const char kSimulation[] = "Modules and the simulation";
const char kState[] = "The vessels' state";
const char kCore[] = "Calls of the core's exports";
const char kMfd[] = "The MFD";
const char kChecks[] = "Checks";

// Declared ahead because of a circle: the table holds the addresses of these two, while their
// bodies look commands up in the table. Building the table only takes the addresses and calls
// neither function.
void CheckExpect(const Args& args);
void RunExpect(CommandContext& context, const Args& args);
// Whether the last word of the line being checked or run was written with a
// quote or \xHH: an expect's last word ~TOL is a tolerance only when bare. Set
// by CheckLine and RunLine around the one line they take.
bool lastWordQuoted = false;

// Every command, in the order of the reference.
const std::vector<Command>& Table() {
    // Built once, on the first call, and kept until the program ends, so the references that
    // Lookup hands out stay valid. A row that stops after its run function leaves check at its
    // null default, and only its number of words is then checked ahead.
    static const std::vector<Command> table = {
        {kWorld, "vessel", "NAME [CLASS]", 1, 2,
         "makes a vessel; with CLASS, one of that class, found as the simulator finds it: its class file "
         "Config/Vessels/CLASS.cfg, else Config/CLASS.cfg (neither: refused, naming both), whose Module line names "
         "the module Modules/DLL.dll that makes it (ovcInit, clbkSetClassCaps with the class file, then the file's "
         "generic capabilities, clbkPostCreation) and is called every frame; without a Module line, or when the "
         "module does not load (the log says why), a plain VESSEL of the class. CLASS may also be a module's path "
         "(with a slash or ending .dll, relative to the host tree or absolute). During a simulation every module "
         "gets clbkNewVessel",
         &world_commands::Vessel, &world_commands::CheckVessel},
        {kWorld, "object", "planet|star|base|generic|celestial NAME [RADIUS]", 2, 3,
         "makes an object of that kind; a planet's RADIUS (metres, default 0) is where altitudes are measured from",
         &world_commands::Object, &world_commands::CheckObject},
        {kWorld, "delete", "NAME", 1, 1,
         "deletes the object now, as at a frame's end (a vessel: clbkDeleteVessel to every module, its MFDs closed, "
         "its module's ovcExit); its name goes on standing for the stale handle",
         &world_commands::Delete},
        {kWorld, "replace", "DELETED NAME", 2, 2,
         "makes a vessel NAME at the address of the deleted object DELETED, as the simulator may give a new vessel "
         "the memory of one it destroyed: DELETED's stale handle now names NAME, and the output names it NAME",
         &world_commands::Replace, &world_commands::CheckReplace},
        {kWorld, "focus", "NAME", 1, 1,
         "gives the vessel the input focus; during a simulation the vessels that lose and gain it and every module "
         "are told (clbkFocusChanged)",
         &world_commands::Focus},

        {kSimulation, "load", "PATH", 1, 1, "loads a plug-in or client module (PATH relative to the host tree, or absolute)",
         &world_commands::Load},
        {kSimulation, "unload", "PATH", 1, 1, "unloads it again", &world_commands::Unload},
        {kSimulation, "start", "[MJD]", 0, 1,
         "starts the simulation at time 0 and the date MJD (default: the date of the scenario loaded last, else "
         "51544.5), time acceleration 1; a loaded scenario's MFD sections open their modes then",
         &world_commands::Start, &world_commands::CheckStart},
        {kSimulation, "end", "", 0, 0, "ends it; every MFD closes", &world_commands::End},
        {kSimulation, "step", "SECONDS [DT]", 1, 2,
         "runs SECONDS of simulation time in frames of DT (default 0.1): each frame the modules' and vessels' "
         "pre-steps, the vessels' update, their post-steps, then the deletions modules asked for; each frame's "
         "system step is DT over the time acceleration. SECONDS at least 0, DT above 0, at most 1000000 frames, "
         "and never past where simulation time would become infinite",
         &world_commands::StepTime, &world_commands::CheckStep},
        {kSimulation, "realtime", "SECONDS [HZ]", 1, 2,
         "steps the simulation paced to the wall clock for SECONDS, in HZ frames a second (default 60, at most "
         "1000), each frame the time acceleration over HZ of simulation time: at acceleration 1 SECONDS of wall "
         "clock are SECONDS of simulation time, and a browser or a script can talk to the live link meanwhile",
         &realtime::Realtime, &realtime::CheckWords},
        {kSimulation, "pause", "on|off", 1, 1,
         "pauses the simulation or resumes it (clbkPause); paused, a step's frames send no pre- or post-step and "
         "simulation time stands still, while system time goes on and deletions still happen",
         &world_commands::Pause, &world_commands::CheckPause},
        {kSimulation, "warp", "FACTOR", 1, 1,
         "sets the time acceleration (0.1 to 100000; clbkTimeAccChanged to every module): a frame of DT seconds of "
         "simulation time then takes DT / FACTOR of system time",
         &world_commands::Warp, &world_commands::CheckWarp},
        {kSimulation, "time", "", 0, 0, "prints the simulation time", &world_commands::Time},
        {kSimulation, "debug", "", 0, 0, "prints the host's debug line (what modules wrote with oapiDebugString), one word",
         &world_commands::Debug},
        {kSimulation, "relist", "", 0, 0,
         "steps 2.1 s on, so that the monitor rebuilds its listing (it does once more than 2 s of simulation time "
         "have passed since its last rebuild); fails while paused, since the monitor rebuilds in its pre-step, "
         "which a paused simulation does not send",
         &world_commands::Relist},
        {kSimulation, "input", "TEXT", 1, 1,
         "answers an input box with TEXT, as the user would: the one open now, or the next a module opens, at the "
         "end of the command during which it opens. A refused answer stops the script; a box or an answer left "
         "over at its end fails the run",
         &scenario_commands::Input},
        {kSimulation, "command", "LABEL", 1, 1,
         "runs the custom command a module registered under LABEL, as the user picks it (while the simulation runs)",
         &scenario_commands::Command},
        {kSimulation, "key", "VESSEL KEY [down|up] [ctrl] [shift] [alt]", 2, 6,
         "types KEY (its name after OAPI_KEY_, in any case: 1, A, F1, NUMPAD5, LBRACKET, ...) for VESSEL, which "
         "must have the focus, with Ctrl, Shift or Alt held (the keyboard state shows LCONTROL, LSHIFT, LALT "
         "down). Alone a tap: pressed in the next frame, released in the one after; down presses it and holds it "
         "with its modifiers, up lets go of them. At each frame's start, before the pre-step, every module's "
         "clbkProcessKeyboardImmediate and clbkProcessKeyboardBuffered see the keys first (a true answer takes "
         "them; paused, simRunning is false), then, unless paused, the focus vessel's clbkConsumeDirectKey with "
         "the keyboard state and its clbkConsumeBufferedKey for each press and release",
         &key_commands::Key, &key_commands::CheckKey},
        {kSimulation, "scenario", "save|load FILE", 2, 2,
         "save writes the scenario file FILE (a relative one under the output directory) in the simulator's "
         "layout: the date, the focus, the focus vessel's plug-in MFDs (WriteStatus), every vessel as its module "
         "saves it, and every plug-in's state. load makes its vessels again (between simulations), each of its "
         "class by the class file (a class without one refuses the file) reading its own lines, gives the focus "
         "it names and hands the plug-ins their lines; its date and its MFD sections (ReadStatus) wait for the "
         "start. Each line or section the host does not apply is a warning on standard error, FILE:LINE",
         &scenario_commands::Scenario, &scenario_commands::CheckScenario},

        {kState, "thrust", "VESSEL main|retro|hover LEVEL", 3, 3,
         "sets the level (0 to 1) of the vessel's main, retro or hover thruster group, which a module made",
         &vessel_commands::Thrust, &vessel_commands::CheckThrust},
        {kState, "state", "VESSEL", 1, 1,
         "prints MASS PROPELLANT POSITION VELOCITY SPEED: the mass and the propellant of all tanks (kg), the "
         "global position (m) and velocity (m/s) as vectors, and the speed (m/s)",
         &vessel_commands::State},
        {kState, "place", "VESSEL X Y Z [VX VY VZ] [REF]", 4, 8,
         "sets the position (m) and velocity (m/s, default 0) of a vessel or any other object, in the global frame "
         "or relative to the object REF. Each frame the vessels' thrusters push them and everything moves on in "
         "a straight line: no gravity, no drag",
         &vessel_commands::Place, &vessel_commands::CheckPlace},
        {kState, "recorded", "VESSEL", 1, 1,
         "prints what the vessel's modules made that the host takes without effect (meshes, exhausts, particle "
         "streams, animations, airfoils, control surfaces, docks, the camera, ...), one line each in the order "
         "made: KIND MADE SETTING, each one word, - where there is none",
         &vessel_commands::Recorded},

        {kCore, "put", "MODULE VAR TYPE VALUE... VESSEL", 5, -1,
         "VnxPut_<type>_v1 on behalf of MODULE; prints true or false", &core_commands::Put, &core_commands::CheckPut},
        {kCore, "get", "REQUESTER MODULE VAR TYPE VESSEL [CAPACITY]", 5, 6,
         "VnxGet_<type>_v1 on behalf of REQUESTER; prints true and the value, or false. For text, CAPACITY makes one "
         "call with a buffer of that many bytes and prints the buffer and the size the core reported",
         &core_commands::Get, &core_commands::CheckGet},
        {kCore, "del", "MODULE VAR VESSEL", 3, 3, "VnxDel_any_v1; prints true or false", &core_commands::Del},
        {kCore, "find", "REQUESTER MODFILTER VARFILTER VESSEL|null own|all [INDEX]", 5, 6,
         "VnxFind_v1 (own: leave out REQUESTER's own variables); prints true TYPECODE MODULE VAR VESSEL, or false. "
         "Without INDEX the whole enumeration from 0, one line a variable, then false",
         &core_commands::Find, &core_commands::CheckFind},
        {kCore, "log", "REQUESTER own|all", 2, 2,
         "the whole reading of VnxGet_log_v1 from cursor 0 (own: leave out REQUESTER's own entries), one line an "
         "entry: true KIND REQUESTER MODULE VAR VESSEL SUCCESS; then false",
         &core_commands::Log, &core_commands::CheckLog},
        {kCore, "resetlog", "", 0, 0, "VnxRst_log_v1; prints true or false", &core_commands::ResetLog},
        {kCore, "version", "REQUESTER [CAPACITY]", 1, 2,
         "VnxGet_ver_v1; prints true and the text (with CAPACITY as for get text), or false", &core_commands::Version, &core_commands::CheckVersion},
        {kCore, "objtype", "NAME|null|badaddr", 1, 1,
         "VnxObj_typ_v1 with the address of the handle (badaddr: an address that cannot be read); prints the number",
         &core_commands::ObjType},

        {kMfd, "mfd open", "VESSEL POS [WIDTH HEIGHT]", 2, 4,
         "opens an MFD, in the first registered mode, at POS (left, right or 0 to 11), WIDTH by HEIGHT pixels "
         "(default 300 by 300, at most 4096)",
         &mfd_commands::Open, &mfd_commands::CheckOpen},
        {kMfd, "mfd mode", "VESSEL POS NAME", 3, 3,
         "opens the mode registered as NAME at POS as a cockpit selects it: the MFD open there closes first, and "
         "the new one has its size (300 by 300 when none was open)",
         &mfd_commands::Mode, &mfd_commands::CheckPosition},
        {kMfd, "mfd close", "VESSEL POS", 2, 2, "closes it", &mfd_commands::Close, &mfd_commands::CheckPosition},
        {kMfd, "mfd key", "VESSEL POS LETTER", 3, 3, "a key press (A to Z); prints true when the MFD consumed it",
         &mfd_commands::Key, &mfd_commands::CheckKey},
        {kMfd, "mfd button", "VESSEL POS N [EVENTBITS]", 3, 4,
         "a mouse event on button N (0 to 11; EVENTBITS default 1, left button down, 0x.. allowed); prints true "
         "when consumed",
         &mfd_commands::Button, &mfd_commands::CheckButton},
        {kMfd, "mfd refreshes", "VESSEL POS", 2, 2,
         "prints how often the MFD has had its button labels read again (oapiRefreshMFDButtons) since it opened",
         &mfd_commands::Refreshes, &mfd_commands::CheckPosition},
        {kMfd, "mfd show", "VESSEL POS", 2, 2,
         "redraws the MFD and prints what it drew in draw order, a line each: a text as X Y #RRGGBB FONT HEIGHT "
         "ALIGN TEXT; a shape as line X0 Y0 X1 Y1 #PEN, rect X0 Y0 X1 Y1 #PEN #BRUSH, ellipse X0 Y0 X1 Y1 #PEN "
         "#BRUSH, polygon N X1 Y1 ... #PEN #BRUSH, polyline N X1 Y1 ... #PEN or pixel X Y #RRGGBB (- for no pen "
         "or no brush)",
         &mfd_commands::Show, &mfd_commands::CheckPosition},
        {kMfd, "mfd png", "VESSEL POS FILE", 3, 3,
         "redraws the MFD and writes its picture to FILE (ending .png; a relative one under the output directory)",
         &mfd_commands::Png, &mfd_commands::CheckPng},

        {kChecks, "expect", "COMMAND WORDS... => EXPECTED WORDS...", 2, -1,
         "runs the command and compares what it prints with the words after =>, a | word between lines; numbers "
         "compare with the values the command had (whatever --exact says), at the digits they are written with, six "
         "decimals at least (0.5 matches 0.500000, 1e-7 matches 1.04e-7), or a last word ~TOL (absolute) or ~TOL% "
         "(relative) allows that much difference; inf, -inf and nan, written so, match only an infinity of that sign "
         "and a NaN, and no tolerance reaches them; a vector is one word or three (1,2,3 or 1 2 3), a matrix whole "
         "(9 or 16 numbers) compares whole and the message names the element that differs, its printed first row "
         "and ... the first row. A mismatch stops the script (FILE:LINE: expected ..., got ...; status 1), or with "
         "--keep-going is counted and the run ends with status 1",
         &RunExpect, CheckExpect},
    };
    return table;
}

// The command's name and words, as the reference and its usage line give them.
std::string Synopsis(const Command& c) { return std::string(c.name) + (*c.words ? " " : "") + c.words; }
// CheckWords uses this for a wrong number of words as well as for a UsageError, so both show the
// same line: for mfd close it is usage: mfd close VESSEL POS.
std::string Usage(const Command& c) { return "usage: " + Synopsis(c); }

// The second words of a family's commands, in the table's order; empty when
// `family` is no family's word.
std::string Members(const std::string& family) {
    // A name belongs to the family when it begins with the word and a blank. The blank keeps a
    // mere prefix out: mf is compared as mf and a blank with the first three letters of mfd open
    // and does not match. For mfd the result is open mode close key button refreshes show png.
    // Lookup takes an empty result to mean that the word is an ordinary command name.
    std::string list;
    for (const Command& c : Table())
        if (std::string(c.name).compare(0, family.size() + 1, family + " ") == 0)
            list += (list.empty() ? "" : " ") + std::string(c.name + family.size() + 1);
    return list;
}

// The command a line names; *argStart is where its arguments begin.
const Command& Lookup(const std::vector<std::string>& words, std::size_t* argStart) {
    // The caller must pass at least one word, since words[0] is read without a test.
    const std::string members = Members(words[0]);
    const bool family = !members.empty();
    // Has to come before the name is put together, which reads words[1] for a family. The message
    // lists the second words that would do.
    if (family && words.size() < 2) throw ScriptError(words[0] + " needs one of " + members);
    const std::string name = family ? words[0] + " " + words[1] : words[0];
    for (const Command& c : Table())
        if (name == c.name) {
            *argStart = family ? 2 : 1;
            // *argStart is written only here, on a match; on the other ways out the function
            // throws. For mfd show it is 2 and for time it is 1, so that the arguments begin after
            // the whole name in both cases.
            return c;
        }
    // A known family with a wrong second word gets its own message with the choices, while a wrong
    // first word below is pointed to --help. OutputWord shows the offending word in the form that
    // results use.
    if (family) throw ScriptError("unknown " + words[0] + " command " + OutputWord(words[1]) + "; one of " + members);
    throw ScriptError("unknown command " + OutputWord(words[0]) + " (varx-host --help lists them)");
}

// The checks of one command line's words (the words of an expect's command too).
void CheckWords(const std::vector<std::string>& words) {
    // Calls itself indirectly for an expect: the row's check is CheckExpect, which passes the
    // inner command's words back here. SplitExpect refuses an expect inside an expect, so this
    // goes one level deep and no further.
    std::size_t start = 0;
    const Command& c = Lookup(words, &start);
    const Args args(words.begin() + static_cast<long>(start), words.end());
    // Made a signed int so that it compares properly with the limits, where a maxArgs of -1 stands
    // for no limit. With step's limits of 1 and 2, no words or three words give the usage line,
    // while put takes any number from 5 up.
    const int n = static_cast<int>(args.size());
    if (n < c.minArgs || (c.maxArgs >= 0 && n > c.maxArgs)) throw ScriptError(Usage(c));
    if (c.check == nullptr) return;
    try {
        // Runs only after the count has passed, so a check may index its first minArgs words
        // without testing for them; words beyond those are optional and need a test.
        c.check(args);
    } catch (const UsageError& e) {
        // A UsageError does not know its command, so the usage line is added here, with the
        // error's own text in parentheses when it has one. A ScriptError thrown by the check goes
        // through as it is. That is why a wrong word count in an expect's inner command shows the
        // inner command's usage and not that of expect.
        throw ScriptError(Usage(c) + (*e.what() ? std::string(" (") + e.what() + ")" : std::string()));
    }
}

// An expect's command words and expected words, split at its "=>".
void SplitExpect(const Args& args, std::vector<std::string>* command, std::vector<std::string>* expected) {
    // The first => splits the line and any later one stays among the expected words. The words
    // time => 2.1 give the command time and the expected word 2.1. With nothing after the arrow,
    // expected is left empty.
    auto arrow = std::find(args.begin(), args.end(), "=>");
    // An arrow in first place means there is no command, and end means there is no arrow. Both
    // must be refused before the next lines, which would otherwise step past the end or leave
    // command without a first word to read.
    if (arrow == args.begin() || arrow == args.end()) throw UsageError();
    command->assign(args.begin(), arrow);
    expected->assign(arrow + 1, args.end());
    if ((*command)[0] == "expect") throw ScriptError("expect takes a command other than expect");
}

// Puts the inner command through the same checks as a line of its own, so that a mistake in it is
// found before the script starts. The quote flag describes the last word of the whole line, which
// is also the last expected word when there is one.
void CheckExpect(const Args& args) {
    std::vector<std::string> command, expected;
    SplitExpect(args, &command, &expected);
    CheckWords(command);
    CheckExpected(expected, lastWordQuoted);
}

// Looks the inner command up and calls its run function directly, so whatever the command does to
// the simulation happens in full before the comparison, and a mismatch does not undo it.
void RunExpect(CommandContext& context, const Args& args) {
    std::vector<std::string> command, expected;
    SplitExpect(args, &command, &expected);
    std::size_t start = 0;
    const Command& inner = Lookup(command, &start);
    // Lines the inner command prints are collected here instead of reaching the output. When the
    // command throws, Capture puts the former target back and passes the exception on, so the line
    // fails as that command would and no expectation is recorded for it.
    const std::vector<CommandContext::ResultLine> printed =
        context.Capture([&] { inner.run(context, Args(command.begin() + static_cast<long>(start), command.end())); });
    // An empty string means that the expectation is met; the same convention goes into
    // Expectation::failure and decides the two tests below.
    const std::string failure = Mismatch(printed, expected, lastWordQuoted);
    std::string text;
    // Puts the command together again from its split words, using OutputWord so that a word that
    // was empty or had blanks still reads as one word in the record.
    for (const std::string& w : command) text += (text.empty() ? "" : " ") + OutputWord(w);
    // Recorded before the throw below, so that a failure which ends the script is also on the list
    // the summary and the JUnit report draw on.
    context.Expectations().push_back({context.currentLine, text, failure});
    // Without keepGoing the failure leaves as an exception and ends the script. With it the
    // function returns normally, and the entry in Expectations is what remains to show that the
    // run failed.
    if (!failure.empty() && !context.keepGoing) throw ScriptError(failure);
    if (!failure.empty()) context.ReportFailure(failure);
}

}  // namespace

void CheckLine(const ScriptLine& line) {
    // Set before the words are checked, because CheckExpect reads it and a check function receives
    // only the words, not how they were written. In expect time => 2 ~0.1 the last word is bare
    // and can be a tolerance; written in quotes it is a word to compare. The empty test comes
    // first since back() must not be called on an empty vector.
    lastWordQuoted = !line.quoted.empty() && line.quoted.back();
    try {
        CheckWords(line.words);
    } catch (const ScriptError& e) {
        // The checks below know nothing of line numbers, so the message is thrown again here with
        // the line's number attached.
        throw ScriptError(e.what(), line.number);
    }
}

// Expects a line that CheckLine has accepted, since it neither counts the words nor calls the
// row's check. Exceptions pass through without a line number being added here; the number is left
// in context.currentLine.
void RunLine(CommandContext& context, const ScriptLine& line) {
    // Set before the command runs, because RunExpect copies it into the expectation it records.
    context.currentLine = line.number;
    // Set again although CheckLine did so: the script's lines are checked before the first one
    // runs, so by now the flag would describe another line.
    lastWordQuoted = !line.quoted.empty() && line.quoted.back();
    std::size_t start = 0;
    const Command& c = Lookup(line.words, &start);
    c.run(context, Args(line.words.begin() + static_cast<long>(start), line.words.end()));
    // Comes after the command, so that an input box opened by it can be answered within the same
    // line. For an expect this is outside Capture, so nothing printed here enters the comparison.
    // It is not reached when the command throws.
    scenario_commands::AnswerInputBoxes(context);
}

// Walks the table once in its own order and starts a heading when the group pointer differs from
// the row before. A group whose rows were not next to each other would get its heading more than
// once.
std::string CommandReference() {
    std::string text;
    const char* group = nullptr;
    for (const Command& c : Table()) {
        if (group != c.group) {
            group = c.group;
            // The blank line goes between groups only: text is still empty at the first heading,
            // so the reference does not open with one.
            text += std::string(text.empty() ? "" : "\n") + group + ":\n";
        }
        text += "  " + Synopsis(c) + "\n";
        // The description, wrapped to fit 80 columns.
        std::string line;
        std::istringstream words(c.help);
        for (std::string word; words >> word;) {
            // 74 is the 80 columns less the indent of 6. With 70 characters on the line, a word of
            // 3 still fits (70 + 1 + 3 = 74) and a word of 4 starts a new line. The test for an
            // empty line lets a word longer than 74 stand alone without a blank line before it.
            if (!line.empty() && line.size() + 1 + word.size() > 74) {
                text += "      " + line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        // Writes the last line, which the loop leaves unfinished because it only writes a line
        // when the next word does not fit.
        text += "      " + line + "\n";
    }
    return text;
}

std::string CommandTableMarkdown() {
    // '|' would end a cell, in a code span too; '<' would start an HTML tag
    // (and a code span shows an entity as written, so it keeps its '<').
    auto cell = [](const std::string& text, bool code) {
        std::string out;
        // The flag tells the two columns apart: the synopsis stands in a code span and keeps its
        // less-than signs, while the description has them replaced. The bar is escaped in both, so
        // own|all in a synopsis stays within its cell.
        for (char ch : text) out += ch == '|' ? "\\|" : ch == '<' && !code ? "&lt;" : std::string(1, ch);
        return out;
    };
    std::string text = "| Command | Does, and prints |\n|---|---|\n";
    const char* group = nullptr;
    for (const Command& c : Table()) {
        if (group != c.group) {
            group = c.group;
            // Markdown has no headings inside a table, so a group's name becomes a row of its own,
            // in bold, with the second cell empty.
            text += std::string("| **") + group + "** | |\n";
        }
        std::string help;
        std::istringstream words(c.help);
        // Joined with single blanks so that the description stays on one line, since a line break
        // would end the table row.
        for (std::string word; words >> word;) help += (help.empty() ? "" : " ") + word;
        text += "| `" + cell(Synopsis(c), true) + "` | " + cell(help, false) + " |\n";
    }
    return text;
}
