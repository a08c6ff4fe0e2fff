// Compiled in the host's C++ ABI: nothing here but calls of the host's SDK.
#include "host_queries.h"

#include "Orbitersdk.h"

extern "C" int VarxHostObjectType(OBJHANDLE handle) { return oapiGetObjectType(handle); }

extern "C" void VarxHostFrame(double* sysTime, DWORD* vessels, OBJHANDLE* lastVessel) {
    *sysTime = oapiGetSysTime();
    *vessels = oapiGetVesselCount();
    *lastVessel = *vessels > 0 ? oapiGetVesselByIndex(static_cast<int>(*vessels - 1)) : nullptr;
}

extern "C" const char* VarxHostVesselName(OBJHANDLE handle) {
    VESSEL* vessel = oapiGetVesselInterface(handle);
    return vessel != nullptr ? vessel->GetName() : nullptr;
}
