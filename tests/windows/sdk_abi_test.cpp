// Our SDK declarations' vtables in the simulator's ABI, slot by slot (the probe
// is compiled in that ABI; its layouts are checked as it compiles).
#include <gtest/gtest.h>

extern "C" int VarxProbeSdkVtables(char* report, int size);

namespace {

TEST(SdkAbi, EverySlotRunsTheFunctionTheSimulatorPutsThere) {
    char report[2048];
    EXPECT_EQ(VarxProbeSdkVtables(report, sizeof report), 0) << report;
}

}  // namespace
