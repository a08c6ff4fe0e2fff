// What a scenario asks of the vessels (scenario_files.cpp): a vessel's class, its
// module's saving of its state, and a vessel made again from its block.
//
// A vessel without a module (the host's bare vessel) has the empty class, so its
// block's first line is `NAME:`, and a block of that form makes a bare vessel
// again. (`NAME` alone, without the colon, means the class NAME, as in the
// simulator's scenarios.) A class is saved by its name (VESSEL::GetClassName),
// so a vessel made again finds its module as Modules/CLASS.dll. A bare vessel's
// block has the standard lines (scenario_state.h), which the host writes and
// reads back for it as VESSEL2's defaults do for a module's vessel.
#ifndef VARX_HOST_SCENARIO_VESSELS_H
#define VARX_HOST_SCENARIO_VESSELS_H

#include "Orbitersdk.h"

#include <string>
#include <vector>

namespace simhost {

// The class a scenario names the vessel by; empty for a bare vessel.
std::string SavedClass(OBJHANDLE vessel);
// The vessel module's clbkSaveState on the scenario being written, between the
// block's first line and its END; the standard lines for a bare vessel.
void SaveVesselState(OBJHANDLE vessel, FILEHANDLE scn);
// Makes the vessel of a block: a bare one for the empty class, which takes the
// block's standard lines, else one of that class whose clbkLoadStateEx reads the
// block's lines (without its END). Null,
// with the reason, when the vessel cannot be made.
OBJHANDLE MakeSavedVessel(const std::string& name, const std::string& className,
                          const std::vector<std::string>& lines, std::string* error);

}  // namespace simhost

#endif
