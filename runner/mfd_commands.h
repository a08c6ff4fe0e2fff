// The `mfd ...` commands: open, mode, close, key, button, refreshes, show, png.
//
// An MFD is named by its vessel and position (left, right or 0 to 11) and worked
// through the host's control API as a cockpit works it: mode selection, key
// presses, mouse events on its buttons, redraws. show and png redraw the MFD
// first, so that they report what it draws now; an MFD whose redraw draws
// nothing is an error for both. mfd open and mfd mode note the MFD they opened
// in the context, for --watch.
#ifndef VARX_RUNNER_MFD_COMMANDS_H
#define VARX_RUNNER_MFD_COMMANDS_H

#include "command_context.h"

namespace mfd_commands {

// Each Check* takes the words of its command that can be checked before the
// script runs (POS, sizes, letters, buttons, the picture's name); it throws
// ScriptError, or UsageError for words the usage does not allow. The command
// table names each beside its command's run; CheckPosition is the check of the
// commands that take VESSEL POS alone, or VESSEL POS NAME.
void CheckPosition(const Args& a);
void CheckOpen(const Args& a);
void CheckKey(const Args& a);
void CheckButton(const Args& a);
void CheckPng(const Args& a);
int PosArg(const std::string& position);
DWORD LetterArg(const std::string& letter);
const std::string& PngFileArg(const std::string& file);

void Open(CommandContext& context, const Args& a);
void Mode(CommandContext& context, const Args& a);
void Close(CommandContext& context, const Args& a);
void Refreshes(CommandContext& context, const Args& a);
void Key(CommandContext& context, const Args& a);
void Button(CommandContext& context, const Args& a);
void Show(CommandContext& context, const Args& a);
void Png(CommandContext& context, const Args& a);

}  // namespace mfd_commands

#endif
