// The exports' gate, on the core's own objects: the thread is checked before
// anything else the gate does.
#include "Varx2.h"
#include "core_state.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Varx2;

namespace {

// A load that could not make the state (out of memory) leaves it to the first
// export on the simulation thread; here the state is destroyed to stand for that.
// Another thread's call must neither make it nor take the simulation thread over.
TEST(ThreadGate, AnotherThreadNeverMakesAStateTheLoadLeftUnmade) {
    AdoptLoadingThread();   // what the library's load does; in a program on Windows no entry point does it
    OBJHANDLE v = simCreateVessel("Gate-1");
    DestroyCoreState();
    const int value = 1;
    bool served = true;
    std::thread other([&] { served = VnxPut_int_v1("A", "x", &value, v); });
    other.join();
    EXPECT_FALSE(served);
    int out = 0;
    EXPECT_FALSE(VnxGet_int_v1("R", "A", "x", &out, v)) << "the refused put stored nothing";
    EXPECT_TRUE(VnxPut_int_v1("A", "x", &value, v)) << "the loading thread is still the simulation thread";
    EXPECT_TRUE(VnxGet_int_v1("R", "A", "x", &out, v));
    simDeleteObject(v);
}

}  // namespace
