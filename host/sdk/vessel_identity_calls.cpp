// VESSEL's members about the vessel's identity and its record of events: its
// class (its module's, modules/vessel_modules.cpp), its flight status and focus,
// and RecordEvent (kept by the world, RecordedEvents in host_records.h). The
// handle and the name are in abi/object_queries.cpp.
#include "modules/modules.h"
#include "world/world.h"

char* VESSEL::GetClassName() const {
    // A vessel without a module has no class: an empty name, never null, since
    // callers print it.
    static char none[] = "";
    char* name = simhost::VesselClassName(GetHandle());
    return name != nullptr ? name : none;
}

DWORD VESSEL::GetFlightStatus() const { return 0; }   // flying, never landed
bool VESSEL::Playback() const { return false; }       // no recording is ever played back

void VESSEL::RecordEvent(const char* event_type, const char* event) const {
    simhost::RecordEvent(GetHandle(), event_type, event);
}
