// The SDK calls of the monitor, in the host's C++ ABI (see host_abi.h): each one
// only hands the call on. The MFD class and the mode are in varnex_mfd.cpp, the
// module object in varnex_mfd_interface.cpp.
#include "host_abi.h"

extern "C" {

oapi::Font* VmfdCreateFont(int height, bool proportional, const char* face) {
    return oapiCreateFont(height, proportional, face, FONT_NORMAL, 0);
}
void VmfdReleaseFont(oapi::Font* font) { oapiReleaseFont(font); }
void VmfdWriteLog(char* line) { oapiWriteLog(line); }
char* VmfdDebugString(void) { return oapiDebugString(); }

OBJHANDLE VmfdFocusVessel(void) {
    VESSEL* focus = oapiGetFocusInterface();
    return focus != nullptr ? focus->GetHandle() : nullptr;
}

VESSEL* VmfdVesselInterface(OBJHANDLE handle) { return oapiGetVesselInterface(handle); }

const char* VmfdVesselName(OBJHANDLE handle) {
    VESSEL* vessel = oapiGetVesselInterface(handle);
    return vessel != nullptr ? vessel->GetName() : nullptr;
}

oapi::Font* VmfdSetFont(const VmfdSurface* surface, oapi::Font* font) { return surface->skp->SetFont(font); }
DWORD VmfdSetTextColor(const VmfdSurface* surface, DWORD colour) { return surface->skp->SetTextColor(colour); }
void VmfdSetTextAlign(const VmfdSurface* surface, int horizontal, int vertical) {
    surface->skp->SetTextAlign(static_cast<oapi::Sketchpad::TAlign_horizontal>(horizontal),
                               static_cast<oapi::Sketchpad::TAlign_vertical>(vertical));
}
bool VmfdText(const VmfdSurface* surface, int x, int y, const char* text, int length) {
    return surface->skp->Text(x, y, text, length);
}
void VmfdTitle(const VmfdSurface* surface, const char* title) { surface->mfd->Title(surface->skp, title); }

}  // extern "C"
