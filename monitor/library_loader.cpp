/*
 * Maps three loader calls onto LoadLibraryA and its companions on Windows and onto dlopen's family
 * elsewhere, with the library as an opaque pointer.
 */
#include "library_loader.h"

#ifdef _WIN32
#include <windows.h>

void* LoadLibraryAt(const char* path) { return LoadLibraryA(path); }

void* FindExport(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void ReleaseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

#else
#include <dlfcn.h>

#include <string>

void* LoadLibraryAt(const char* path) {
    std::string posix(path);
    // dlopen takes no backslash as a separator: .\Modules\Varx2.dll becomes ./Modules/Varx2.dll.
    for (char& c : posix)
        if (c == '\\') c = '/';
    return dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindExport(void* library, const char* name) { return dlsym(library, name); }

void ReleaseLibrary(void* library) { dlclose(library); }

#endif
