// Structure addresses: kept as given, never read, never replaced or deleted.
#include "core_library.h"

using namespace testsupport;

// Only addresses of these two types reach the core, and the tests compare only pointers, so the
// payload values decide no assertion.
struct VxStruct { int payload; };
struct VxBase { double payload; };

namespace {

class Structures : public CoreTest {
protected:
    // Two objects of one type, so that a put of a different address can be tried against a key
    // that already holds `mine`.
    VxStruct mine{1}, other{2};
    VxBase base{3.0};
};

TEST_F(Structures, AddressComesBackAsGiven) {
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("ModA", "s", &mine, gl01));
    VxStruct* out = nullptr;
    ASSERT_TRUE(core.VnxGet_VxStruct_v1("ModB", "ModA", "s", &out, gl01));
    EXPECT_EQ(out, &mine);
    ASSERT_TRUE(core.VnxPut_VxBase_v1("ModA", "b", &base, gl01));
    VxBase* bout = nullptr;
    ASSERT_TRUE(core.VnxGet_VxBase_v1("ModB", "ModA", "b", &bout, gl01));
    EXPECT_EQ(bout, &base);
}

TEST_F(Structures, NullAddressIsStoredLikeAnyOther) {
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("ModA", "s", nullptr, gl01));
    // Starts at a real address, so the null seen after the get can only have been written by it.
    VxStruct* out = &other;
    ASSERT_TRUE(core.VnxGet_VxStruct_v1("r", "ModA", "s", &out, gl01));
    EXPECT_EQ(out, nullptr);
}

TEST_F(Structures, KeyIsPermanentAgainstEveryWrite) {
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("ModA", "s", &mine, gl01));
    ASSERT_TRUE(core.VnxRst_log_v1());
    int i = 1;
    VxBase* asBase = nullptr;
    EXPECT_FALSE(core.VnxPut_VxStruct_v1("ModA", "s", &mine, gl01)) << "not even the same address again";
    EXPECT_FALSE(core.VnxPut_VxStruct_v1("ModA", "s", &other, gl01));
    EXPECT_FALSE(core.VnxPut_int_v1("ModA", "s", &i, gl01));
    EXPECT_FALSE(core.VnxPut_c_str_v1("ModA", "s", "t", gl01));
    EXPECT_FALSE(core.VnxPut_VxBase_v1("ModA", "s", &base, gl01));
    EXPECT_FALSE(core.VnxDel_any_v1("ModA", "s", gl01));
    // The log was cleared after the first put, so this is all that six refused calls left: the
    // refused delete is recorded as a failure, the five refused puts not at all.
    EXPECT_EQ(Log(), (std::vector<Activity>{{"ModA", 'D', false, "GL-01", "ModA", "s"}}));
    VxStruct* out = nullptr;
    ASSERT_TRUE(core.VnxGet_VxStruct_v1("r", "ModA", "s", &out, gl01));
    EXPECT_EQ(out, &mine);
    EXPECT_FALSE(core.VnxGet_VxBase_v1("r", "ModA", "s", &asBase, gl01)) << "the other kind counts as absent";
    EXPECT_EQ(Log().front(), (Activity{"r", 'G', false, "GL-01", "ModA", "s"}));
}

// Permanence works one way: a structure yields to nothing, but an int already under the key gives
// way to a structure, after which the key is listed once, under 'y'.
TEST_F(Structures, ReplacesAValueOfAnotherType) {
    int i = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "s", &i, gl01));
    ASSERT_TRUE(core.VnxPut_VxBase_v1("ModA", "s", &base, gl01));
    EXPECT_FALSE(core.VnxGet_int_v1("r", "ModA", "s", &i, gl01));
    EXPECT_EQ(FindAll(), (std::vector<Variable>{{'y', "ModA", "s", gl01}}));
}

}  // namespace
