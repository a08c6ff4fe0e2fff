// Structure addresses: kept as given, never read, never replaced or deleted.
#include "core_library.h"

using namespace testsupport;

struct VxStruct { int payload; };
struct VxBase { double payload; };

namespace {

class Structures : public CoreTest {
protected:
    VxStruct mine{1}, other{2};
    VxBase base{3.0};
};

TEST_F(Structures, AddressComesBackAsGiven) {
    ASSERT_TRUE(core.PutStruct("ModA", "s", &mine, gl01));
    VxStruct* out = nullptr;
    ASSERT_TRUE(core.GetStruct("ModB", "ModA", "s", &out, gl01));
    EXPECT_EQ(out, &mine);
    ASSERT_TRUE(core.PutBase("ModA", "b", &base, gl01));
    VxBase* bout = nullptr;
    ASSERT_TRUE(core.GetBase("ModB", "ModA", "b", &bout, gl01));
    EXPECT_EQ(bout, &base);
}

TEST_F(Structures, NullAddressIsStoredLikeAnyOther) {
    ASSERT_TRUE(core.PutStruct("ModA", "s", nullptr, gl01));
    VxStruct* out = &other;
    ASSERT_TRUE(core.GetStruct("r", "ModA", "s", &out, gl01));
    EXPECT_EQ(out, nullptr);
}

TEST_F(Structures, KeyIsPermanentAgainstEveryWrite) {
    ASSERT_TRUE(core.PutStruct("ModA", "s", &mine, gl01));
    ASSERT_TRUE(core.ResetLog());
    int i = 1;
    VxBase* asBase = nullptr;
    EXPECT_FALSE(core.PutStruct("ModA", "s", &mine, gl01)) << "not even the same address again";
    EXPECT_FALSE(core.PutStruct("ModA", "s", &other, gl01));
    EXPECT_FALSE(core.PutInt("ModA", "s", &i, gl01));
    EXPECT_FALSE(core.PutText("ModA", "s", "t", gl01));
    EXPECT_FALSE(core.PutBase("ModA", "s", &base, gl01));
    EXPECT_FALSE(core.Del("ModA", "s", gl01));
    EXPECT_EQ(Log(), (std::vector<Activity>{{"ModA", 'D', false, "GL-01", "ModA", "s"}}));
    VxStruct* out = nullptr;
    ASSERT_TRUE(core.GetStruct("r", "ModA", "s", &out, gl01));
    EXPECT_EQ(out, &mine);
    EXPECT_FALSE(core.GetBase("r", "ModA", "s", &asBase, gl01)) << "the other kind counts as absent";
    EXPECT_EQ(Log().front(), (Activity{"r", 'G', false, "GL-01", "ModA", "s"}));
}

TEST_F(Structures, ReplacesAValueOfAnotherType) {
    int i = 1;
    ASSERT_TRUE(core.PutInt("ModA", "s", &i, gl01));
    ASSERT_TRUE(core.PutBase("ModA", "s", &base, gl01));
    EXPECT_FALSE(core.GetInt("r", "ModA", "s", &i, gl01));
    EXPECT_EQ(FindAll(), (std::vector<Variable>{{'y', "ModA", "s", gl01}}));
}

}  // namespace
