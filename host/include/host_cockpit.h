// The stand-in host for a host program (hostapp.h): what the simulator's user
// does in the cockpit and its dialogs. The MFD modes and the MFDs open on
// vessels with their keys, buttons and menus, the keyboard of the focus vessel,
// the input boxes modules open and the custom commands they register.
#ifndef VARX_HOST_HOST_COCKPIT_H
#define VARX_HOST_HOST_COCKPIT_H

#include "Orbitersdk.h"

#include <optional>
#include <string>
#include <vector>

namespace simhost {

// ---- MFD modes and MFDs ----------------------------------------------------------------
struct MfdMode {
    int id;
    std::string name;
    DWORD key;
    void* context;
    OAPI_MSGTYPE (*msgproc)(UINT, UINT, WPARAM, LPARAM);
};
// Registered modes, in registration order.
OAPIFUNC std::vector<MfdMode> MfdModes();

struct MfdAt {
    OBJHANDLE vessel;
    int position;
};

// Opens the MFD at `at` in `mode` (empty: the first registered mode), closing the
// one there first. False, with the reason, when no simulation runs, the vessel is
// not a live vessel, the mode is unknown or its procedure answers no MFD.
OAPIFUNC bool OpenMfd(MfdAt at, unsigned width, unsigned height, const std::string& mode = "",
                      std::string* error = nullptr);
// Opens the mode of that name at `at` as a cockpit's mode selection does: what
// is open there closes first, and the new MFD has its size (300 by 300 when
// nothing was open). False, with the reason, as for OpenMfd, and for a mode
// oapiDisableMFDMode took out for the focus vessel when `at` is on it.
OAPIFUNC bool SelectMfdMode(MfdAt at, const std::string& mode, std::string* error = nullptr);
OAPIFUNC bool CloseMfd(MfdAt at);
OAPIFUNC bool MfdIsOpen(MfdAt at);
// The identifier of the mode open at `at`, or MFD_NONE.
OAPIFUNC int MfdModeAt(MfdAt at);
// A buffered key press; true when the MFD consumed it.
OAPIFUNC bool MfdKey(MfdAt at, DWORD key);
// A mouse event on button bt; true when the MFD consumed it.
OAPIFUNC bool MfdButton(MfdAt at, int bt, int event = PANEL_MOUSE_LBDOWN);
// The label of button bt; nothing when the MFD has no label for it (or is not open).
OAPIFUNC std::optional<std::string> MfdButtonLabel(MfdAt at, int bt);

struct MenuItem {
    std::string line1;
    std::string line2;   // empty when the MFD gave none
    char selection;
};
OAPIFUNC std::vector<MenuItem> MfdMenu(MfdAt at);

// Destroys an MFD that a mode's message procedure answered to a caller other
// than the host (a test), as the host destroys its own: through its virtual
// destructor, in the plug-ins' ABI.
OAPIFUNC void DestroyMfd(OAPI_MSGTYPE answer);

// The key code of a letter A to Z (either case); 0 for anything else.
OAPIFUNC DWORD KeyCodeOfLetter(char letter);

// ---- The keyboard ---------------------------------------------------------------------
// The code of a key by its name after OAPI_KEY_ ("1", "A", "F1", "NUMPAD5",
// "LBRACKET", ...), in any case; 0 for a name that is no key's.
OAPIFUNC DWORD KeyCodeOfName(const std::string& name);
// The name after OAPI_KEY_ of a key code ("LBRACKET"); empty for a code of no key.
OAPIFUNC std::string KeyNameOf(DWORD key);

// What the user does with a key: a tap (pressed, then released), or one of the two.
enum class KeyStroke { Tap, Press, Release };
// The modifiers held with a key, which the keyboard state shows down as
// OAPI_KEY_LCONTROL, OAPI_KEY_LSHIFT and OAPI_KEY_LALT.
enum KeyModifier : unsigned { kKeyCtrl = 1, kKeyShift = 2, kKeyAlt = 4 };

// Types a key on the keyboard, for `vessel`, which must have the focus. The keys
// reach modules at the start of the next frame, before its pre-step, as the
// simulator hands them on: every module object's clbkProcessKeyboardImmediate
// with the keyboard state, and its clbkProcessKeyboardBuffered for each key
// pressed (simRunning false while paused), until one answers true; then, unless
// paused, the focus vessel's clbkConsumeDirectKey with the state (unless a
// module took it) and its clbkConsumeBufferedKey for each key pressed or
// released that no module took. The state is one buffer for the whole frame:
// what a callback changes in it (RESETKEY) the later ones see. Every frame hands
// on the state, with keys or without.
//
// A press holds the key and its modifiers down from the next frame on; a
// release lets go of them in the next frame; a tap is a press in the next frame
// and its release in the frame after it, so that the press's frame shows the key
// down. False, with the reason, when no simulation runs, `vessel` is no live
// vessel or has not the focus, `key` is no key's code, a key is pressed that is
// down (or pressed for the next frame already) or released that is not held
// (a tap's key releases itself), or modifiers come with a release (they go with
// their key).
OAPIFUNC bool SendKey(OBJHANDLE vessel, DWORD key, KeyStroke stroke, unsigned modifiers = 0,
                      std::string* error = nullptr);

// ---- Input boxes and custom commands -----------------------------------------------------
// The boxes modules opened with oapiOpenInputBox and no answer has closed yet, in
// the order opened; `module` names the module that opened it, as ModuleError does.
struct InputBox {
    int id;
    std::string module;
    std::string title;
};
OAPIFUNC std::vector<InputBox> OpenInputBoxes();
// Types `text` into the box and confirms it, as the simulator's user does: the
// box's callback gets it. Accepted closes the box; Refused (the callback answered
// false) leaves it open, as in the simulator. NoBox: no such box is open. A box
// goes, unanswered, when the library of its callback is unloaded.
enum class InputAnswer { Accepted, Refused, NoBox };
OAPIFUNC InputAnswer AnswerInputBox(int id, const std::string& text);

// The commands modules registered with oapiRegisterCustomCmd, in that order.
struct CustomCommand {
    int id;
    std::string label;
    std::string description;
    std::string module;
};
OAPIFUNC std::vector<CustomCommand> CustomCommands();
// Runs the command's function, as the simulator does when its user picks it from
// the list; false, with the reason, when no simulation runs or no such command is
// registered. A command goes when the library of its function is unloaded.
OAPIFUNC bool RunCustomCommand(int id, std::string* error = nullptr);

}  // namespace simhost

#endif
