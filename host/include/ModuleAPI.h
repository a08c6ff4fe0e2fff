// Our declaration of the host's module interface: the notification object a
// plug-in registers, the module support's calls and the host's log and debug line.
#ifndef MODULEAPI_H
#define MODULEAPI_H

#include "OrbiterAPI.h"

namespace oapi {

// A plug-in's receiver of the host's simulation notifications. The defaults do
// nothing; a plug-in overrides what it needs.
class OAPIFUNC Module {
public:
    enum RenderMode { RENDER_NONE, RENDER_FULLSCREEN, RENDER_WINDOW };

    explicit Module(HINSTANCE hDLL);
    virtual ~Module();

    virtual void clbkSimulationStart(RenderMode mode);
    virtual void clbkSimulationEnd();
    // Before each time step: simt and mjd are the times the step leads to.
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual void clbkTimeJump(double simt, double simdt, double mjd);
    virtual void clbkFocusChanged(OBJHANDLE new_focus, OBJHANDLE old_focus);
    virtual void clbkTimeAccChanged(double new_warp, double old_warp);
    virtual void clbkNewVessel(OBJHANDLE hVessel);
    // Sent while hVessel is still valid, just before the vessel goes.
    virtual void clbkDeleteVessel(OBJHANDLE hVessel);
    virtual void clbkVesselJump(OBJHANDLE hVessel);
    virtual void clbkPause(bool pause);

protected:
    HINSTANCE hModule;
};

}  // namespace oapi

// Hands the host a module object whose notifications it then sends.
OAPIFUNC void oapiRegisterModule(oapi::Module* module);

// Appends one line to the host's log file.
OAPIFUNC void oapiWriteLog(char* line);
// The host's debug line: a writable buffer of 512 characters, shown by the host.
OAPIFUNC char* oapiDebugString();

// The module support's calls into the host: registration of a loaded module's
// instance, and the host's version number of a date text such as "Aug 30 2010".
OAPIFUNC void InitLib(HINSTANCE hModule);
OAPIFUNC int Date2Int(char* date);

#endif
