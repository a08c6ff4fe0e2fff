// An older plug-in: no module object, only the free callbacks, each of which
// writes to the host's log what it was given.
#include "Orbitersdk.h"
#include "log_line.h"

// Each callback writes one log line with its name and what it was given, and keeps no state
// between calls. The LogLine gathers the text and its destructor hands it to oapiWriteLog, so the
// line is out before the callback returns.
DLLCLBK void opcDLLInit(HINSTANCE) { LogLine() << "opcDLLInit"; }
DLLCLBK void opcDLLExit(HINSTANCE) { LogLine() << "opcDLLExit"; }
DLLCLBK void opcOpenRenderViewport(HWND window, DWORD w, DWORD h, BOOL fullscreen) {
    // DWORD has no overload of its own in LogLine, hence the casts to double; comparing the BOOL
    // with 0 makes it a bool, which prints as true or false rather than as a number.
    LogLine() << "opcOpenRenderViewport " << (window == nullptr ? "null" : "a window") << " "
              << static_cast<double>(w) << " " << static_cast<double>(h) << " " << (fullscreen != 0);
}
DLLCLBK void opcCloseRenderViewport() { LogLine() << "opcCloseRenderViewport"; }
DLLCLBK void opcPreStep(double simt, double simdt, double mjd) {
    LogLine() << "opcPreStep " << simt << " " << simdt << " " << mjd;
}
DLLCLBK void opcPostStep(double simt, double simdt, double mjd) {
    LogLine() << "opcPostStep " << simt << " " << simdt << " " << mjd;
}
DLLCLBK void opcFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus) {
    // Both names go into this one object, and the line is written when it leaves scope; a null
    // handle prints as "-".
    LogLine line;
    line << "opcFocusChanged ";
    line.Name(newFocus) << " ";
    line.Name(oldFocus);
}
DLLCLBK void opcTimeAccChanged(double newWarp, double oldWarp) {
    LogLine() << "opcTimeAccChanged " << newWarp << " " << oldWarp;
}
DLLCLBK void opcDeleteVessel(OBJHANDLE h) {
    LogLine line;
    line << "opcDeleteVessel ";
    line.Name(h);
}
DLLCLBK void opcPause(bool pause) { LogLine() << "opcPause " << pause; }
