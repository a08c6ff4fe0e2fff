// The C calls between the two compilers with the SDK's value types as results,
// the simulator's ABI's side (compiled by clang for Microsoft's target): the
// stand-in's generated SDK side (scripts/sdk_thunks.py) hands results back by
// value as C functions, and so relies on both compilers returning them alike:
// in memory through a hidden pointer (VECTOR3, MATRIX3), in registers (an
// 8-byte IVECTOR2: EDX:EAX on x86, RAX on x64).
#include "Orbitersdk.h"

extern "C" {

VECTOR3 VarxProbeVector(double x) { return _V(x, x + 1, x + 2); }

MATRIX3 VarxProbeMatrix(double x) {
    MATRIX3 m;
    for (int i = 0; i < 9; ++i) m.data[i] = x + i;
    return m;
}

oapi::IVECTOR2 VarxProbeIVector(long x) {
    oapi::IVECTOR2 v;
    v.x = x;
    v.y = -x;
    return v;
}

// The other way: MinGW's functions (sdk_abi_test.cpp) answer; 0 when every
// result arrives whole, else the number of the first that does not.
VECTOR3 VarxNativeVector(double x);
MATRIX3 VarxNativeMatrix(double x);
oapi::IVECTOR2 VarxNativeIVector(long x);

int VarxProbeNativeReturns(void) {
    const VECTOR3 v = VarxNativeVector(5);
    if (v.x != 5 || v.y != 6 || v.z != 7) return 1;
    const MATRIX3 m = VarxNativeMatrix(10);
    for (int i = 0; i < 9; ++i)
        if (m.data[i] != 10 + i) return 2;
    const oapi::IVECTOR2 p = VarxNativeIVector(3);
    if (p.x != 3 || p.y != -3) return 3;
    return 0;
}

}  // extern "C"
