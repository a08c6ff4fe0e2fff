// Vessel modules: the host makes a vessel of a class through its module's
// ovcInit, calls its VESSEL2 callbacks in the simulator's order, and calls
// ovcExit exactly once, at the vessel's deletion or at the host's teardown.
#include "world_fixture.h"

namespace {

using VesselModule = WorldTest;

TEST_F(VesselModule, IsCalledFromOvcInitToOvcExitOnce) {
    OBJHANDLE ship = Vessel("Ship", "TestVessel");
    // A class named by its module's path is the same class, of the same library.
    OBJHANDLE keeper = Vessel("Keeper", "Modules/TestVessel.dll");
    ASSERT_NE(simhost::VesselModuleInterface(ship), nullptr);
    EXPECT_EQ(static_cast<VESSEL*>(simhost::VesselModuleInterface(ship)), oapiGetVesselInterface(ship));
    EXPECT_EQ(simhost::VesselClass(keeper), "TestVessel");
    EXPECT_STREQ(oapiGetVesselInterface(keeper)->GetClassName(), "TestVessel");
    ASSERT_TRUE(simSetFocus(ship));
    ASSERT_TRUE(simhost::StartSimulation());
    ASSERT_TRUE(simhost::Step(0.1));
    ASSERT_TRUE(simDeleteObject(ship));
    ASSERT_TRUE(simhost::EndSimulation());
    simhost::ShutDown();
    simhost::ShutDown();
    EXPECT_EQ(NewLines({"Module ", "ovc", "V "}),
              (Lines{
                  "Module TestVessel.dll [API 100830]",
                  "ovcInit Ship 1",
                  "V Ship clbkSetClassCaps",
                  "V Ship clbkPostCreation, class TestVessel",
                  "ovcInit Keeper 1",
                  "V Keeper clbkSetClassCaps",
                  "V Keeper clbkPostCreation, class TestVessel",
                  "V Ship clbkFocusChanged gets Ship -",
                  "V Ship clbkPreStep 0.1 0.1",
                  "V Keeper clbkPreStep 0.1 0.1",
                  "V Ship clbkPostStep 0.1 0.1",
                  "V Keeper clbkPostStep 0.1 0.1",
                  "ovcExit Ship",
                  "V Ship destroyed",
                  // Vessels outlive simulations: the rest let go at the teardown.
                  "ovcExit Keeper",
                  "V Keeper destroyed",
              }));
    // Its module gone, the vessel goes on as a bare one.
    ASSERT_TRUE(simhost::IsLive(keeper));
    EXPECT_STREQ(oapiGetVesselInterface(keeper)->GetName(), "Keeper");
    EXPECT_STREQ(oapiGetVesselInterface(keeper)->GetClassName(), "");
    EXPECT_EQ(simhost::VesselModuleInterface(keeper), nullptr);
}

TEST_F(VesselModule, ItsOwnObjectsAreReadInItsABI) {
    OBJHANDLE ship = Vessel("Ship", "TestVessel");
    bool found = false;
    for (const simhost::RecordedItem& item : simhost::RecordedItems(ship))
        if (item.kind == "animation component") {
            EXPECT_EQ(item.made, "animation 0 from 0 to 1 translate");
            found = true;
        }
    EXPECT_TRUE(found) << "its clbkSetClassCaps adds a translation";
}

TEST_F(VesselModule, APlainVesselInterfaceGetsNoCallbacks) {
    OBJHANDLE plain = Vessel("Plain", "PlainVessel");
    ASSERT_TRUE(simSetFocus(plain));
    ASSERT_TRUE(simhost::StartSimulation());
    ASSERT_TRUE(simhost::Step(0.1));
    EXPECT_EQ(simhost::VesselModuleInterface(plain), nullptr);
    EXPECT_STREQ(oapiGetVesselInterface(plain)->GetClassName(), "PlainVessel");
    ASSERT_TRUE(simDeleteObject(plain));
    EXPECT_EQ(NewLines({"ovc"}), (Lines{"ovcInit Plain 1", "ovcExit Plain"}));
}

TEST_F(VesselModule, ThatCannotMakeTheVesselLeavesNone) {
    struct Case {
        const char* name;
        const char* className;
        const char* reason;   // its end
    } cases[] = {
        {"Nobody", "TestVessel", "ovcInit of Modules/TestVessel.dll made no vessel"},
        {"V", "Modules/Plugin/TailCall.dll", "TailCall.dll has no ovcInit"},
        {"V", "Absent", "no class Absent: neither Config/Vessels/Absent.cfg nor Config/Absent.cfg is there"},
        {"V", "Modules/Absent.dll", "Absent.dll"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(simhost::CreateVessel(c.name, c.className, &error), nullptr) << c.className;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(oapiGetVesselCount(), 0u) << c.className;
    }
    // The plug-in tried as a vessel module registered a module object in its
    // InitModule: it went with the library, so nothing calls into unmapped code.
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_TRUE(simhost::Step(0.1));
}

TEST_F(VesselModule, ThatThrowsIsNamed) {
#ifdef _WIN32
    GTEST_SKIP() << "the module's build for the simulator's ABI has no exceptions";
#endif
    Vessel("Thrower", "TestVessel");
    ASSERT_TRUE(simhost::StartSimulation());
    try {
        simhost::Step(0.1);
        ADD_FAILURE() << "no exception came out";
    } catch (const simhost::ModuleError& e) {
        EXPECT_STREQ(e.what(), "module Modules/TestVessel.dll threw an exception: no pre-step today");
    }
}

TEST_F(VesselModule, ABareVesselHasNoClassAndTheDefaultsOfOne) {
    VESSEL* bare = oapiGetVesselInterface(Vessel("Bare"));
    EXPECT_STREQ(bare->GetClassName(), "");
    EXPECT_TRUE(bare->GetEnableFocus());
    EXPECT_EQ(bare->GetFlightStatus(), 0u);
    EXPECT_FALSE(bare->Playback());
    bare->RecordEvent("ENGINE", "MAIN 1.0");
    const auto events = simhost::RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].vessel, bare->GetHandle());
    EXPECT_EQ(events[0].type, "ENGINE");
    EXPECT_EQ(events[0].event, "MAIN 1.0");
}

}  // namespace
