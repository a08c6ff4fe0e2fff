// The runner's command words: what each command is called, the words it takes,
// the checks every line of a script passes before the first one runs, and the
// reference --help prints.
//
// Each command is one entry of one table, so that the check, the run and the
// reference cannot disagree about a command. A script whose lines do not all
// pass the check does nothing at all, so that a mistyped script never leaves
// the host half-driven.
#ifndef VARX_RUNNER_COMMAND_TABLE_H
#define VARX_RUNNER_COMMAND_TABLE_H

#include "command_context.h"
#include "script_lexer.h"

#include <string>
#include <vector>

// Checks every line's command, its number of words, and every word that does not
// depend on what the lines before it do: types and the values they take, numbers
// and their ranges, own/all, on/off, POS words, letters, labels, new names.
// Throws ScriptError with the line.
void CheckLine(const ScriptLine& line);
// Runs one line of a checked script. Throws ScriptError (without a line number).
void RunLine(CommandContext& context, const ScriptLine& line);

// The text of --help: every command with its words and what it does.
std::string CommandReference();
// The same as a Markdown table, a row a command under a row for each group
// (varx-host --help-markdown; the README's table of commands is this).
std::string CommandTableMarkdown();

#endif
