// The core's calls into the host, behind a C-linkage seam.
//
// Rationale: the host's SDK functions have C++ linkage in the host's own C++ ABI
// (Microsoft's, in the simulator). This pair is the only code of the core that
// names them; host_queries.cpp is compiled in the host's ABI, and the rest of
// the core, whatever compiler builds it, reaches the host through these two
// functions alone.
#ifndef VARX2_HOST_QUERIES_H
#define VARX2_HOST_QUERIES_H

#include "OrbiterAPI.h"

extern "C" {

// oapiGetObjectType(handle): reads through the handle, so a stale one faults;
// call it under the fault guard. [sim-thread]
int VarxHostObjectType(OBJHANDLE handle);

// The name of the vessel of the handle (oapiGetVesselInterface, VESSEL::GetName),
// owned by the host; null when the host has no vessel interface or no name for
// it. The handle must be a live vessel's. [sim-thread]
const char* VarxHostVesselName(OBJHANDLE handle);

}

#endif
