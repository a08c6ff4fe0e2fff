// A plug-in whose InitModule ends in its registration call, which the compiler
// turns into a jump: the host must still credit the object to this library.
#include "Orbitersdk.h"

namespace {
struct Counter : oapi::Module {
    using oapi::Module::Module;
    void clbkPreStep(double, double, double) override { ++steps; }
    int steps = 0;
};
}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) { oapiRegisterModule(new Counter(instance)); }
DLLCLBK void ExitModule(HINSTANCE) {}
