// Our SDK declarations' vtables in the simulator's ABI, slot by slot (the probe
// is compiled in that ABI; its layouts are checked as it compiles).
#include <gtest/gtest.h>

#include "Orbitersdk.h"

extern "C" {
int VarxProbeSdkVtables(char* report, int size);

// The value types as C results, across the two compilers (c_returns_probe.cpp).
VECTOR3 VarxProbeVector(double x);
MATRIX3 VarxProbeMatrix(double x);
oapi::IVECTOR2 VarxProbeIVector(long x);
int VarxProbeNativeReturns(void);

VECTOR3 VarxNativeVector(double x) { return _V(x, x + 1, x + 2); }
MATRIX3 VarxNativeMatrix(double x) {
    MATRIX3 m;
    for (int i = 0; i < 9; ++i) m.data[i] = x + i;
    return m;
}
oapi::IVECTOR2 VarxNativeIVector(long x) {
    oapi::IVECTOR2 v;
    v.x = x;
    v.y = -x;
    return v;
}
}

namespace {

TEST(SdkAbi, EverySlotRunsTheFunctionTheSimulatorPutsThere) {
    char report[2048];
    EXPECT_EQ(VarxProbeSdkVtables(report, sizeof report), 0) << report;
}

TEST(SdkAbi, ValueTypesReturnedByCFunctionsArriveWholeBothWays) {
    const VECTOR3 v = VarxProbeVector(1);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 3);
    const MATRIX3 m = VarxProbeMatrix(20);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m.data[i], 20 + i) << i;
    const oapi::IVECTOR2 p = VarxProbeIVector(7);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, -7);
    EXPECT_EQ(VarxProbeNativeReturns(), 0) << "the first result the simulator's ABI's side got wrong";
}

}  // namespace
