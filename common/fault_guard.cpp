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
    struct sigaction previous[2];   // SIGSEGV, SIGBUS
    bool installed;
    pthread_t owner;                // the thread of the armed step
    sigjmp_buf* volatile resume;
};
static_assert(std::is_trivially_default_constructible_v<Guard>, "the guard's state needs no initialiser");
Guard g_guard;

const int kSignals[2] = {SIGSEGV, SIGBUS};

void ForwardToPrevious(int sig, siginfo_t* info, void* context) {
    const struct sigaction& prev = g_guard.previous[sig == SIGSEGV ? 0 : 1];
    if (prev.sa_flags & SA_SIGINFO) {
        if (prev.sa_sigaction != nullptr) {
            prev.sa_sigaction(sig, info, context);
            return;
        }
    } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler != nullptr) {
        prev.sa_handler(sig);
        return;
    }
    // No handler before ours: the default action, once the faulting access is retried.
    signal(sig, SIG_DFL);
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

}  // namespace

void InstallFaultGuard() {
    if (g_guard.installed) return;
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
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], &action, &g_guard.previous[i]);
        // Our own handler is never the one to forward to: that would loop forever.
        if ((g_guard.previous[i].sa_flags & SA_SIGINFO) && g_guard.previous[i].sa_sigaction == OnFault) {
            sigemptyset(&g_guard.previous[i].sa_mask);
            g_guard.previous[i].sa_flags = 0;
            g_guard.previous[i].sa_handler = SIG_DFL;
        }
    }
    g_guard.installed = true;
}

void RemoveFaultGuard() {
    if (!g_guard.installed) return;
    for (int i = 0; i < 2; ++i) {
        // Put the previous handler back only where ours is still the one installed.
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == OnFault)
            sigaction(kSignals[i], &g_guard.previous[i], nullptr);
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
