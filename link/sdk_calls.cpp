// The SDK calls the link makes, in the host's C++ ABI (host_abi.h).
#include "host_abi.h"

extern "C" {

void VlnkWriteLog(const char* line) { oapiWriteLog(const_cast<char*>(line)); }

const char* VlnkVesselName(OBJHANDLE handle) {
    VESSEL* vessel = oapiGetVesselInterface(handle);
    return vessel != nullptr ? vessel->GetName() : nullptr;
}

OBJHANDLE VlnkVesselByName(const char* name) { return oapiGetVesselByName(const_cast<char*>(name)); }
OBJHANDLE VlnkObjectByName(const char* name) { return oapiGetObjectByName(const_cast<char*>(name)); }
void VlnkObjectName(OBJHANDLE handle, char* name, int n) { oapiGetObjectName(handle, name, n); }
double VlnkSimTime(void) { return oapiGetSimTime(); }

}  // extern "C"
