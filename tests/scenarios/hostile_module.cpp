// A plug-in that dies in whichever way VARX_HOSTILE names, once two seconds of
// simulation have passed (or in its entry points, or its MFD's calls): the
// runner must name it, with the script's line, a status and a JUnit report,
// however it goes. Or it forks, or closes descriptors, which must change
// nothing of the run's verdict.
//   init-throw exit-throw  an exception out of InitModule, ExitModule
//   exit _exit            ends the process from a pre-step
//   overflow               overflows the stack in a pre-step
//   hang                   never returns from a pre-step
//   step-throw             an exception out of a pre-step
//   open-throw update-throw key-throw   an exception out of its MFD mode's
//                          message procedure, Update, ConsumeKeyBuffered
// and, once, in a pre-step:
//   raise-segv raise-bus raise-fpe raise-ill   raises the signal itself, as a
//                          module's own check might
//   kill-segv              sends itself SIGSEGV by kill(getpid(), ...)
//   fork                   forks, and both go on without exec
//   close-fds close-all-fds   closes descriptors 3 to 1023, or every one from
//                          3, and takes a fifth of a second
#include "Orbitersdk.h"

#include <csignal>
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
        // Once: a module that goes on after its signal must not just die of
        // the next one.
        if (!once) return;
        once = false;
        if (Is("raise-segv")) raise(SIGSEGV);
        if (Is("raise-bus")) raise(SIGBUS);
        if (Is("raise-fpe")) raise(SIGFPE);
        if (Is("raise-ill")) raise(SIGILL);
        if (Is("kill-segv")) kill(getpid(), SIGSEGV);
        if (Is("fork")) fork();
        if (Is("close-fds") || Is("close-all-fds")) {
            const long end = Is("close-fds") ? 1024 : sysconf(_SC_OPEN_MAX);
            for (long fd = 3; fd < end; ++fd) close(static_cast<int>(fd));
            // Long enough for the watcher to find the pipe without a writer
            // before the runner opens it again.
            usleep(200000);
        }
    }
    bool once = true;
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
