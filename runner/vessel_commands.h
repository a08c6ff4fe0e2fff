// The commands about the vessels' physical state: thrust (a thruster group's
// level), state (mass, propellant, position, velocity, speed) and place (a
// position and velocity, global or relative to another object).
//
// They work through the SDK's own VESSEL calls, as a module would, and through
// the host's PlaceObject where the simulator's user interface would act, so
// what a script sees is what modules see.
#ifndef VARX_RUNNER_VESSEL_COMMANDS_H
#define VARX_RUNNER_VESSEL_COMMANDS_H

#include "command_context.h"

namespace vessel_commands {

// Each Check* takes the words of its command that can be checked before the
// script runs (group words, levels and numbers); it throws ScriptError, or
// UsageError for words the usage does not allow. The command table names each
// beside its command's run.
void CheckThrust(const Args& a);
void CheckPlace(const Args& a);

void Thrust(CommandContext& context, const Args& a);
// Five words: MASS PROPELLANT POSITION VELOCITY SPEED (kg, kg over all tanks, the
// global position and velocity as vectors print, m/s).
void State(CommandContext& context, const Args& a);
void Place(CommandContext& context, const Args& a);
// What the vessel's modules made that the host records without effect (meshes,
// exhausts, animations, ...), one line each in the order made: KIND MADE
// SETTING, each one word, "-" where it is empty.
void Recorded(CommandContext& context, const Args& a);

}  // namespace vessel_commands

#endif
