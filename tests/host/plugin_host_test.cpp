// The stand-in host's module side: a plug-in of an unusual shape, and the order
// in which the host calls a plug-in, which must be the simulator's.
#include "hostapp.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// A library that cannot load for want of what nothing provides is named with
// every one of them, by its source name where the platform keeps one.
TEST(PluginHost, ALibraryThatLacksSymbolsIsNamedWithEveryOne) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
    EXPECT_FALSE(simhost::LoadModule("Modules/Plugin/Lacking.dll", &error));
#ifdef _WIN32
    // Wine's loader binds a missing import to a stub instead of refusing the
    // library, which then loads (and, without the module support, is refused
    // for that); Windows' refuses it.
    if (error.find("did not call InitLib") != std::string::npos)
        GTEST_SKIP() << "this loader stubs missing imports: " << error;
    const std::string said = "missing imports: orbiter.exe!absent_c_call, orbiter.exe!absent_other_call";
#else
    const std::string said = "undefined symbols: absent::Thrust(int, VECTOR3 const&), absent_c_call";
#endif
    ASSERT_GE(error.size(), said.size()) << error;
    EXPECT_EQ(error.substr(error.size() - said.size()), said) << error;
}

// Links in the tree to TailCall.dll: the file's, and a folder's, which a ".."
// then leaves for the folder it is in (Plugins/.. is Modules, not the tree).
// False when links cannot be made here.
bool MakeLinks(std::string* why) {
    namespace fs = std::filesystem;
    const fs::path tree = PLUGIN_TEST_TREE;
    std::error_code ec;
    for (const char* made : {"Modules/Plugin/TailCallLink.dll", "Plugins"}) fs::remove(tree / made, ec);
    fs::create_symlink("TailCall.dll", tree / "Modules/Plugin/TailCallLink.dll", ec);
    if (!ec) fs::create_directory_symlink("Modules/Plugin", tree / "Plugins", ec);
    if (ec) *why = ec.message();
    return !ec;
}

TEST(PluginHost, AModuleIsOneModuleUnderEveryPathThatLeadsToItsFile) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
    if (!MakeLinks(&error)) GTEST_SKIP() << "no symbolic links here: " << error;
    // Each row: the path loaded first, the paths that are then the same module.
    const struct {
        const char* first;
        std::vector<const char*> others;
    } cases[] = {
        {"Modules/Plugin/TailCallLink.dll", {"Modules/Plugin/TailCall.dll", "Plugins/../Plugin/TailCall.dll"}},
        {"Modules/Plugin/TailCall.dll", {"Modules/Plugin/TailCallLink.dll", "Plugins/TailCallLink.dll"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(simhost::LoadModule(c.first, &error)) << c.first << ": " << error;
        for (const char* other : c.others) {
            EXPECT_FALSE(simhost::LoadModule(other, &error)) << other;
            EXPECT_EQ(error, std::string(other) + " is loaded already as " + c.first);
        }
        // Unloaded by another of its paths, it is gone: the first loads again.
        ASSERT_TRUE(simhost::UnloadModule(c.others.back(), &error)) << c.others.back() << ": " << error;
        EXPECT_FALSE(simhost::UnloadModule(c.first, &error)) << c.first;
        EXPECT_EQ(error, std::string(c.first) + " is not loaded");
        ASSERT_TRUE(simhost::LoadModule(c.first, &error)) << error;
        ASSERT_TRUE(simhost::UnloadModule(c.first, &error)) << error;
    }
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
