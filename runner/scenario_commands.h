// The commands that stand in for the simulator's user: `input TEXT` answers the
// modules' input boxes, `command LABEL` picks a custom command, and
// `scenario save|load FILE` writes the world to a scenario file and makes it
// again from one.
//
// Answers are queued, and go in order to the boxes in the order they opened. A
// box that is open when `input` runs is answered by it; one that opens while an
// answer waits is answered at the end of the command during which it opened
// (never within the module's call that opened it: the simulator's user answers
// later). A refused answer stops the script at that command's line. When the
// script ends, a box still open and an answer no box took are each reported, by
// the line that opened the box or gave the answer, and the run fails.
//
// FILE is the same file for save and load: a relative one under the output
// directory (as for `mfd png`; the current directory unless --out says
// otherwise), whose folders save makes. What a loaded scenario says that the
// host does not apply is a warning on standard error, one line each,
// FILE:LINE: warning: ..., at the load or, for an MFD section that does not
// open, at the simulation's start.
#ifndef VARX_RUNNER_SCENARIO_COMMANDS_H
#define VARX_RUNNER_SCENARIO_COMMANDS_H

#include "command_context.h"

#include <string>
#include <utility>
#include <vector>

namespace scenario_commands {

// The words of scenario that can be checked before the script runs (save or
// load); throws ScriptError. The command table names it beside Scenario.
void CheckScenario(const Args& a);

void Input(CommandContext& context, const Args& a);
void Command(CommandContext& context, const Args& a);
void Scenario(CommandContext& context, const Args& a);

// Hands the waiting answers to the open boxes; the runner calls it at the end
// of every command. Throws ScriptError for a refused answer.
void AnswerInputBoxes(CommandContext& context);
// Writes the host's scenario warnings to standard error, each file named as
// the script named it; `start` calls it once the simulation has started.
void ReportScenarioWarnings();

// What the script left undone, by line: boxes no answer closed, answers no box took.
std::vector<std::pair<int, std::string>> LeftUnanswered();

}  // namespace scenario_commands

#endif
