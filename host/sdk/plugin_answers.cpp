// What the plug-ins' side of the ABI seam asks of the model and the files
// (abi/plugin_abi.h): the object queries' reads through a handle, the log and the
// debug line, and VESSEL2's defaults on the standard scenario lines. Nothing here
// but hand-overs; the registrations and the drawing tools are answered by the
// rooms that keep them (modules/plugins.cpp, instruments/).
#include "abi/plugin_abi.h"
#include "files/files.h"
#include "world/world.h"

static_assert(kSimhostDebugLineSize == simhost::kDebugLineSize, "one size of the debug line on both sides");

extern "C" {

int SimhostObjectType(OBJHANDLE hObj) { return simhost::RecordType(hObj); }
VESSEL* SimhostVesselInterface(OBJHANDLE hVessel) { return simhost::RecordInterface(hVessel); }
VESSEL* SimhostFocusInterface(void) { return simhost::FocusInterface(); }
char* SimhostRecordName(const Vessel* record) { return simhost::RecordName(record); }

void SimhostWriteLog(const char* line) { simhost::WriteLog(line); }
char* SimhostDebugLine(void) { return simhost::DebugLine(); }

void SimhostWriteStandardLines(OBJHANDLE hVessel, FILEHANDLE scn) { simhost::WriteStandardLines(hVessel, scn); }
void SimhostParseScenarioLine(OBJHANDLE hVessel, char* line, void* status) {
    simhost::ParseStandardLine(hVessel, line, status);
}
bool SimhostNextScenarioLine(FILEHANDLE scn, char** line) { return simhost::NextScenarioLine(scn, line); }
void SimhostApplyVesselStatus2(OBJHANDLE hVessel, const void* status) { simhost::ApplyVesselStatus2(hVessel, status); }

}  // extern "C"
