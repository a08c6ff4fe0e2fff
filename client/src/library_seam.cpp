// The platform's library loader (varx_client.h): a Windows body and a dlfcn body.
#include "varx_client.h"

#ifdef _WIN32
#include <windows.h>

namespace varx {

void* OpenLibrary(const char* path, std::string* why) {
    HMODULE library = LoadLibraryA(path);
    if (library == nullptr && why != nullptr)
        *why = std::string("cannot load ") + path + ": error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(library);
}

void* LibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace varx

#else
#include <dlfcn.h>

namespace varx {

void* OpenLibrary(const char* path, std::string* why) {
    // Works on a copy because path is const: "bin\core.so" is opened as "bin/core.so".
    std::string posix(path);
    for (char& c : posix)
        if (c == '\\') c = '/';
    // Clears any message left by an earlier dl call, so that the one read after a failure belongs
    // to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved function fail the load here, not at its first call; RTLD_LOCAL
    // keeps the library's symbols out of later libraries' lookups.
    void* library = dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && why != nullptr) {
        // dlerror forgets the message once it returns it, so one call serves both the test and the
        // text.
        const char* reason = dlerror();
        *why = reason != nullptr ? reason : "cannot load " + posix;
    }
    return library;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseLibrary(void* library) { dlclose(library); }

}  // namespace varx
#endif
