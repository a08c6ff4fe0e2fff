// A plug-in built against functions that nothing provides, one with C++
// linkage and one with C linkage, and that calls both at its start, so that
// its library cannot be loaded: the host names both, by their source names.
#include "Orbitersdk.h"

namespace absent {
double Thrust(int engine, const VECTOR3& dir);
}
extern "C" void absent_c_call(void);

DLLCLBK void InitModule(HINSTANCE) {}
DLLCLBK void opcPreStep(double, double, double) {
    absent_c_call();
    absent::Thrust(0, _V(0, 0, 1));
}
