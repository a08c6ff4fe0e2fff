// The stand-in host's module side: a plug-in of an unusual shape, and the order
// in which the host calls a plug-in, which must be the simulator's.
#include "hostapp.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(PluginHost, ModuleObjectsGoWithTheirLibraryWhateverTheCallShape) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/TailCall.dll", &error)) << error;
    ASSERT_TRUE(simhost::UnloadModule("Modules/Plugin/TailCall.dll", &error)) << error;
    // A module object left registered would now be called in unmapped code.
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_TRUE(simhost::Step(1.0, 0.5));
    EXPECT_TRUE(simhost::EndSimulation());
}

TEST(PluginHost, AModuleIsLoadedOnceUnderAnySpellingOfItsPath) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
    ASSERT_TRUE(simhost::LoadModule("./Modules/Plugin/TailCall.dll", &error)) << error;
    for (const char* spelling : {"Modules/Plugin/TailCall.dll", "Modules//Plugin/TailCall.dll",
                                 "Modules\\Plugin\\..\\Plugin\\TailCall.dll"}) {
        EXPECT_FALSE(simhost::LoadModule(spelling, &error)) << spelling;
        EXPECT_EQ(error, std::string(spelling) + " is loaded already");
    }
    EXPECT_TRUE(simhost::UnloadModule("Modules/Plugin//TailCall.dll", &error)) << error;
}

std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::ifstream log(simhost::LogPath());
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

TEST(PluginHost, CallsAPlugInInTheSimulatorsOrder) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
    simhost::SetLogPath("order.log");
    OBJHANDLE vessel = simCreateVessel("V");
    ASSERT_TRUE(simSetFocus(vessel));
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/Order.dll", &error)) << error;
    ASSERT_TRUE(simhost::StartSimulation());
    const simhost::MfdAt at{vessel, 3};
    ASSERT_TRUE(simhost::OpenMfd(at, 300, 200, "Order", &error)) << error;
    EXPECT_TRUE(simhost::RedrawMfd(at).drawn);
    ASSERT_TRUE(simhost::Step(0.5));
    ASSERT_TRUE(simhost::EndSimulation());
    ASSERT_TRUE(simhost::StartSimulation());
    ASSERT_TRUE(simDeleteObject(vessel));
    ASSERT_TRUE(simhost::EndSimulation());
    ASSERT_TRUE(simhost::UnloadModule("Modules/Plugin/Order.dll", &error)) << error;
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              // InitLib, from the library's entry point: the host's line, then InitModule.
                              "Module Order.dll [API 100830]",
                              "InitModule",
                              "clbkFocusChanged(focus, null)",
                              "clbkSimulationStart",
                              "OPENEDEX 300x200",
                              "OPENED 300x200",
                              "RecallStatus (character cell set)",
                              "Update(Sketchpad)",
                              "clbkPreStep",
                              "clbkPostStep",
                              // The MFDs close before the end is announced.
                              "StoreStatus",
                              "CLOSED",
                              "MFD deleted",
                              "clbkSimulationEnd",
                              "clbkFocusChanged(focus, null)",
                              "clbkSimulationStart",
                              "clbkDeleteVessel (still a vessel)",
                              "clbkSimulationEnd",
                              // The host leaves the module object to its plug-in.
                              "ExitModule",
                              "module deleted",
                          }));
}

}  // namespace
