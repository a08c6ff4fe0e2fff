// The stand-in host's instruments: the door of host/instruments/.
//
// The MFD modes modules register and the MFDs open on vessels, driven as the
// simulator's cockpit drives them (mfds.cpp); the drawing tools modules make and
// the record of an MFD's redraw on the recording Sketchpad (drawing_record.cpp;
// the Sketchpad itself, in the plug-ins' ABI, is abi/sketchpad.cpp). What a host
// program does with them is public (host_cockpit.h, host_records.h); this door
// adds what the host's wiring tells them when the world or a library changes.
// Every call belongs on the simulation thread.
#ifndef VARX_HOST_INSTRUMENTS_H
#define VARX_HOST_INSTRUMENTS_H

#include "Orbitersdk.h"
#include "host_cockpit.h"
#include "host_records.h"

namespace simhost {

// Closes the MFDs on a vessel (which is going), all MFDs (the simulation ends),
// or the MFDs in modes registered by a library (while its code is still mapped).
void CloseMfdsOn(OBJHANDLE vessel);
void CloseAllMfds();
void CloseMfdsOfLibrary(const void* library);
// Drops the mode records of an unloaded library; none of its MFDs is open.
void DropModesOfLibrary(const void* library);
// The focus moves to another vessel: the modes oapiDisableMFDMode took out are back.
void MfdFocusChanged();
// A scenario's MFD section: the open MFD at `at` reads its lines (ReadStatus)
// or writes its own (WriteStatus). False when no MFD is open there.
bool ReadMfdStatus(MfdAt at, FILEHANDLE scn);
bool WriteMfdStatus(MfdAt at, FILEHANDLE scn);

}  // namespace simhost

#endif
