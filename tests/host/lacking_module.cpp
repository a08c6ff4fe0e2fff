// A library built against functions that nothing provides, which it calls, so
// that it cannot be loaded: the host names every one of them. On Linux one has
// C++ linkage and one C linkage; on Windows both are imports of the host,
// orbiter.exe, which it does not export (their import library is made by the
// build).
#include "Orbitersdk.h"

#ifdef _WIN32
extern "C" __declspec(dllimport) void absent_c_call(void);
extern "C" __declspec(dllimport) int absent_other_call(int);
#else
extern "C" void absent_c_call(void);
namespace absent {
double Thrust(int engine, const VECTOR3& dir);
}
#endif

DLLCLBK void InitModule(HINSTANCE) {}
DLLCLBK void opcPreStep(double, double, double) {
    absent_c_call();
#ifdef _WIN32
    absent_other_call(1);
#else
    absent::Thrust(0, _V(0, 0, 1));
#endif
}
