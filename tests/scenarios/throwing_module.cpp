// A plug-in whose pre-step notification lets an exception out, as a careless
// module's might: the runner must name the module.
#include "Orbitersdk.h"

#include <stdexcept>

namespace {
struct Throwing : oapi::Module {
    using oapi::Module::Module;
    void clbkPreStep(double, double, double) override { throw std::runtime_error("fuel line burst"); }
};
Throwing* g_module = nullptr;
}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) { oapiRegisterModule(g_module = new Throwing(instance)); }
DLLCLBK void ExitModule(HINSTANCE) { delete g_module; }
