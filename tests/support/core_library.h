// The core as a client module sees it: loaded by path, its exports bound by name.
#ifndef VARX_TEST_CORE_LIBRARY_H
#define VARX_TEST_CORE_LIBRARY_H

#include "Varx2.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Path of the core in the build's host tree.
std::string CorePath();

struct CoreLibrary {
    void* handle = nullptr;
    VnxPut_int_v1_fn PutInt = nullptr;
    VnxPut_bool_v1_fn PutBool = nullptr;
    VnxPut_double_v1_fn PutDouble = nullptr;
    VnxPut_VECTOR3_v1_fn PutVector = nullptr;
    VnxPut_MATRIX3_v1_fn PutMatrix3 = nullptr;
    VnxPut_MATRIX4_v1_fn PutMatrix4 = nullptr;
    VnxPut_OBJHANDLE_v1_fn PutHandle = nullptr;
    VnxPut_c_str_v1_fn PutText = nullptr;
    VnxGet_int_v1_fn GetInt = nullptr;
    VnxGet_bool_v1_fn GetBool = nullptr;
    VnxGet_double_v1_fn GetDouble = nullptr;
    VnxGet_VECTOR3_v1_fn GetVector = nullptr;
    VnxGet_MATRIX3_v1_fn GetMatrix3 = nullptr;
    VnxGet_MATRIX4_v1_fn GetMatrix4 = nullptr;
    VnxGet_OBJHANDLE_v1_fn GetHandle = nullptr;
    VnxGet_c_str_v1_fn GetText = nullptr;
    VnxPut_VxStruct_v1_fn PutStruct = nullptr;
    VnxGet_VxStruct_v1_fn GetStruct = nullptr;
    VnxPut_VxBase_v1_fn PutBase = nullptr;
    VnxGet_VxBase_v1_fn GetBase = nullptr;
    VnxDel_any_v1_fn Del = nullptr;
    VnxFind_v1_fn Find = nullptr;
    VnxGet_log_v1_fn GetLog = nullptr;
    VnxRst_log_v1_fn ResetLog = nullptr;
    VnxGet_ver_v1_fn GetVersion = nullptr;
    VnxObj_typ_v1_fn ObjectType = nullptr;

    // Loads the core and binds every export; false (with a test failure) otherwise.
    bool Load(const std::string& path = CorePath());
    void Unload();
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
