// The SDK's calls about what the stand-in does not have whose arguments are
// classes with virtual functions (a celestial body's module, a camera mode, a
// launchpad item, an external MFD, an ImGui dialog): written in the simulator's
// ABI (compiled so on Windows, as abi/ is), since none of these may cross the
// seam to the host's own C++. Answered as the simulator answers when it has
// nothing to give: null, false, nothing done.
#include "OrbiterAPI.h"

CELBODY* oapiGetCelbodyInterface(OBJHANDLE) { return nullptr; }
bool oapiSetCameraMode(const CameraMode&) { return false; }
void oapiRegisterExternMFD(ExternMFD*, const MFDSPEC&) {}
bool oapiUnregisterExternMFD(ExternMFD*) { return false; }
LAUNCHPADITEM_HANDLE oapiRegisterLaunchpadItem(LaunchpadItem*, LAUNCHPADITEM_HANDLE) { return nullptr; }
bool oapiUnregisterLaunchpadItem(LaunchpadItem*) { return false; }
void oapiOpenDialog(ImGuiDialog*) {}
void oapiCloseDialog(ImGuiDialog*) {}
