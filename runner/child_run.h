// The scenario runs in a child process, watched by the runner's first process,
// so that no way the child can end escapes the verdict: a signal (a crash, a
// stack overflow), an exit from module code or a hang past --timeout all end
// with a FILE:LINE: line naming the module that ran, a status and the JUnit
// report, as a failed expectation or a refused line does.
//
// What the watcher knows of the child it learns from two channels that outlive
// the child however it ends: a page of shared memory (mapped before the fork),
// where the child notes the line it runs and the module whose code runs
// (simhost::MirrorRunningModule), and a pipe of records: each expectation as it
// is met or failed, then the child's own verdict. A module may close the
// child's end of the pipe (every descriptor from 3, say): the child checks it
// before each record and opens the pipe again, and the watcher reads on until
// the child has ended. A module may fork and carry on without exec: only the
// child itself sends records, and the copy ends where it comes back into the
// runner (EndIfCopy). The child inherits standard input, output and error, and
// prints its results and messages itself; the watcher writes only what the
// child could not say.
//
// Statuses: 0 passed; 1 a failed expectation or a refused line; 2 the command
// line or the tree (--serve with a link that is not serving too); 3 a module's
// crash (a fault signal it raised itself too), throw or ending of the process
// (also the runner's own crash); 4 --timeout; 128 + N when a signal N from outside
// stopped the script (SIGINT, SIGTERM or SIGHUP). --watch time is not counted by
// --timeout, and stopping --watch with such a signal ends as the script did.
#ifndef VARX_RUNNER_CHILD_RUN_H
#define VARX_RUNNER_CHILD_RUN_H

#include "junit_report.h"

#include <csignal>
#include <string>

namespace child_run {

constexpr int kPassed = 0, kFailed = 1, kUnusable = 2, kModuleDied = 3, kTimedOut = 4;

enum Phase : int { kLines = 0, kWatching = 1, kFinishing = 2 };

// Written by the child, read by the watcher at any time.
struct Page {
    volatile sig_atomic_t line;      // the script line running (0: none yet)
    volatile sig_atomic_t started;   // how many lines have started
    volatile sig_atomic_t phase;
    char module[256];                // simhost::RunningModule, mirrored
    char command[512];               // the running line's words
};

// Forks. Returns in both processes: true in the child, which goes on to run the
// script; false in the watcher, which then calls Watch. Throws std::runtime_error
// when there can be no child.
bool Fork();

// ---- The child ----
Page& SharedPage();
// Ends a copy of the child that a module forked, come back into the runner
// without exec, at once and quietly: only the child runs the script on and
// reports. Returns in the child.
void EndIfCopy();
// Notes that `line` (its words) starts.
void StartLine(int line, const std::string& words);
void SetPhase(Phase phase);
void SendExpectation(const JunitCase& expectation);
// The child's own verdict, sent last: its status and, when it died (a refused
// line, a module's throw), the line and the message it printed.
void SendVerdict(int status, bool died, int line, const std::string& command, const std::string& message);

// ---- The watcher ----
struct Watched {
    std::string script;      // its name as given, for FILE:LINE:
    int lines = 0;           // the script's lines (those with words)
    double timeout = 0;      // seconds; 0: none
};
// Waits for the child's end, prints what the child could not, fills `report`
// and answers the run's status.
int Watch(const Watched& what, JunitRun* report);

}  // namespace child_run

#endif
