// The stand-in host's seam to the plug-ins' ABI, and the door of host/abi/:
// between the host's rooms (plain C++ of whatever compiler builds the host) and
// the side that plug-ins see, in the simulator's C++ ABI.
//
// Rationale: the simulator is built with Microsoft's compiler. Its SDK functions
// are exported under Microsoft's decorated names, its MFD and module base classes
// have Microsoft's layouts and vtables, and it calls a plug-in's MFD and module
// objects, casts the MFD (dynamic_cast<MFD2*>) and deletes it in that ABI. The
// files of host/abi/ hold everything of that kind: object_queries.cpp (the object
// queries, the VESSEL interface, the log and the debug line), module_classes.cpp
// (the base classes, the registrations, the MFD functions, the module support's
// calls, and the host's calls of plug-in objects), sketchpad.cpp (the drawing
// tools, the Sketchpad, the MFD's instrument), vessel_classes.cpp (VESSEL2 to
// VESSEL4, the calls of a vessel module's callbacks, and the module object of an
// older plug-in), transforms.cpp and msvc_rtti.cpp (Windows only). On Windows
// they are compiled in the simulator's ABI (object_queries.cpp also natively,
// for the host's own code); the rooms speak to them only through the C
// functions below. Only the rooms that call plug-in objects (modules,
// instruments) and the SDK's entry points (sdk/) include this door; the model
// and the files never see it.
// Every other SDK function the headers declare is defined by the host in its own
// C++ (host/sdk/); on Windows the build generates its side in the simulator's
// ABI, one C call each (scripts/sdk_thunks.py), but for the few below that it
// cannot make.
#ifndef VARX_HOST_PLUGIN_ABI_H
#define VARX_HOST_PLUGIN_ABI_H

#include <stdarg.h>

#include "Orbitersdk.h"
#include "vessel_record_access.h"

extern "C" {

typedef OAPI_MSGTYPE (*SimhostMsgProc)(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);

// ---- The host's answers (sdk/plugin_answers.cpp, modules/plugins.cpp, instruments/) ----
int SimhostObjectType(OBJHANDLE hObj);
VESSEL* SimhostVesselInterface(OBJHANDLE hVessel);
VESSEL* SimhostFocusInterface(void);
// The name in the record of a vessel (VESSEL's host record); reads through it.
char* SimhostRecordName(const Vessel* record);
void SimhostWriteLog(const char* line);
char* SimhostDebugLine(void);
enum { kSimhostDebugLineSize = 256 };

// Registrations, credited to the library whose code lies at `library` (its load
// address), so that they go when it is unloaded.
int SimhostRegisterMode(const char* name, DWORD key, void* context, SimhostMsgProc msgproc, const void* library);
bool SimhostUnregisterMode(int id);
void SimhostRegisterModule(oapi::Module* module, const void* library);
// InitLib: the library of that instance attaches (log line, then its InitModule).
void SimhostAttach(HINSTANCE instance);

// The drawing tools and Sketchpads the plug-in side made. A module's own
// (oapiCreateFont, oapiCreatePen, oapiCreateBrush, oapiGetSketchpad) are counted
// until released (LiveFonts, ...); the host's own (an MFD's default fonts and
// pens) are known from their making to their end. Known: the host made it and it
// is still there, so a Sketchpad may read it; Released: false for a tool of the
// host's own, one never made or one released already, which the caller must
// then leave alone.
enum { kSimhostFont, kSimhostPen, kSimhostBrush, kSimhostSketchpad };
void SimhostToolMade(int kind, const void* tool, bool module);
bool SimhostToolReleased(int kind, const void* tool);
void SimhostToolGone(const void* tool);
bool SimhostToolKnown(int kind, const void* tool);

// One text a recording Sketchpad drew, with its state then; x and y on the
// display (the origin added).
struct SimhostText {
    int x, y;
    DWORD colour;
    const char* fontFace;   // empty: no font of the host's making
    int fontHeight;
    bool proportional;
    int alignH, alignV;
    const char* text;
    int length;
};
void SimhostRecordText(void* frame, const SimhostText* text);

// One shape a recording Sketchpad drew: its points as the module gave them,
// which the origin (dx, dy) moves onto the display, and the pen and brush in
// force (none: no pen, or a pen of style 0; no brush).
enum { kSimhostLine, kSimhostRectangle, kSimhostEllipse, kSimhostPolygon, kSimhostPolyline, kSimhostPixel };
struct SimhostShape {
    int kind;
    const oapi::IVECTOR2* points;
    int count;
    int dx, dy;
    bool pen;
    DWORD penColour;
    int penWidth, penStyle;
    bool brush;
    DWORD brushColour;
    DWORD pixelColour;
};
void SimhostRecordShape(void* frame, const SimhostShape* shape);

// ---- MFDs drawn with the GDI (instruments/gdi_mfd.cpp) ----------------------------
// A device context for one redraw, whose drawing goes to `frame`: the MFD's
// default font (the cell it was given), its green, a transparent background,
// and otherwise a new device context's state; null where there is none. Ended
// by SimhostGdiEnd, which puts what was drawn in the frame.
HDC SimhostGdiBegin(void* frame, DWORD cellWidth, DWORD cellHeight);
void SimhostGdiEnd(HDC hdc);
// MFD::Title, SelectDefaultPen and SelectDefaultFont on a device context.
void SimhostGdiTitle(HDC hdc, DWORD cellWidth, const char* title);
HPEN SimhostGdiSelectDefaultPen(HDC hdc, DWORD i);
HFONT SimhostGdiSelectDefaultFont(HDC hdc, DWORD i, DWORD cellWidth, DWORD cellHeight);
// GraphMFD's members, on its graphs (the array and its count, which AddGraph
// grows), and the graphs freed once the host has deleted their MFD.
int SimhostGraphAdd(GraphMFD::GRAPH** graphs, int* ngraph);
void SimhostGraphsFree(GraphMFD::GRAPH* graphs, int ngraph);
void SimhostGraphAddPlot(GraphMFD::GRAPH* graphs, int ngraph, int g, float* absc, float* data, int ndata, int col,
                         int* ofs);
void SimhostGraphSetRange(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis, float rmin, float rmax);
void SimhostGraphSetAutoRange(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis, int p);
void SimhostGraphSetAutoTicks(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis);
void SimhostGraphSetAxisTitle(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis, const char* title);
void SimhostGraphFindRange(const float* d, int ndata, float* dmin, float* dmax);
void SimhostGraphPlot(HDC hdc, const GraphMFD::GRAPH* graphs, int ngraph, int g, int h0, int h1, const char* title,
                      DWORD width, DWORD cellWidth, DWORD cellHeight);
// The face of the MFD's default fonts.
#define SIMHOST_MFD_FONT_FACE "Courier New"

// The cockpit's MFD functions of the SDK, by position on the focus vessel (or
// on `vessel`, for the refresh), and the modes (instruments/mfds.cpp).
int SimhostSendMfdKey(int position, DWORD key);
bool SimhostProcessMfdButton(int position, int bt, int event);
void SimhostRefreshMfdButtons(int position, OBJHANDLE vessel);
int SimhostMfdModeAt(int position);
void SimhostOpenMfdMode(int mode, int position);
void SimhostToggleMfd(int position);
void SimhostDisableMfdMode(int mode);
int SimhostBroadcastMfdMessage(int mode, int msg, void* data);

// ---- The plug-in side's answers (module_classes.cpp, sketchpad.cpp) ------------------
// An MFD that a message procedure answered, taken over as the host does: given
// its instrument and character cell, and its RecallStatus called.
MFD* SimhostAdoptMfd(OAPI_MSGTYPE answer, DWORD charWidth, DWORD charHeight);
// The MFD's redraw on a recording Sketchpad whose texts and shapes go to
// `frame`; the Sketchpad starts with the MFD's default font (the character cell
// it was given), the MFD green, no pen and no brush. An MFD2 draws on it; any
// other MFD on its device context (GetDC), and is drawn (true) when it has one.
bool SimhostDrawMfd(MFD* mfd, void* frame);
bool SimhostMfdKey(MFD* mfd, DWORD key);
bool SimhostMfdButton(MFD* mfd, int bt, int event);
const char* SimhostMfdButtonLabel(MFD* mfd, int bt);
int SimhostMfdButtonMenu(MFD* mfd, const MFDBUTTONMENU** menu);
void SimhostMfdStoreStatus(MFD* mfd);
// A scenario's lines of the MFD's section (ReadStatus), and its own lines into
// the scenario being saved (WriteStatus).
void SimhostMfdReadStatus(MFD* mfd, FILEHANDLE scn);
void SimhostMfdWriteStatus(MFD* mfd, FILEHANDLE scn);
// Deletes the MFD through its virtual destructor, then its instrument and, for
// a GraphMFD, its graphs.
void SimhostDeleteMfd(MFD* mfd);
// The MFD's default colours: colour 0 to 4 (green, yellow, white, red, blue),
// intensity 0 bright, 1 dim; 0 past them.
DWORD SimhostMfdDefaultColour(DWORD colour, DWORD intensity);
// The host asks for the MFD's display, or its buttons, to be read again
// (MFD::InvalidateDisplay, InvalidateButtons).
void SimhostInvalidateMfd(const MFD* mfd, bool buttons);
void SimhostDeleteMfdAnswer(OAPI_MSGTYPE answer);

// The notifications, sent to one module object.
void SimhostNotifySimulationStart(oapi::Module* module);
void SimhostNotifySimulationEnd(oapi::Module* module);
void SimhostNotifyPreStep(oapi::Module* module, double simt, double simdt, double mjd);
void SimhostNotifyPostStep(oapi::Module* module, double simt, double simdt, double mjd);
void SimhostNotifyFocusChanged(oapi::Module* module, OBJHANDLE newFocus, OBJHANDLE oldFocus);
void SimhostNotifyDeleteVessel(oapi::Module* module, OBJHANDLE hVessel);
void SimhostNotifyPause(oapi::Module* module, bool pause);
// A frame's keys, to one module object: the keyboard state, and a key pressed
// (as the module object's callbacks take them); true when it consumed them.
bool SimhostModuleKeysImmediate(oapi::Module* module, char* kstate, bool simRunning);
bool SimhostModuleKeyBuffered(oapi::Module* module, DWORD key, char* kstate, bool simRunning);


// ---- Vessel modules and older plug-ins (vessel_classes.cpp) ---------------------------
// A vessel module's interface as its VESSEL2 object: only for an interface whose
// version a VESSEL2 constructor raised (VesselRecordAccess::Version of 1 or more).
VESSEL2* SimhostVessel2(VESSEL* vessel);
void SimhostVesselSetClassCaps(VESSEL2* vessel, FILEHANDLE cfg);
void SimhostVesselSetStateEx(VESSEL2* vessel, const void* status);
void SimhostVesselPostCreation(VESSEL2* vessel);
// A scenario's vessel block, written and read back (scenarios/).
void SimhostVesselSaveState(VESSEL2* vessel, FILEHANDLE scn);
void SimhostVesselLoadStateEx(VESSEL2* vessel, FILEHANDLE scn, void* status);
void SimhostVesselPreStep(VESSEL2* vessel, double simt, double simdt, double mjd);
void SimhostVesselPostStep(VESSEL2* vessel, double simt, double simdt, double mjd);
void SimhostVesselFocusChanged(VESSEL2* vessel, bool getFocus, OBJHANDLE newFocus, OBJHANDLE oldFocus);
// A frame's keys, to the focus vessel: the keyboard state, and a key pressed or
// released; each answers the vessel's own answer (non-zero: consumed).
int SimhostVesselDirectKey(VESSEL2* vessel, char* kstate);
int SimhostVesselBufferedKey(VESSEL2* vessel, DWORD key, bool down, char* kstate);
// VESSEL4's navigation-mode callback: only for an interface a VESSEL4
// constructor made (VesselRecordAccess::Version of 3).
int SimhostVesselNavProcess(VESSEL2* vessel, int mode);
void SimhostVesselVisualCreated(VESSEL2* vessel, VISHANDLE vis, int refcount);
void SimhostVesselAnimate(VESSEL2* vessel, double simt);
void SimhostVesselVisualDestroyed(VESSEL2* vessel, VISHANDLE vis, int refcount);

// VESSEL2's default clbkSaveState and clbkLoadStateEx (files/standard_lines.cpp): the
// vessel's standard lines written into its block; the block's next line (as
// oapiReadScenario_nextline reads it); one line applied to the vessel (as
// VESSEL::ParseScenarioLineEx applies it).
void SimhostWriteStandardLines(OBJHANDLE hVessel, FILEHANDLE scn);
bool SimhostNextScenarioLine(FILEHANDLE scn, char** line);
void SimhostParseScenarioLine(OBJHANDLE hVessel, char* line, void* status);
// VESSEL2's default clbkSetStateEx: the creation status (a VESSELSTATUS2)
// applied to the vessel.
void SimhostApplyVesselStatus2(OBJHANDLE hVessel, const void* status);

void SimhostNotifyTimeAccChanged(oapi::Module* module, double newWarp, double oldWarp);
void SimhostNotifyNewVessel(oapi::Module* module, OBJHANDLE hVessel);

// The free callbacks an older plug-in defines (null: it defines none of that name).
struct SimhostLegacyCallbacks {
    void (*preStep)(double simt, double simdt, double mjd);
    void (*postStep)(double simt, double simdt, double mjd);
    void (*openRenderViewport)(HWND window, DWORD width, DWORD height, BOOL fullscreen);
    void (*closeRenderViewport)(void);
    void (*focusChanged)(OBJHANDLE newFocus, OBJHANDLE oldFocus);
    void (*timeAccChanged)(double newWarp, double oldWarp);
    void (*deleteVessel)(OBJHANDLE hVessel);
    void (*pause)(bool pause);
};
// The module object the host makes for a plug-in that registered none, whose
// notifications call those callbacks; the host deletes it when it unloads the plug-in.
oapi::Module* SimhostMakeLegacyModule(HINSTANCE instance, const SimhostLegacyCallbacks* callbacks);
void SimhostDeleteLegacyModule(oapi::Module* module);

// ---- What the generated side of the SDK cannot hand over by itself -----------------
// oapiWriteLogV's line, from its arguments as a va_list (sdk/file_calls.cpp).
void SimhostSdk_oapiWriteLogV(const char* format, va_list args);
// A module's transform (MGROUP_TRANSFORM), read where its vtable may be called:
// its type (MGROUP_TRANSFORM::TYPE), its mesh and groups, its reference point,
// its vector (a rotation's axis, a translation's shift, a scaling's factors)
// and a rotation's angle; `source` is the module's object.
struct SimhostTransform {
    int type;
    UINT mesh;
    UINT* grp;
    UINT ngrp;
    VECTOR3 ref;
    VECTOR3 vector;
    float angle;
    const void* source;
};
// VESSEL::AddAnimationComponent with its transform read (sdk/mesh_calls.cpp; on
// Windows from transforms.cpp). A null transform has type 0 and no groups.
ANIMATIONCOMPONENT_HANDLE SimhostAddAnimationComponent(const VESSEL* vessel, UINT anim, double state0, double state1,
                                                       const SimhostTransform* trans,
                                                       ANIMATIONCOMPONENT_HANDLE parent);

}  // extern "C"

// The transform read, on the side whose ABI its object has.
inline SimhostTransform SimhostReadTransform(const MGROUP_TRANSFORM* trans) {
    SimhostTransform t = {};
    if (trans == nullptr) return t;
    t.type = static_cast<int>(trans->Type());
    t.mesh = trans->mesh;
    t.grp = trans->grp;
    t.ngrp = trans->ngrp;
    t.source = trans;
    if (t.type == MGROUP_TRANSFORM::ROTATE) {
        const MGROUP_ROTATE* r = static_cast<const MGROUP_ROTATE*>(trans);
        t.ref = r->ref;
        t.vector = r->axis;
        t.angle = r->angle;
    } else if (t.type == MGROUP_TRANSFORM::TRANSLATE) {
        t.vector = static_cast<const MGROUP_TRANSLATE*>(trans)->shift;
    } else if (t.type == MGROUP_TRANSFORM::SCALE) {
        const MGROUP_SCALE* sc = static_cast<const MGROUP_SCALE*>(trans);
        t.ref = sc->ref;
        t.vector = sc->scale;
    }
    return t;
}

#endif
