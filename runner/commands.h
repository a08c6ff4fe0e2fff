// ScriptRunner: the commands of a scenario script, run on the stand-in host.
//
// The runner is the host program: it makes the simulation's objects, loads
// modules, runs the simulation and works the MFDs through the host's control
// API, and it calls the core's exports itself on behalf of whatever module a
// command names, through the same run-time binding an add-on module uses.
//
// Names. Objects are named by the script. A name stands for the last object made
// under it, and goes on standing for that object's handle after the object is
// deleted, so a script can hand stale handles to the core; `null` is the null
// handle. Structure labels are names too, of blocks of memory the runner keeps
// for as long as it runs; `null` is the null address.
//
// A command that cannot do what it says throws ScriptError, which ends the
// script; results go to the output stream, one line per result, as they come.
#ifndef VARX_RUNNER_COMMANDS_H
#define VARX_RUNNER_COMMANDS_H

#include "hostapp.h"
#include "script_lexer.h"
#include "varx_binding.h"

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class ScriptRunner {
public:
    // Results go to `out`; PNG files named by relative paths are written under
    // `outputDir` (the directory the runner was started in, unless told otherwise).
    ScriptRunner(std::ostream& out, std::string outputDir);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Checks every line's command and number of words before anything runs, so
    // that a mistyped script does nothing at all. Throws ScriptError with the line.
    static void Check(const std::vector<ScriptLine>& lines);
    // Runs one line. Throws ScriptError (without a line number).
    void Run(const ScriptLine& line);

    // The MFD most recently opened by `mfd open` that is still open, for --watch.
    std::optional<simhost::MfdAt> LastOpenMfd(std::string* description) const;

    // The text of --help: every command with its words and what it does.
    static std::string CommandReference();

    struct Command;

private:
    using Args = std::vector<std::string>;

    // Every command, in the order of the reference.
    static const std::vector<Command>& Table();

    // The world.
    void Vessel(const Args& a);
    void Object(const Args& a);
    void Delete(const Args& a);
    void Focus(const Args& a);
    // Modules and the simulation.
    void Load(const Args& a);
    void Unload(const Args& a);
    void Start(const Args& a);
    void End(const Args& a);
    void StepTime(const Args& a);
    void Pause(const Args& a);
    // The core's exports.
    void Put(const Args& a);
    void Get(const Args& a);
    void Del(const Args& a);
    void Find(const Args& a);
    void Log(const Args& a);
    void ResetLog(const Args& a);
    void Version(const Args& a);
    void ObjType(const Args& a);
    // The MFD.
    void MfdOpen(const Args& a);
    void MfdClose(const Args& a);
    void MfdKey(const Args& a);
    void MfdButton(const Args& a);
    void MfdShow(const Args& a);
    void MfdPng(const Args& a);

    struct NamedObject {
        std::string name;
        OBJHANDLE handle;
        bool deleted;
    };

    void MakeObject(const std::string& name, int type);
    NamedObject& ObjectNamed(const std::string& name);
    // A vessel argument of the core's calls: any named object, or null.
    OBJHANDLE HandleArg(const std::string& word);
    // The name of a handle for the output: its object's name, null, or the
    // handle's text when no name of the script stands for it.
    std::string HandleName(OBJHANDLE handle) const;
    // The address behind a structure label, made on first use; null for `null`.
    void* LabelAddress(const std::string& label);
    std::string LabelName(const void* address) const;
    // The MFD at (VESSEL, POS) of an mfd command; `mustBeOpen` makes a closed one an error.
    simhost::MfdAt MfdArg(const std::string& vessel, const std::string& position, bool mustBeOpen);
    // The core, loaded on first use from the host tree.
    VarxBinding& Core();
    void Print(const std::string& line);

    std::ostream& out_;
    std::string outputDir_;
    std::vector<NamedObject> objects_;
    std::map<std::string, std::unique_ptr<unsigned char[]>> labels_;
    VarxBinding core_;
    std::string coreProblem_;
    std::optional<simhost::MfdAt> lastMfd_;
    std::string lastMfdText_;
    void* unreadable_ = nullptr;   // one page that faults when read, for objtype badaddr
};

#endif
