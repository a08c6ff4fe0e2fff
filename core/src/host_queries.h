// The core's calls into the host, behind a C-linkage seam.
//
// Rationale: the host's SDK functions have C++ linkage in the host's own C++ ABI
// (Microsoft's, in the simulator). This pair is the only code of the core that
// names them; host_queries.cpp is compiled in the host's ABI, and the rest of
// the core, whatever compiler builds it, reaches the host through these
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

// What marks the frame the host is in: its system time (oapiGetSysTime, set once
// at each frame's start), the count of vessels (oapiGetVesselCount) and the last
// of them by index (null when there is none). Reads through no caller's handle.
// Out-parameters rather than a returned structure: nothing but plain values
// crosses between the two compilers. [sim-thread]
void VarxHostFrame(double* sysTime, DWORD* vessels, OBJHANDLE* lastVessel);

}

#endif
