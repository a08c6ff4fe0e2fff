// The SDK's module support, linked into each plug-in module.
//
// The library's entry point hands the module's instance to the host (InitLib,
// where the host writes the module's log line and calls its InitModule) and
// keeps the module's exit function, found by name in the library's own exports
// ("ExitModule", or the older "opcDLLExit"), to call it when the library is
// unloaded. So a module's exit runs exactly when its library goes, however the
// host unloads it. GetModuleVersion answers the SDK's version number.
#include "module_support.h"

namespace {

using ExitFunction = void (*)(HINSTANCE);

HINSTANCE g_instance = nullptr;
ExitFunction g_exit = nullptr;

char g_sdkDate[] = "Aug 30 2010";

}  // namespace

DLLCLBK int GetModuleVersion(void) {
    static int version = 0;   // 0: not yet computed
    if (version == 0) version = OrbiterSupportDate2Int(g_sdkDate);
    return version;
}

#ifdef _WIN32

namespace {
ExitFunction FindExit(HINSTANCE self, const char* name) {
    return reinterpret_cast<ExitFunction>(reinterpret_cast<void*>(GetProcAddress(self, name)));
}
}  // namespace

BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_instance = hModule;
        OrbiterSupportInitLib(hModule);
        g_exit = FindExit(hModule, "ExitModule");
        if (g_exit == nullptr) g_exit = FindExit(hModule, "opcDLLExit");
        break;
    case DLL_PROCESS_DETACH:
        if (g_exit != nullptr) g_exit(hModule);
        break;
    default:
        break;
    }
    return TRUE;
}

#else
#include <dlfcn.h>

namespace {

ExitFunction FindExit(void* self, const char* name) {
    return reinterpret_cast<ExitFunction>(dlsym(self, name));
}

// The ELF counterparts of process attach and detach. The instance handle is the
// library's dlopen handle, the same value the host's dlopen returned; taking it
// adds a reference, which is given back at once so the library can still unload.
__attribute__((constructor)) void ModuleAttach() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&ModuleAttach), &info) == 0 || info.dli_fname == nullptr) return;
    void* self = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (self == nullptr) return;
    g_instance = self;
    OrbiterSupportInitLib(self);
    g_exit = FindExit(self, "ExitModule");
    if (g_exit == nullptr) g_exit = FindExit(self, "opcDLLExit");
    dlclose(self);
}

__attribute__((destructor)) void ModuleDetach() {
    if (g_exit != nullptr) g_exit(g_instance);
}

}  // namespace
#endif
