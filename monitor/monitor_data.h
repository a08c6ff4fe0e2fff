// MonitorData: the monitor's one shared state, made by the first MFD that opens
// and kept while the plug-in is loaded.
//
// Invariants: varHeaders, varKeys and varValues always have the same length, and
// entry i of each describes the same variable, in the core's key order;
// actLines and actKeys likewise, newest entry first. The listings change only in
// Refresh, which replaces them whole, and at a simulation's end, which empties
// them. The registry owns its records jointly with
// the MFD instances that show them, so removing a record never pulls it from under
// an MFD that is still open.
#ifndef VARNEX_MFD_MONITOR_DATA_H
#define VARNEX_MFD_MONITOR_DATA_H

#include "core_client.h"

#include <memory>
#include <string>
#include <vector>

struct MfdState;

struct MfdStateEntry {
    VESSEL* vessel;
    UINT position;
    std::shared_ptr<MfdState> state;
};

class MonitorData {
public:
    MonitorData();

    // Rebuilds the listings when more than 2 s of simulation time have passed
    // since the last rebuild, or when time has gone back (a new simulation).
    void Refresh(double simt);
    // The simulation has ended: its listing goes with it, so that the next one
    // shows none of it, and that one's first step (time runs from 0 again)
    // rebuilds, as a fresh MonitorData's first Refresh does. The scroll
    // positions stay.
    void SimulationEnded();

    // The record of (vessel, position), or null.
    std::shared_ptr<MfdState> FindState(const VESSEL* vessel, UINT position) const;
    void AddState(VESSEL* vessel, UINT position, std::shared_ptr<MfdState> state);
    // Removes the records of one vessel, or all of them.
    void RemoveStates(const VESSEL* vessel);
    void RemoveAllStates();

    std::vector<MfdStateEntry> mfdStates;
    CoreClient core;
    std::vector<std::string> varHeaders, varKeys, varValues;
    std::vector<std::string> actLines, actKeys;
    std::string coreVersion;   // "Core: " and the core's version, or empty without a core
    int varScroll = 0;         // first entry shown in the Variables and Data modes
    int actScroll = 0;         // first entry shown in the Activity mode
    double lastRefresh = 0;    // simulation time of the last rebuild

private:
    void RebuildVariables();
    void RebuildActivity();
};

#endif
