/*
 * Binds the core for the tests and gathers its one-entry-at-a-time answers into vectors. SetUp
 * binds the core before it creates the world's objects, and TearDown unloads it before deleting
 * them. Log and FindAll call that core until it answers false.
 */
#include "core_library.h"

#include <ostream>

namespace testsupport {

std::string CorePath() { return std::string(VARX_HOST_TREE) + "/Modules/Varx2.dll"; }

bool CoreLibrary::Load(const std::string& path) {
    std::string why;
    const bool bound = Bind(path.c_str(), &why);
    // EXPECT_TRUE records the failure and goes on, so the caller still gets false; SetUp's
    // ASSERT_TRUE then skips the test's body.
    EXPECT_TRUE(bound) << path << ": " << why;
    return bound;
}

std::ostream& operator<<(std::ostream& os, const Activity& a) {
    return os << "{" << a.requester << " " << a.kind << (a.success ? " S " : " F ") << a.vessel << " "
              << a.module << "::" << a.variable << "}";
}

std::ostream& operator<<(std::ostream& os, const Variable& v) {
    return os << "{" << v.type << " " << v.module << "::" << v.variable << " @" << v.vessel << "}";
}

void CoreTest::SetUp() {
    ASSERT_TRUE(core.Load());
    gl01 = simCreateVessel("GL-01");
    gl02 = simCreateVessel("GL-02");
    earth = simCreateObject(OBJTP_PLANET, "Earth");
}

void CoreTest::TearDown() {
    core.Unload();
    for (OBJHANDLE h : {gl01, gl02, earth}) simDeleteObject(h);
}

std::vector<Activity> CoreTest::Log() {
    std::vector<Activity> entries;
    int cursor = 0;
    for (;;) {
        char kind = 0;
        bool success = false;
        char req[512], mod[512], var[512], ves[512];
        // The sizes are passed by address, so each pass sets them back to the full 512 bytes.
        unsigned rs = sizeof req, ms = sizeof mod, vs = sizeof var, ss = sizeof ves;
        if (!core.VnxGet_log_v1(&kind, req, &rs, mod, &ms, var, &vs, ves, &ss, &success, &cursor, "log-reader", true))
            break;
        // The order is Activity's, vessel before module, not the call's; all three are strings, so
        // a swap would still compile.
        entries.push_back({req, kind, success, ves, mod, var});
    }
    return entries;
}

std::vector<Variable> CoreTest::FindAll(const char* requester, const char* module, const char* variable,
                                        OBJHANDLE vessel, bool excludeOwn) {
    std::vector<Variable> found;
    // Unlike Log's cursor, the index is stepped by this loop: 0, 1, 2 and on.
    for (int index = 0;; ++index) {
        char type = 0, mod[512], var[512];
        unsigned ms = sizeof mod, vs = sizeof var;
        OBJHANDLE where = nullptr;
        if (!core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, requester, module, variable, vessel, excludeOwn))
            break;
        found.push_back({type, mod, var, where});
    }
    return found;
}

}  // namespace testsupport
