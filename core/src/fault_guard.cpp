#include "fault_guard.h"

#ifdef _WIN32
#  include "fault_guard_win32.inc"
#else

#include <csetjmp>
#include <csignal>

namespace Varx2 {
namespace {

// Where the fault handler resumes; set only while a guarded call is running.
thread_local sigjmp_buf* t_resume = nullptr;

extern "C" void OnGuardedFault(int sig) {
    if (t_resume != nullptr) siglongjmp(*t_resume, 1);
    // A fault outside a guarded call (another thread): not ours to swallow.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

int QueryHost(const OBJHANDLE* where) {
    try {
        OBJHANDLE handle = *static_cast<const volatile OBJHANDLE*>(where);
        return oapiGetObjectType(handle);
    } catch (...) {
        return OBJTP_INVALID;
    }
}

}  // namespace

int GuardedObjectType(const OBJHANDLE* where) {
    // The handler is installed for this call only and the previous ones are put
    // back afterwards, so the host's own fault handling is undisturbed otherwise.
    // SA_NODEFER leaves the signal unblocked after the jump out of the handler.
    struct sigaction guard {}, oldSegv {}, oldBus {};
    guard.sa_handler = OnGuardedFault;
    sigemptyset(&guard.sa_mask);
    guard.sa_flags = SA_NODEFER;
    sigaction(SIGSEGV, &guard, &oldSegv);
    sigaction(SIGBUS, &guard, &oldBus);

    sigjmp_buf resume;
    sigjmp_buf* const outer = t_resume;
    volatile int result = OBJTP_INVALID;
    if (sigsetjmp(resume, 0) == 0) {
        t_resume = &resume;
        result = QueryHost(where);
    }
    t_resume = outer;

    sigaction(SIGBUS, &oldBus, nullptr);
    sigaction(SIGSEGV, &oldSegv, nullptr);
    return result;
}

}  // namespace Varx2

#endif
