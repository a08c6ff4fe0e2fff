// A plug-in that writes to the host's log every keyboard callback it gets and
// its pre-step, so that a test can hold the host to the simulator's order of a
// frame's keys. Built twice: KEYS_FIRST makes the first ("P1"), loaded before
// the other ("P2"), which only watches. The first takes the keyboard state while
// I is down and each press of P, and takes R out of the state (RESETKEY) while
// it is down, answering false: what it takes the others must not see.
#include "Orbitersdk.h"
#include "key_state_text.h"

namespace {

#ifdef KEYS_FIRST
const char kRole[] = "P1 ";
#else
const char kRole[] = "P2 ";
#endif

const char* Running(bool simRunning) { return simRunning ? "running " : "paused "; }

struct KeyWatcher : oapi::Module {
    explicit KeyWatcher(HINSTANCE instance) : oapi::Module(instance) {}

    void clbkPreStep(double, double, double) override { LogLine() << kRole << "pre"; }

    bool clbkProcessKeyboardImmediate(char kstate[256], bool simRunning) override {
        {
            LogLine line;
            KeyState(line << kRole << "immediate " << Running(simRunning), kstate);
        }
#ifdef KEYS_FIRST
        if (KEYDOWN(kstate, OAPI_KEY_R)) RESETKEY(kstate, OAPI_KEY_R);
        return KEYDOWN(kstate, OAPI_KEY_I) != 0;
#else
        return false;
#endif
    }

    bool clbkProcessKeyboardBuffered(DWORD key, char kstate[256], bool simRunning) override {
        {
            LogLine line;
            KeyState(line << kRole << "buffered " << static_cast<int>(key) << " " << Running(simRunning), kstate);
        }
#ifdef KEYS_FIRST
        return key == OAPI_KEY_P;
#else
        return false;
#endif
    }
};

KeyWatcher* g_watcher = nullptr;

}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) { oapiRegisterModule(g_watcher = new KeyWatcher(instance)); }
DLLCLBK void ExitModule(HINSTANCE) { delete g_watcher; }
