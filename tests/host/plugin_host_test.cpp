// The stand-in host's module side, where a plug-in does something unusual.
#include "hostapp.h"

#include <gtest/gtest.h>

namespace {

TEST(PluginHost, ModuleObjectsGoWithTheirLibraryWhateverTheCallShape) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(TAIL_CALL_TREE, &error)) << error;
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/TailCall.dll", &error)) << error;
    ASSERT_TRUE(simhost::UnloadModule("Modules/Plugin/TailCall.dll", &error)) << error;
    // A module object left registered would now be called in unmapped code.
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_TRUE(simhost::Step(1.0, 0.5));
    EXPECT_TRUE(simhost::EndSimulation());
}

}  // namespace
