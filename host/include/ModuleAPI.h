// Our declaration of the host's module interface: the notification object a
// plug-in registers.
#ifndef MODULEAPI_H
#define MODULEAPI_H

#include "OrbiterAPI.h"

namespace oapi {

// What every module object carries apart from its notifications.
class OAPIFUNC ModuleNV {
public:
    ModuleNV(HINSTANCE hDLL);
    // The SDK version the module was built against, and the module's instance.
    int Version() const { return version; }
    HINSTANCE GetModule() const { return hModule; }
    // The simulation's time, step and date, as oapiGetSimTime, oapiGetSimStep and
    // oapiGetSimMJD answer them.
    double GetSimTime() const;
    double GetSimStep() const;
    double GetSimMJD() const;

protected:
    int version;
    HINSTANCE hModule;
};

// A plug-in's receiver of the host's simulation notifications. The defaults do
// nothing (and the input ones consume nothing); a plug-in overrides what it needs.
// The host never deletes a module object it was given: the plug-in deletes its
// own, in ExitModule.
class OAPIFUNC Module : public ModuleNV {
public:
    enum RenderMode { RENDER_NONE, RENDER_FULLSCREEN, RENDER_WINDOW };

    Module(HINSTANCE hDLL);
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
    virtual bool clbkProcessMouse(UINT event, DWORD state, DWORD x, DWORD y);
    virtual bool clbkProcessKeyboardImmediate(char kstate[256], bool simRunning);
    virtual bool clbkProcessKeyboardBuffered(DWORD key, char kstate[256], bool simRunning);
};

}  // namespace oapi

// oapiRegisterModule, which hands the host a module object, is in OrbiterAPI.h.

#endif
