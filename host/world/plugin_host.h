// What the parts of the stand-in host's plug-in side need of each other.
#ifndef VARX_HOST_PLUGIN_HOST_H
#define VARX_HOST_PLUGIN_HOST_H

#include "Orbitersdk.h"

#include <functional>
#include <string>

namespace simhost {

// A registration belongs to the library whose code made it (LibraryOf the
// caller's address, host_platform.h).

// Closes the MFDs on a vessel, all MFDs, or the MFDs in modes registered by a
// library (while its code is still mapped).
void CloseMfdsOn(OBJHANDLE vessel);
void CloseAllMfds();
void CloseMfdsOfLibrary(const void* library);
// Drops the mode records of an unloaded library; none of its MFDs is open.
void DropModesOfLibrary(const void* library);
// The focus moves to another vessel: the modes oapiDisableMFDMode took out are back.
void MfdFocusChanged();
// Drops the input boxes and custom commands whose functions lie in a library
// that is being unloaded (user_input.cpp).
void DropInputOfLibrary(const void* library);

// The path of the loaded module whose library is at `library`, relative to the
// host tree when it lies in it.
std::string ModuleName(const void* library);

// Marks the module whose code runs from construction to destruction, for
// RunningModule (hostapp.h); scopes nest.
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

// ---- The world's objects (world.cpp) --------------------------------------------------
// A new object's record, with no notification (OBJTP_VESSEL: a bare vessel).
OBJHANDLE MakeObject(int objectType, const std::string& name);
// Releases a live object's record with no notification: a vessel that never
// came into being (its module made no interface).
void DiscardObject(OBJHANDLE hObj);
// The interface oapiGetVesselInterface answers for a live vessel; null: the
// record's own VESSEL again.
void SetVesselInterface(OBJHANDLE hVessel, VESSEL* vessel);
// A live object's name; null for anything else.
const char* ObjectName(OBJHANDLE hObj);
// Gives a live vessel (or nothing) the focus; during a simulation a change is
// announced (AnnounceFocus).
void ChangeFocus(OBJHANDLE hVessel);

// ---- Modules (modules.cpp) ------------------------------------------------------------
// Runs module code of the library at `library` under its RunningScope; what it
// lets out comes back as a ModuleError naming the module (a ModuleError as it is).
void RunModuleCode(const void* library, const std::function<void()>& code);
// Sends a notification to every module object, in registration order.
void NotifyModules(const std::function<void(oapi::Module*)>& send);

// A vessel module's library, loaded once for the host's life (until ShutDown).
struct VesselLibrary {
    std::string path;   // full path
    void* handle;
    const void* library;
    VESSEL* (*init)(OBJHANDLE hVessel, int flightmodel);   // ovcInit
    void (*exit)(VESSEL* vessel);                          // ovcExit; may be null
};
// The vessel module at path (relative to the host tree, or absolute), loaded on
// first use through its module support's InitLib; null with the reason.
const VesselLibrary* LoadVesselLibrary(const std::string& path, std::string* error);
// Unloads every vessel module library (ShutDown; no vessel uses one any more).
void UnloadVesselLibraries();

// ---- Vessels with a module (vessel_modules.cpp) --------------------------------------
// Every vessel module's clbkPreStep or clbkPostStep, in creation order.
void VesselsPreStep(double simt, double simdt, double mjd);
void VesselsPostStep(double simt, double simdt, double mjd);
// clbkFocusChanged to the vessels that lose and gain the focus.
void VesselsFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus);
// The vessel's module lets go of it: ovcExit, once; nothing for a bare vessel.
void ExitVesselModule(OBJHANDLE hVessel);

// CreateVessel (hostapp.h) of a vessel in a scenario: its module's
// clbkLoadStateEx reads `scenario` (the vessel's block) after clbkSetClassCaps;
// a bare vessel takes the block's standard lines (scenario_state.h).
OBJHANDLE CreateSavedVessel(const std::string& name, const std::string& className, FILEHANDLE scenario,
                            std::string* error, const void* status = nullptr);

// ---- Frames and the world's events (frame.cpp) ----------------------------------------
// A vessel is made (clbkNewVessel during a simulation).
void AnnounceNewVessel(OBJHANDLE hVessel);
// The focus moved during a simulation: the vessels concerned, then the modules.
void AnnounceFocus(OBJHANDLE newFocus, OBJHANDLE oldFocus);
// A vessel is about to go: clbkDeleteVessel to every module, while it is valid.
void AnnounceDeletion(OBJHANDLE hVessel);
// A vessel that goes now no longer waits for its frame's end.
void ForgetDeletion(OBJHANDLE hVessel);

}  // namespace simhost

#endif
