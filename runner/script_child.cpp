// The child that runs the script, and its handlers (script_child.h).
#include "script_child.h"

#include "child_run.h"
#include "command_context.h"
#include "command_table.h"
#include "realtime.h"
#include "scenario_commands.h"
#include "script_error.h"
#include "script_lexer.h"
#include "terminal_watch.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include <exception>
#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {

// --serve runs until a signal from outside, which ends it as the script ended.
volatile std::sig_atomic_t g_serveStop = 0;
extern "C" void OnServeStop(int) { g_serveStop = 1; }

// What a module lets out where it cannot be caught (through the loader, out of
// a function that may not throw) ends in std::terminate: it is still the
// module's throw, reported as the catch of RunScript would.
const std::string* g_scriptName = nullptr;

[[noreturn]] void OnTerminate() {
    child_run::EndIfCopy();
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

// A fault signal that reaches here has no one else to handle it: the child
// dies of it. Its default action back, the signal is raised again, pending
// until the handler returns (or at once where it came through the core's
// guard, which does not block it): a fault of the processor then ends the
// child before its access is retried, and one a module raised or sent itself
// ends it too, where a return would let the module run on past it.
extern "C" void OnFatalSignal(int sig) {
    signal(sig, SIG_DFL);
    raise(sig);
}

// The child: runs the checked script in the prepared tree, tells its watcher
// each expectation and, last, its verdict, and answers its exit status.
int RunScript(const Options& options, const std::string& file, const ScriptSource& source,
              const std::string& outputDir) {
    // A module's fork that carries on comes back into these lines too: it
    // ends when it does (child_run::EndIfCopy), before it prints or reports.
    auto report = [&file](int line, const std::string& message) {
        child_run::EndIfCopy();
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
            child_run::EndIfCopy();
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

    child_run::EndIfCopy();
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
        // A link that said it does not serve leaves --serve nothing to do: as a
        // command line that cannot be used (status 2), now that the script has
        // run and before any serving begins.
        if (std::string why; realtime::LinkNotServing(&why)) {
            const std::string message = "--serve: the live link is not serving: " + why;
            std::cout.flush();
            std::cerr << "varx-host: " << message << '\n';
            child_run::SendVerdict(child_run::kUnusable, true, 0, "", message);
            shutDown();
            return child_run::kUnusable;
        }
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

int RunScriptChild(const Options& options, const std::string& file, const ScriptSource& source,
                   const std::string& outputDir) {
    // A crash, a stack overflow included, is the watcher's to report: the
    // child dies of the signal itself, whether the processor raised it or a
    // module did (raise, kill). Its handler, on the alternate stack, gives the
    // signal back its default action and raises it again (OnFatalSignal); the
    // core's fault guard, installed later, passes faults outside its guarded
    // calls on to it.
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
