// The fault guard (fault_guard.h): a POSIX body here, the Windows body in
// fault_guard_win32.inc.
#include "fault_guard.h"

#ifdef _WIN32
#  include "fault_guard_win32.inc"
#else

// POSIX body. The fault handler, once installed, acts only on a fault raised on
// the thread of a guarded step while it runs ("armed"); any other fault goes on to
// the handler that was there before.
//
// Rationale: installing and removing the handler around every call costs four
// system calls, which made the guard dominate every put, get and enumeration
// step; arming a flag costs nothing.

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <pthread.h>
#include <ucontext.h>
#include <type_traits>

namespace varx {
namespace {

// Plain data, zero before any code of the library runs: the handler may be
// installed by a library's load constructor, and no initialiser may run after it
// (one in this file could, since the order of files is the linker's) and forget
// that.
struct Guard {
    struct sigaction previous[2];   // SIGSEGV, SIGBUS: what was there at the first install
    // What replaced the guard's handler when it was put back over it (sa_sigaction
    // and sa_handler both null where nothing has): a fault outside a guarded step
    // goes there first, and to `previous` should that handler hand it back to us.
    struct sigaction replacer[2];
    // While a fault is handed to the replacer: where the handler's frame was, and
    // the fault's record. A replacer may leave by a jump (another library's
    // guard does), and these are then stale; a fault handed back to us by a
    // replacer that chains is the same record, from a frame nested in that one.
    std::uintptr_t volatile forwardingFrame;
    siginfo_t* volatile forwardingInfo;
    bool installed;
    pthread_t owner;                // the thread of the armed step
    sigjmp_buf* volatile resume;
};
static_assert(std::is_trivially_default_constructible_v<Guard>, "the guard's state needs no initialiser");
Guard g_guard;

const int kSignals[2] = {SIGSEGV, SIGBUS};

extern "C" void OnFault(int sig, siginfo_t* info, void* context);

bool IsHandler(const struct sigaction& a) {
    if (a.sa_flags & SA_SIGINFO) return a.sa_sigaction != nullptr;
    return a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN && a.sa_handler != nullptr;
}

bool IsOurs(const struct sigaction& a) { return (a.sa_flags & SA_SIGINFO) && a.sa_sigaction == OnFault; }

// Calls `to`'s handler; false where it has none.
bool HandTo(const struct sigaction& to, int sig, siginfo_t* info, void* context) {
    if (!IsHandler(to)) return false;
    if (to.sa_flags & SA_SIGINFO) to.sa_sigaction(sig, info, context);
    else to.sa_handler(sig);
    return true;
}

// The handler that replaced ours first, the one before ours next: a replacer
// that found ours and chains to it hands the fault back to us, and it must then
// go on down the line, not round it again.
void ForwardToPrevious(int sig, siginfo_t* info, void* context) {
    const int at = sig == SIGSEGV ? 0 : 1;
    volatile char here = 0;
    const std::uintptr_t frame = reinterpret_cast<std::uintptr_t>(&here);
    const std::uintptr_t outerFrame = g_guard.forwardingFrame;
    siginfo_t* const outerInfo = g_guard.forwardingInfo;
    const bool handedBack = outerFrame != 0 && frame < outerFrame && info == outerInfo;
    if (!handedBack && IsHandler(g_guard.replacer[at])) {
        g_guard.forwardingFrame = frame;
        g_guard.forwardingInfo = info;
        HandTo(g_guard.replacer[at], sig, info, context);
        g_guard.forwardingFrame = outerFrame;
        g_guard.forwardingInfo = outerInfo;
        return;
    }
    if (HandTo(g_guard.previous[at], sig, info, context)) return;
    // No handler before ours: the default action. A fault of the processor's
    // meets it when the faulting access is retried; a signal that was sent
    // (raise, kill: no access to retry) is sent again, to be taken once this
    // handler returns.
    signal(sig, SIG_DFL);
    if (info != nullptr && info->si_code <= 0) raise(sig);
}

extern "C" void OnFault(int sig, siginfo_t* info, void* context) {
    sigjmp_buf* resume = g_guard.resume;
    if (resume != nullptr && pthread_equal(pthread_self(), g_guard.owner)) {
        // The jump leaves the thread's signals as they were when the fault was
        // raised, as a return from the handler would: whoever called us (a
        // sanitizer's handler, a host's chained one) may have blocked more.
        // Only a fault pays this system call.
        pthread_sigmask(SIG_SETMASK, &static_cast<ucontext_t*>(context)->uc_sigmask, nullptr);
        siglongjmp(*resume, 1);
    }
    ForwardToPrevious(sig, info, context);
}

struct sigaction GuardAction() {
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER: the jump out of the handler leaves the signal unblocked.
    // SA_ONSTACK, where the host gave the loading thread an alternate signal
    // stack: the fault of a stack overflow then reaches the handler on it and
    // goes on to the host's own handler, instead of killing the process
    // unreported. Without such a stack the flag is left off: it would buy
    // nothing, and Valgrind then no longer hands the handler its faults.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    stack_t alternate{};
    if (sigaltstack(nullptr, &alternate) == 0 && !(alternate.ss_flags & SS_DISABLE)) action.sa_flags |= SA_ONSTACK;
    return action;
}

}  // namespace

void InstallFaultGuard() {
    if (g_guard.installed) return;
    const struct sigaction action = GuardAction();
    for (int i = 0; i < 2; ++i) {
        g_guard.replacer[i] = {};
        sigaction(kSignals[i], &action, &g_guard.previous[i]);
        // Our own handler is never the one to forward to: that would loop forever.
        if (IsOurs(g_guard.previous[i])) {
            sigemptyset(&g_guard.previous[i].sa_mask);
            g_guard.previous[i].sa_flags = 0;
            g_guard.previous[i].sa_handler = SIG_DFL;
        }
    }
    g_guard.installed = true;
}

void EnsureFaultGuard() {
    if (!g_guard.installed) {
        InstallFaultGuard();
        return;
    }
    struct sigaction current[2];
    bool ours = true;
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], nullptr, &current[i]);
        ours = ours && IsOurs(current[i]);
    }
    if (ours) return;
    // Installed over: put ours back on top (on the alternate stack where this
    // thread has one now), and hand the faults that are not ours to the newcomer.
    const struct sigaction action = GuardAction();
    for (int i = 0; i < 2; ++i) {
        if (IsOurs(current[i])) continue;
        g_guard.replacer[i] = current[i];
        sigaction(kSignals[i], &action, nullptr);
    }
}

void RemoveFaultGuard() {
    if (!g_guard.installed) return;
    for (int i = 0; i < 2; ++i) {
        // Put the previous handler back only where ours is still the one installed.
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        if (IsOurs(current))
            sigaction(kSignals[i], IsHandler(g_guard.replacer[i]) ? &g_guard.replacer[i] : &g_guard.previous[i],
                      nullptr);
    }
    g_guard.installed = false;
}

bool FaultGuardInstalled() { return g_guard.installed; }

namespace guard_detail {

void* Armed() { return g_guard.resume; }

void Arm(ResumePoint* point) {
    g_guard.owner = pthread_self();
    g_guard.resume = point;
}

void Disarm(void* outer) { g_guard.resume = static_cast<sigjmp_buf*>(outer); }

}  // namespace guard_detail

}  // namespace varx

#endif
