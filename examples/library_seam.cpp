/*
 * Wraps the Windows loader or the POSIX one behind the same three functions, passing the library
 * handle between them as a plain void pointer.
 */
#include "library_seam.h"

#ifdef _WIN32
#include <windows.h>

void* OpenLibrary(const char* path, std::string* why) {
    HMODULE library = LoadLibraryA(path);
    if (library == nullptr && why != nullptr) *why = "LoadLibraryA failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(library);
}

void* LibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

#else
#include <dlfcn.h>

void* OpenLibrary(const char* path, std::string* why) {
    std::string posix(path);
    for (char& c : posix)
        if (c == '\\') c = '/';
    // RTLD_NOW makes an unresolved symbol fail here, not at a later call; RTLD_LOCAL keeps the
    // exports out of other libraries' symbol lookup.
    void* library = dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && why != nullptr) {
        // Kept in a variable because dlerror clears its message once read.
        const char* reason = dlerror();
        *why = reason != nullptr ? reason : "cannot load " + posix;
    }
    return library;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseLibrary(void* library) { dlclose(library); }

#endif
