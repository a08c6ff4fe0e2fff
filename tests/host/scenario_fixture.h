// What the scenario tests share: each test's own log and scenario file in the
// scenario tree (so that tests may run side by side), read back as the host
// writes it, in text mode (on Windows its lines end in CR LF, as the simulator's).
#ifndef VARX_TESTS_SCENARIO_FIXTURE_H
#define VARX_TESTS_SCENARIO_FIXTURE_H

#include "hostapp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ScenarioTree : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string error;
        ASSERT_TRUE(simhost::SetHostTree(SCENARIO_TEST_TREE, &error, std::string(SCENARIO_TEST_TREE) + "/" + name_ + ".log"))
            << error;
        std::filesystem::create_directories("Scenarios");
        simhost::TakeScenarioWarnings();   // none left from a test before, in the same process
    }

    std::string File() const { return "Scenarios/" + name_ + ".scn"; }
    std::string Read() const {
        std::ifstream in(File());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string name_;
};

#endif
