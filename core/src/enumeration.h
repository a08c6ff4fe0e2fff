// Enumeration of the stored variables, one per call, in key order.
#ifndef VARX2_ENUMERATION_H
#define VARX2_ENUMERATION_H

#include "Orbitersdk.h"

#include <string>

namespace Varx2 {

struct FindFilters {
    const char* requester;
    const char* module;     // "*" passes every module
    const char* variable;   // "*" passes every variable
    OBJHANDLE vessel;       // null passes every vessel
    bool excludeOwn;        // pass over the requester's own variables
};

struct FoundVariable {
    char type;
    std::string module, variable;
    OBJHANDLE vessel;
};

// The match number `index` (0 first) under the filters, walking TypeIndex from its
// first key. Stale variables met on the way are removed. False when there are no
// more matches.
bool FindVariable(int index, const FindFilters& filters, FoundVariable* found);

}  // namespace Varx2

#endif
