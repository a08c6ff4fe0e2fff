// The command that types a key for the focus vessel, as the simulator's user
// does: key VESSEL KEY [down|up] [ctrl] [shift] [alt].
//
// KEY is the name after OAPI_KEY_, in any case. Without down or up it is a tap:
// pressed in the next frame and released in the one after it, so that the
// press's frame shows the key down to the vessel's clbkConsumeDirectKey and
// both its clbkConsumeBufferedKey calls come in order. The host hands the keys
// on (simhost::SendKey, host_cockpit.h); this file reads the words.
#ifndef VARX_RUNNER_KEY_COMMANDS_H
#define VARX_RUNNER_KEY_COMMANDS_H

#include "command_context.h"

namespace key_commands {

// The words after VESSEL: a key's name, then down or up at most once and each
// modifier at most once, in any order; none with up. Throws ScriptError.
void CheckKey(const Args& a);
// Types it; refused (ScriptError) for a vessel that does not have the focus,
// without a simulation, and for a press of a key that is down or a release of
// one that is not.
void Key(CommandContext& context, const Args& a);

}  // namespace key_commands

#endif
