// The one guarded call into the host.
//
// Rationale: a module may hand the core a handle whose object the host has
// deleted, or the address of no handle at all. The host's object query trusts
// what it is given and faults on such a handle; in the simulator's process that
// fault would end the flight. The guard turns any fault or exception raised while
// the handle is read or the host answers into the answer "invalid object".
#ifndef VARX2_FAULT_GUARD_H
#define VARX2_FAULT_GUARD_H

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

// The handle at `where`, which a caller need not have aligned: copied, not read
// as an OBJHANDLE (one unaligned load). The guarded call reads it under the
// guard, after arming it (which no read moves before).
inline OBJHANDLE ReadHandleAt(const OBJHANDLE* where) {
    OBJHANDLE handle;
    std::memcpy(&handle, where, sizeof handle);
    return handle;
}

// The guard's fault handling belongs to the loaded library: installed at load,
// removed at unload (GuardedObjectType installs it on first use otherwise).
void InstallFaultGuard();
void RemoveFaultGuard();

}  // namespace Varx2

#endif
