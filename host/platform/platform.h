// The stand-in host's few platform calls, in one place, and the door of
// host/platform/: libraries, code addresses and the current directory. A dlfcn
// body and a Windows body (platform.cpp); no other room sees an #ifdef for them.
#ifndef VARX_HOST_PLATFORM_H
#define VARX_HOST_PLATFORM_H

#include <string>

namespace simhost {

// Loads the library at path (the handle is the module's instance handle); null
// with the loader's reason in *error.
void* OpenLibrary(const std::string& path, std::string* error);
void* LibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);
// Whether the library at path is mapped in the process now.
bool LibraryMapped(const std::string& path);
// The file name (without its folder) of a loaded library.
std::string LibraryFileName(void* library);
// The load address of the library (or program) whose code lies at `code`.
const void* LibraryOf(const void* code);

bool ChangeDirectory(const std::string& dir, std::string* error);
std::string CurrentDirectory();
bool IsAbsolutePath(const std::string& path);

}  // namespace simhost

#endif
