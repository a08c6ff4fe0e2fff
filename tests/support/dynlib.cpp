/*
 * Wraps the platform's loader, Win32's or the dlopen family, behind the same four functions.
 */
#include "dynlib.h"

#ifdef _WIN32
#include <windows.h>

namespace testsupport {
void* OpenLibrary(const std::string& path) { return LoadLibraryA(path.c_str()); }
void* FindSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
std::string LastLoaderError() { return "error " + std::to_string(GetLastError()); }
}  // namespace testsupport

#else
#include <dlfcn.h>

namespace testsupport {
// RTLD_NOW makes an unresolved symbol fail here, not at its first call; RTLD_LOCAL keeps the
// library's symbols from those loaded later.
void* OpenLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }
void CloseLibrary(void* library) { dlclose(library); }
std::string LastLoaderError() {
    const char* e = dlerror();
    // dlerror answers null when nothing failed since its last call, and a std::string must not be
    // built from null.
    return e ? e : "";
}
}  // namespace testsupport
#endif
