// A plug-in that dies in whichever way VARX_HOSTILE names, once two seconds of
// simulation have passed (or in its entry points, or its MFD's calls): the
// runner must name it, with the script's line, a status and a JUnit report,
// however it goes.
//   init-throw exit-throw  an exception out of InitModule, ExitModule
//   exit _exit            ends the process from a pre-step
//   overflow               overflows the stack in a pre-step
//   hang                   never returns from a pre-step
//   step-throw             an exception out of a pre-step
//   open-throw update-throw key-throw   an exception out of its MFD mode's
//                          message procedure, Update, ConsumeKeyBuffered
#include "Orbitersdk.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

std::string g_how;

bool Is(const char* how) { return g_how == how; }

// Recursion the compiler cannot turn into a loop. The stack overflows long
// before depth could turn negative; the test only keeps the compiler from
// seeing a recursion without end (-Winfinite-recursion).
int Deeper(volatile int depth) {
    if (depth < 0) return 0;
    volatile char frame[512];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    return Deeper(depth + 1) + frame[0];
}

struct Hostile : oapi::Module {
    using oapi::Module::Module;
    void clbkPreStep(double simt, double, double) override {
        if (simt <= 2) return;
        if (Is("exit")) std::exit(0);
        if (Is("_exit")) _exit(0);
        if (Is("overflow")) Deeper(0);
        if (Is("step-throw")) throw std::runtime_error("fuel line burst");
        if (Is("hang"))
            for (;;) pause();
    }
};
Hostile* g_module = nullptr;

class HostileMfd : public MFD2 {
public:
    HostileMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel) {}
    bool Update(oapi::Sketchpad*) override {
        if (Is("update-throw")) throw std::runtime_error("display tube blew");
        return true;
    }
    bool ConsumeKeyBuffered(DWORD) override {
        if (Is("key-throw")) throw std::runtime_error("key stuck");
        return false;
    }
};

OAPI_MSGTYPE HostileProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    if (Is("open-throw")) throw std::runtime_error("no display today");
    MFD* mfd = new HostileMfd(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<VESSEL*>(lparam));
    return static_cast<OAPI_MSGTYPE>(reinterpret_cast<INT_PTR>(mfd));
}

int g_mode = 0;

}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) {
    const char* how = std::getenv("VARX_HOSTILE");
    g_how = how != nullptr ? how : "";
    if (Is("init-throw")) throw std::runtime_error("bad start");
    oapiRegisterModule(g_module = new Hostile(instance));
    static char name[] = "Hostile";
    MFDMODESPEC mode{name, OAPI_KEY_H, HostileProc};
    g_mode = oapiRegisterMFDMode(mode);
}

DLLCLBK void ExitModule(HINSTANCE) {
    oapiUnregisterMFDMode(g_mode);
    delete g_module;
    if (Is("exit-throw")) throw std::runtime_error("bad end");
}
