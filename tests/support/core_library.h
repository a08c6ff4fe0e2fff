// The core as a client module sees it: loaded by path, its exports bound by name.
#ifndef VARX_TEST_CORE_LIBRARY_H
#define VARX_TEST_CORE_LIBRARY_H

#include "simworld.h"
#include "varx_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Path of the core in the build's host tree.
std::string CorePath();

// The client kit's binding, failing the test when the core or an export is missing.
struct CoreLibrary : varx::Client {
    // Loads the core and binds every export; false (with a test failure) otherwise.
    bool Load(const std::string& path = CorePath());
    void Unload() { Release(); }
};

// One activity as a log reading delivers it.
struct Activity {
    std::string requester;
    char kind;
    bool success;
    std::string vessel, module, variable;
    bool operator==(const Activity& o) const {
        return requester == o.requester && kind == o.kind && success == o.success && vessel == o.vessel &&
               module == o.module && variable == o.variable;
    }
};
std::ostream& operator<<(std::ostream& os, const Activity& a);

// One variable as an enumeration delivers it.
struct Variable {
    char type;
    std::string module, variable;
    OBJHANDLE vessel;
    bool operator==(const Variable& o) const {
        return type == o.type && module == o.module && variable == o.variable && vessel == o.vessel;
    }
};
std::ostream& operator<<(std::ostream& os, const Variable& v);

// A freshly loaded core (unloaded after each test) in a world with two vessels,
// GL-01 and GL-02, and a planet, Earth.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The whole log, newest first, read by "log-reader" leaving out its own entries.
    std::vector<Activity> Log();
    // The whole enumeration under the filters, by `requester`.
    std::vector<Variable> FindAll(const char* requester = "finder", const char* module = "*",
                                  const char* variable = "*", OBJHANDLE vessel = nullptr,
                                  bool excludeOwn = false);

    CoreLibrary core;
    OBJHANDLE gl01 = nullptr, gl02 = nullptr, earth = nullptr;
};

}  // namespace testsupport

#endif
