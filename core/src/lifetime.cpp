// Load and unload of the library, the core object and the version text.
//
// The state is created by the library's entry point on load, before any export
// can run, and destroyed on unload; nothing is logged or reported either way, and
// the addresses held for structures are dropped without being touched.
//
// On ELF the state goes at the process's exit already, from a handler the load
// registers as an exit handler: exit runs the handlers (C++ static destructors among
// them) in reverse order of registration, and only then the libraries'
// destructors, which glibc runs in load order: a module's ExitModule, called
// from its library's destructor, may run after the core's. Ending the state at the first of these makes exports
// refuse at exit in every order of loading. On Windows the process's exit
// detaches the core like an unload.
#include "core_state.h"
#include "fault_guard.h"

#include <atomic>
#include <new>
#include <thread>
#include <type_traits>

#ifdef _WIN32
#  include <windows.h>
#endif

namespace Varx2 {
namespace {
CoreState* g_state = nullptr;

// Set by EndCoreState; false from the library's mapping on (a library that
// is loaded again is mapped again). Constant-initialised and
// trivially destructible: it is read after every destructor of the core has
// run. Atomic only so that a refused call from another thread is no race.
std::atomic<bool> g_tornDown{false};
static_assert(std::is_trivially_destructible_v<std::atomic<bool>>);

#ifdef _WIN32
// Set at load, with the state: the system's id of the loading thread. Plain
// data, zero (no thread's id) before any code runs. The system's call, not
// std::this_thread::get_id(), which goes through the threads library
// (winpthreads) at three times its cost, and every export asks.
DWORD g_simulationThread;
}  // namespace

bool OnSimulationThread() { return GetCurrentThreadId() == g_simulationThread; }

void AdoptLoadingThread() { g_simulationThread = GetCurrentThreadId(); }
#else
// Set at load, with the state. A function's static, not a global: a global of a
// type with a constructor could be initialised after the load constructor had
// set it, and forget the thread (plain globals like g_state are zero before any
// code runs).
std::thread::id& SimulationThread() {
    static std::thread::id thread;
    return thread;
}
static_assert(std::is_trivially_destructible_v<std::thread::id>, "read by exports after the teardown");
}  // namespace

bool OnSimulationThread() { return std::this_thread::get_id() == SimulationThread(); }

void AdoptLoadingThread() { SimulationThread() = std::this_thread::get_id(); }
#endif

Varx2_Core::~Varx2_Core() = default;

CoreState& State() { return *g_state; }

bool CoreTornDown() { return g_tornDown.load(std::memory_order_relaxed); }

void CreateCoreState() {
    if (g_state != nullptr || CoreTornDown()) return;
    g_state = new CoreState;
    varx::InstallFaultGuard();
}

void EndCoreState() {
    g_tornDown.store(true, std::memory_order_relaxed);
    DestroyCoreState();
}

void DestroyCoreState() {
    delete g_state;
    g_state = nullptr;
    varx::RemoveFaultGuard();
}

}  // namespace Varx2

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        Varx2::AdoptLoadingThread();
        try { Varx2::CreateCoreState(); } catch (...) { return FALSE; }
        break;
    case DLL_PROCESS_DETACH:
        Varx2::EndCoreState();
        break;
    default:
        break;
    }
    return TRUE;
}
#else
// The ELF counterparts of process attach and detach.
// Nothing may be thrown out of a library's load.
// Registered as the library's own (its __dso_handle), so dlclose runs it and
// drops it with the library; atexit's handlers are the library's too, but
// ThreadSanitizer registers those as the process's, and called this one at exit
// in the unmapped library.
extern "C" int __cxa_atexit(void (*)(void*), void*, void*);
extern "C" void* __dso_handle __attribute__((visibility("hidden")));
static void Varx2AtExit(void*) { Varx2::EndCoreState(); }
__attribute__((constructor)) static void Varx2Attach() {
    Varx2::AdoptLoadingThread();
    try {
        Varx2::CreateCoreState();
    } catch (...) {
    }
    __cxa_atexit(Varx2AtExit, nullptr, &__dso_handle);
}
__attribute__((destructor)) static void Varx2Detach() { Varx2::EndCoreState(); }
#endif
