// The link's seam to the host: everything of the plug-in that meets the host's
// C++ ABI, and the C-linkage calls between that part and the rest (as the
// monitor's, monitor/host_abi.h, which says why). host_abi.cpp holds the module
// object; sdk_calls.cpp the SDK calls, which the benchmarks build in too.
// Nothing thrown crosses the seam.
#ifndef VARNEX_LINK_HOST_ABI_H
#define VARNEX_LINK_HOST_ABI_H

#include "Orbitersdk.h"

extern "C" {

// ---- Host services (sdk_calls.cpp) [sim-thread] --------------------------------------
void VlnkWriteLog(const char* line);
// The name of a live vessel's interface; null when there is none. The handle
// may be stale: call under the fault guard.
const char* VlnkVesselName(OBJHANDLE handle);
OBJHANDLE VlnkVesselByName(const char* name);
OBJHANDLE VlnkObjectByName(const char* name);
// The object's name into name (n bytes with the terminator). Under the fault guard.
void VlnkObjectName(OBJHANDLE handle, char* name, int n);
double VlnkSimTime(void);

// The module object (host_abi.cpp), handed to the host with VlnkRegisterModule.
oapi::Module* VlnkNewModule(HINSTANCE instance);
void VlnkRegisterModule(oapi::Module* module);
void VlnkDeleteModule(oapi::Module* module);

// ---- The link's answers (module.cpp): the module object's notifications -----------------
void VlnkSimulationStart(void);
void VlnkSimulationEnd(void);
void VlnkPostStep(double simt);
void VlnkPause(bool paused);

}  // extern "C"

#endif
