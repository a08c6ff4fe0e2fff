// The stand-in host's platform calls (platform.h): a Windows body and a
// dlfcn body.
#include "platform.h"
#include "undefined_symbols.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <direct.h>
#include <windows.h>

namespace simhost {

void* OpenLibrary(const std::string& path, std::string* error) {
    HMODULE h = LoadLibraryA(path.c_str());
    if (h == nullptr && error) *error = "cannot load " + path + ": error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(h);
}

void* LibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool LibraryMapped(const std::string& path) {
    // GetModuleHandleA needs backslashes in a path, so Modules/Foo.dll is looked up as
    // Modules\Foo.dll.
    std::string windows = path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    // This look-up adds no reference, so there is nothing to release.
    return GetModuleHandleA(windows.c_str()) != nullptr;
}

std::string LibraryFileName(void* library) {
    char path[MAX_PATH * 4];
    // A failed call returns 0, which leaves the file name empty.
    DWORD n = GetModuleFileNameA(static_cast<HMODULE>(library), path, sizeof path);
    std::string file(path, n);
    std::size_t slash = file.find_last_of("\\/");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

const void* LibraryOf(const void* code) {
    HMODULE h = nullptr;
    // FROM_ADDRESS makes the call read its second argument as an address instead of a name;
    // UNCHANGED_REFCOUNT means the caller has no reference to give back.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(code), &h))
        return nullptr;
    // A Windows module handle is the load address, so this equals what OpenLibrary returned for
    // the same library.
    return reinterpret_cast<const void*>(h);
}

bool ChangeDirectory(const std::string& dir, std::string* error) {
    if (_chdir(dir.c_str()) == 0) return true;
    if (error) *error = "cannot enter " + dir + ": " + std::strerror(errno);
    return false;
}

std::string CurrentDirectory() {
    char buffer[MAX_PATH * 4];
    if (_getcwd(buffer, sizeof buffer) == nullptr) return "";
    std::string dir(buffer);
    // Forward slashes, so that both bodies answer in the same form.
    for (char& c : dir)
        if (c == '\\') c = '/';
    return dir;
}

bool IsAbsolutePath(const std::string& path) {
    return (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

}  // namespace simhost

#else
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace simhost {

// A library that lacks symbols is named with all of them, by their source
// names (the loader names only its first, mangled).
void* OpenLibrary(const std::string& path, std::string* error) {
    // Drops any message left by an earlier call, so that the one read below belongs to this
    // dlopen.
    dlerror();
    // RTLD_NOW binds every function at once: a missing one fails here and not at its first call.
    // RTLD_LOCAL keeps the library's symbols out of the look-ups of libraries loaded later.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr && error) {
        // Reading the message also clears it, so it is fetched once and kept.
        const char* why = dlerror();
        *error = why ? why : "cannot load " + path;
        // Other failures, such as a missing file, keep the loader's own message and the file is
        // not read.
        const std::vector<std::string> missing =
            error->find("undefined symbol") != std::string::npos ? UndefinedSymbols(path) : std::vector<std::string>{};
        // With an empty list the loader's message stands. Two missing names give "PATH: undefined
        // symbols: a, b".
        if (!missing.empty()) {
            *error = path + (missing.size() == 1 ? ": undefined symbol: " : ": undefined symbols: ");
            for (std::size_t i = 0; i < missing.size(); ++i) *error += (i > 0 ? ", " : "") + missing[i];
        }
    }
    return h;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseLibrary(void* library) { dlclose(library); }

bool LibraryMapped(const std::string& path) {
    // RTLD_NOLOAD loads nothing, but on success it does take a reference, which the dlclose below
    // gives back; without that the library could never be unmapped.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h == nullptr) return false;
    dlclose(h);
    return true;
}

std::string LibraryFileName(void* library) {
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) return "";
    std::string file(map->l_name);
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The answer is the base address, not a dlopen handle, so it must not be passed to LibrarySymbol
// or CloseLibrary here. An address in no loaded library gives null.
const void* LibraryOf(const void* code) {
    Dl_info info;
    if (dladdr(code, &info) == 0) return nullptr;
    return info.dli_fbase;
}

bool ChangeDirectory(const std::string& dir, std::string* error) {
    if (chdir(dir.c_str()) == 0) return true;
    if (error) *error = "cannot enter " + dir + ": " + std::strerror(errno);
    return false;
}

std::string CurrentDirectory() {
    char buffer[4096];
    // A path too long for the buffer makes getcwd fail, which gives an empty string.
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace simhost
#endif
