// The stand-in host for a host program (hostapp.h): populating the world. The
// host tree and its log, the plug-ins, the vessels and other objects with their
// state, and the scenario files that save and make them again.
#ifndef VARX_HOST_HOST_WORLD_H
#define VARX_HOST_HOST_WORLD_H

#include "Orbitersdk.h"

#include <functional>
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

// ---- Plug-in modules ---------------------------------------------------------------
// Paths are relative to the host tree (backslashes allowed) or absolute. A module
// is loaded at most once under one path. False, with the reason, on failure.
OAPIFUNC bool LoadModule(const std::string& path, std::string* error = nullptr);
// Also false when the library stays mapped after its unload (it keeps itself loaded).
OAPIFUNC bool UnloadModule(const std::string& path, std::string* error = nullptr);

// ---- Vessels and other objects ----------------------------------------------------------
// Makes a vessel. An empty className is a bare vessel. Otherwise a className
// with a slash or ending in .dll is a module's path (relative to the host tree,
// or absolute), whose class name is its file name without .dll; any other is a
// class found by its class file, Config/Vessels/<className>.cfg, else
// Config/<className>.cfg, whose Module line names its module, Modules/DLL.dll
// (none, or one that does not load, which the log says: a plain VESSEL of the
// class). A module is loaded once per path; then ovcInit(vessel, 1),
// clbkSetClassCaps(the class file), the file's generic capabilities,
// clbkSetStateEx(status) when a status is given, clbkPostCreation, and during a
// simulation clbkNewVessel to every module. Null, with the reason, when the
// class has no file (naming both paths), a module's path cannot be loaded or
// its ovcInit makes no vessel.
OAPIFUNC OBJHANDLE CreateVessel(const std::string& name, const std::string& className, std::string* error = nullptr,
                                const void* status = nullptr);
// The vessel's module interface; null for a bare vessel or a plain VESSEL.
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

// Live objects in creation order, and whether a handle is one of them.
OAPIFUNC std::vector<OBJHANDLE> LiveObjects();
OAPIFUNC bool IsLive(OBJHANDLE hObj);
// The live vessels in creation order: their count, and the one at `index` (null
// outside the range). Kept beside the objects, so that neither costs a walk of
// them (the core asks for both at every enumeration step).
OAPIFUNC std::size_t LiveVesselCount();
OAPIFUNC OBJHANDLE LiveVesselAt(int index);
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

// ---- Scenario files ------------------------------------------------------------------------
// Writes the world to a scenario file in the simulator's layout: its vessels, each
// saved by its module's clbkSaveState, and the state of every loaded plug-in that
// defines opcSaveState. False, with the reason, when the file cannot be written.
OAPIFUNC bool SaveScenario(const std::string& path, std::string* error = nullptr);
// Makes the vessels of a scenario file again (each of its class, by the class
// file, reading its block through its module's clbkLoadStateEx), gives the
// focus it names and hands every loaded plug-in's section to its opcLoadState;
// its date and its MFD sections wait for the simulation's start (ScenarioDate;
// each plug-in mode of BEGIN_MFD opens then on the focus vessel, its lines
// handed to ReadStatus). A class without a class file refuses the whole file. Only between simulations, and only when
// no vessel of the file's names exists; the vessels made are appended to *made,
// also when a later one fails. False, with the reason (PATH:LINE: for the file's
// own faults).
OAPIFUNC bool LoadScenario(const std::string& path, std::vector<OBJHANDLE>* made, std::string* error = nullptr);
// The date (MJD) of the scenario loaded last, for a simulation started without
// one; false when it gave none or a simulation has started since.
OAPIFUNC bool ScenarioDate(double* mjd);
// The warnings of scenario loads (each PATH:LINE: warning: ..., also in the
// log) since the last call: every line or section the host does not apply,
// and an MFD section's mode that did not open at the simulation's start.
OAPIFUNC std::vector<std::string> TakeScenarioWarnings();

}  // namespace simhost

#endif
