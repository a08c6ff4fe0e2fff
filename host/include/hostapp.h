// The stand-in host's public interface beside the SDK (host/include): what a host
// program (the tests, the headless runner) does where the simulator's own user
// interface would act. The host's inner parts (host/world) are its own.
//
// The host tree is the simulator's folder: the host runs with it as the current
// directory, loads plug-ins by paths relative to it and writes Orbiter.log there.
// A simulation runs from StartSimulation to EndSimulation; Step runs its frames.
// MFDs are addressed by vessel and
// position, one per pair, and exist only while a simulation runs. Every call
// belongs on the simulation thread (the caller's one thread).
//
// Order of events, which plug-ins may rely on (the simulator's own):
//  - LoadModule: the library's entry point runs and calls InitLib, which writes
//    the module's line to the log and calls InitModule.
//  - UnloadModule: the library's open MFDs are closed, its module objects (which
//    the host never deletes) and its modes are dropped, then the library is
//    unloaded, which runs its entry point's detach (ExitModule).
//  - StartSimulation: clbkFocusChanged(focus, null) (to the focus vessel too),
//    then clbkSimulationStart.
//  - Each frame: its times are set; unless paused, clbkPreStep to the modules
//    then to the vessels, the vessels' state update, clbkPostStep to the modules
//    then to the vessels; then the deletions oapiDeleteVessel asked for. A
//    paused frame sends no pre- or post-step; its system time still advances and
//    its deletions still happen.
//  - A vessel's deletion: clbkDeleteVessel to every module while the handle is
//    valid, then the vessel's MFDs are closed, its module's ovcExit called, and
//    the vessel goes.
//  - A vessel made during a simulation: clbkNewVessel to every module once its
//    module has set it up (ovcInit, clbkSetClassCaps, clbkPostCreation).
//  - EndSimulation: the deletions still asked for, every MFD closed, then
//    clbkSimulationEnd to every module.
//  - An MFD opens with OAPI_MSG_MFD_OPENEDEX, then OAPI_MSG_MFD_OPENED when the
//    first answers none; the answer is cast to MFD2, given its character cell
//    and its RecallStatus called. It closes with StoreStatus,
//    OAPI_MSG_MFD_CLOSED and delete through its virtual destructor. A mode
//    selected in place of another (SelectMfdMode, oapiOpenMFD) closes the old
//    one that way first.
//  - The SDK's MFD functions (oapiSendMFDKey, oapiOpenMFD, ...) work the MFDs
//    of the focus vessel, by position, as the simulator's cockpit does.
#ifndef VARX_HOST_HOSTAPP_H
#define VARX_HOST_HOSTAPP_H

#include "Orbitersdk.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace simhost {

// What a module let out of a notification, naming the module.
struct ModuleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- Host tree and log ------------------------------------------------------------
// Makes dir the host tree and the current directory, and starts a fresh log:
// at logPath when one is given (the tree's own Orbiter.log is then left alone),
// else at dir/Orbiter.log. False (with the reason) when dir cannot be entered or
// the log cannot be written.
OAPIFUNC bool SetHostTree(const std::string& dir, std::string* error = nullptr, const std::string& logPath = "");
OAPIFUNC std::string HostTree();
// Sends the log elsewhere from now on (hosts running side by side in one tree);
// the file is started afresh. False (with the reason) when it cannot be written.
OAPIFUNC bool SetLogPath(const std::string& path, std::string* error = nullptr);
OAPIFUNC std::string LogPath();
// The current contents of the debug line (oapiDebugString).
OAPIFUNC std::string DebugString();

// ---- Plug-in modules ---------------------------------------------------------------
// Paths are relative to the host tree (backslashes allowed) or absolute. A module
// is loaded at most once under one path. False, with the reason, on failure.
OAPIFUNC bool LoadModule(const std::string& path, std::string* error = nullptr);
// Also false when the library stays mapped after its unload (it keeps itself loaded).
OAPIFUNC bool UnloadModule(const std::string& path, std::string* error = nullptr);

// ---- Simulation ----------------------------------------------------------------------
// Starts at simulation and system time 0, at that MJD, with time acceleration 1.
OAPIFUNC bool StartSimulation(double mjd = 51544.5, std::string* error = nullptr);
OAPIFUNC bool EndSimulation(std::string* error = nullptr);
// Runs `seconds` of simulation time in frames of dt (one frame when dt is 0 or
// larger); each frame's system step is its length over the time acceleration.
// While paused the frames run with a simulation step of 0 (time stands still)
// and send no pre- or post-step; system time goes on.
OAPIFUNC bool Step(double seconds, double dt = 0, std::string* error = nullptr);
// clbkPause to every module at once (oapiSetPause); frames from the next on are
// paused or not. Nothing without a simulation or when nothing changes.
OAPIFUNC void SetPaused(bool paused);
OAPIFUNC bool SimulationRunning();
OAPIFUNC bool Paused();
OAPIFUNC double SimTime();
OAPIFUNC double Mjd();

// ---- The frame clock (frame.cpp) ------------------------------------------------------
// The current frame's simulation step, system time and system step (set at each
// frame's start and kept through it), and the time acceleration.
OAPIFUNC double SimStep();
OAPIFUNC double SysTime();
OAPIFUNC double SysStep();
OAPIFUNC double TimeAcceleration();
// Between frames, changes it at once with clbkTimeAccChanged(new, old) to every
// module (a module's oapiSetTimeAcceleration during a frame takes effect at the
// next frame's start). False, with the reason, without a simulation or outside
// kMinTimeAcceleration to kMaxTimeAcceleration.
constexpr double kMinTimeAcceleration = 0.1;
constexpr double kMaxTimeAcceleration = 100000;
OAPIFUNC bool SetTimeAcceleration(double warp, std::string* error = nullptr);

// ---- Vessels with a module (vessel_modules.cpp) -------------------------------------
// Makes a vessel. An empty className is a bare vessel; otherwise className is a
// module path (containing a slash or ending in .dll: relative to the host tree,
// or absolute) or a class name whose module is Modules/<className>.dll, and the
// class name is the module's file name without .dll. The module is loaded once
// per path; then ovcInit(vessel, 1), clbkSetClassCaps(Config/<class>.cfg of the
// tree), clbkSetStateEx(status) when a status is given, clbkPostCreation, and
// during a simulation clbkNewVessel to every module. Null, with the reason, when
// the module cannot be loaded or its ovcInit makes no vessel.
OAPIFUNC OBJHANDLE CreateVessel(const std::string& name, const std::string& className, std::string* error = nullptr,
                                const void* status = nullptr);
// The vessel's module interface; null for a bare vessel or a module's plain VESSEL.
OAPIFUNC VESSEL2* VesselModuleInterface(OBJHANDLE hVessel);
// The vessel's class name (VESSEL::GetClassName); empty for a bare vessel.
OAPIFUNC std::string VesselClass(OBJHANDLE hVessel);
// The loaded plug-ins' library handles (LibrarySymbol's, not vessel modules'), in
// load order.
OAPIFUNC std::vector<void*> LoadedLibraries();
// The loaded plug-ins' files, in load order: what UnloadModule takes.
OAPIFUNC std::vector<std::string> LoadedPlugins();
// The host's teardown: every vessel that still has its module gets its ovcExit
// and goes on as a bare vessel, and the vessel modules are unloaded. Plug-ins
// and the simulation are left as they are. ovcExit is called once per ovcInit:
// at the vessel's deletion, or here.
OAPIFUNC void ShutDown();
// What VESSEL::RecordEvent was given, in call order.
struct RecordedEvent {
    OBJHANDLE vessel;
    std::string type, event;
};
OAPIFUNC std::vector<RecordedEvent> RecordedEvents();

// Live objects in creation order, and whether a handle is one of them.
OAPIFUNC std::vector<OBJHANDLE> LiveObjects();
OAPIFUNC bool IsLive(OBJHANDLE hObj);
// The live vessels in creation order: their count, and the one at `index` (null
// outside the range). Kept beside the objects, so that neither costs a walk of
// them (the core asks for both at every enumeration step).
OAPIFUNC std::size_t LiveVesselCount();
OAPIFUNC OBJHANDLE LiveVesselAt(int index);
// How many times a module has had the host read an object's record through its
// handle (oapiGetObjectType, oapiGetVesselInterface), the faulting reads of stale
// handles included: what a module's questions about objects cost the host.
OAPIFUNC unsigned long long ObjectQueries();
// Called with a vessel's handle just before the vessel is deleted, while the handle
// is still valid (the host's vessel-deletion notification hangs on this).
OAPIFUNC void SetVesselDeletionListener(std::function<void(OBJHANDLE)> listener);

// A live vessel of that name (the first made), or null.
OAPIFUNC OBJHANDLE FindVessel(const std::string& name);
// The vessel with the input focus, or null.
OAPIFUNC OBJHANDLE FocusVessel();

// ---- The objects' physical state ---------------------------------------------------------
// What the host's own user interface would set; modules read it through the SDK.
// Sets an object's global position [m] and velocity [m/s].
OAPIFUNC void PlaceObject(OBJHANDLE hObj, const VECTOR3& pos, const VECTOR3& vel);
// Sets the rotation from an object's own frame to the global frame.
OAPIFUNC void SetRotation(OBJHANDLE hObj, const MATRIX3& rot);
// A planet's mean radius [m], which altitudes are measured from (0 until set).
OAPIFUNC void SetPlanetRadius(OBJHANDLE hPlanet, double radius);
// What a vessel's module made or set that the stand-in accepts without effect
// (meshes, exhausts, animations, airfoils, docks, camera, ...), in the order made:
// its kind ("mesh", "exhaust", "animation", ...), what it was made with, and its
// latest setting (an animation's state, a dock's parameters; empty while none).
struct RecordedItem {
    std::string kind;
    std::string made;
    std::string setting;
};
OAPIFUNC std::vector<RecordedItem> RecordedItems(OBJHANDLE hVessel);

// ---- MFD modes and MFDs ----------------------------------------------------------------
struct MfdMode {
    int id;
    std::string name;
    DWORD key;
    void* context;
    OAPI_MSGTYPE (*msgproc)(UINT, UINT, WPARAM, LPARAM);
};
// Registered modes, in registration order.
OAPIFUNC std::vector<MfdMode> MfdModes();

struct MfdAt {
    OBJHANDLE vessel;
    int position;
};

// Opens the MFD at `at` in `mode` (empty: the first registered mode), closing the
// one there first. False, with the reason, when no simulation runs, the vessel is
// not a live vessel, the mode is unknown or its procedure answers no MFD.
OAPIFUNC bool OpenMfd(MfdAt at, unsigned width, unsigned height, const std::string& mode = "",
                      std::string* error = nullptr);
// Opens the mode of that name at `at` as a cockpit's mode selection does: what
// is open there closes first, and the new MFD has its size (300 by 300 when
// nothing was open). False, with the reason, as for OpenMfd, and for a mode
// oapiDisableMFDMode took out for the focus vessel when `at` is on it.
OAPIFUNC bool SelectMfdMode(MfdAt at, const std::string& mode, std::string* error = nullptr);
OAPIFUNC bool CloseMfd(MfdAt at);
OAPIFUNC bool MfdIsOpen(MfdAt at);
// The identifier of the mode open at `at`, or MFD_NONE.
OAPIFUNC int MfdModeAt(MfdAt at);
// How often the MFD open at `at` has had its button labels read again
// (oapiRefreshMFDButtons) since it opened.
OAPIFUNC unsigned MfdButtonRefreshes(MfdAt at);
// A buffered key press; true when the MFD consumed it.
OAPIFUNC bool MfdKey(MfdAt at, DWORD key);
// A mouse event on button bt; true when the MFD consumed it.
OAPIFUNC bool MfdButton(MfdAt at, int bt, int event = PANEL_MOUSE_LBDOWN);
// The label of button bt; nothing when the MFD has no label for it (or is not open).
OAPIFUNC std::optional<std::string> MfdButtonLabel(MfdAt at, int bt);

struct MenuItem {
    std::string line1;
    std::string line2;   // empty when the MFD gave none
    char selection;
};
OAPIFUNC std::vector<MenuItem> MfdMenu(MfdAt at);

// One text a redraw drew, with the Sketchpad's state at that moment.
struct DrawnText {
    int x, y;
    DWORD colour;              // 0x00BBGGRR
    std::string fontFace;
    int fontHeight;
    bool proportional;
    oapi::Sketchpad::TAlign_horizontal alignH;
    oapi::Sketchpad::TAlign_vertical alignV;
    std::string text;
};

// One shape a redraw drew, on the display (the Sketchpad's origin added), with
// the pen and brush in force. A line, rectangle and ellipse have two points
// (the ends; the corners of the box), a pixel one, polygons and polylines as
// many as they were given.
struct DrawnPen {
    DWORD colour;   // 0x00BBGGRR
    int width;      // pixels
    int style;      // 1 solid, 2 dashed
};
struct DrawnShape {
    enum Kind { kLine, kRectangle, kEllipse, kPolygon, kPolyline, kPixel };
    Kind kind;
    struct Point {
        long x, y;
    };
    std::vector<Point> points;
    std::optional<DrawnPen> pen;     // none: no pen, or one of style 0
    std::optional<DWORD> brush;      // the fill; none: no brush
    DWORD pixelColour = 0;           // a pixel's
    std::size_t textsBefore = 0;     // the texts drawn before it (its place in draw order)
};

struct MfdFrame {
    bool drawn = false;        // an MFD was open and its Update answered true
    unsigned width = 0, height = 0;
    unsigned charWidth = 0, charHeight = 0;   // the default MFD font's cell
    std::vector<DrawnText> texts;             // in drawing order
    std::vector<DrawnShape> shapes;           // in drawing order, among the texts by textsBefore
};
// Redraws the MFD at `at` on a recording Sketchpad.
OAPIFUNC MfdFrame RedrawMfd(MfdAt at);

// Destroys an MFD that a mode's message procedure answered to a caller other
// than the host (a test), as the host destroys its own: through its virtual
// destructor, in the plug-ins' ABI.
OAPIFUNC void DestroyMfd(OAPI_MSGTYPE answer);

// Fonts, pens and brushes that modules made (oapiCreateFont, oapiCreatePen,
// oapiCreateBrush) and have not released yet.
OAPIFUNC int LiveFonts();
OAPIFUNC int LivePens();
OAPIFUNC int LiveBrushes();

// The module whose code the host is running now (its InitModule or ExitModule, a
// notification, its MFD), by its path as ModuleError names it; empty when none
// is. Safe to read from a signal handler: a fixed buffer, always terminated.
OAPIFUNC const char* RunningModule();
// Keeps a copy of RunningModule in `buffer` (size bytes, always terminated) from
// now on, as it changes: a buffer shared with another process tells it which
// module was running when this one ended, however it ended. Null: no copy.
OAPIFUNC void MirrorRunningModule(char* buffer, std::size_t size);

// The key code of a letter A to Z (either case); 0 for anything else.
OAPIFUNC DWORD KeyCodeOfLetter(char letter);

// ---- Input boxes, custom commands and scenario files -------------------------------------
// The boxes modules opened with oapiOpenInputBox and no answer has closed yet, in
// the order opened; `module` names the module that opened it, as ModuleError does.
struct InputBox {
    int id;
    std::string module;
    std::string title;
};
OAPIFUNC std::vector<InputBox> OpenInputBoxes();
// Types `text` into the box and confirms it, as the simulator's user does: the
// box's callback gets it. Accepted closes the box; Refused (the callback answered
// false) leaves it open, as in the simulator. NoBox: no such box is open. A box
// goes, unanswered, when the library of its callback is unloaded.
enum class InputAnswer { Accepted, Refused, NoBox };
OAPIFUNC InputAnswer AnswerInputBox(int id, const std::string& text);

// The commands modules registered with oapiRegisterCustomCmd, in that order.
struct CustomCommand {
    int id;
    std::string label;
    std::string description;
    std::string module;
};
OAPIFUNC std::vector<CustomCommand> CustomCommands();
// Runs the command's function, as the simulator does when its user picks it from
// the list; false, with the reason, when no simulation runs or no such command is
// registered. A command goes when the library of its function is unloaded.
OAPIFUNC bool RunCustomCommand(int id, std::string* error = nullptr);

// Writes the world to a scenario file in the simulator's layout: its vessels, each
// saved by its module's clbkSaveState, and the state of every loaded plug-in that
// defines opcSaveState. False, with the reason, when the file cannot be written.
OAPIFUNC bool SaveScenario(const std::string& path, std::string* error = nullptr);
// Makes the vessels of a scenario file again (each reading its block through its
// module's clbkLoadStateEx), gives the focus it names and hands every loaded
// plug-in's section to its opcLoadState. Only between simulations, and only when
// no vessel of the file's names exists; the vessels made are appended to *made,
// also when a later one fails. False, with the reason (PATH:LINE: for the file's
// own faults).
OAPIFUNC bool LoadScenario(const std::string& path, std::vector<OBJHANDLE>* made, std::string* error = nullptr);

}  // namespace simhost

#endif
