// The SDK's calls about what the stand-in does not have, answered as the
// simulator answers when it has nothing to give: no camera, cockpit, panels,
// virtual cockpit, HUD or surfaces to draw on (nothing is drawn but MFDs'
// Sketchpads); no planets' atmospheres, gravity fields, rotation, terrain or
// surface bases (a world without them: zero, identity, false); no navigation
// radios, dialogs, launchpad, help, annotations, Lua interpreters of the host's
// own, or compression. A handle asked for is null, a count 0, a yes-or-no false,
// a name empty, and what the caller hands in to be filled is filled with those
// answers (zero vectors, identity matrices), never left as it was. A setting is
// taken without effect.
#include "OrbiterAPI.h"

// Gives each of these SDK calls a fixed answer that does not depend on its arguments: handles,
// indices, frames and settings come in unnamed and unread. The functions share no state and do not
// call one another, so no order of calls matters and a setter never changes what a getter says
// afterwards. Where a function writes through an output pointer, it tests that pointer first, so
// null means that the caller does not want that value. Related calls have to agree with each
// other, a count of 0 with a null item for instance, and a change to one answer must keep its
// partners in step.
HINSTANCE oapiGetOrbiterInstance() { return nullptr; }
// An empty literal rather than null, so a caller may scan or copy it straight away. It has static
// storage and is not to be freed.
const char* oapiGetCmdLine() { return ""; }
// Each output is tested on its own, so a caller that wants only the width can pass null for the
// other two.
void oapiGetViewportSize(DWORD* w, DWORD* h, DWORD* bpp) {
    if (w) *w = 0;
    if (h) *h = 0;
    if (bpp) *bpp = 0;
}
// The result is an untyped pointer that callers cast and read through, so they have to test it for
// null first.
const void* oapiGetObjectParam(OBJHANDLE, DWORD) { return nullptr; }
OBJHANDLE oapiGetGbodyParent(OBJHANDLE) { return nullptr; }
OBJHANDLE oapiGetGbodyChild(OBJHANDLE, DWORD) { return nullptr; }
OBJHANDLE oapiGetBaseByIndex(OBJHANDLE, int) { return nullptr; }
// Agrees with oapiGetBaseByIndex: a loop from 0 up to this count never runs, so it never meets the
// null handle.
DWORD oapiGetBaseCount(OBJHANDLE) { return 0; }
const char* oapiGetObjectFileName(OBJHANDLE) { return ""; }
OBJHANDLE oapiGetDockStatus(DOCKHANDLE) { return nullptr; }
void oapiSetAutoCapture(DOCKHANDLE, bool) {}
OBJHANDLE oapiGetDockOwner(DOCKHANDLE) { return nullptr; }
// The value is written as well as refused, so a caller that ignores the result still reads a
// defined number: a variable holding 5 comes back as 0, with FALSE returned.
BOOL oapiGetPitch(OBJHANDLE, double* pitch) {
    if (pitch) *pitch = 0;
    return FALSE;
}
BOOL oapiGetBank(OBJHANDLE, double* bank) {
    if (bank) *bank = 0;
    return FALSE;
}
BOOL oapiGetHeading(OBJHANDLE, double* heading) {
    if (heading) *heading = 0;
    return FALSE;
}
BOOL oapiGetFocusPitch(double* pitch) {
    if (pitch) *pitch = 0;
    return FALSE;
}
BOOL oapiGetFocusBank(double* bank) {
    if (bank) *bank = 0;
    return FALSE;
}
BOOL oapiGetFocusHeading(double* heading) {
    if (heading) *heading = 0;
    return FALSE;
}
BOOL oapiGetGroundspeed(OBJHANDLE, double* groundspeed) {
    if (groundspeed) *groundspeed = 0;
    return FALSE;
}
// The frame can be ignored because the zero vector has the same components in every rotated frame.
bool oapiGetGroundspeedVector(OBJHANDLE, REFFRAME, VECTOR3* vel) {
    if (vel) *vel = _V(0, 0, 0);
    return false;
}
bool oapiGetAirspeedVector(OBJHANDLE, REFFRAME, VECTOR3* v) {
    if (v) *v = _V(0, 0, 0);
    return false;
}
// The radius is 0 along with the angles, so a caller has to look at the FALSE before dividing by
// it.
BOOL oapiGetEquPos(OBJHANDLE, double* longitude, double* latitude, double* radius) {
    if (longitude) *longitude = 0;
    if (latitude) *latitude = 0;
    if (radius) *radius = 0;
    return FALSE;
}
BOOL oapiGetFocusEquPos(double* longitude, double* latitude, double* radius) {
    if (longitude) *longitude = 0;
    if (latitude) *latitude = 0;
    if (radius) *radius = 0;
    return FALSE;
}
// The assignment replaces the whole structure, so no member keeps a value from an earlier call.
void oapiGetAtm(OBJHANDLE, ATMPARAM* prm, OBJHANDLE*) {
    if (prm) *prm = ATMPARAM();
}
// With no return value, the zero vector is all the caller gets. A round trip does not restore its
// input: a longitude of 1.2 becomes (0, 0, 0) here, and oapiLocalToEqu then gives longitude 0.
void oapiEquToLocal(OBJHANDLE, double, double, double, VECTOR3* loc) {
    if (loc) *loc = _V(0, 0, 0);
}
void oapiLocalToEqu(OBJHANDLE, const VECTOR3&, double* lng, double* lat, double* rad) {
    if (lng) *lng = 0;
    if (lat) *lat = 0;
    if (rad) *rad = 0;
}
void oapiEquToGlobal(OBJHANDLE, double, double, double, VECTOR3* glob) {
    if (glob) *glob = _V(0, 0, 0);
}
void oapiGlobalToEqu(OBJHANDLE, const VECTOR3&, double* lng, double* lat, double* rad) {
    if (lng) *lng = 0;
    if (lat) *lat = 0;
    if (rad) *rad = 0;
}
SURFHANDLE oapiRegisterExhaustTexture(char*) { return nullptr; }
SURFHANDLE oapiRegisterReentryTexture(char*) { return nullptr; }
SURFHANDLE oapiRegisterParticleTexture(char*) { return nullptr; }
// The flag is dropped, so oapiGetShowGrapplePoints still answers false after a call with true.
void oapiSetShowGrapplePoints(bool) {}
bool oapiGetShowGrapplePoints() { return false; }
bool oapiCameraInternal() { return false; }
int oapiCameraMode() { return 0; }
int oapiCockpitMode() { return 0; }
OBJHANDLE oapiCameraTarget() { return nullptr; }
int oapiVCPosition() { return 0; }
OBJHANDLE oapiCameraProxyGbody() { return nullptr; }
void oapiCameraGlobalPos(VECTOR3* gpos) {
    if (gpos) *gpos = _V(0, 0, 0);
}
void oapiCameraGlobalDir(VECTOR3* gdir) {
    if (gdir) *gdir = _V(0, 0, 0);
}
// Identity rather than zeros, because a rotation matrix must keep lengths: a direction multiplied
// by it comes out unchanged, where a zero matrix would wipe it out.
void oapiCameraRotationMatrix(MATRIX3* rmat) {
    if (rmat) *rmat = identity();
}
double oapiCameraTargetDist() { return 0; }
double oapiCameraAzimuth() { return 0; }
double oapiCameraPolar() { return 0; }
double oapiCameraAperture() { return 0; }
// The aperture is not kept, so oapiCameraAperture goes on returning 0 whatever was set.
void oapiCameraSetAperture(double) {}
void oapiCameraScaleDist(double) {}
void oapiCameraRotAzimuth(double) {}
void oapiCameraRotPolar(double) {}
void oapiCameraSetCockpitDir(double, double, bool) {}
void oapiCameraAttach(OBJHANDLE, int) {}
bool oapiMoveGroundCamera(double, double, double) { return false; }
double oapiGetPlanetObliquity(OBJHANDLE) { return 0; }
double oapiGetPlanetTheta(OBJHANDLE) { return 0; }
// Identity is the rotation that matches the angle of 0 from oapiGetPlanetObliquity, so code using
// the matrix and code using the angle agree.
void oapiGetPlanetObliquityMatrix(OBJHANDLE, MATRIX3* mat) {
    if (mat) *mat = identity();
}
double oapiGetPlanetCurrentRotation(OBJHANDLE) { return 0; }
bool oapiPlanetHasAtmosphere(OBJHANDLE) { return false; }
void oapiGetPlanetAtmParams(OBJHANDLE, double, ATMPARAM* prm) {
    if (prm) *prm = ATMPARAM();
}
// Differs from the overload above only in taking three numbers instead of one, and must give the
// same answer, since callers may use either for the same body.
void oapiGetPlanetAtmParams(OBJHANDLE, double, double, double, ATMPARAM* prm) {
    if (prm) *prm = ATMPARAM();
}
const ATMCONST* oapiGetPlanetAtmConstants(OBJHANDLE) { return nullptr; }
VECTOR3 oapiGetGroundVector(OBJHANDLE, double, double, int) { return _V(0, 0, 0); }
// The speed and the returned vector must agree: the length of (0, 0, 0) is the 0 written to
// windspeed.
VECTOR3 oapiGetWindVector(OBJHANDLE, double, double, double, int, double* windspeed) {
    if (windspeed) *windspeed = 0;
    return _V(0, 0, 0);
}
// With a count of 0, a sum over the coefficients has no terms, which leaves a caller with the
// plain central field.
DWORD oapiGetPlanetJCoeffCount(OBJHANDLE) { return 0; }
double oapiGetPlanetJCoeff(OBJHANDLE, DWORD) { return 0; }
ELEVHANDLE oapiElevationManager(OBJHANDLE) { return nullptr; }
double oapiSurfaceElevation(OBJHANDLE, double, double) { return 0; }
// The normal is the zero vector, not one of unit length, so it cannot be normalised. The tile list
// passed in is neither read nor filled.
double oapiSurfaceElevationEx(OBJHANDLE, double, double, int, std::vector<ElevationTile>*, VECTOR3* nml, int* lvl) {
    if (nml) *nml = _V(0, 0, 0);
    if (lvl) *lvl = 0;
    return 0;
}
// Nothing is allocated, which is why ReleaseTileCache has nothing to free. The two belong
// together: if this one ever returns a cache, the other must delete it.
std::vector<ElevationTile>* InitTileCache(int) { return nullptr; }
void ReleaseTileCache(std::vector<ElevationTile>*) {}
OBJHANDLE oapiGetBasePlanet(OBJHANDLE) { return nullptr; }
void oapiGetBaseEquPos(OBJHANDLE, double* lng, double* lat, double* rad) {
    if (lng) *lng = 0;
    if (lat) *lat = 0;
    if (rad) *rad = 0;
}
DWORD oapiGetBasePadCount(OBJHANDLE) { return 0; }
bool oapiGetBasePadEquPos(OBJHANDLE, DWORD, double* lng, double* lat, double* rad) {
    if (lng) *lng = 0;
    if (lat) *lat = 0;
    if (rad) *rad = 0;
    return false;
}
bool oapiGetBasePadStatus(OBJHANDLE, DWORD, int* status) {
    if (status) *status = 0;
    return false;
}
NAVHANDLE oapiGetBasePadNav(OBJHANDLE, DWORD) { return nullptr; }
bool oapiSetSimMJD(double, int) { return false; }
void oapiGetNavPos(NAVHANDLE, VECTOR3* gpos) {
    if (gpos) *gpos = _V(0, 0, 0);
}
DWORD oapiGetNavChannel(NAVHANDLE) { return 0; }
float oapiGetNavFreq(NAVHANDLE) { return 0; }
double oapiGetNavSignal(NAVHANDLE, const VECTOR3&) { return 0; }
float oapiGetNavRange(NAVHANDLE) { return 0; }
DWORD oapiGetNavType(NAVHANDLE) { return 0; }
int oapiGetNavData(NAVHANDLE, NAVDATA* data) {
    if (data) *data = NAVDATA();
    return 0;
}
// The terminator needs one byte, so it is written only when maxlen is at least 1. With a maxlen of
// 0 the buffer is not touched, and the 0 returned fits the empty text in either case.
int oapiGetNavDescr(NAVHANDLE, char* descr, int maxlen) {
    if (descr && maxlen > 0) descr[0] = '\0';
    return 0;
}
bool oapiNavInRange(NAVHANDLE, const VECTOR3&) { return false; }
INTERPRETERHANDLE oapiCreateInterpreter() { return nullptr; }
int oapiDelInterpreter(INTERPRETERHANDLE) { return 0; }
bool oapiExecScriptCmd(INTERPRETERHANDLE, const char*) { return false; }
bool oapiAsyncScriptCmd(INTERPRETERHANDLE, const char*) { return false; }
lua_State* oapiGetLua(INTERPRETERHANDLE) { return nullptr; }
void oapiParticleSetLevelRef(PSTREAM_HANDLE, double*) {}
bool oapiSetHUDMode(int) { return false; }
bool oapiSetHUDMode(int, const HUDPARAM*) { return false; }
int oapiGetHUDMode() { return 0; }
int oapiGetHUDMode(HUDPARAM*) { return 0; }
void oapiToggleHUDColour() {}
double oapiGetHUDIntensity() { return 0; }
void oapiSetHUDIntensity(double) {}
void oapiIncHUDIntensity() {}
void oapiDecHUDIntensity() {}
double oapiSetMFDRefreshIntervalMultiplier(int, double) { return 0; }
// Null here, not an empty string as in oapiGetCmdLine, so the result must be tested before it is
// used as text.
const char* oapiMFDButtonLabel(int, int) { return nullptr; }
void oapiRegisterMFD(int, const MFDSPEC&) {}
void oapiRegisterMFD(int, const EXTMFDSPEC*) {}
void oapiRegisterPanelBackground(HBITMAP, DWORD, DWORD) {}
void oapiRegisterPanelArea(int, const RECT&, int, int, int) {}
void oapiSetPanelNeighbours(int, int, int, int) {}
bool oapiBltPanelAreaBackground(int, SURFHANDLE) { return false; }
void oapiSetDefNavDisplay(int) {}
void oapiSetDefRCSDisplay(int) {}
int oapiSwitchPanel(int) { return 0; }
int oapiSetPanel(int) { return 0; }
// The scale is 1 and not 0 because callers multiply or divide by it: a coordinate of 640 stays 640
// either way, while 0 would collapse it or divide by zero.
double oapiGetPanelScale() { return 1.0; }
double oapiGetPanel2DScale() { return 1.0; }
void oapiSetPanelBlink(VECTOR3[4]) {}
SURFHANDLE oapiCreateSurface(int, int) { return nullptr; }
SURFHANDLE oapiCreateSurfaceEx(int, int, DWORD) { return nullptr; }
SURFHANDLE oapiLoadSurfaceEx(const char*, DWORD, bool) { return nullptr; }
bool oapiSaveSurface(const char*, SURFHANDLE, oapi::ImageFileFormat, float) { return false; }
SURFHANDLE oapiCreateSurface(HBITMAP, bool) { return nullptr; }
// Matches the creation calls, which return null: there is no surface to measure, and both sizes
// are cleared along with the false.
bool oapiGetSurfaceSize(SURFHANDLE, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    return false;
}
SURFHANDLE oapiCreateTextureSurface(int, int) { return nullptr; }
void oapiDestroySurface(SURFHANDLE) {}
void oapiClearSurface(SURFHANDLE, DWORD) {}
void oapiSetSurfaceColourKey(SURFHANDLE, DWORD) {}
void oapiClearSurfaceColourKey(SURFHANDLE) {}
void oapiBlt(SURFHANDLE, SURFHANDLE, int, int, int, int, int, int, DWORD) {}
void oapiBlt(SURFHANDLE, SURFHANDLE, RECT*, RECT*, DWORD, DWORD) {}
// No group is tracked, so the begin and end calls answer alike, whether or not they are paired.
int oapiBeginBltGroup(SURFHANDLE) { return 0; }
int oapiEndBltGroup() { return 0; }
void oapiColourFill(SURFHANDLE, DWORD, int, int, int, int) {}
// No mode is found by its name here: the stand-in keeps its modes by their
// registration (instruments/), which these older queries do not reach.
int oapiGetMFDModeSpecEx(char*, MFDMODESPECEX** spec) {
    // Clears the caller's pointer, so code that tests the pointer instead of the returned 0 also
    // sees that there is no mode.
    if (spec) *spec = nullptr;
    return 0;
}
int oapiGetMFDModeSpec(char*, MFDMODESPEC** spec) {
    if (spec) *spec = nullptr;
    return 0;
}
void oapiVCRegisterMFD(int, const VCMFDSPEC*) {}
void oapiVCRegisterArea(int, const RECT&, int, int, int, SURFHANDLE) {}
void oapiVCRegisterArea(int, int, int) {}
void oapiVCSetAreaClickmode_Spherical(int, const VECTOR3&, double) {}
void oapiVCSetAreaClickmode_Quadrilateral(int, const VECTOR3&, const VECTOR3&, const VECTOR3&, const VECTOR3&) {}
void oapiVCSetNeighbours(int, int, int, int) {}
void oapiVCTriggerRedrawArea(int, int) {}
void oapiVCRegisterHUD(const VCHUDSPEC*) {}
LAUNCHPADITEM_HANDLE oapiFindLaunchpadItem(const char*, LAUNCHPADITEM_HANDLE) { return nullptr; }
int oapiRegisterCustomMenuCmd(const char*, const char*, CustomFunc, void*) { return 0; }
void oapiUnregisterCustomMenuCmd(int) {}
// The dialog procedure is never called, so set-up done in its initialisation message does not run.
// The context pointer is not kept either, which is why oapiGetDialogContext has null to give.
HWND oapiOpenDialog(HINSTANCE, int, DLGPROC, void*) { return nullptr; }
HWND oapiOpenDialogEx(HINSTANCE, int, DLGPROC, DWORD, void*) { return nullptr; }
HWND oapiFindDialog(HINSTANCE, int) { return nullptr; }
void oapiCloseDialog(HWND) {}
void oapiAddNotification(int, const char*, const char*) {}
void* oapiGetDialogContext(HWND) { return nullptr; }
bool oapiRegisterWindow(HINSTANCE, HWND, DWORD) { return false; }
bool oapiAddTitleButton(DWORD, HBITMAP, DWORD) { return false; }
DWORD oapiGetTitleButtonState(HWND, DWORD) { return 0; }
bool oapiSetTitleButtonState(HWND, DWORD, DWORD) { return false; }
// In a Windows dialog procedure, 0 means that the message was not handled, so a procedure that
// returns this leaves the message to the system's default handling.
INT_PTR oapiDefDialogProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
bool oapiOpenHelp(HELPCONTEXT*) { return false; }
bool oapiOpenLaunchpadHelp(HELPCONTEXT*) { return false; }
DWORD oapiGetMainMenuVisibilityMode() { return 0; }
void oapiSetMainMenuVisibilityMode(DWORD) {}
DWORD oapiGetMainInfoVisibilityMode() { return 0; }
void oapiSetMainInfoVisibilityMode(DWORD) {}
bool oapiSaveScenario(const char*, const char*) { return false; }
// The 0 is the number of bytes produced. The output buffer is not written, so its contents mean
// nothing after the call.
DWORD oapiDeflate(const BYTE*, DWORD, BYTE*, DWORD) { return 0; }
DWORD oapiInflate(const BYTE*, DWORD, BYTE*, DWORD) { return 0; }
// Neither callback is called, so code that waits for one of them to continue gets no answer.
void oapiOpenInputBoxEx(const char*, bool (*)(void*, char*, void*), bool (*)(void*, char*, void*), char*, int, void*, DWORD) {}
NOTEHANDLE oapiCreateAnnotation(bool, double, const VECTOR3&) { return nullptr; }
bool oapiDelAnnotation(NOTEHANDLE) { return false; }
void oapiAnnotationSetPos(NOTEHANDLE, double, double, double, double) {}
void oapiAnnotationSetSize(NOTEHANDLE, double) {}
void oapiAnnotationSetColour(NOTEHANDLE, const VECTOR3&) {}
void oapiAnnotationSetText(NOTEHANDLE, char*) {}
OBJHANDLE oapiGetStationByName(char*) { return nullptr; }
OBJHANDLE oapiGetStationByIndex(int) { return nullptr; }
DWORD oapiGetStationCount() { return 0; }
// An overload of the airspeed call with a REFFRAME argument. The number of arguments picks between
// them, and this one returns the Windows BOOL instead of bool.
BOOL oapiGetAirspeedVector(OBJHANDLE, VECTOR3* speedvec) {
    if (speedvec) *speedvec = _V(0, 0, 0);
    return FALSE;
}
BOOL oapiGetShipAirspeedVector(OBJHANDLE, VECTOR3* speedvec) {
    if (speedvec) *speedvec = _V(0, 0, 0);
    return FALSE;
}
BOOL oapiGetFocusAirspeedVector(VECTOR3* speedvec) {
    if (speedvec) *speedvec = _V(0, 0, 0);
    return FALSE;
}
BOOL oapiGetFocusShipAirspeedVector(VECTOR3* speedvec) {
    if (speedvec) *speedvec = _V(0, 0, 0);
    return FALSE;
}
void oapiGetAtmPressureDensity(OBJHANDLE, double* pressure, double* density) {
    if (pressure) *pressure = 0;
    if (density) *density = 0;
}
void oapiGetFocusAtmPressureDensity(double* pressure, double* density) {
    if (pressure) *pressure = 0;
    if (density) *density = 0;
}
// The panel area registrations above keep nothing, so there is no area to look up and no redraw
// follows from this call.
void oapiTriggerPanelRedrawArea(int, int) {}
void oapiTriggerRedrawArea(int, int, int) {}

// An ImGui dialog: nothing is drawn, so an opened one stays inactive, draws
// nothing and has no help button pressed.
void ImGuiDialog::Activate() {}
void ImGuiDialog::Display() {}
bool ImGuiDialog::HandleHelpButton() { return false; }
