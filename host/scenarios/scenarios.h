// The stand-in host's scenario files: the door of host/scenarios/. A scenario
// file in the simulator's layout is written and read back through the save and
// load callbacks of vessels and plug-ins (scenario_files.cpp: SaveScenario and
// LoadScenario, host_world.h); its lines are read by the files' line reader and
// a vessel's standard lines are the files' (files/standard_lines.h).
//
// What a scenario asks of the vessels (scenario_vessels.cpp): a vessel's class
// and a vessel made again from its block; its module saves its state
// (SaveVesselState, modules/modules.h).
//
// A vessel without a module (the host's bare vessel) has the empty class, so its
// block's first line is `NAME:`, and a block of that form makes a bare vessel
// again. (`NAME` alone, without the colon, means the class NAME, as in the
// simulator's scenarios.) A class is saved by its name (VESSEL::GetClassName),
// so a vessel made again finds its class file, and so its module, by that name. A bare vessel's
// block has the standard lines (files/standard_lines.h), which the host writes and
// reads back for it as VESSEL2's defaults do for a module's vessel.
#ifndef VARX_HOST_SCENARIOS_H
#define VARX_HOST_SCENARIOS_H

#include "Orbitersdk.h"

#include <string>
#include <vector>

namespace simhost {

// The class a scenario names the vessel by; empty for a bare vessel.
std::string SavedClass(OBJHANDLE vessel);
// Makes the vessel of a block: a bare one for the empty class, which takes the
// block's standard lines, else one of that class whose clbkLoadStateEx reads the
// block's lines (without its END). Null,
// with the reason, when the vessel cannot be made.
OBJHANDLE MakeSavedVessel(const std::string& name, const std::string& className,
                          const std::vector<std::string>& lines, std::string* error);

// At a simulation's start (the wiring's SimulationStarted): the MFD sections of
// the scenario loaded last open on the focus vessel and read their lines; its
// date is used up.
void OpenScenarioMfds();

}  // namespace simhost

#endif
