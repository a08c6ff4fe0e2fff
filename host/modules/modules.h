// The stand-in host's modules: the door of host/modules/.
//
// Loading and unloading plug-ins and vessel modules' libraries, the module
// objects the host notifies and the older plug-ins' free callbacks (plugins.cpp);
// the notifications themselves (notifications.cpp); the vessels a vessel module
// makes and the callbacks the host calls on them (vessel_modules.cpp); what the
// simulator's user answers to modules: input boxes and custom commands
// (user_input.cpp); the keys the user types (keyboard.cpp). Whatever runs
// module code runs it through RunModuleCode, so that RunningModule names it and
// what it lets out comes back as a ModuleError naming the module. Every call
// belongs on the simulation thread.
#ifndef VARX_HOST_MODULES_H
#define VARX_HOST_MODULES_H

#include "Orbitersdk.h"
#include "host_cockpit.h"
#include "host_records.h"
#include "host_world.h"

#include <functional>
#include <string>

namespace simhost {

// ---- Running module code (plugins.cpp) --------------------------------------------------
// A registration belongs to the library whose code made it (LibraryOf the
// caller's address, platform/platform.h).

// The path of the loaded module whose library is at `library`, relative to the
// host tree when it lies in it; its load address when none is known.
std::string ModuleName(const void* library);

// Marks the module whose code runs from construction to destruction, for
// RunningModule (host_records.h); scopes nest.
class RunningScope {
public:
    explicit RunningScope(const std::string& module);
    // By the library's load address: the name kept at load, without building it
    // (this runs around every notification).
    explicit RunningScope(const void* library);
    ~RunningScope();
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    char previous_[256];
};

// Runs module code of the library at `library` under its RunningScope; what it
// lets out comes back as a ModuleError naming the module (a ModuleError as it is).
void RunModuleCode(const void* library, const std::function<void()>& code);

// ---- The notifications (notifications.cpp) ----------------------------------------------
// Each goes to every module object, in registration order; a module's
// clbkNewVessel only during a simulation.
void NotifySimulationStart();
void NotifySimulationEnd();
void NotifyPreStep(double simt, double simdt, double mjd);
void NotifyPostStep(double simt, double simdt, double mjd);
void NotifyPause(bool paused);
void NotifyTimeAccChanged(double newWarp, double oldWarp);
void NotifyFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus);
void NotifyDeleteVessel(OBJHANDLE hVessel);
void AnnounceNewVessel(OBJHANDLE hVessel);

// ---- Vessels with a module (vessel_modules.cpp) -----------------------------------------
// Every vessel module's clbkPreStep or clbkPostStep, in creation order; after the
// pre-steps, each VESSEL4's clbkNavProcess while a navigation mode is on.
void VesselsPreStep(double simt, double simdt, double mjd);
void VesselsPostStep(double simt, double simdt, double mjd);
// clbkAnimate(simt) to each vessel whose module registered for it (RegisterAnimation).
void VesselsAnimate(double simt);
// clbkFocusChanged to the vessels that lose and gain the focus.
void VesselsFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus);
// The vessel's module lets go of it: ovcExit, once; nothing for a bare vessel.
void ExitVesselModule(OBJHANDLE hVessel);
// GetClassName's answer: a text that stays put while the vessel has its module;
// null for a bare vessel.
char* VesselClassName(OBJHANDLE hVessel);

// CreateVessel (host_world.h) of a vessel in a scenario: its module's
// clbkLoadStateEx reads `scenario` (the vessel's block) after clbkSetClassCaps
// and the class file's capabilities; a bare or plain vessel takes the block's
// standard lines (files/standard_lines.h). With byClassFile, className is a
// class found by its class file only, never a module's path (a scenario's text
// names no library of its own choosing).
OBJHANDLE CreateSavedVessel(const std::string& name, const std::string& className, FILEHANDLE scenario,
                            std::string* error, const void* status = nullptr, bool byClassFile = false);
// The vessel module's clbkSaveState on the scenario being written; the
// standard lines for a bare vessel.
void SaveVesselState(OBJHANDLE hVessel, FILEHANDLE scn);

// ---- What the user answers (user_input.cpp) ----------------------------------------------
// The SDK's oapiOpenInputBox, oapiRegisterCustomCmd and oapiUnregisterCustomCmd;
// `caller` is the address the SDK call returns to, which names the module asking
// when no module code is running.
void OpenInputBox(const char* title, bool (*callback)(void*, char*, void*), void* usrdata, const void* caller);
DWORD RegisterCustomCommand(const char* label, const char* description, CustomFunc func, void* context);
bool UnregisterCustomCommand(int id);

// ---- The keyboard (keyboard.cpp) -------------------------------------------------------
// The keys typed for this frame (SendKey, host_cockpit.h), at its start: to the
// module objects and, when `running`, to the focus vessel's module.
void DeliverKeys(bool running);
// Every key let go and every key typed forgotten (the simulation's end).
void ClearKeyboard();
// The SDK's oapiSimulateBufferedKey: a tap of `key` in the next frame, with the
// `count` keys of `with` down with it; false without a simulation, while paused
// when `onRunningOnly`, for a code of no key and for a key down then.
bool SimulateKeyTap(DWORD key, const DWORD* with, DWORD count, bool onRunningOnly);
// oapiSimulateImmediateKey: the keys down in `state` (0x80) are down in the next
// frame's keyboard state, for that frame; false as for a tap.
bool SimulateKeyState(const char* state, bool onRunningOnly);
// oapiGetKeyState: the keyboard state the last frame handed on, before any
// callback changed it (all up before the first); it stays put.
const char* KeyboardState();

// ---- The seam upward: a library's going ---------------------------------------------------
// What the modules tell the host above them when a module's library is closed
// (unloaded, or refused at its load): declared here, defined once above them
// (host/wiring/library_events.cpp), so that the modules never include the
// instruments that hold the library's modes and MFDs.
namespace events {
// Before its module objects are dropped and its code unmapped (its ExitModule
// still to run): what of it is open closes while its code is there.
void LibraryClosing(const void* library);
// After it is unloaded: what was registered with its code goes.
void LibraryClosed(const void* library);
}  // namespace events

}  // namespace simhost

#endif
