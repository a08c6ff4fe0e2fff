// varx-host: runs a scenario script on the stand-in host, so that an add-on's
// exchange of data through the core, and the monitor's MFD, can be tried and
// tested without the simulator. See --help.
#include "command_context.h"
#include "command_table.h"
#include "expectations.h"
#include "host_tree.h"
#include "scenario_commands.h"
#include "script_error.h"
#include "script_lexer.h"
#include "terminal_watch.h"
#include "varx_version.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

namespace {

const char kUsage[] = "usage: varx-host [--tree DIR] [--log FILE] [--out DIR] [--keep-going] [--junit FILE]\n"
                      "                 [--exact] [--stable] [--watch] SCENARIO\n"
                      "       varx-host --help\n"
                      "       varx-host --version\n";

const char kLanguage[] = R"(Runs the scenario script SCENARIO line by line on the stand-in host and prints
the results on standard output. The host's working directory is the host tree
(the core at Modules/Varx2.dll, the monitor at Modules/Plugin/VarnexMFD.dll).
An error stops the script with FILE:LINE: message on standard error and exit
status 1; every line is checked before the first one runs: its command, its
number of words, and every word that does not depend on the lines before. A
module that crashes ends the run with FILE:LINE: module PATH crashed (SIGNAL)
and exit status 3; a command line or tree that cannot be used gives status 2.

Options:
  --tree DIR   the host tree (default: the runner's own, bin/../orbiter); DIR
               gets links to whatever of that tree's libraries it lacks
  --log FILE   the host's log file (default: Orbiter.log in the host tree)
  --out DIR    where mfd png writes (default: the current directory; made when
               missing)
  --keep-going a failed expect is reported and the script goes on; the run
               then ends with status 1
  --junit FILE writes a JUnit XML report of the script's expectations
  --exact      doubles print with %.17g and matrices whole, so that every value
               reads back as the same bits
  --stable     mfd show prints an address the MFD draws by the script's name
               for it (or @1, @2, ...), so that two runs print the same bytes
  --watch      after the script, keep the MFD it opened last live in the
               terminal: M P N R F keys, 1-5 buttons, space one second of
               simulation time, q quit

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

// What a fatal signal reports: the script line running, and the module whose
// code the host was running (simhost::RunningModule). Written before each line,
// read by the handler, which may use nothing but these fixed buffers.
char g_scriptFile[512];
volatile int g_scriptLine = 0;
constexpr int kModuleCrashed = 3;   // the exit status of a run a module crashed

void Append(char* line, std::size_t* at, std::size_t size, const char* text) {
    for (; *text != '\0' && *at < size - 1; ++text) line[(*at)++] = *text;
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "a fatal signal";
    }
}

// FILE:LINE: module X crashed (SIGSEGV), then the run ends. The results printed
// before are out already: the runner flushes after every line.
extern "C" void OnFatalSignal(int sig) {
    char line[1024];
    std::size_t at = 0;
    char number[16];
    int n = g_scriptLine, digits = 0;
    char reversed[16];
    do reversed[digits++] = static_cast<char>('0' + n % 10); while ((n /= 10) != 0 && digits < 15);
    for (int i = 0; i < digits; ++i) number[i] = reversed[digits - 1 - i];
    number[digits] = '\0';
    const char* module = simhost::RunningModule();
    Append(line, &at, sizeof line, g_scriptFile);
    Append(line, &at, sizeof line, ":");
    Append(line, &at, sizeof line, number);
    Append(line, &at, sizeof line, *module != '\0' ? ": module " : ": the runner");
    Append(line, &at, sizeof line, module);
    Append(line, &at, sizeof line, " crashed (");
    Append(line, &at, sizeof line, SignalName(sig));
    Append(line, &at, sizeof line, ")\n");
    ssize_t ignored = write(2, line, at);
    (void)ignored;
    _exit(kModuleCrashed);
}

void ReportFatalSignals(const std::string& file) {
    std::snprintf(g_scriptFile, sizeof g_scriptFile, "%s", file.c_str());
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
}

std::string Absolute(const std::string& path, const std::string& base) {
    std::filesystem::path p(path);
    return p.is_absolute() ? path : (std::filesystem::path(base) / p).lexically_normal().string();
}

struct Options {
    std::string scenario, tree, log, out, junit;
    bool watch = false;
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
        else if (arg == "--keep-going") o->keepGoing = true;
        else if (arg == "--exact") o->exact = true;
        else if (arg == "--stable") o->stable = true;
        else if (arg == "--junit") { if (!value(&o->junit)) return false; }
        else if (arg == "--tree") { if (!value(&o->tree)) return false; }
        else if (arg == "--log") { if (!value(&o->log)) return false; }
        else if (arg == "--out") { if (!value(&o->out)) return false; }
        else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "varx-host: unknown option " << arg << '\n';
            return false;
        }
        else if (o->scenario.empty()) o->scenario = arg;
        else return false;
    }
    return *help || !o->scenario.empty();
}

}  // namespace

int main(int argc, char** argv) {
    // The kit's version, for an author's CI to log or check (project(VERSION)).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "varx-host " VARX_VERSION "\n";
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
    if (!options.junit.empty()) options.junit = Absolute(options.junit, std::filesystem::current_path().string());
    const std::string& file = options.scenario;
    // The script is read twice, a line at a time: checked whole, then run.
    const std::string scriptPath = Absolute(file, std::filesystem::current_path().string());
    auto open = [&](std::ifstream* in) {
        in->open(scriptPath, std::ios::binary);
        if (*in) return true;
        std::cerr << "varx-host: cannot read " << file << ": " << std::strerror(errno) << '\n';
        return false;
    };
    std::ifstream in;
    if (!open(&in)) return 2;
    auto report = [&file](int line, const std::string& message) {
        std::cout.flush();
        std::cerr << file << ':' << line << ": " << message << '\n';
    };
    // The expectations' report, whichever way the run ends (written once).
    const CommandContext* reported = nullptr;
    auto writeJunit = [&](const CommandContext& context) {
        if (options.junit.empty() || reported == &context) return true;
        reported = &context;
        std::ofstream xml(options.junit, std::ios::binary);
        xml << JunitReport(file, context.Expectations());
        if (xml.flush()) return true;
        std::cerr << "varx-host: cannot write " << options.junit << '\n';
        return false;
    };
    const CommandContext* running = nullptr;
    // Vessel modules let go of their vessels however the run ends (ovcExit).
    auto shutDown = [] {
        try {
            simhost::ShutDown();
        } catch (const std::exception&) {
        }
    };
    auto fail = [&](int line, const std::string& message) {
        report(line, message);
        if (running != nullptr) {
            writeJunit(*running);
            shutDown();
        }
        return 1;
    };

    try {
        ScriptReader reader(in);
        for (ScriptLine line; reader.Next(&line);) CheckLine(line);
        if (reader.Failed()) {
            std::cerr << "varx-host: cannot read " << file << ": " << std::strerror(errno) << '\n';
            return 2;
        }
    } catch (const ScriptError& e) {
        return fail(e.line, e.what());
    }
    in.close();

    const std::string here = std::filesystem::current_path().string();
    const std::string tree = options.tree.empty() ? BuildTree() : Absolute(options.tree, here);
    std::string why;
    const bool ready = options.tree.empty() || PrepareTree(tree, BuildTree(), &why);
    const std::string log = options.log.empty() ? DefaultLog(tree, here, std::cerr) : Absolute(options.log, here);
    if (!ready || !simhost::SetHostTree(tree, &why, log)) {
        std::cerr << "varx-host: " << why << '\n';
        return 2;
    }

    const std::string outputDir = options.out.empty() ? here : Absolute(options.out, here);
    std::error_code made;
    std::filesystem::create_directories(outputDir, made);
    CommandContext context(std::cout, outputDir);
    running = &context;
    context.keepGoing = options.keepGoing;
    context.exact = options.exact;
    context.stable = options.stable;
    context.report = [&](const std::string& failure) { report(context.currentLine, failure); };
    ReportFatalSignals(file);
    std::ifstream script;
    if (!open(&script)) return 2;
    ScriptReader lines(script);
    int lastLine = 0;
    for (ScriptLine line; lines.Next(&line);) {
        lastLine = line.number;
        g_scriptLine = line.number;
        try {
            RunLine(context, line);
            std::cout.flush();
        } catch (const ScriptError& e) {
            return fail(line.number, e.what());
        } catch (const simhost::ModuleError& e) {
            return fail(line.number, e.what());
        } catch (const std::exception& e) {
            return fail(line.number, std::string("the runner failed: ") + e.what());
        }
    }

    if (options.watch) {
        std::string where;
        std::optional<simhost::MfdAt> at = context.LastOpenMfd(&where);
        if (!at) return fail(lastLine, "--watch: the script left no MFD open");
        if (!WatchMfd(*at, where, std::cout, &why)) {
            std::cerr << "varx-host: " << why << '\n';
            return 1;
        }
    }
    // As the simulator does on its way out: modules see the simulation end.
    if (simhost::SimulationRunning()) simhost::EndSimulation();
    // What the script's user left undone: boxes it did not answer, answers no box took.
    const auto unanswered = scenario_commands::LeftUnanswered();
    for (const auto& [line, message] : unanswered) report(line, message);
    shutDown();
    if (!writeJunit(context)) return 1;
    if (!unanswered.empty()) return 1;
    for (const CommandContext::Expectation& e : context.Expectations())
        if (!e.failure.empty()) return 1;   // --keep-going: reported as they failed
    // Results that could not be written are a failed run, not an empty one.
    if (!std::cout.flush()) {
        std::cerr << "varx-host: cannot write the results: " << std::strerror(errno) << '\n';
        return 1;
    }
    return 0;
}
