// World control of the stand-in host: what a test, the runner or a module author
// uses to populate the simulation that the SDK calls then see.
//
// Handles are the addresses of the objects' records. Deleting an object makes its
// record inaccessible and its address is never handed out again (but by
// simCreateVesselAt, on purpose), so the host's own queries on a stale handle
// really fault, as a dangling handle would in the simulator. All calls belong on
// the simulation thread.
#ifndef SIMWORLD_H
#define SIMWORLD_H

#include "OrbiterAPI.h"

// A C interface of the stand-in's own, exported under plain names also where the
// host is a program of its own (orbiter.exe, with its modules as libraries).
#if defined(_WIN32)
#  ifdef ORBITER_HOST_BUILD
#    define SIMWORLD_API __declspec(dllexport)
#  else
#    define SIMWORLD_API __declspec(dllimport)
#  endif
#else
#  define SIMWORLD_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Creates a vessel (type 10) with a copy of the name; null when no room is left.
SIMWORLD_API OBJHANDLE simCreateVessel(const char* name);
// Creates an object of any of the host's type codes (1, 2, 3, 4, 10, 20) with a
// copy of the name; null for an unknown type or when no room is left.
SIMWORLD_API OBJHANDLE simCreateObject(int objectType, const char* name);
// Removes a live object; false for a handle that is not one. A deleted focus
// vessel leaves the simulation without focus.
SIMWORLD_API bool simDeleteObject(OBJHANDLE hObj);
// The type code of a live object; OBJTP_INVALID for anything else. Unlike the
// SDK's query, it never reads through a handle it does not know.
SIMWORLD_API int simObjectType(OBJHANDLE hObj);
// Gives the input focus to a live vessel; false for anything else.
SIMWORLD_API bool simSetFocus(OBJHANDLE hVessel);
// Makes a live vessel's interface unreadable while its record still reads as a
// vessel's, as a stale handle can look when a newer object took its address:
// oapiGetObjectType answers a vessel, and reading the interface faults. The
// vessel stays in the world (deleting it stays safe); false for anything but a
// live vessel.
SIMWORLD_API bool simBreakVesselInterface(OBJHANDLE hVessel);
// Creates a vessel as simCreateVessel does, but at the address of a deleted
// object's record, as the simulator may place a new vessel in the memory of one
// it destroyed: the departed object's handle names the new vessel. Null when
// `departed` is no deleted object's handle, its address has been given out again
// already, or the new record would not fit in the old one's pages.
SIMWORLD_API OBJHANDLE simCreateVesselAt(OBJHANDLE departed, const char* name);

#ifdef __cplusplus
}
#endif

#endif
