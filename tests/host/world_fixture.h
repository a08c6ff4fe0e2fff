// A host for one test of the world: the tests' own tree, a log of the test's
// own (tests run side by side in one tree), and on the way out the simulation
// ended, every object deleted, the test's plug-ins unloaded and the vessel
// modules let go, so that the next test in the same process starts afresh.
#ifndef VARX_TESTS_HOST_WORLD_FIXTURE_H
#define VARX_TESTS_HOST_WORLD_FIXTURE_H

#include "hostapp.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(simhost::SetLogPath(std::string(info->test_suite_name()) + "." + info->name() + ".log", &error))
            << error;
    }
    void TearDown() override {
        if (simhost::SimulationRunning()) simhost::EndSimulation();
        for (OBJHANDLE h : simhost::LiveObjects()) simDeleteObject(h);
        for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) simhost::UnloadModule(*it);
        simhost::ShutDown();
    }

    // Loads a plug-in of the tree (Modules/Plugin/NAME.dll) for this test.
    void Load(const std::string& name) {
        std::string error;
        const std::string path = "Modules/Plugin/" + name + ".dll";
        ASSERT_TRUE(simhost::LoadModule(path, &error)) << error;
        loaded_.push_back(path);
    }

    OBJHANDLE Vessel(const std::string& name, const std::string& className = "") {
        std::string error;
        OBJHANDLE h = simhost::CreateVessel(name, className, &error);
        EXPECT_NE(h, nullptr) << error;
        return h;
    }

    // The log's lines since the last call, those that begin with one of the prefixes
    // (every line when none is given).
    std::vector<std::string> NewLines(const std::vector<std::string>& prefixes = {}) {
        std::vector<std::string> lines;
        std::ifstream log(simhost::LogPath());
        std::size_t n = 0;
        for (std::string line; std::getline(log, line); ++n) {
            if (n < read_) continue;
            bool wanted = prefixes.empty();
            for (const std::string& p : prefixes) wanted = wanted || line.compare(0, p.size(), p) == 0;
            if (wanted) lines.push_back(line);
        }
        read_ = n;
        return lines;
    }

    using Lines = std::vector<std::string>;

private:
    std::vector<std::string> loaded_;
    std::size_t read_ = 0;
};

#endif
