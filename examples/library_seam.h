// The platform's library loader, in one place: the rest of the samples never see
// an #ifdef. Paths are written the Windows way (".\\Modules\\Varx2.dll"),
// relative to the host's working directory; on POSIX the backslashes become
// slashes. A library is loaded once per process, so every client that opens the
// core's path shares the one core.
#ifndef VARX_EXAMPLES_LIBRARY_SEAM_H
#define VARX_EXAMPLES_LIBRARY_SEAM_H

#include <string>

// The library at `path`, loaded or counted once more; null when it cannot be
// loaded, with the loader's reason in *why when why is not null.
void* OpenLibrary(const char* path, std::string* why = nullptr);
// The address of the export `name`; null when the library has none.
void* LibrarySymbol(void* library, const char* name);
// Gives back one use of a library that OpenLibrary answered. Not to be called
// from a library's own entry point (Windows forbids unloading there).
void CloseLibrary(void* library);

#endif
