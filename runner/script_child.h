// The child process's side of a run, the side that runs the script (its
// supervision is child_run.h). The script was checked whole before the fork;
// the child runs its lines, sends each expectation as it is met or failed and
// sends its verdict last.
//
// However the child ends, the watcher is told or can tell. A line that fails
// (a failed expectation, a command's error) or a module's error is printed as
// FILE:LINE: and sent as the verdict by the child itself; what a module throws
// where nothing can catch it ends in std::terminate, which does the same. A
// crash (a stack overflow too) is left to kill the child by its signal, for the
// watcher to report. After a module's throw nothing is unloaded: the child
// _exits.
#ifndef VARX_RUNNER_SCRIPT_CHILD_H
#define VARX_RUNNER_SCRIPT_CHILD_H

#include "command_line.h"
#include "script_source.h"

#include <string>

// In the child, after child_run::Fork: installs the fatal-signal and terminate
// handlers, then runs the script from `source` (`file` its name for FILE:LINE:,
// referred to until the process ends) and answers the child's exit status.
int RunScriptChild(const Options& options, const std::string& file, const ScriptSource& source,
                   const std::string& outputDir);

#endif
