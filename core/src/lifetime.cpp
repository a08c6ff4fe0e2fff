// Load and unload of the library, the core object and the version text.
//
// The state is created by the library's entry point on load, before any export
// can run, and destroyed on unload; nothing is logged or reported either way, and
// the addresses held for structures are dropped without being touched.
#include "core_state.h"
#include "fault_guard.h"

#include <new>
#include <thread>

namespace Varx2 {
namespace {
CoreState* g_state = nullptr;

// Set at load, with the state. A function's static, not a global: a global of a
// type with a constructor could be initialised after the load constructor had
// set it, and forget the thread (plain globals like g_state are zero before any
// code runs).
std::thread::id& SimulationThread() {
    static std::thread::id thread;
    return thread;
}
}  // namespace

bool OnSimulationThread() { return std::this_thread::get_id() == SimulationThread(); }

void AdoptLoadingThread() { SimulationThread() = std::this_thread::get_id(); }

Varx2_Core::~Varx2_Core() = default;

CoreState& State() { return *g_state; }

void CreateCoreState() {
    if (g_state != nullptr) return;
    g_state = new CoreState;
    varx::InstallFaultGuard();
}

void DestroyCoreState() {
    delete g_state;
    g_state = nullptr;
    varx::RemoveFaultGuard();
}

}  // namespace Varx2

#ifdef _WIN32
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        Varx2::AdoptLoadingThread();
        try { Varx2::CreateCoreState(); } catch (...) { return FALSE; }
        break;
    case DLL_PROCESS_DETACH:
        Varx2::DestroyCoreState();
        break;
    default:
        break;
    }
    return TRUE;
}
#else
// The ELF counterparts of process attach and detach.
// Nothing may be thrown out of a library's load.
__attribute__((constructor)) static void Varx2Attach() {
    Varx2::AdoptLoadingThread();
    try {
        Varx2::CreateCoreState();
    } catch (...) {
    }
}
__attribute__((destructor)) static void Varx2Detach() { Varx2::DestroyCoreState(); }
#endif
