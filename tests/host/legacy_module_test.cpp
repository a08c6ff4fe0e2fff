// An older plug-in, with free callbacks and no module object of its own, gets
// the host's notifications through the module object the host makes for it.
#include "world_fixture.h"

namespace {

using LegacyModule = WorldTest;

TEST_F(LegacyModule, GetsEveryNotificationThroughItsFreeCallbacks) {
    OBJHANDLE ship = Vessel("Ship");
    OBJHANDLE other = Vessel("Other");
    ASSERT_TRUE(simSetFocus(ship));
    Load("Legacy");
    ASSERT_TRUE(simhost::StartSimulation(51544.5));
    ASSERT_TRUE(simhost::Step(0.1));
    ASSERT_TRUE(simSetFocus(other));
    ASSERT_TRUE(simhost::SetTimeAcceleration(2));
    simhost::SetPaused(true);
    simhost::SetPaused(false);
    ASSERT_TRUE(simDeleteObject(ship));
    ASSERT_TRUE(simhost::EndSimulation());
    std::string error;
    ASSERT_TRUE(simhost::UnloadModule("Modules/Plugin/Legacy.dll", &error)) << error;
    EXPECT_EQ(NewLines(), (Lines{
                              "Module Legacy.dll [API 100830]",
                              "opcDLLInit",
                              "Module Legacy.dll uses the legacy module interface",
                              "opcFocusChanged Ship -",
                              // No render window: none, of no size, not full screen.
                              "opcOpenRenderViewport null 0 0 false",
                              "opcPreStep 0.1 0.1 51544.500001",
                              "opcPostStep 0.1 0.1 51544.500001",
                              "opcFocusChanged Other Ship",
                              "opcTimeAccChanged 2 1",
                              "opcPause true",
                              "opcPause false",
                              "opcDeleteVessel Ship",
                              "opcCloseRenderViewport",
                              "opcDLLExit",
                          }));
    // The host's own module object went with the plug-in: nothing calls into it.
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_TRUE(simhost::Step(0.1));
}

TEST_F(LegacyModule, AModuleThatRegistersItsOwnObjectIsNoLegacyOne) {
    Load("RecorderA");
    for (const std::string& line : NewLines()) EXPECT_EQ(line.find("legacy"), std::string::npos) << line;
}

}  // namespace
