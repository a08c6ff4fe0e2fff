// World control of the stand-in host: what a test, the runner or a module author
// uses to populate the simulation that the SDK calls then see.
//
// Handles are the addresses of the objects' records. Deleting an object makes its
// record inaccessible and its address is never handed out again, so the host's own
// queries on a stale handle really fault, as a dangling handle would in the
// simulator. All calls belong on the simulation thread.
#ifndef SIMWORLD_H
#define SIMWORLD_H

#include "OrbiterAPI.h"

#ifdef __cplusplus
extern "C" {
#endif

// Creates a vessel (type 10) with a copy of the name; null when no room is left.
OAPIFUNC OBJHANDLE simCreateVessel(const char* name);
// Creates an object of any of the host's type codes (1, 2, 3, 4, 10, 20) with a
// copy of the name; null for an unknown type or when no room is left.
OAPIFUNC OBJHANDLE simCreateObject(int objectType, const char* name);
// Removes a live object; false for a handle that is not one. A deleted focus
// vessel leaves the simulation without focus.
OAPIFUNC bool simDeleteObject(OBJHANDLE hObj);
// Gives the input focus to a live vessel; false for anything else.
OAPIFUNC bool simSetFocus(OBJHANDLE hVessel);

#ifdef __cplusplus
}
#endif

#endif
