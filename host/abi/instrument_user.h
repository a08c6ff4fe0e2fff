// The host's MFD instrument, between the two files of the plug-in side that
// meet it (module_classes.cpp adopts and deletes MFDs, sketchpad.cpp
// defines the instrument). The instrument is what holds an adopted MFD: MFD's
// friend, the one that may set what MFD keeps private (its instrument and
// character cell), and the keeper of the MFD's default fonts and pens
// (MFD2::GetDefaultFont, GetDefaultPen), made when first asked for and ended
// with it. An MFD that was never adopted has none, and its default tools are
// null. These are C names: the stand-in orbiter.exe exports its objects' C++
// names, and these are none of the simulator's.
#ifndef VARX_HOST_INSTRUMENT_USER_H
#define VARX_HOST_INSTRUMENT_USER_H

#include "Orbitersdk.h"

extern "C" {

// Gives an adopted MFD its instrument and character cell.
void SimhostInstrumentAttach(MFD* mfd, DWORD charWidth, DWORD charHeight);
Instrument_User* SimhostInstrumentOf(const MFD* mfd);
// Ends an instrument, with its tools, once its MFD is gone; null: none.
void SimhostInstrumentEnd(Instrument_User* instrument);

}  // extern "C"

#endif
