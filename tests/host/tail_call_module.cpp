// A plug-in whose InitModule ends in its registration call, which the compiler
// turns into a jump: the host must still credit the object to this library.
#include "Orbitersdk.h"

namespace {
struct Counter : oapi::Module {
    using oapi::Module::Module;
    void clbkPreStep(double, double, double) override { ++steps; }
    int steps = 0;
};

Counter* g_counter = nullptr;
}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) { oapiRegisterModule(g_counter = new Counter(instance)); }
// The host never deletes a module object; its plug-in does.
DLLCLBK void ExitModule(HINSTANCE) { delete g_counter; }
