// The core's host queries through handles that callers hand over, each under
// the fault guard (fault_guard.h): a fault or an exception while the handle is
// read or the host answers gives the answer "no such object".
#ifndef VARX2_GUARDED_QUERIES_H
#define VARX2_GUARDED_QUERIES_H

#include "Orbitersdk.h"

#include <cstddef>
#include <cstring>

namespace Varx2 {

// oapiGetObjectType(*where), with both the read of *where and the host call under
// the guard; 0 when either faults or throws. [sim-thread]
int GuardedObjectType(const OBJHANDLE* where);

// GuardedObjectType of each of n handles, under one arming of the guard: a
// fault on one handle gives 0 for it, and the others are still asked.
void GuardedObjectTypes(const OBJHANDLE* handles, int* types, std::size_t n);

// The object type of a handle and, when it is a vessel's, the vessel's name as
// the host holds it (oapiGetVesselInterface, VESSEL::GetName), in one arming of
// the guard. A fault or exception anywhere gives 0 and no name; a vessel the
// host has no interface or no name for gives OBJTP_VESSEL and a null name.
struct GuardedVessel {
    int type;
    const char* name;
};
GuardedVessel GuardedVesselQuery(OBJHANDLE handle);

// The handle at `where`, which a caller need not have aligned: copied, not read
// as an OBJHANDLE (one unaligned load). The guarded call reads it under the
// guard, after arming it (which no read moves before).
inline OBJHANDLE ReadHandleAt(const OBJHANDLE* where) {
    OBJHANDLE handle;
    std::memcpy(&handle, where, sizeof handle);
    return handle;
}

}  // namespace Varx2

#endif
