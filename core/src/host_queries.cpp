// Compiled in the host's C++ ABI: nothing here but calls of the host's SDK.
#include "host_queries.h"

#include "Orbitersdk.h"

extern "C" int VarxHostObjectType(OBJHANDLE handle) { return oapiGetObjectType(handle); }

extern "C" const char* VarxHostVesselName(OBJHANDLE handle) {
    VESSEL* vessel = oapiGetVesselInterface(handle);
    return vessel != nullptr ? vessel->GetName() : nullptr;
}
