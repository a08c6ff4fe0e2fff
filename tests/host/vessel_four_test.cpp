// A vessel module on VESSEL4: the host calls its callbacks at the simulator's
// slots, those of VESSEL2's part and VESSEL4's own, and its VESSEL4 members act.
#include "world_fixture.h"

#include <algorithm>

namespace {

using FourthVessel = WorldTest;

// The list is fetched anew at each call, so the answer holds for that moment only. Names must
// match exactly.
bool HasMode(const std::string& name) {
    const auto modes = simhost::MfdModes();
    return std::any_of(modes.begin(), modes.end(), [&](const simhost::MfdMode& m) { return m.name == name; });
}

TEST_F(FourthVessel, AKeySentToItReachesItsBufferedKeyCallback) {
    OBJHANDLE ship = Vessel("Ship", "Fourth");
    VESSEL* v = oapiGetVesselInterface(ship);
    ASSERT_NE(v, nullptr);
    NewLines();
    char kstate[256] = {};
    // 0x80 in a signed char reads as -128, the state that the first expected line ends with. The
    // second case passes no state array at all and expects 0.
    kstate[OAPI_KEY_G] = static_cast<char>(0x80);
    struct Case {
        DWORD key;
        bool down;
        char* kstate;
        const char* line;
    };
    for (const Case& c : {Case{OAPI_KEY_G, true, kstate, "V Ship key 34 down state -128"},
                          Case{OAPI_KEY_G, false, nullptr, "V Ship key 34 up state 0"}}) {
        // The return value 1 says that the vessel consumed the key; a vessel without a handler
        // gives 0, as the last test shows.
        EXPECT_EQ(v->SendBufferedKey(c.key, c.down, c.kstate), 1) << c.line;
        EXPECT_EQ(NewLines({"V "}), Lines{c.line});
    }
}

TEST_F(FourthVessel, ItsNavProcessGetsTheModesThatAreOnAfterItsPreStep) {
    OBJHANDLE ship = Vessel("Ship", "Fourth");
    VESSEL* v = oapiGetVesselInterface(ship);
    ASSERT_TRUE(simhost::StartSimulation());
    NewLines();
    ASSERT_TRUE(simhost::Step(0.1));
    EXPECT_EQ(NewLines({"V "}), Lines{}) << "no mode on, no call";
    ASSERT_TRUE(v->ActivateNavmode(NAVMODE_KILLROT));
    // Both modes stay on together, and their bits 1 and 4 add up to the 5 in the line. The whole
    // list is compared, so a second call in the same frame would fail too.
    ASSERT_TRUE(v->ActivateNavmode(NAVMODE_PROGRADE));
    ASSERT_TRUE(simhost::Step(0.1));
    EXPECT_EQ(NewLines({"V "}), Lines{"V Ship clbkNavProcess 5"});   // NAVBIT_KILLROT | NAVBIT_PROGRADE
}

TEST_F(FourthVessel, ItsOwnMfdModeIsTheHostsUntilItTakesItOut) {
    OBJHANDLE ship = Vessel("Ship", "Fourth");
    // Nothing is drained first, because the line wanted here is written while the vessel is being
    // created.
    EXPECT_EQ(NewLines({"V "}), Lines{"V Ship mode true"});
    EXPECT_TRUE(HasMode("Fourth's own"));
    ASSERT_TRUE(simDeleteObject(ship));
    EXPECT_EQ(NewLines({"V "}), Lines{"V Ship mode taken out true"});
    EXPECT_FALSE(HasMode("Fourth's own"));
}

TEST_F(FourthVessel, APlainVesselConsumesNoKey) {
    OBJHANDLE bare = Vessel("Bare");
    EXPECT_EQ(oapiGetVesselInterface(bare)->SendBufferedKey(OAPI_KEY_G), 0);
}

}  // namespace
