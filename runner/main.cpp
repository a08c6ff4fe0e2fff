// varx-host: runs a scenario script on the stand-in host, so that an add-on's
// exchange of data through the core, and the monitor's MFD, can be tried and
// tested without the simulator. See --help.
#include "child_run.h"
#include "command_context.h"
#include "command_table.h"
#include "host_tree.h"
#include "junit_report.h"
#include "realtime.h"
#include "scenario_commands.h"
#include "script_error.h"
#include "script_lexer.h"
#include "script_values.h"
#include "terminal_watch.h"
#include "varx_version.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <exception>
#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUsage[] = "usage: varx-host [--tree DIR] [--log FILE] [--out DIR] [--keep-going] [--junit FILE]\n"
                      "                 [--timeout SECONDS] [--exact] [--stable] [--watch | --serve]\n"
                      "                 [--link-port PORT] SCENARIO\n"
                      "       varx-host --help\n"
                      "       varx-host --version\n";

const char kLanguage[] = R"(Runs the scenario script SCENARIO line by line on the stand-in host and prints
the results on standard output. SCENARIO may be any file, a pipe (/dev/stdin,
<(...)) or - for standard input. The host's working directory is the host tree
(the core at Modules/Varx2.dll, the monitor at Modules/Plugin/VarnexMFD.dll).
Every line is checked before the first one runs: its command, its number of
words, and every word that does not depend on the lines before. The script runs
in a child process, so that however it ends the run ends with a verdict: a
FILE:LINE: line on standard error (naming the module whose code was running,
if any), an exit status, and the --junit report.

Exit status:
  0  the script ran to its end and every expectation was met
  1  a failed expectation, or a refused line
  2  the command line, the script or the host tree cannot be used
  3  a module crashed (SIGSEGV, a stack overflow, ...), let an exception out,
     or ended the process (exit, _exit); also a crash of the runner itself
  4  --timeout: the script's lines took longer
  128+N  a signal N (SIGINT, SIGTERM, SIGHUP) stopped the script; stopping
     --watch or --serve that way ends as the script did

Options:
  --tree DIR   the host tree (default: the runner's own, bin/../orbiter); DIR
               gets links to whatever of that tree's libraries it lacks
  --log FILE   the host's log file (default: Orbiter.log in the host tree, or in
               the current directory where the tree cannot be written or is an
               installed kit's, which is then said on standard error)
  --out DIR    where mfd png writes (default: the current directory; made when
               missing)
  --keep-going a failed expect is reported and the script goes on; the run
               then ends with status 1
  --junit FILE writes a JUnit XML report however the run ends: a test case for
               each expectation, one with an error for the line the run died
               on, one skipped for the lines that did not run
  --timeout SECONDS
               one wall-clock limit for all the script's lines (not the time
               of --watch); the line running when it expires is reported
  --exact      doubles print with %.17g and matrices whole, so that every value
               reads back as the same bits
  --stable     mfd show prints an address the MFD draws by the script's name
               for it (or @1, @2, ...), so that two runs print the same bytes
  --watch      after the script, keep the MFD it opened last live in the
               terminal: M P N R F keys, 1-5 buttons, space one second of
               simulation time, q quit
  --serve      after the script, keep the simulation running in real time (60
               frames a second) until the runner is stopped (SIGINT, SIGTERM),
               for the live link's clients; then the simulation ends as usual
  --link-port PORT
               the live link's port (0: a free one), for the VarnexLink plug-in
               a script loads (it reads VARNEX_LINK_PORT, set so); once the
               link serves, standard error gets the line
               live link: http://127.0.0.1:PORT/

The script: one command a line; '#' starts a comment; words are split on blanks;
double quotes keep blanks (and '#') in a word, "" is the empty word; \xHH writes
the byte HH anywhere in a word (\x5C a backslash, \x22 a quote, \xBA the core's
separator; \x00 cannot be written).

Values: TYPE is int bool double vector matrix3 matrix4 handle text struct
oldstruct. Numbers are decimal (three for a vector, nine and sixteen for the
matrices, row by row); bool is true or false; a handle is an object's name or
null; a text is one word; struct and oldstruct take a label, for which the
runner keeps a block of memory of its own and passes its address (null: the
null address). VESSEL arguments of the core's calls are any object's name or
null; the name of a deleted object stands for its stale handle.

Output: one line a result. Values print as the monitor lists them (a matrix as
its first row and "..."), a handle as its object's name or null, a structure
address as its label or null. A word that would not read back as itself (empty,
with blanks, quotes, '#', a backslash or bytes outside printable ASCII) prints
in double quotes with \xHH escapes. mfd show prints the drawn text last and as
drawn, but for a backslash and bytes outside printable ASCII, written \xHH.

)";

std::string Absolute(const std::string& path, const std::string& base) {
    std::filesystem::path p(path);
    return p.is_absolute() ? path : (std::filesystem::path(base) / p).lexically_normal().string();
}

struct Options {
    std::string scenario, tree, log, out, junit;
    double timeout = 0;
    bool watch = false;
    bool serve = false;
    std::string linkPort;
    bool keepGoing = false;
    bool exact = false;
    bool stable = false;
};

// False when the command line is not one; *help set for --help.
bool ParseOptions(int argc, char** argv, Options* o, bool* help) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string* field) {
            if (i + 1 >= argc) return false;
            *field = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") *help = true;
        else if (arg == "--watch") o->watch = true;
        else if (arg == "--serve") o->serve = true;
        else if (arg == "--link-port") {
            if (!value(&o->linkPort)) return false;
            const std::string& p = o->linkPort;
            if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(p) > 65535) {
                std::cerr << "varx-host: --link-port takes a port from 0 to 65535, not " << p << '\n';
                return false;
            }
        }
        else if (arg == "--keep-going") o->keepGoing = true;
        else if (arg == "--exact") o->exact = true;
        else if (arg == "--stable") o->stable = true;
        else if (arg == "--junit") { if (!value(&o->junit)) return false; }
        else if (arg == "--tree") { if (!value(&o->tree)) return false; }
        else if (arg == "--log") { if (!value(&o->log)) return false; }
        else if (arg == "--out") { if (!value(&o->out)) return false; }
        else if (arg == "--timeout") {
            std::string seconds;
            char* end = nullptr;
            if (!value(&seconds)) return false;
            o->timeout = std::strtod(seconds.c_str(), &end);
            if (seconds.empty() || *end != '\0' || !(o->timeout > 0) || o->timeout > 1e9) {
                std::cerr << "varx-host: --timeout takes a number of seconds above 0, not " << seconds << '\n';
                return false;
            }
        }
        else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "varx-host: unknown option " << arg << '\n';
            return false;
        }
        else if (o->scenario.empty()) o->scenario = arg;
        else return false;
    }
    if (o->watch && o->serve) {
        std::cerr << "varx-host: --watch and --serve exclude each other\n";
        return false;
    }
    return *help || !o->scenario.empty();
}

// --serve runs until a signal from outside, which ends it as the script ended.
volatile std::sig_atomic_t g_serveStop = 0;
extern "C" void OnServeStop(int) { g_serveStop = 1; }

// The script, read as a regular file is twice, a line at a time (checked
// whole, then run), so that a script of any length takes the memory of its
// longest line; anything else (a pipe, a terminal, standard input) can be read
// only once, and is read whole.
class ScriptSource {
public:
    // False (with the reason) when it cannot be read.
    bool Open(const std::string& name, const std::string& path, std::string* why) {
        if (name == "-") return ReadWhole(std::cin, why);
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return Fail(why);
        path_ = path;
        if (S_ISREG(st.st_mode)) return true;
        std::ifstream in(path, std::ios::binary);
        if (!in) return Fail(why);
        return ReadWhole(in, why);
    }
    // The script from its first line; null (errno set) when it cannot be opened again.
    std::unique_ptr<std::istream> Lines() const {
        if (whole_) return std::make_unique<std::istringstream>(text_);
        auto in = std::make_unique<std::ifstream>(path_, std::ios::binary);
        if (!*in) return nullptr;
        return in;
    }

private:
    bool ReadWhole(std::istream& in, std::string* why) {
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) return Fail(why);
        text_ = text.str();
        whole_ = true;
        return true;
    }
    static bool Fail(std::string* why) {
        *why = std::strerror(errno);
        return false;
    }
    std::string path_, text_;
    bool whole_ = false;
};

std::string Words(const ScriptLine& line) {
    std::string text;
    for (const std::string& w : line.words) text += (text.empty() ? "" : " ") + OutputWord(w);
    return text;
}

// What a module lets out where it cannot be caught (through the loader, out of
// a function that may not throw) ends in std::terminate: it is still the
// module's throw, reported as the catch of RunScript would.
const std::string* g_scriptName = nullptr;

[[noreturn]] void OnTerminate() {
    std::string what = "an exception";
    try {
        if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
    } catch (const std::exception& e) {
        what = std::string("an exception: ") + e.what();
    } catch (...) {
    }
    const child_run::Page& page = child_run::SharedPage();
    const std::string module = page.module;
    const std::string message =
        (module.empty() ? std::string("the runner") : "module " + module) + " threw " + what;
    std::cout.flush();
    std::cerr << *g_scriptName << ':' << page.line << ": " << message << std::endl;
    child_run::SendVerdict(child_run::kModuleDied, true, page.line, page.command, message);
    _exit(child_run::kModuleDied);
}

extern "C" void OnFatalSignal(int sig) { signal(sig, SIG_DFL); }

// The child: runs the checked script in the prepared tree, tells its watcher
// each expectation and, last, its verdict, and answers its exit status.
int RunScript(const Options& options, const std::string& file, const ScriptSource& source,
              const std::string& outputDir) {
    auto report = [&file](int line, const std::string& message) {
        std::cout.flush();
        std::cerr << file << ':' << line << ": " << message << '\n';
    };
    CommandContext context(std::cout, outputDir);
    context.keepGoing = options.keepGoing;
    context.exact = options.exact;
    context.stable = options.stable;
    context.report = [&](const std::string& failure) { report(context.currentLine, failure); };
    std::size_t sent = 0;
    auto sendExpectations = [&] {
        for (; sent < context.Expectations().size(); ++sent) {
            const CommandContext::Expectation& e = context.Expectations()[sent];
            child_run::SendExpectation({e.line, e.command, e.failure});
        }
    };
    // Vessel modules let go of their vessels however the run ends (ovcExit).
    auto shutDown = [] {
        try {
            simhost::ShutDown();
        } catch (const std::exception&) {
        }
    };
    // A line that stops the script: a failed expectation is its own test case
    // already; anything else is the run's death.
    auto fail = [&](int line, const std::string& command, const std::string& message, int status) {
        report(line, message);
        sendExpectations();
        const auto& e = context.Expectations();
        const bool expectation = !e.empty() && e.back().line == line && e.back().failure == message;
        child_run::SendVerdict(status, !expectation, line, command, message);
        // What a module let out may have come through the loader, which is then
        // left in no state to unload anything: the run ends here.
        if (status == child_run::kModuleDied) {
            std::cout.flush();
            _exit(status);
        }
        shutDown();
        return status;
    };

    std::unique_ptr<std::istream> script = source.Lines();
    if (!script) {
        const std::string why = "cannot read " + file + ": " + std::strerror(errno);
        std::cerr << "varx-host: " << why << '\n';
        child_run::SendVerdict(child_run::kUnusable, true, 0, "", why);
        return child_run::kUnusable;
    }
    ScriptReader lines(*script);
    int lastLine = 0;
    std::string lastWords;
    for (ScriptLine line; lines.Next(&line);) {
        lastLine = line.number;
        lastWords = Words(line);
        child_run::StartLine(line.number, lastWords);
        try {
            RunLine(context, line);
            std::cout.flush();
            realtime::AnnounceLink(std::cerr);
            sendExpectations();
        } catch (const ScriptError& e) {
            return fail(line.number, lastWords, e.what(), child_run::kFailed);
        } catch (const simhost::ModuleError& e) {
            return fail(line.number, lastWords, e.what(), child_run::kModuleDied);
        } catch (const std::exception& e) {
            return fail(line.number, lastWords, std::string("the runner failed: ") + e.what(), child_run::kFailed);
        }
    }

    if (options.watch) {
        std::string where, why;
        std::optional<simhost::MfdAt> at = context.LastOpenMfd(&where);
        if (!at) return fail(lastLine, lastWords, "--watch: the script left no MFD open", child_run::kFailed);
        child_run::SetPhase(child_run::kWatching);
        const bool watched = WatchMfd(*at, where, std::cout, &why);
        child_run::SetPhase(child_run::kFinishing);
        if (!watched) {
            std::cerr << "varx-host: " << why << '\n';
            return fail(lastLine, lastWords, "--watch: " + why, child_run::kFailed);
        }
    }
    if (options.serve) {
        child_run::SetPhase(child_run::kWatching);
        struct sigaction stop {};
        stop.sa_handler = OnServeStop;
        sigemptyset(&stop.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);
        std::string why;
        bool served = false;
        try {
            served = realtime::Serve(&g_serveStop, &why);
        } catch (const simhost::ModuleError& e) {
            return fail(lastLine, lastWords, e.what(), child_run::kModuleDied);
        }
        child_run::SetPhase(child_run::kFinishing);
        if (!served) return fail(lastLine, lastWords, "--serve: " + why, child_run::kFailed);
    }
    child_run::SetPhase(child_run::kFinishing);
    int status = child_run::kPassed;
    try {
        // As the simulator does on its way out: modules see the simulation end.
        if (simhost::SimulationRunning()) simhost::EndSimulation();
    } catch (const simhost::ModuleError& e) {
        return fail(lastLine, lastWords, e.what(), child_run::kModuleDied);
    }
    // What the script's user left undone: boxes it did not answer, answers no box took.
    for (const auto& [line, message] : scenario_commands::LeftUnanswered()) {
        report(line, message);
        child_run::SendExpectation({line, "input", message});
        status = child_run::kFailed;
    }
    shutDown();
    // As the simulator does on its way out, and while a throw from a module's
    // ExitModule can still be named: the plug-ins go, the last loaded first.
    // (A throw from there ends in std::terminate where the loader lets nothing
    // through, and comes here as the module's error where it does.)
    try {
        const std::vector<std::string> plugins = simhost::LoadedPlugins();
        for (auto it = plugins.rbegin(); it != plugins.rend(); ++it) simhost::UnloadModule(*it);
    } catch (const simhost::ModuleError& e) {
        return fail(lastLine, lastWords, e.what(), child_run::kModuleDied);
    }
    for (const CommandContext::Expectation& e : context.Expectations())
        if (!e.failure.empty()) status = child_run::kFailed;   // --keep-going: reported as they failed
    // Results that could not be written are a failed run, not an empty one.
    if (!std::cout.flush()) {
        const std::string why = std::string("cannot write the results: ") + std::strerror(errno);
        std::cerr << "varx-host: " << why << '\n';
        child_run::SendVerdict(child_run::kFailed, true, lastLine, lastWords, why);
        return child_run::kFailed;
    }
    child_run::SendVerdict(status, false, 0, "", "");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The kit's version, for an author's CI to log or check (project(VERSION)).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "varx-host " VARX_VERSION "\n";
        return 0;
    }
    // The command reference as the README's Markdown table
    // (scripts/command_table.py); left out of the usage, which is for running
    // scripts, and of --help, which gives the same reference as text.
    if (argc == 2 && std::strcmp(argv[1], "--help-markdown") == 0) {
        std::cout << CommandTableMarkdown();
        return 0;
    }
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, &options, &help)) {
        std::cerr << kUsage;
        return 2;
    }
    if (help) {
        std::cout << kUsage << '\n' << kLanguage << CommandReference();
        return 0;
    }

    // Paths of the command line are the caller's; the host then works in its tree.
    const std::string here = std::filesystem::current_path().string();
    if (!options.junit.empty()) options.junit = Absolute(options.junit, here);
    const std::string& file = options.scenario;
    JunitRun junit;
    junit.script = file;
    // The report, whichever way the run ends.
    auto finish = [&](int status) {
        if (options.junit.empty()) return status;
        std::string why;
        if (WriteJunit(options.junit, junit, &why)) return status;
        std::cerr << "varx-host: cannot write " << options.junit << ": " << why << '\n';
        return status == 0 ? 1 : status;
    };
    auto unusable = [&](int line, const std::string& why) {
        junit.died = true;
        junit.deathLine = line;
        junit.death = why;
        return finish(2);
    };

    ScriptSource source;
    std::string why;
    if (!source.Open(file, Absolute(file, here), &why)) {
        std::cerr << "varx-host: cannot read " << file << ": " << why << '\n';
        return unusable(0, "cannot read " + file + ": " + why);
    }
    // Every line is checked before the first runs; the count of lines is for
    // the report of those a death leaves unrun.
    {
        std::unique_ptr<std::istream> in = source.Lines();
        if (!in) {
            why = std::strerror(errno);
            std::cerr << "varx-host: cannot read " << file << ": " << why << '\n';
            return unusable(0, "cannot read " + file + ": " + why);
        }
        ScriptReader reader(*in);
        int lines = 0;
        bool refused = false;
        auto refuse = [&](const ScriptError& e) {
            if (refused) return;
            refused = true;
            std::cerr << file << ':' << e.line << ": " << e.what() << '\n';
            junit.died = true;
            junit.deathLine = e.line;
            junit.death = e.what();
        };
        for (;;) {
            ScriptLine line;
            try {
                if (!reader.Next(&line)) break;
            } catch (const ScriptError& e) {
                ++lines;   // a line that cannot be split; the reader goes on after it
                refuse(e);
                continue;
            }
            ++lines;
            try {
                if (!refused) CheckLine(line);
            } catch (const ScriptError& e) {
                refuse(e);
            }
        }
        if (reader.Failed()) {
            why = std::strerror(errno);
            std::cerr << "varx-host: cannot read " << file << ": " << why << '\n';
            return unusable(0, "cannot read " + file + ": " + why);
        }
        junit.notRun = lines;
        if (refused) return finish(1);
    }
    const int lines = junit.notRun;
    junit.notRun = 0;

    const std::string tree = options.tree.empty() ? BuildTree() : Absolute(options.tree, here);
    const bool ready = options.tree.empty() || PrepareTree(tree, BuildTree(), &why);
    const std::string log = options.log.empty() ? DefaultLog(tree, here, std::cerr) : Absolute(options.log, here);
    if (!ready || !simhost::SetHostTree(tree, &why, log)) {
        std::cerr << "varx-host: " << why << '\n';
        junit.notRun = lines;
        return unusable(0, why);
    }
    // The live link's settings: its port, and the folder of the log for its token file.
    if (!options.linkPort.empty()) setenv("VARNEX_LINK_PORT", options.linkPort.c_str(), 1);
    setenv("VARNEX_LINK_TOKEN_DIR", std::filesystem::path(simhost::LogPath()).parent_path().string().c_str(), 1);
    const std::string outputDir = options.out.empty() ? here : Absolute(options.out, here);
    std::error_code made;
    std::filesystem::create_directories(outputDir, made);

    bool child;
    try {
        child = child_run::Fork();
    } catch (const std::exception& e) {
        std::cerr << "varx-host: " << e.what() << '\n';
        return unusable(0, e.what());
    }
    if (child) {
        // A crash, a stack overflow included, is the watcher's to report: the
        // child dies of the signal itself. Its handler, on the alternate stack,
        // only gives the signal back its default action, so that the fault
        // retried ends the child (whatever a sanitizer would make of it); the
        // core's fault guard, installed later, passes faults outside its
        // guarded calls on to it.
        static char alternate[64 * 1024];
        stack_t stack{};
        stack.ss_sp = alternate;
        stack.ss_size = sizeof alternate;
        sigaltstack(&stack, nullptr);
        struct sigaction fatal {};
        fatal.sa_handler = OnFatalSignal;
        sigemptyset(&fatal.sa_mask);
        fatal.sa_flags = SA_ONSTACK;
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &fatal, nullptr);
        g_scriptName = &file;
        std::set_terminate(OnTerminate);
        return RunScript(options, file, source, outputDir);
    }
    return finish(child_run::Watch({file, lines, options.timeout}, &junit));
}
