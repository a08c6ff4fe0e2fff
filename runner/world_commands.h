// The commands that shape the stand-in host's world: the simulation's objects
// (vessel, object, delete, focus), the modules (load, unload) and the
// simulation's time (start, end, step, pause, warp).
//
// Each one works through the stand-in host's own calls and reports the host's
// refusal, in the host's words, as the script's error. An object's name joins
// the script's names only once the host has made the object, and modules are
// loaded only from inside the host tree.
#ifndef VARX_RUNNER_WORLD_COMMANDS_H
#define VARX_RUNNER_WORLD_COMMANDS_H

#include "command_context.h"

namespace world_commands {

// Each Check* takes the words of its command that can be checked before the
// script runs (kinds, new names, classes, step lengths and limits, on/off, MJD,
// time acceleration); it throws ScriptError. The command table names each
// beside its command's run.
void CheckVessel(const Args& a);
void CheckObject(const Args& a);
void CheckReplace(const Args& a);
void CheckStart(const Args& a);
void CheckStep(const Args& a);
void CheckPause(const Args& a);
void CheckWarp(const Args& a);

void Vessel(CommandContext& context, const Args& a);
void Object(CommandContext& context, const Args& a);
void Delete(CommandContext& context, const Args& a);
void Replace(CommandContext& context, const Args& a);
void Focus(CommandContext& context, const Args& a);
void Load(CommandContext& context, const Args& a);
void Unload(CommandContext& context, const Args& a);
void Start(CommandContext& context, const Args& a);
void End(CommandContext& context, const Args& a);
void StepTime(CommandContext& context, const Args& a);
void Pause(CommandContext& context, const Args& a);
void Warp(CommandContext& context, const Args& a);
// The simulation time, as a double prints.
void Time(CommandContext& context, const Args& a);
void Debug(CommandContext& context, const Args& a);
// Steps on past the monitor's rule that its listing is rebuilt once more than 2
// seconds of simulation time have passed since the last rebuild.
void Relist(CommandContext& context, const Args& a);

}  // namespace world_commands

#endif
