// A plug-in whose pre-step notification writes through a null pointer once two
// seconds of simulation have passed, as a broken module might: the runner must
// name it, keep what it printed before, and end at once (never hang, whatever
// else handles faults in the process).
#include "Orbitersdk.h"

namespace {
struct Crashing : oapi::Module {
    using oapi::Module::Module;
    void clbkPreStep(double simt, double, double) override {
        if (simt > 2) *target = 1;
    }
    int* volatile target = nullptr;
};
Crashing* g_module = nullptr;
}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) { oapiRegisterModule(g_module = new Crashing(instance)); }
DLLCLBK void ExitModule(HINSTANCE) { delete g_module; }
