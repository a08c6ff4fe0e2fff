// MonitorData: the monitor's one shared state, made by the first MFD that opens
// and kept while the plug-in is loaded.
//
// Invariants: varHeaders, varKeys and varValues always have the same length, and
// entry i of each describes the same variable, in the core's key order;
// actLines and actKeys likewise, newest entry first. The listings change only in
// Refresh, which replaces them whole, and at a simulation's end, which empties
// them; everything else reads them through the functions below, so nothing
// outside can break those invariants. The registry owns its records jointly with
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

    // The listings, as the last rebuild left them (see the invariants above).
    const std::vector<std::string>& VarHeaders() const { return varHeaders; }
    const std::vector<std::string>& VarKeys() const { return varKeys; }
    const std::vector<std::string>& VarValues() const { return varValues; }
    const std::vector<std::string>& ActLines() const { return actLines; }
    const std::vector<std::string>& ActKeys() const { return actKeys; }
    // "Core: " and the core's version, or empty without a core.
    const std::string& CoreVersion() const { return coreVersion; }
    // The first entry shown of the variables (the Variables and Data views) and
    // of the activity; the views page them, so they are the views' to change.
    int& VarScroll() { return varScroll; }
    int& ActScroll() { return actScroll; }

    // The record of (vessel, position), or null.
    std::shared_ptr<MfdState> FindState(const VESSEL* vessel, UINT position) const;
    void AddState(VESSEL* vessel, UINT position, std::shared_ptr<MfdState> state);
    // Removes the records of one vessel, or all of them.
    void RemoveStates(const VESSEL* vessel);
    void RemoveAllStates();
    const std::vector<MfdStateEntry>& MfdStates() const { return mfdStates; }

    // The monitor's use of the core (RST resets its log through it).
    CoreClient& Core() { return core; }

private:
    void RebuildVariables();
    void RebuildActivity();

    // In the order they are made: the registry, then the core's binding.
    std::vector<MfdStateEntry> mfdStates;
    CoreClient core;
    std::vector<std::string> varHeaders, varKeys, varValues;
    // The value each row of varValues was written from (its type code and bytes),
    // or empty for a row whose text was not: a value read again unchanged keeps
    // its text.
    std::vector<std::string> varShown;
    std::vector<std::string> actLines, actKeys;
    std::string coreVersion;
    int varScroll = 0;
    int actScroll = 0;
    double lastRefresh = 0;    // simulation time of the last rebuild
};

#endif
