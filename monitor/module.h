// The plug-in's module-wide state and its notification object.
#ifndef VARNEX_MFD_MODULE_H
#define VARNEX_MFD_MODULE_H

#include "Orbitersdk.h"

// The message procedure's result type: an SDK without the name has int, which
// holds the MFD's address on the simulator's 32-bit platform.
#ifndef OAPI_MSGTYPE
#define OAPI_MSGTYPE int
#endif

class MonitorData;

// The one MonitorData of the plug-in: null from InitModule until the first MFD
// opens, then kept while the library is loaded.
extern MonitorData* g_monitorData;

class VarnexMFD_Interface : public oapi::Module {
public:
    explicit VarnexMFD_Interface(HINSTANCE hDLL);
    ~VarnexMFD_Interface() override;

    void clbkSimulationStart(RenderMode mode) override;
    void clbkSimulationEnd() override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    void clbkDeleteVessel(OBJHANDLE hVessel) override;
};

// The mode's message procedure: message 1 opens an MFD and answers it.
OAPI_MSGTYPE VarnexMFD_MsgProc(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);

#endif
