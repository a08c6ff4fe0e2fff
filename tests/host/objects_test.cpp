// The SDK's object calls on the host's world: enumeration, names, the focus and
// its notifications, and vessels made during a simulation.
#include "world_fixture.h"

#include <cstring>

namespace {

using Objects = WorldTest;

// The tests build a small world of objects, call the SDK's lookups or change the focus, and
// compare either the answers or the lines that recorder plug-ins wrote to the host's log. NewLines
// hands over the lines written since its last call, so a bare call drops what came before the step
// under test, and its prefixes narrow the rest. Text casts away const because the SDK's name
// parameters are plain char*.
char* Text(const char* s) { return const_cast<char*>(s); }

// Every kind of object is mixed on purpose: each lookup family counts only its own kind, so one
// object can have different indices in different families.
TEST_F(Objects, AreFoundByIndexAndByNameInCreationOrder) {
    OBJHANDLE gl01 = Vessel("GL-01");
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    OBJHANDLE sun = simCreateObject(OBJTP_STAR, "Sun");
    OBJHANDLE cape = simCreateObject(OBJTP_SURFBASE, "Cape");
    OBJHANDLE gl02 = Vessel("GL-02");
    OBJHANDLE moon = simCreateObject(OBJTP_CBODY, "Moon");
    // Shares its name with the vessel made before it, so the lookup by name has to settle on the
    // earlier one.
    OBJHANDLE twin = simCreateObject(OBJTP_GENERIC, "GL-02");

    EXPECT_EQ(oapiGetObjectCount(), 7u);
    EXPECT_EQ(oapiGetObjectByIndex(0), gl01);
    EXPECT_EQ(oapiGetObjectByIndex(6), twin);
    EXPECT_EQ(oapiGetObjectByIndex(7), nullptr);
    // An index out of range on either side answers null, as does an unknown or null name.
    EXPECT_EQ(oapiGetObjectByIndex(-1), nullptr);
    EXPECT_EQ(oapiGetObjectByName(Text("GL-02")), gl02) << "the first of a name";
    EXPECT_EQ(oapiGetObjectByName(Text("Mars")), nullptr);
    EXPECT_EQ(oapiGetObjectByName(nullptr), nullptr);

    // Vessels are numbered among themselves: GL-02 is vessel 1 although it is object 4.
    EXPECT_EQ(oapiGetVesselCount(), 2u);
    EXPECT_EQ(oapiGetVesselByIndex(1), gl02);
    EXPECT_EQ(oapiGetVesselByIndex(2), nullptr);
    EXPECT_EQ(oapiGetVesselByName(Text("Earth")), nullptr);
    EXPECT_TRUE(oapiIsVessel(gl01));
    EXPECT_FALSE(oapiIsVessel(earth));
    EXPECT_FALSE(oapiIsVessel(nullptr));

    // The celestial bodies: planets, stars and others.
    EXPECT_EQ(oapiGetGbodyCount(), 3u);
    // Earth, Sun and Moon are bodies 0, 1 and 2; the base and the generic object between and after
    // them are not counted.
    EXPECT_EQ(oapiGetGbodyByIndex(0), earth);
    EXPECT_EQ(oapiGetGbodyByIndex(2), moon);
    EXPECT_EQ(oapiGetGbodyByName(Text("Sun")), sun);
    EXPECT_EQ(oapiGetGbodyByName(Text("GL-01")), nullptr);
    // A base stands on every planet, and on nothing else.
    EXPECT_EQ(oapiGetBaseByName(earth, Text("Cape")), cape);
    EXPECT_EQ(oapiGetBaseByName(sun, Text("Cape")), nullptr);
    // The planet's own name finds nothing here, since only bases are searched.
    EXPECT_EQ(oapiGetBaseByName(earth, Text("Earth")), nullptr);

    // Deleting closes the gap: GL-02 moves from vessel index 1 to 0, so an index must not be kept
    // across a deletion, while its handle stays the same.
    ASSERT_TRUE(simDeleteObject(gl01));
    EXPECT_EQ(oapiGetObjectCount(), 6u);
    EXPECT_EQ(oapiGetVesselByIndex(0), gl02);
}

TEST_F(Objects, NamesAreCopiedWithinTheBuffer) {
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    struct Case {
        int n;
        const char* copied;
    };
    // The size includes the terminating null: 6 just holds "Earth", 3 leaves room for "Ea", and 1
    // for the terminator alone.
    for (const Case& c : {Case{64, "Earth"}, Case{6, "Earth"}, Case{3, "Ea"}, Case{1, ""}}) {
        char name[8];
        // The filler shows which bytes the call touched: with n = 3, name[3] must still be '#'.
        std::memset(name, '#', sizeof name);
        oapiGetObjectName(earth, name, c.n);
        EXPECT_STREQ(name, c.copied) << c.n;
        // For n = 64 there is no such byte to look at, because the array ends at 8.
        if (c.n < 8) {
            EXPECT_EQ(name[c.n], '#') << "written past n = " << c.n;
        }
    }
}

// The vessel that loses the focus hears of it first, then the one that gets it, then the modules.
// Bare writes no line of its own, so its turn shows only the loser's line and the module's.
TEST_F(Objects, AFocusChangeIsAnnouncedToBothVesselsAndEveryModule) {
    Load("RecorderA");
    OBJHANDLE ship = Vessel("Ship", "TestVessel");
    OBJHANDLE other = Vessel("Other", "TestVessel");
    OBJHANDLE bare = Vessel("Bare");
    ASSERT_TRUE(simSetFocus(other));
    ASSERT_TRUE(simSetFocus(ship));   // no simulation: nothing to announce yet
    ASSERT_TRUE(simhost::StartSimulation());
    // Drops the lines from loading and starting, which include the announcement of the first
    // focus.
    NewLines();
    ASSERT_TRUE(simSetFocus(other));
    ASSERT_TRUE(simSetFocus(other));   // no change, no notification
    // The call answers the vessel that had the focus before; a refused object gives null and
    // leaves the focus where it was.
    EXPECT_EQ(oapiSetFocusObject(bare), other);
    EXPECT_EQ(oapiGetFocusObject(), bare);
    EXPECT_EQ(oapiSetFocusObject(simCreateObject(OBJTP_PLANET, "Earth")), nullptr) << "only vessels take it";
    EXPECT_EQ(oapiGetFocusObject(), bare);
    EXPECT_EQ(NewLines({"A ", "V "}), (Lines{
                                          "V Ship clbkFocusChanged loses Other Ship",
                                          "V Other clbkFocusChanged gets Other Ship",
                                          "A focus Other Ship",
                                          "V Other clbkFocusChanged loses Bare Other",
                                          "A focus Bare Other",
                                      }));
}

// The module's own line comes after the notifications, so the host sends them while the module's
// call is still running, not at the end of the frame.
TEST_F(Objects, AModuleTakesTheFocusDuringAFrame) {
    Load("RecorderA");
    Vessel("Ship", "TestVessel");
    Vessel("Focuser");
    ASSERT_TRUE(simSetFocus(oapiGetVesselByName(Text("Ship"))));
    ASSERT_TRUE(simhost::StartSimulation());
    NewLines();
    ASSERT_TRUE(simhost::Step(0.1));
    // The prefixes are cut short to catch both "A focus" and "A focuses" while leaving out the
    // other callbacks of the frame.
    EXPECT_EQ(NewLines({"A f", "V Ship clbkF"}), (Lines{
                                                    "V Ship clbkFocusChanged loses Focuser Ship",
                                                    "A focus Focuser Ship",
                                                    "A focuses Focuser; had Ship, now Focuser",
                                                }));
}

// No lines are dropped before the comparison, so the absence of Early and Spawner shows that
// vessels made before the start are not announced.
TEST_F(Objects, VesselsMadeDuringASimulationAreAnnounced) {
    Load("RecorderA");
    Load("RecorderB");
    Vessel("Early");
    Vessel("Spawner");
    ASSERT_TRUE(simhost::StartSimulation());
    simCreateVessel("Late");
    Vessel("Classy", "TestVessel");
    // Must leave no "new" line, as the notification is for vessels only.
    simCreateObject(OBJTP_PLANET, "Earth");   // not a vessel
    ASSERT_TRUE(simhost::Step(0.1));
    EXPECT_EQ(NewLines({"A new", "B new", "A made", "V Classy clbkPostC"}),
              (Lines{
                  "A new Late",
                  "B new Late",
                  // Once its module has set it up.
                  "V Classy clbkPostCreation, class TestVessel",
                  "A new Classy",
                  "B new Classy",
                  // Made by a module, it exists at once.
                  "A new Spawned",
                  "B new Spawned",
                  "A made Spawned: there at once",
              }));
}

}  // namespace
