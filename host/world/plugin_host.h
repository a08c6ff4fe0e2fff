// What the parts of the stand-in host's plug-in side need of each other.
#ifndef VARX_HOST_PLUGIN_HOST_H
#define VARX_HOST_PLUGIN_HOST_H

#include "Orbitersdk.h"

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

}  // namespace simhost

#endif
