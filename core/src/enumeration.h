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

// Where the last delivering call ended, so that the next call of the same
// enumeration need not walk the keys before it again.
struct EnumerationCursor {
    bool valid = false;
    std::uint64_t typeIndexChanges = 0;
    std::string requester, module, variable;
    OBJHANDLE vessel = nullptr;
    bool excludeOwn = false;
    int index = 0;                          // the match number delivered at `position`
    TypeIndexMap::iterator position;
    std::size_t positionNumber = 0;         // of `position` in key order
    // The vessels of the keys up to `position`, in key order; the live ones were
    // found live in the frame `foundIn`.
    PrefixVessels vessels;
    FrameMark foundIn;
    // Room for checking them again, kept to spare allocations.
    std::vector<int> scratchTypes;
    // The first keys of TypeIndex in order, as far as walks have gone since
    // TypeIndex last changed; belongs to the TypeIndex of `walkedChanges`.
    std::vector<TypeIndexMap::iterator> walked;
    std::uint64_t walkedChanges = ~std::uint64_t{0};
    // Vessels the host has answered as gone whose structures are still stored,
    // in handle order (the keys' order). A walk passes over their structures
    // without asking the host again, until a request shows the handle live.
    std::vector<OBJHANDLE> goneVessels;
};

// The match number `index` (0 first) under the filters, as a walk of TypeIndex
// from its first key finds it. Stale variables met on the way are removed. False
// when there are no more matches.
bool FindVariable(int index, const FindFilters& filters, FoundVariable* found);

// Tells the enumeration that the host knows `vessel` as a live vessel now (a
// request's check found it): should it be one the walks pass over as gone, they
// stop doing so.
void VesselSeenLive(OBJHANDLE vessel);

}  // namespace Varx2

#endif
