// What the files of host/modules/ need of each other beyond their door
// (modules.h): the module objects' list and the vessel modules' libraries
// (plugins.cpp), and the user's answers that go with a library (user_input.cpp).
#ifndef VARX_HOST_PLUGINS_H
#define VARX_HOST_PLUGINS_H

#include "modules.h"

#include <functional>
#include <string>

namespace simhost {

// Sends a notification to every module object, in registration order, over a
// copy of the list (a notification may register another object); an object
// dropped meanwhile gets nothing.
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

// Drops the input boxes and custom commands whose functions lie in a library
// that is being unloaded.
void DropInputOfLibrary(const void* library);

}  // namespace simhost

#endif
