// Delete of variables of every removable type.
#include "core_library.h"

using namespace testsupport;

namespace {

// Adds nothing to CoreTest; it only gives these tests a suite name of their own.
class Deletion : public CoreTest {};

TEST_F(Deletion, RemovesAVariableOfAnyPlainType) {
    int i = 1;
    double d = 2;
    VECTOR3 v{{1, 2, 3}};
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "i", &i, gl01));
    ASSERT_TRUE(core.VnxPut_double_v1("ModA", "d", &d, gl01));
    ASSERT_TRUE(core.VnxPut_VECTOR3_v1("ModA", "v", &v, gl01));
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "s", "text", gl01));
    ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("ModA", "o", &earth, gl01));
    // Clears the entries of the five puts, so that the count below covers only what follows.
    ASSERT_TRUE(core.VnxRst_log_v1());
    for (const char* name : {"i", "d", "v", "s", "o"}) EXPECT_TRUE(core.VnxDel_any_v1("ModA", name, gl01)) << name;
    EXPECT_TRUE(FindAll().empty());
    EXPECT_FALSE(core.VnxGet_int_v1("r", "ModA", "i", &i, gl01));
    auto log = Log();
    ASSERT_EQ(log.size(), 6u);   // five deletions, then the failed get
    // The log reads newest first, so the last index holds the oldest entry, the deletion of "i",
    // and the failed get stands at 0.
    EXPECT_EQ(log[5], (Activity{"ModA", 'D', true, "GL-01", "ModA", "i"}));
}

TEST_F(Deletion, OfAMissingVariableSucceedsSilently) {
    // Asked twice to show that repeating it changes neither the result nor the log.
    EXPECT_TRUE(core.VnxDel_any_v1("ModA", "nothing", gl01));
    EXPECT_TRUE(core.VnxDel_any_v1("ModA", "nothing", gl01));
    EXPECT_TRUE(Log().empty());
}

TEST_F(Deletion, RefusedKeysFailWithoutEntry) {
    // The y is no hex digit, so the escape ends at BA and the name holds the separator byte.
    const std::string sep = "x\xBAy";
    EXPECT_FALSE(core.VnxDel_any_v1("", "v", gl01));
    EXPECT_FALSE(core.VnxDel_any_v1("ModA", sep.c_str(), gl01));
    // The same handle is accepted as a stored value in the first test; here it stands where the
    // vessel belongs and is refused.
    EXPECT_FALSE(core.VnxDel_any_v1("ModA", "v", earth));
    EXPECT_FALSE(core.VnxDel_any_v1(nullptr, "v", gl01));
    EXPECT_TRUE(Log().empty());
}

TEST_F(Deletion, RetypingATextRemovesItFirst) {
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "t", "x", gl01));
    ASSERT_TRUE(core.VnxRst_log_v1());
    double d = 1;
    ASSERT_TRUE(core.VnxPut_double_v1("ModA", "t", &d, gl01));
    EXPECT_EQ(FindAll(), (std::vector<Variable>{{'d', "ModA", "t", gl01}}));
    unsigned size = 0;
    EXPECT_FALSE(core.VnxGet_c_str_v1("r", "ModA", "t", nullptr, &size, gl01));
    auto log = Log();
    // A lower bound suffices, as the checks below count from the oldest end: the deletion comes
    // first, then the put that caused it.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 1], (Activity{"ModA", 'D', true, "GL-01", "ModA", "t"}));
    EXPECT_EQ(log[log.size() - 2], (Activity{"ModA", 'P', true, "GL-01", "ModA", "t"}));
}

}  // namespace
