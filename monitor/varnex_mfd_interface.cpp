// VarnexMFD_Interface, the monitor's module object, in the host's C++ ABI (see
// host_abi.h): it hands the host's notifications on to module.cpp.
#include "host_abi.h"

// The module object: the host's notifications, handed on.
class VarnexMFD_Interface : public oapi::Module {
public:
    VarnexMFD_Interface(HINSTANCE hDLL) : oapi::Module(hDLL) {}
    ~VarnexMFD_Interface() override {}

    void clbkSimulationStart(RenderMode) override { VmfdSimulationStart(); }
    void clbkSimulationEnd() override { VmfdSimulationEnd(); }
    void clbkPreStep(double simt, double, double) override { VmfdPreStep(simt); }
    void clbkDeleteVessel(OBJHANDLE hVessel) override { VmfdDeleteVessel(hVessel); }
};

extern "C" {

oapi::Module* VmfdNewModule(HINSTANCE instance) { return new VarnexMFD_Interface(instance); }
void VmfdRegisterModule(oapi::Module* module) { oapiRegisterModule(module); }

void VmfdDeleteModule(oapi::Module* module) { delete module; }

}  // extern "C"
