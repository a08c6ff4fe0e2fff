// The monitor's seam to the host: everything of the plug-in that the host sees in
// its own C++ ABI, and the C-linkage calls between that part and the rest.
//
// Rationale: the simulator is built with Microsoft's compiler, and calls our MFD
// and our module object through Microsoft's vtables, casts the MFD with its
// run-time type information and exports its SDK under Microsoft's decorated
// names. Three files hold the only code of the monitor that touches those
// classes and functions: varnex_mfd.cpp (the MFD class VarnexMFD, base MFD2, and
// the mode's message procedure), varnex_mfd_interface.cpp (the module object
// VarnexMFD_Interface, base oapi::Module) and host_abi.cpp (thin wrappers of the
// SDK calls the monitor makes). On Windows they are compiled in the simulator's
// ABI; the rest of the monitor, compiled by whatever builds it, speaks to them
// only through the functions below, so it never depends on which compiler built
// which side. Nothing thrown crosses the seam: the monitor's answers run their
// work through Shielded (shielded.h).
#ifndef VARNEX_MFD_HOST_ABI_H
#define VARNEX_MFD_HOST_ABI_H

#include "Orbitersdk.h"

class VarnexMFD_Screen;

extern "C" {

// ---- Host services (host_abi.cpp, varnex_mfd.cpp, varnex_mfd_interface.cpp) -------
// The SDK's calls as the monitor makes them. [sim-thread]
oapi::Font* VmfdCreateFont(int height, bool proportional, const char* face);   // style normal, orientation 0
void VmfdReleaseFont(oapi::Font* font);
void VmfdWriteLog(char* line);
char* VmfdDebugString(void);
// The handle of the vessel with the input focus; null when none has it.
OBJHANDLE VmfdFocusVessel(void);
// oapiGetVesselInterface, and the name of a live vessel's interface (null when none).
VESSEL* VmfdVesselInterface(OBJHANDLE handle);
const char* VmfdVesselName(OBJHANDLE handle);

// Registers the monitor's MFD mode (the message procedure below) and answers the
// host's identifier; VmfdUnregisterMode gives it back.
int VmfdRegisterMode(char* name, DWORD key);
void VmfdUnregisterMode(int id);
// The monitor's module object (VarnexMFD_Interface), handed to the host with
// VmfdRegisterModule (oapiRegisterModule). The host never deletes it: the monitor
// does, at its exit.
oapi::Module* VmfdNewModule(HINSTANCE instance);
void VmfdRegisterModule(oapi::Module* module);
void VmfdDeleteModule(oapi::Module* module);

// The Sketchpad of an Update in progress, and the MFD that is drawing on it.
struct VmfdSurface {
    oapi::Sketchpad* skp;
    const MFD2* mfd;
    DWORD width, height;      // W, H
    DWORD charWidth, charHeight;   // cw, ch as the host set them
};
oapi::Font* VmfdSetFont(const VmfdSurface* surface, oapi::Font* font);
DWORD VmfdSetTextColor(const VmfdSurface* surface, DWORD colour);
void VmfdSetTextAlign(const VmfdSurface* surface, int horizontal, int vertical);
bool VmfdText(const VmfdSurface* surface, int x, int y, const char* text, int length);
// MFD2::Title of the drawing MFD.
void VmfdTitle(const VmfdSurface* surface, const char* title);

// ---- The monitor's answers (varnex_mfd_screen.cpp, module.cpp) ---------------------
// A new screen for an MFD opened on vessel at position; null when none could be made.
VarnexMFD_Screen* VmfdOpenScreen(DWORD width, DWORD height, VESSEL* vessel, UINT position);
void VmfdCloseScreen(VarnexMFD_Screen* screen);
bool VmfdScreenKey(VarnexMFD_Screen* screen, DWORD key);
bool VmfdScreenButton(VarnexMFD_Screen* screen, int button, int event);
char* VmfdScreenButtonLabel(VarnexMFD_Screen* screen, int button);
int VmfdScreenButtonMenu(const VarnexMFD_Screen* screen, const MFDBUTTONMENU** menu);
bool VmfdScreenDraw(VarnexMFD_Screen* screen, const VmfdSurface* surface);

// The module object's notifications.
void VmfdSimulationStart(void);
void VmfdSimulationEnd(void);
void VmfdPreStep(double simt);
void VmfdDeleteVessel(OBJHANDLE vessel);

}  // extern "C"

#endif
