// The SDK's drawing calls that the stand-in answers as a graphics client with
// nothing to give: its surfaces are never drawn, so no device context is
// handed out for one (an MFD's device context comes with its redraw's
// Sketchpad, instruments/).
#include "Orbitersdk.h"

HDC oapiGetDC(SURFHANDLE) { return nullptr; }

void oapiReleaseDC(SURFHANDLE, HDC) {}
