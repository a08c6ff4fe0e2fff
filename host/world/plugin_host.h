// What the parts of the stand-in host's plug-in side need of each other.
#ifndef VARX_HOST_PLUGIN_HOST_H
#define VARX_HOST_PLUGIN_HOST_H

#include "Orbitersdk.h"

namespace simhost {

// The load address of the library (or program) whose code lies at `code`; a
// registration belongs to the library whose code made it.
const void* LibraryOf(const void* code);

// Closes the MFDs on a vessel, all MFDs, or the MFDs in modes registered by a
// library (while its code is still mapped).
void CloseMfdsOn(OBJHANDLE vessel);
void CloseAllMfds();
void CloseMfdsOfLibrary(const void* library);
// Drops the mode records of an unloaded library; none of its MFDs is open.
void DropModesOfLibrary(const void* library);

}  // namespace simhost

#endif
