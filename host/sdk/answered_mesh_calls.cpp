// The SDK's mesh calls that the stand-in answers empty, as the simulator does
// when it has nothing to give: it loads no textures (no surface to hand out, so
// none to set on a mesh) and renders no HUD.
#include "Orbitersdk.h"

SURFHANDLE oapiGetTextureHandle(MESHHANDLE, DWORD) { return nullptr; }
SURFHANDLE oapiLoadTexture(const char*, bool) { return nullptr; }
void oapiReleaseTexture(SURFHANDLE) {}
bool oapiSetTexture(MESHHANDLE, DWORD, SURFHANDLE) { return false; }
bool oapiSetTexture(DEVMESHHANDLE, DWORD, SURFHANDLE) { return false; }
void oapiRenderHUD(MESHHANDLE, SURFHANDLE*) {}
