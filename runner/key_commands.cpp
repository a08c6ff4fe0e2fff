/*
 * Parses the words of a key command into a key code, a stroke and modifier bits, then sends them
 * to the named vessel's handle. The check and the command share one parser, so they accept the
 * same words; the vessel and the host's answer matter only when the command runs.
 */
#include "key_commands.h"
#include "script_error.h"
#include "script_values.h"

#include <cctype>

namespace key_commands {
namespace {

struct KeyWords {
    DWORD key;
    simhost::KeyStroke stroke = simhost::KeyStroke::Tap;
    unsigned modifiers = 0;
};

std::string Lower(const std::string& word) {
    std::string lower = word;
    // tolower is undefined for a negative char, hence the cast through unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Needs at least two words in `a`, and leaves a[0], the vessel, unread. For example, A SHIFT down
// ctrl gives Press with kKeyShift | kKeyCtrl.
KeyWords Words(const Args& a) {
    KeyWords w;
    w.key = simhost::KeyCodeOfName(a[1]);
    if (w.key == 0)
        throw ScriptError("KEY must be a key's name after OAPI_KEY_ (1, A, F1, NUMPAD5, LBRACKET, ...), not " +
                          OutputWord(a[1]));
    bool strokeGiven = false;
    for (std::size_t i = 2; i < a.size(); ++i) {
        const std::string word = Lower(a[i]);
        const unsigned modifier = word == "ctrl"    ? simhost::kKeyCtrl
                                  : word == "shift" ? simhost::kKeyShift
                                  : word == "alt"   ? simhost::kKeyAlt
                                                    : 0u;
        if (modifier != 0) {
            if (w.modifiers & modifier) throw ScriptError(word + " is given twice");
            w.modifiers |= modifier;
        } else if (word == "down" || word == "up") {
            // Refuses a repeat as well as a contradiction: down down fails like down up.
            if (strokeGiven) throw ScriptError("down or up, once");
            strokeGiven = true;
            w.stroke = word == "down" ? simhost::KeyStroke::Press : simhost::KeyStroke::Release;
        } else {
            throw ScriptError("after KEY come down or up and ctrl, shift, alt, not " + OutputWord(a[i]));
        }
    }
    // Tested after the loop because the order is free: ctrl up must fail like up ctrl.
    if (w.stroke == simhost::KeyStroke::Release && w.modifiers != 0)
        throw ScriptError("the modifiers go with the key's press (key VESSEL KEY down ctrl); its up lets go of them");
    return w;
}

}  // namespace

void CheckKey(const Args& a) { Words(a); }

void Key(CommandContext& context, const Args& a) {
    const KeyWords w = Words(a);
    const ScriptNames::NamedObject& o = context.Names().ObjectNamed(a[0]);
    // Checked before the handle of a deleted object can reach SendKey.
    if (o.deleted) throw ScriptError(OutputWord(a[0]) + " is deleted");
    std::string why;
    if (!simhost::SendKey(o.handle, w.key, w.stroke, w.modifiers, &why))
        throw ScriptError("cannot send " + simhost::KeyNameOf(w.key) + " to " + OutputWord(a[0]) + ": " + why);
}

}  // namespace key_commands
