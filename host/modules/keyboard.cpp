// The keyboard of the simulator's user: the keys a host program types for the
// focus vessel (SendKey, host_cockpit.h) and those modules simulate
// (oapiSimulateBufferedKey, oapiSimulateImmediateKey), and their delivery at
// the start of each frame, in the simulator's order: the module objects first,
// then the focus vessel's module (host_cockpit.h says who gets what).
//
// The keyboard is one for the whole host, as the user's is: a key held down
// stays down when the focus moves, and each frame hands its state to whichever
// vessel has the focus then.
//
// Invariants: `held` is the keyboard as the last frame handed it on, each key
// that is down with the keys it holds down with it (its modifiers); `frames[0]`
// is what the next frame changes, `frames[1]` the frame after it (only a tap's
// release lies there), and nothing lies further. A key is pressed only when it is up once
// frames[0] is done, and released only when it is down then and no tap releases
// it in frames[1]: so no frame presses a key that is down or lets go of one that
// is up.
#include "plugins.h"
#include "abi/plugin_abi.h"
#include "host_frames.h"
#include "platform/platform.h"
#include "world/world.h"

#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

namespace simhost {
namespace {

struct NamedKey {
    const char* name;   // after OAPI_KEY_
    DWORD code;
};

#define SIMHOST_KEY(name) {#name, OAPI_KEY_##name}
const NamedKey kKeys[] = {
    SIMHOST_KEY(ESCAPE),      SIMHOST_KEY(1),        SIMHOST_KEY(2),         SIMHOST_KEY(3),
    SIMHOST_KEY(4),           SIMHOST_KEY(5),        SIMHOST_KEY(6),         SIMHOST_KEY(7),
    SIMHOST_KEY(8),           SIMHOST_KEY(9),        SIMHOST_KEY(0),         SIMHOST_KEY(MINUS),
    SIMHOST_KEY(EQUALS),      SIMHOST_KEY(BACK),     SIMHOST_KEY(TAB),       SIMHOST_KEY(Q),
    SIMHOST_KEY(W),           SIMHOST_KEY(E),        SIMHOST_KEY(R),         SIMHOST_KEY(T),
    SIMHOST_KEY(Y),           SIMHOST_KEY(U),        SIMHOST_KEY(I),         SIMHOST_KEY(O),
    SIMHOST_KEY(P),           SIMHOST_KEY(LBRACKET), SIMHOST_KEY(RBRACKET),  SIMHOST_KEY(RETURN),
    SIMHOST_KEY(LCONTROL),    SIMHOST_KEY(A),        SIMHOST_KEY(S),         SIMHOST_KEY(D),
    SIMHOST_KEY(F),           SIMHOST_KEY(G),        SIMHOST_KEY(H),         SIMHOST_KEY(J),
    SIMHOST_KEY(K),           SIMHOST_KEY(L),        SIMHOST_KEY(SEMICOLON), SIMHOST_KEY(APOSTROPHE),
    SIMHOST_KEY(GRAVE),       SIMHOST_KEY(LSHIFT),   SIMHOST_KEY(BACKSLASH), SIMHOST_KEY(Z),
    SIMHOST_KEY(X),           SIMHOST_KEY(C),        SIMHOST_KEY(V),         SIMHOST_KEY(B),
    SIMHOST_KEY(N),           SIMHOST_KEY(M),        SIMHOST_KEY(COMMA),     SIMHOST_KEY(PERIOD),
    SIMHOST_KEY(SLASH),       SIMHOST_KEY(RSHIFT),   SIMHOST_KEY(MULTIPLY),  SIMHOST_KEY(LALT),
    SIMHOST_KEY(SPACE),       SIMHOST_KEY(CAPITAL),  SIMHOST_KEY(F1),        SIMHOST_KEY(F2),
    SIMHOST_KEY(F3),          SIMHOST_KEY(F4),       SIMHOST_KEY(F5),        SIMHOST_KEY(F6),
    SIMHOST_KEY(F7),          SIMHOST_KEY(F8),       SIMHOST_KEY(F9),        SIMHOST_KEY(F10),
    SIMHOST_KEY(NUMLOCK),     SIMHOST_KEY(SCROLL),   SIMHOST_KEY(NUMPAD7),   SIMHOST_KEY(NUMPAD8),
    SIMHOST_KEY(NUMPAD9),     SIMHOST_KEY(SUBTRACT), SIMHOST_KEY(NUMPAD4),   SIMHOST_KEY(NUMPAD5),
    SIMHOST_KEY(NUMPAD6),     SIMHOST_KEY(ADD),      SIMHOST_KEY(NUMPAD1),   SIMHOST_KEY(NUMPAD2),
    SIMHOST_KEY(NUMPAD3),     SIMHOST_KEY(NUMPAD0),  SIMHOST_KEY(DECIMAL),   SIMHOST_KEY(OEM_102),
    SIMHOST_KEY(F11),         SIMHOST_KEY(F12),      SIMHOST_KEY(NUMPADENTER), SIMHOST_KEY(RCONTROL),
    SIMHOST_KEY(DIVIDE),      SIMHOST_KEY(SYSRQ),    SIMHOST_KEY(RALT),      SIMHOST_KEY(PAUSE),
    SIMHOST_KEY(HOME),        SIMHOST_KEY(UP),       SIMHOST_KEY(PRIOR),     SIMHOST_KEY(LEFT),
    SIMHOST_KEY(RIGHT),       SIMHOST_KEY(END),      SIMHOST_KEY(DOWN),      SIMHOST_KEY(NEXT),
    SIMHOST_KEY(INSERT),      SIMHOST_KEY(DELETE),
};
#undef SIMHOST_KEY

// The modifiers' own keys, in the order of the KeyModifier bits.
const DWORD kModifierKeys[] = {OAPI_KEY_LCONTROL, OAPI_KEY_LSHIFT, OAPI_KEY_LALT};
constexpr unsigned kAllModifiers = kKeyCtrl | kKeyShift | kKeyAlt;

struct Stroke {
    DWORD key;
    bool down;
    std::vector<DWORD> with;   // a press's modifiers' keys: down with it until its release
};

using HeldKeys = std::map<DWORD, std::vector<DWORD>>;   // each key down, with its modifiers' keys

struct FrameInput {
    std::vector<Stroke> strokes;
    std::vector<DWORD> alsoDown;   // keys down for this frame's state only (oapiSimulateImmediateKey)
};

struct Keyboard {
    HeldKeys held;
    std::deque<FrameInput> frames;   // frames[0]: the next frame's
    char state[256] = {};            // the buffer the frame's callbacks share
    char keys[256] = {};             // the frame's state as the keyboard gave it (oapiGetKeyState)
};

Keyboard& Board() {
    static auto* keyboard = new Keyboard;
    return *keyboard;
}

void Apply(HeldKeys& held, const Stroke& s) {
    if (s.down) held[s.key] = s.with;
    else held.erase(s.key);
}

// The keyboard state of those keys and the others down: 0x80 for each key down
// and for the modifiers' keys they hold down, 0 for every other.
void FillState(const HeldKeys& held, const std::vector<DWORD>& alsoDown, char* state) {
    std::memset(state, 0, 256);
    const char down = static_cast<char>(0x80);
    for (const auto& [key, with] : held) {
        state[key & 0xFF] = down;
        for (DWORD k : with) state[k & 0xFF] = down;
    }
    for (DWORD k : alsoDown) state[k & 0xFF] = down;
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

std::vector<DWORD> ModifierKeys(unsigned modifiers) {
    std::vector<DWORD> keys;
    for (unsigned bit = 0; bit < 3; ++bit)
        if (modifiers & (1u << bit)) keys.push_back(kModifierKeys[bit]);
    return keys;
}

// The next frame's and the one after it.
Keyboard& Frames() {
    Keyboard& k = Board();
    while (k.frames.size() < 2) k.frames.emplace_back();
    return k;
}

// A press, or a tap, of `key` for the next frame, unless it is down then; false
// with the reason.
bool Press(DWORD key, std::vector<DWORD> with, bool tap, std::string* error) {
    Keyboard& k = Frames();
    HeldKeys next = k.held;   // the keyboard once the next frame's strokes are done
    for (const Stroke& s : k.frames[0].strokes) Apply(next, s);
    if (next.count(key) != 0) return Fail(error, KeyNameOf(key) + " is down already");
    k.frames[0].strokes.push_back({key, true, std::move(with)});
    if (tap) k.frames[1].strokes.push_back({key, false, {}});
    return true;
}

// The focus vessel's module's callbacks, run in its library; nothing for a
// vessel without them. The focus is read at each call: a callback may move it.
template <typename Call>
void ToFocusVessel(Call call) {
    const OBJHANDLE focus = FocusVessel();
    VESSEL2* vessel = focus != nullptr ? VesselModuleInterface(focus) : nullptr;
    if (vessel == nullptr) return;
    // The module's object, and so its table of virtual functions, lies in its library.
    RunModuleCode(LibraryOf(*reinterpret_cast<void* const*>(vessel)), [&] { call(vessel); });
}

}  // namespace

DWORD KeyCodeOfName(const std::string& name) {
    for (const NamedKey& k : kKeys) {
        const std::size_t n = std::strlen(k.name);
        bool same = n == name.size();
        for (std::size_t i = 0; same && i < n; ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) == k.name[i];
        if (same) return k.code;
    }
    return 0;
}

std::string KeyNameOf(DWORD key) {
    for (const NamedKey& k : kKeys)
        if (k.code == key) return k.name;
    return std::string();
}

bool SendKey(OBJHANDLE vessel, DWORD key, KeyStroke stroke, unsigned modifiers, std::string* error) {
    if (!SimulationRunning()) return Fail(error, "no simulation is running");
    if (simObjectType(vessel) != OBJTP_VESSEL) return Fail(error, "it is no live vessel");
    const OBJHANDLE focus = FocusVessel();
    if (focus != vessel)
        return Fail(error, std::string("it does not have the focus (") +
                               (focus != nullptr ? std::string(ObjectName(focus)) + " has it" : "no vessel has it") +
                               ")");
    const std::string name = KeyNameOf(key);
    if (name.empty()) return Fail(error, "no key has the code " + std::to_string(key));
    if ((modifiers & ~kAllModifiers) != 0) return Fail(error, "unknown modifiers " + std::to_string(modifiers));
    if (stroke != KeyStroke::Release) return Press(key, ModifierKeys(modifiers), stroke == KeyStroke::Tap, error);

    if (modifiers != 0) return Fail(error, "modifiers go with a press, and its release lets go of them");
    Keyboard& k = Frames();
    HeldKeys next = k.held;
    for (const Stroke& s : k.frames[0].strokes) Apply(next, s);
    if (next.count(key) == 0) return Fail(error, name + " is not down");
    for (const Stroke& s : k.frames[1].strokes)
        if (s.key == key) return Fail(error, name + " is a tap's, which releases itself");
    k.frames[0].strokes.push_back({key, false, {}});
    return true;
}

bool SimulateKeyTap(DWORD key, const DWORD* with, DWORD count, bool onRunningOnly) {
    if (!SimulationRunning() || (onRunningOnly && Paused()) || KeyNameOf(key).empty()) return false;
    std::vector<DWORD> keys;
    for (DWORD i = 0; with != nullptr && i < count; ++i) {
        if (KeyNameOf(with[i]).empty()) return false;
        keys.push_back(with[i]);
    }
    return Press(key, std::move(keys), true, nullptr);
}

bool SimulateKeyState(const char* state, bool onRunningOnly) {
    if (!SimulationRunning() || (onRunningOnly && Paused()) || state == nullptr) return false;
    Keyboard& k = Frames();
    for (int i = 0; i < 256; ++i)
        if (KEYDOWN(state, i)) k.frames[0].alsoDown.push_back(static_cast<DWORD>(i));
    return true;
}

const char* KeyboardState() { return Board().keys; }

void DeliverKeys(bool running) {
    Keyboard& k = Board();
    FrameInput input;
    if (!k.frames.empty()) {
        input = std::move(k.frames.front());
        k.frames.pop_front();
    }
    const std::vector<Stroke>& strokes = input.strokes;
    for (const Stroke& s : strokes) Apply(k.held, s);
    FillState(k.held, input.alsoDown, k.keys);
    char* state = k.state;
    std::memcpy(state, k.keys, sizeof k.keys);

    // The module objects, until one takes the state, and until one takes each
    // key pressed (their callback has no word for a release).
    bool stateTaken = false;
    NotifyModules([&](oapi::Module* m) {
        if (!stateTaken) stateTaken = SimhostModuleKeysImmediate(m, state, running);
    });
    std::vector<bool> taken(strokes.size(), false);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (!strokes[i].down) continue;
        bool consumed = false;
        NotifyModules([&](oapi::Module* m) {
            if (!consumed) consumed = SimhostModuleKeyBuffered(m, strokes[i].key, state, running);
        });
        taken[i] = consumed;
    }
    if (!running) return;   // a paused simulation's vessels get no keys

    // What is left, to the focus vessel. Its answers would take the keys from the
    // simulator's own handling of them, which this host does not have.
    if (!stateTaken) ToFocusVessel([&](VESSEL2* v) { SimhostVesselDirectKey(v, state); });
    for (std::size_t i = 0; i < strokes.size(); ++i)
        if (!taken[i])
            ToFocusVessel([&](VESSEL2* v) { SimhostVesselBufferedKey(v, strokes[i].key, strokes[i].down, state); });
}

void ClearKeyboard() {
    Keyboard& k = Board();
    k.held.clear();
    k.frames.clear();
    std::memset(k.keys, 0, sizeof k.keys);
}

}  // namespace simhost
