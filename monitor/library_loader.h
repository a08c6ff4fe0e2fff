// Loading a library by path and finding its exports by name: the one place that
// knows the platform's loader. Paths are written the Windows way
// (".\\Modules\\Varx2.dll"), relative to the current directory.
#ifndef VARNEX_MFD_LIBRARY_LOADER_H
#define VARNEX_MFD_LIBRARY_LOADER_H

// The library at path, loaded (or its use counted once more); null when it cannot be.
void* LoadLibraryAt(const char* path);
// The address of the export `name`; null when the library has none.
void* FindExport(void* library, const char* name);
// Gives back one use of a library that LoadLibraryAt answered.
void ReleaseLibrary(void* library);

#endif
