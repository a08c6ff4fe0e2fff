// The default members of the SDK's camera modes and launchpad items, in the
// simulator's ABI (compiled so on Windows, as abi/ is, since the classes have
// virtual functions). The stand-in has neither camera nor launchpad: a camera
// mode keeps what it is told and describes itself with nothing; a launchpad
// item has no name and no dialog.
#include "OrbiterAPI.h"

namespace {

void Empty(char* str, int len) {
    if (str != 0 && len > 0) str[0] = '\0';
}

}  // namespace

LaunchpadItem::LaunchpadItem() : hItem(0) {}
LaunchpadItem::~LaunchpadItem() {}
char* LaunchpadItem::Name() { return 0; }
char* LaunchpadItem::Description() { return 0; }
bool LaunchpadItem::OpenDialog(HINSTANCE, HWND, int, DLGPROC) { return false; }
bool LaunchpadItem::clbkOpen(HWND) { return false; }
int LaunchpadItem::clbkWriteConfig() { return 0; }

CameraMode::CameraMode() : target(0), fov(0) {}
CameraMode* CameraMode::Create(char*) { return 0; }
void CameraMode::SetTarget(OBJHANDLE hTgt) { target = hTgt; }
void CameraMode::SetFOV(double FOV) { fov = FOV; }

CameraMode_Cockpit::CameraMode_Cockpit() : cmode(CM_GENERIC), pos(0), lean(0), lean_smooth(false) {}
void CameraMode_Cockpit::Init(char*) {}
void CameraMode_Cockpit::Store(char* str) { Empty(str, 1); }
void CameraMode_Cockpit::GetDescr(char* str, int len) { Empty(str, len); }

CameraMode_Track::CameraMode_Track() : tmode(TM_RELATIVE), reldist(0), phi(0), theta(0), ref(0) {}
void CameraMode_Track::Init(char*) {}
void CameraMode_Track::Store(char* str) { Empty(str, 1); }
void CameraMode_Track::GetDescr(char* str, int len) { Empty(str, len); }
void CameraMode_Track::SetTrackMode(TrackMode trackmode, OBJHANDLE refobj) {
    tmode = trackmode;
    ref = refobj;
}
void CameraMode_Track::SetPosition(double rd, double ph, double th) {
    reldist = rd;
    phi = ph;
    theta = th;
}
void CameraMode_Track::GetPosition(double* rd, double* ph, double* th) const {
    if (rd) *rd = reldist;
    if (ph) *ph = phi;
    if (th) *th = theta;
}

CameraMode_Ground::CameraMode_Ground()
    : ref(0), lng(0), lat(0), alt(0), phi(0), theta(0), alt_above_ground(false), tgtlock(false) {}
void CameraMode_Ground::Init(char*) {}
void CameraMode_Ground::Store(char* str) { Empty(str, 1); }
void CameraMode_Ground::GetDescr(char* str, int len) { Empty(str, len); }
void CameraMode_Ground::SetPosition(double longitude, double latitude, double altitude, OBJHANDLE hRef) {
    lng = longitude;
    lat = latitude;
    alt = altitude;
    ref = hRef;
}
void CameraMode_Ground::GetPosition(double* longitude, double* latitude, double* altitude, OBJHANDLE* hRef) const {
    if (longitude) *longitude = lng;
    if (latitude) *latitude = lat;
    if (altitude) *altitude = alt;
    if (hRef) *hRef = ref;
}
void CameraMode_Ground::SetOrientation(double ph, double th) {
    phi = ph;
    theta = th;
}
void CameraMode_Ground::GetOrientation(double* ph, double* th) const {
    if (ph) *ph = phi;
    if (th) *th = theta;
}
