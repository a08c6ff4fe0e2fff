// The core's process-wide state: the core object, the eleven stores and the log.
//
// Invariants of the stores:
//   1. A key is in TypeIndex exactly when it is in one typed store, the store its
//      type code names. A put of another type removes the old value first
//      (ClearKeyForType), so no key is ever in two typed stores.
//   2. Every stored key is non-empty and was made by MakeKey with the vessel test
//      on: its vessel text named a live vessel when the variable was stored, and
//      its generation was that handle's then (keys.h); the handle has a note in
//      vesselNotes.
//   3. A key of type 'x' or 'y' (a structure address) stays until the library is
//      unloaded: it is never overwritten, retyped or deleted.
// TypeIndex is walked in key order (byte order, unsigned, shorter first) by the
// enumeration; the typed stores are only ever looked up by key.
//
// The parts with insides of their own keep their invariants themselves, and the
// rest of the core changes them only through their functions: TypeIndex
// (variable_index.h), the log (activity_log.h), the enumeration (enumeration.h)
// and the vessel notes (keys.h).
//
// The members are created in declaration order when the library is loaded and
// destroyed in reverse order when it is unloaded: the vessel notes and the
// enumeration first, then the log, then the stores from TypeIndex back to
// BoolStore, then the core object.
//
// The state's lifetime ends for good at the library's unload or the process's
// exit, whichever comes first; exports still run after that (a module's
// ExitModule, when the C library tears the core down before the module), and
// CoreTornDown() is what they test before they read anything else. Nothing an
// export reads on its way to that test, or to its refusal, has a destructor.
#ifndef VARX2_CORE_STATE_H
#define VARX2_CORE_STATE_H

#include "Varx2.h"
#include "activity_log.h"
#include "enumeration.h"
#include "store_types.h"
#include "variable_index.h"
#include "varx_value_types.h"

#include <string>

namespace Varx2 {

class Varx2_Core {
public:
    virtual ~Varx2_Core();
};

template <typename T>
using Store = ValuePool<T>;

struct CoreState {
    // The core object holds nothing and no code uses it. It stays because the
    // library's published shape has it: an instance of the library's own class
    // for as long as the library is loaded, the first member made at load and
    // the last destroyed at unload.
    Varx2_Core coreObject;
    // BoolStore, IntStore, ... HandleStore: one a value type, in the order of
    // the table of types, which is the order they are made in.
#define VARX2_STORE_MEMBER(Name, Held, ...) Store<Held> Name##Store;
    VARX_VALUE_TYPES(VARX2_STORE_MEMBER)
#undef VARX2_STORE_MEMBER
    VariableIndex TypeIndex;
    ActivityLog log;

    Enumeration enumeration;
    // The vessel noted at each handle and its generation (keys.h): what tells a
    // new vessel at a departed one's address from it.
    VesselNotes vesselNotes;
};

// The state of the loaded library. [sim-thread]
CoreState& State();

// Library entry: create and destroy the state (load and unload). A load that
// could not make it (out of memory) leaves the making to the first export on the
// simulation thread, whose gate calls CreateCoreState again (it does nothing once
// the state exists).
// CreateCoreState makes nothing once EndCoreState has run. DestroyCoreState alone
// leaves the state unmade, as a failed load does (the tests and the fuzzer
// start afresh by it).
void CreateCoreState();
void DestroyCoreState();
// Library entry, at unload or the process's exit: destroys the state for good.
void EndCoreState();
// Whether EndCoreState has run since the library was loaded: the state is gone
// and is never made again. Plain data, readable on any thread.
bool CoreTornDown();

// Whether the caller runs on the simulation thread: the thread that loaded the
// library (the host's, for every client loads the core from its callbacks).
// The exports refuse every other before anything else: nothing in the core locks.
bool OnSimulationThread();
// Library entry, before the state is made: the calling thread becomes the
// simulation thread, also when the state cannot be made then.
void AdoptLoadingThread();

}  // namespace Varx2

#endif
