// Key rules on the core's own key code: the vessel text, refusals and order.
#include "core_state.h"
#include "Varx2.h"
#include "guarded_queries.h"
#include "keys.h"
#include "store_types.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <set>

using namespace Varx2;

namespace {

const std::string Sep(1, KeySeparator);

// The key code tells the enumeration about the vessels it finds live, which
// needs the core's state: the library's entry point makes it on load, and a
// program linked with the core's parts has none on Windows (no DllMain runs).
const bool kStateMade = (AdoptLoadingThread(), CreateCoreState(), true);

TEST(VesselText, IsUpperHexZeroPaddedToPointerWidth) {
    EXPECT_EQ(VesselText(nullptr), std::string(2 * sizeof(void*), '0'));
    auto* h = reinterpret_cast<OBJHANDLE>(static_cast<std::uintptr_t>(0xABCDEF));
    std::string text = VesselText(h);
    ASSERT_EQ(text.size(), 2 * sizeof(void*));
    EXPECT_EQ(text.substr(text.size() - 7), "0ABCDEF");
    OBJHANDLE back = nullptr;
    ASSERT_TRUE(ParseVesselText(text, &back));
    EXPECT_EQ(back, h);
}

TEST(VesselText, RejectsWhatIsNotOne) {
    OBJHANDLE h;
    std::string good = VesselText(nullptr);
    for (std::string bad : {std::string(), good.substr(1), good + "0", "0x" + good.substr(2),
                            std::string(good.size(), 'a'), std::string(good.size(), 'G')})
        EXPECT_FALSE(ParseVesselText(bad, &h)) << bad;
}

TEST(MakeKey, JoinsVesselModuleAndVariable) {
    OBJHANDLE v = simCreateVessel("K-1");
    EXPECT_EQ(MakeKey("ModA", "speed", v, VesselTest::kCheck), VesselText(v) + Sep + "ModA" + Sep + "speed");
    const std::string key = MakeKey("ModA", "speed", v, VesselTest::kCheck);
    KeyParts parts = SplitKey(key);
    EXPECT_EQ(parts.vesselText, VesselText(v));
    EXPECT_EQ(parts.module, "ModA");
    EXPECT_EQ(parts.variable, "speed");
    simDeleteObject(v);
}

TEST(MakeKey, RefusesBadNamesAndNonVessels) {
    OBJHANDLE v = simCreateVessel("K-2");
    OBJHANDLE planet = simCreateObject(OBJTP_PLANET, "Mars");
    OBJHANDLE star = simCreateObject(OBJTP_STAR, "Sun");
    OBJHANDLE base = simCreateObject(OBJTP_SURFBASE, "Base");
    OBJHANDLE gone = simCreateVessel("gone");
    simDeleteObject(gone);
    struct Case { const char* module; const char* variable; OBJHANDLE vessel; const char* why; };
    const std::string sepModule = "Mod" + Sep + "A", sepVariable = "sp" + Sep;
    const Case cases[] = {
        {"", "speed", v, "empty module"},
        {"ModA", "", v, "empty variable"},
        {sepModule.c_str(), "speed", v, "separator in module"},
        {"ModA", sepVariable.c_str(), v, "separator in variable"},
        {"ModA", "speed", planet, "planet"},
        {"ModA", "speed", star, "star"},
        {"ModA", "speed", base, "surface base"},
        {"ModA", "speed", nullptr, "null handle"},
        {"ModA", "speed", gone, "stale handle"},
        {nullptr, "speed", v, "null module"},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeKey(c.module, c.variable, c.vessel, VesselTest::kCheck), "") << c.why;
    for (OBJHANDLE h : {v, planet, star, base}) simDeleteObject(h);
}

TEST(MakeKey, SkippedVesselTestTakesAnyHandle) {
    EXPECT_EQ(MakeKey("*", "*", nullptr, VesselTest::kSkip), VesselText(nullptr) + Sep + "*" + Sep + "*");
    OBJHANDLE planet = simCreateObject(OBJTP_PLANET, "Venus");
    EXPECT_EQ(MakeKey("m", "v", planet, VesselTest::kSkip).substr(0, kVesselTextWidth), VesselText(planet));
    EXPECT_EQ(MakeKey("", "v", nullptr, VesselTest::kSkip), "");
    simDeleteObject(planet);
}

TEST(MakeKey, ByteOrderSortsByHandleThenModuleThenVariable) {
    OBJHANDLE a = simCreateVessel("A"), b = simCreateVessel("B");
    ASSERT_LT(reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b));
    std::set<std::string> keys = {MakeKey("ab", "x", a, VesselTest::kCheck), MakeKey("abc", "x", a, VesselTest::kCheck),
                                  MakeKey("A", "z", b, VesselTest::kCheck), MakeKey("zz", "x", a, VesselTest::kCheck)};
    std::vector<std::string> ordered(keys.begin(), keys.end());
    // The separator (0xBA) sorts above ASCII, so "abc" comes before "ab".
    EXPECT_EQ(ordered, (std::vector<std::string>{MakeKey("abc", "x", a, VesselTest::kCheck), MakeKey("ab", "x", a, VesselTest::kCheck),
                                                 MakeKey("zz", "x", a, VesselTest::kCheck), MakeKey("A", "z", b, VesselTest::kCheck)}));
    EXPECT_NE(MakeKey("Mod", "Speed", a, VesselTest::kCheck), MakeKey("Mod", "speed", a, VesselTest::kCheck));
    simDeleteObject(a);
    simDeleteObject(b);
}

TEST(SafeObjectType, AnswersTheHostsCodesAndZeroForFaults) {
    OBJHANDLE v = simCreateVessel("T"), gone = simCreateObject(OBJTP_GENERIC, "g");
    simDeleteObject(gone);
    EXPECT_EQ(SafeObjectType(v), OBJTP_VESSEL);
    EXPECT_EQ(SafeObjectType(gone), OBJTP_INVALID);   // the host's read faults
    EXPECT_EQ(SafeObjectType(nullptr), OBJTP_INVALID);
    int notARecord[16] = {};
    EXPECT_EQ(SafeObjectType(notARecord), OBJTP_INVALID);
    // The guard is scoped to the call: repeated faults keep being caught.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(SafeObjectType(gone), OBJTP_INVALID);
    simDeleteObject(v);
}

TEST(SafeObjectType, ABatchGoesOnPastEveryFault) {
    OBJHANDLE v = simCreateVessel("T"), planet = simCreateObject(OBJTP_PLANET, "P");
    OBJHANDLE gone1 = simCreateVessel("g1"), gone2 = simCreateObject(OBJTP_STAR, "g2");
    simDeleteObject(gone1);
    simDeleteObject(gone2);
    const OBJHANDLE handles[] = {gone1, v, gone2, gone2, nullptr, planet, gone1};
    int types[7];
    GuardedObjectTypes(handles, types, 7);
    EXPECT_EQ(std::vector<int>(types, types + 7), (std::vector<int>{0, OBJTP_VESSEL, 0, 0, 0, OBJTP_PLANET, 0}));
    GuardedObjectTypes(handles, types, 0);
    simDeleteObject(v);
    simDeleteObject(planet);
}

// A removed value's memory goes with it, a long text's buffer included.
TEST(ValuePool, ARemovedTextGivesItsMemoryBack) {
    Varx2::ValuePool<std::string> pool;
    const std::uint32_t slot = pool.Add(std::string(10000, 'x'));
    pool.Remove(slot);
    EXPECT_EQ(pool[slot].capacity(), std::string().capacity());
    EXPECT_EQ(pool.size(), 0u);
}

// A departed vessel's structures are passed over without asking the host; a
// request that finds the same handle live again (a new vessel at the old
// address, which the stand-in host never makes, so the note is made here) ends
// that, and an enumeration under way then delivers what the walk from the first
// key delivers.
TEST(DepartedVessels, AHandleFoundLiveAgainIsNoLongerPassedOver) {
    static int payload;
    OBJHANDLE back = simCreateVessel("Back"), other = simCreateVessel("Other");
    ASSERT_TRUE(VnxPut_VxStruct_v1("P", "s", reinterpret_cast<VxStruct*>(&payload), back));
    const int one = 1;
    ASSERT_TRUE(VnxPut_int_v1("Z", "z", &one, other));
    State().enumeration.NoteDeparted(back);
    const std::vector<OBJHANDLE>& gone = State().enumeration.DepartedVessels();
    auto find = [](int index) {
        char type, mod[16], var[16];
        unsigned ms = sizeof mod, vs = sizeof var;
        OBJHANDLE where = nullptr;
        if (!VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "f", "*", "*", nullptr, false)) return std::string();
        return std::string(mod) + "::" + var;
    };
    EXPECT_EQ(find(0), "Z::z") << "the structure of a vessel noted as gone is passed over";
    VxStruct* read = nullptr;
    ASSERT_TRUE(VnxGet_VxStruct_v1("r", "P", "s", &read, back));
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(find(1), "Z::z") << "the structure is match 0 now";
    EXPECT_EQ(find(0), "P::s");
    simDeleteObject(back);
    simDeleteObject(other);
}

}  // namespace
