// varx-host: runs a scenario script on the stand-in host, so that an add-on's
// exchange of data through the core, and the monitor's MFD, can be tried and
// tested without the simulator. See --help.
//
// main only puts the run together: the command line (command_line.h), the
// script read and checked whole before anything runs (script_source.h), the
// host tree, then the fork into the child that runs the script
// (script_child.h) and the watcher that gives the run its verdict
// (child_run.h). Whatever main refuses before the fork ends with status 2, or
// 1 for a refused line, and the --junit report.
#include "child_run.h"
#include "command_line.h"
#include "command_table.h"
#include "host_tree.h"
#include "hostapp.h"
#include "junit_report.h"
#include "script_child.h"
#include "script_error.h"
#include "script_lexer.h"
#include "script_source.h"
#include "varx_version.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <exception>
#include <memory>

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
    if (child) return RunScriptChild(options, file, source, outputDir);
    return finish(child_run::Watch({file, lines, options.timeout}, &junit));
}
