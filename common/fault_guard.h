// A guard for calls into the host through handles that callers hand over.
//
// Rationale: a module may hand over a handle whose object the host has deleted,
// or the address of no handle at all. The host's queries trust what they are
// given and fault on such a handle; in the simulator's process that fault would
// end the flight. Under the guard, a fault raised while a guarded step runs ends
// that step instead, and the caller is told which one.
//
// Each library that links this has a guard of its own (the names are hidden):
// its fault handling is installed by InstallFaultGuard and taken away by
// RemoveFaultGuard, which the library must call before it is unloaded. A fault
// that no guarded step of this library raised goes on to whatever handled faults
// before, so the host's own fault handling is undisturbed.
#ifndef VARX_FAULT_GUARD_H
#define VARX_FAULT_GUARD_H

#include <cstddef>

#ifndef _WIN32
#  include <setjmp.h>
#endif

namespace varx {

void InstallFaultGuard();
// Puts back the fault handling that was there before, where the guard's is still
// the one installed.
void RemoveFaultGuard();
bool FaultGuardInstalled();
// Installs the guard where it is not, and puts its handler back where another
// was installed over it since (that one then gets the faults that are not the
// guard's). A system call or two: RunGuarded does not ask, its callers choose
// where to.
#ifdef _WIN32
inline void EnsureFaultGuard() {
    if (!FaultGuardInstalled()) InstallFaultGuard();
}
#else
void EnsureFaultGuard();
#endif

namespace guard_detail {
#ifdef _WIN32
using ResumePoint = void* [5];   // a __builtin_setjmp buffer
#  define VARX_GUARD_RESUME_POINT(point) __builtin_setjmp(point)
#else
using ResumePoint = sigjmp_buf;
#  define VARX_GUARD_RESUME_POINT(point) sigsetjmp(point, 0)
#endif
// What is armed now (a guarded step of an outer RunGuarded, or nothing); Arm
// arms the guard on this thread to resume at `point`; Disarm puts back what
// Armed answered.
void* Armed();
void Arm(ResumePoint* point);
void Disarm(void* outer);
}  // namespace guard_detail

// Runs step(i) for i = 0 .. n-1 on this thread with the guard armed once; when
// step i faults, runs onFault(i) and goes on with i + 1. Installs the guard first
// if it is not. Steps must not throw, and must leave nothing to clean up if they
// stop part way (no locks, no allocations). [one thread at a time]
//
// A template, so that the steps are compiled into the loop; the compiler keeps
// it a function of its own (it sets a resume point), whose frame the jump back
// from a fault returns to.
template <typename Step, typename OnFault>
void RunGuarded(std::size_t n, Step& step, OnFault& onFault) {
    if (!FaultGuardInstalled()) InstallFaultGuard();
    guard_detail::ResumePoint point;
    void* const outer = guard_detail::Armed();   // set before the resume point: kept across the jump
    volatile std::size_t i = 0;
    if (VARX_GUARD_RESUME_POINT(point) != 0) {
        onFault(std::size_t{i});   // step i faulted: go on with the next
        i = i + 1;
    }
    guard_detail::Arm(&point);
    for (; i < n; i = i + 1) step(std::size_t{i});
    guard_detail::Disarm(outer);
}

// ask() under the guard: its answer, or `fallback` when it faults or throws.
template <typename T, typename Ask>
T GuardedAnswer(Ask ask, T fallback) {
    T answer = fallback;
    auto step = [&](std::size_t) {
        try {
            answer = ask();
        } catch (...) {
            answer = fallback;
        }
    };
    auto faulted = [&](std::size_t) { answer = fallback; };
    RunGuarded(1, step, faulted);
    return answer;
}

// Installs the guard for the length of a scope, unless it was installed already.
class FaultGuardScope {
public:
    FaultGuardScope() : installed_(!FaultGuardInstalled()) {
        if (installed_) InstallFaultGuard();
    }
    ~FaultGuardScope() {
        if (installed_) RemoveFaultGuard();
    }
    FaultGuardScope(const FaultGuardScope&) = delete;
    FaultGuardScope& operator=(const FaultGuardScope&) = delete;

private:
    bool installed_;
};

}  // namespace varx

#endif
