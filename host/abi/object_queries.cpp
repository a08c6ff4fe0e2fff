// The SDK's object queries, its VESSEL interface, the log and the debug line, as
// the host exports them (plugin_abi.h). Nothing here but hand-overs to the world.
#include "plugin_abi.h"

int oapiGetObjectType(OBJHANDLE hObj) { return SimhostObjectType(hObj); }
VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel) { return SimhostVesselInterface(hVessel); }
VESSEL* oapiGetFocusInterface() { return SimhostFocusInterface(); }

void oapiWriteLog(char* line) {
    if (line != nullptr) SimhostWriteLog(line);
}

char* oapiDebugString() { return SimhostDebugLine(); }

void oapiDebugString(const char* str) {
    char* line = SimhostDebugLine();
    int i = 0;
    for (; str != nullptr && str[i] != '\0' && i < kSimhostDebugLineSize - 1; ++i) line[i] = str[i];
    line[i] = '\0';
}

VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel)
    : vessel(static_cast<Vessel*>(hVessel)), flightmodel(static_cast<short>(fmodel)), version(0) {}

// The SDK declares the result const; the qualifier means nothing on a pointer value.
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const OBJHANDLE VESSEL::GetHandle() const { return vessel; }

char* VESSEL::GetName() const { return SimhostRecordName(vessel); }
