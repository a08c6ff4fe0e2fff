// Enumeration of the stored variables, one per call, in key order.
#ifndef VARX2_ENUMERATION_H
#define VARX2_ENUMERATION_H

#include "Orbitersdk.h"
#include "store_types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Varx2 {

struct FindFilters {
    const char* requester;
    const char* module;     // "*" passes every module
    const char* variable;   // "*" passes every variable
    OBJHANDLE vessel;       // null passes every vessel
    bool excludeOwn;        // pass over the requester's own variables
};

// The names are views into the stored key: valid until the stores next change.
struct FoundVariable {
    char type;
    std::string_view module, variable;
    OBJHANDLE vessel;
};

// The vessels a walk has met, in key order: the live ones side by side, to be
// asked about again all at once, and the one of the key it stands at.
struct PrefixVessels {
    std::vector<OBJHANDLE> live;
    OBJHANDLE last = nullptr;
    bool lastLive = false;
    bool any = false;

    void Add(OBJHANDLE vessel, bool known) {
        any = true;
        last = vessel;
        lastLive = known;
        if (known) live.push_back(vessel);
    }
};

// The frame the host is in, as the core can tell it (enumeration.cpp says why
// these three).
struct FrameMark {
    double sysTime = -1;
    unsigned long vessels = 0;
    OBJHANDLE lastVessel = nullptr;
    bool operator==(const FrameMark& o) const {
        return sysTime == o.sysTime && vessels == o.vessels && lastVessel == o.lastVessel;
    }
};

// The enumeration's own state: where the last delivering call ended, the
// vessels the walks pass over as departed, and room its checks reuse. Only its
// functions change it; the rest of the core tells it what it needs to know
// (OnVesselLive).
class Enumeration {
public:
    // The match number `index` (0 first) under the filters, as a walk of
    // TypeIndex from its first key finds it. Stale variables met on the way are
    // removed. False when there are no more matches.
    bool Find(int index, const FindFilters& filters, FoundVariable* found);

    // The host knows `vessel` as a live vessel now (a request's check found it):
    // should it be one the walks pass over as departed, they stop doing so.
    void OnVesselLive(OBJHANDLE vessel);

    // The vessels the host has answered as gone whose structures are still
    // stored, in handle order (the keys' order), each of its handle's current
    // generation. A walk passes over their structures without asking the host
    // again, until OnVesselLive.
    const std::vector<OBJHANDLE>& DepartedVessels() const { return departed_; }
    bool NotedDeparted(OBJHANDLE vessel) const;
    // Notes a vessel not noted yet, as a walk does.
    void NoteDeparted(OBJHANDLE vessel);

    // One call's walk, known only to the walk's own code (enumeration.cpp).
    struct WalkState;

private:
    // Where the last delivering call ended, so that the next call of the same
    // enumeration need not walk the keys before it again: at the entry it handed
    // out, which TypeIndex keeps (VariableIndex::Delivered) while it is unchanged.
    struct Cursor {
        bool valid = false;
        std::uint64_t generationsStarted = 0;   // VesselNotes::GenerationsStarted when its walk began
        std::string requester, module, variable;
        OBJHANDLE vessel = nullptr;
        bool excludeOwn = false;
        int index = 0;                          // the match number delivered there
        std::size_t positionNumber = 0;         // of that entry in key order
        // The vessels of the keys up to that entry, in key order; the live ones
        // were found live in the frame `foundIn`.
        PrefixVessels vessels;
        FrameMark foundIn;

        // Whether a call with these filters continues the enumeration the cursor
        // was left by.
        bool Continues(const FindFilters& f) const;
    };

    WalkState StartWalk(int index, const FindFilters& f, const FrameMark& now);
    void SaveCursor(WalkState&& w, const FindFilters& f, const FrameMark& now);
    // Whether every live vessel of the cursor's prefix is live still.
    bool PrefixStillLive(const FrameMark& now);

    Cursor cursor_;
    std::vector<OBJHANDLE> departed_;
    // Room for checking the cursor's vessels again, kept to spare allocations.
    std::vector<int> scratchTypes_;
};

// State().enumeration.Find: the export's entry.
bool FindVariable(int index, const FindFilters& filters, FoundVariable* found);

}  // namespace Varx2

#endif
