// The link's module object, in the host's C++ ABI (host_abi.h): its
// notifications, handed on.
#include "host_abi.h"

class VarnexLink_Interface : public oapi::Module {
public:
    VarnexLink_Interface(HINSTANCE hDLL) : oapi::Module(hDLL) {}
    ~VarnexLink_Interface() override {}

    void clbkSimulationStart(RenderMode) override { VlnkSimulationStart(); }
    void clbkSimulationEnd() override { VlnkSimulationEnd(); }
    void clbkPostStep(double simt, double, double) override { VlnkPostStep(simt); }
    void clbkPause(bool pause) override { VlnkPause(pause); }
};

extern "C" {

oapi::Module* VlnkNewModule(HINSTANCE instance) { return new VarnexLink_Interface(instance); }
void VlnkRegisterModule(oapi::Module* module) { oapiRegisterModule(module); }
void VlnkDeleteModule(oapi::Module* module) { delete module; }

}  // extern "C"
