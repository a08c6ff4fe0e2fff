// The SDK's keyboard calls, handed to the keyboard (modules/keyboard.cpp): a
// module's simulated keys reach the modules and the focus vessel in the next
// frame as the user's do.
#include "modules/modules.h"

bool oapiSimulateBufferedKey(DWORD key, DWORD* mod, DWORD nmod, bool onRunningOnly) {
    return simhost::SimulateKeyTap(key, mod, nmod, onRunningOnly);
}

bool oapiSimulateImmediateKey(char kstate[256], bool onRunningOnly) {
    return simhost::SimulateKeyState(kstate, onRunningOnly);
}

const char* oapiGetKeyState() { return simhost::KeyboardState(); }
