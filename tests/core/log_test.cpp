// The activity log: distinct entries, newest first, cursors, buffers and reset.
#include "core_library.h"

#include <cstring>

using namespace testsupport;

namespace {

class ActivityLogTest : public CoreTest {
protected:
    // One reading step with buffers of the given capacity.
    struct Step {
        bool delivered;
        char kind;
        bool success;
        std::string requester, module, variable, vessel;
        unsigned sizes[4];
    };
    Step Read(int* cursor, const char* reader, bool excludeOwn, unsigned capacity = 128) {
        Step s{};
        char b[4][128];
        std::memset(b, '#', sizeof b);
        for (unsigned& size : s.sizes) size = capacity;
        s.delivered = core.VnxGet_log_v1(&s.kind, b[0], &s.sizes[0], b[1], &s.sizes[1], b[2], &s.sizes[2], b[3],
                                  &s.sizes[3], &s.success, cursor, reader, excludeOwn);
        auto text = [&](int i) { return b[i][0] == '#' ? std::string("#") : std::string(b[i]); };
        s.requester = text(0), s.module = text(1), s.variable = text(2), s.vessel = text(3);
        return s;
    }
    void Get(const char* requester, const char* variable) {
        int out;
        core.VnxGet_int_v1(requester, "ModB", variable, &out, gl01);
    }
};

TEST_F(ActivityLogTest, RepeatedRequestsAreLoggedOnceSuccessAndFailureTwice) {
    int i = 1;
    for (int k = 0; k < 5; ++k) Get("A", "alt");
    ASSERT_TRUE(core.VnxPut_int_v1("ModB", "alt", &i, gl01));
    for (int k = 0; k < 5; ++k) Get("A", "alt");
    EXPECT_EQ(Log(), (std::vector<Activity>{{"A", 'G', true, "GL-01", "ModB", "alt"},
                                            {"ModB", 'P', true, "GL-01", "ModB", "alt"},
                                            {"A", 'G', false, "GL-01", "ModB", "alt"}}));
}

TEST_F(ActivityLogTest, FirstReadingOfAnEmptyLogDeliversItsOwnEntry) {
    int cursor = 0;
    Step s = Read(&cursor, "Mon", false);
    ASSERT_TRUE(s.delivered);
    EXPECT_EQ(s.kind, 'L');
    EXPECT_TRUE(s.success);
    EXPECT_EQ(s.requester, "Mon");
    EXPECT_EQ(s.module + s.variable + s.vessel, "***");
    EXPECT_EQ(cursor, 1);
    EXPECT_FALSE(Read(&cursor, "Mon", false).delivered);
}

TEST_F(ActivityLogTest, ExcludeOwnPassesOverTheReadersEntries) {
    int cursor = 0;
    EXPECT_FALSE(Read(&cursor, "Mon", true).delivered);
    EXPECT_EQ(cursor, 1) << "the own entry was passed";
    Get("A", "x");
    Get("Mon", "y");
    Get("B", "z");
    cursor = 0;
    EXPECT_EQ(Read(&cursor, "Mon", true).requester, "B");
    EXPECT_EQ(Read(&cursor, "Mon", true).requester, "A");
    EXPECT_EQ(cursor, 3);
    EXPECT_FALSE(Read(&cursor, "Mon", true).delivered);
}

TEST_F(ActivityLogTest, TwoReadingsByOneModuleLeaveOneEntry) {
    int c1 = 0, c2 = 0;
    Read(&c1, "Mon", false);
    Read(&c2, "Mon", false);
    Read(&c1, "Other", false);
    c1 = 0;
    Read(&c1, "Other", false);
    EXPECT_EQ(Log().size(), 2u);
}

TEST_F(ActivityLogTest, CursorPastTheEndOrNegativeGivesFalse) {
    Get("A", "x");
    for (int start : {2, 3, 1000, -1, -1000}) {
        int cursor = start;
        EXPECT_FALSE(Read(&cursor, "Mon", false).delivered) << start;
        EXPECT_EQ(cursor, start);
    }
}

TEST_F(ActivityLogTest, CursorCountsFromTheNewestEnd) {
    Get("A", "x");
    int cursor = 0;
    Step first = Read(&cursor, "Mon", false);   // Mon's L
    EXPECT_EQ(first.kind, 'L');
    Get("B", "y");   // appended between two calls of the reading
    Step again = Read(&cursor, "Mon", false);
    EXPECT_EQ(again.kind, 'L') << "the newest-relative cursor delivers the previous entry once more";
}

TEST_F(ActivityLogTest, SmallBuffersReportSizesAndTheSameCursorRepeats) {
    const std::string longVessel(80, 'V');
    OBJHANDLE big = simCreateVessel(longVessel.c_str());
    int i = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("Module", "variable", &i, big));
    int cursor = 0;
    ASSERT_EQ(Read(&cursor, "Mon", false).kind, 'L');
    Step small = Read(&cursor, "Mon", false, 4);
    ASSERT_TRUE(small.delivered);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(small.requester + small.module + small.variable + small.vessel, "####") << "nothing copied";
    EXPECT_EQ(small.sizes[0], 7u);
    EXPECT_EQ(small.sizes[1], 7u);
    EXPECT_EQ(small.sizes[2], 9u);
    EXPECT_EQ(small.sizes[3], 81u);
    cursor = 1;
    Step whole = Read(&cursor, "Mon", false, 128);
    EXPECT_EQ(whole.requester, "Module");
    EXPECT_EQ(whole.vessel, longVessel);
    EXPECT_EQ(whole.kind, 'P');
    simDeleteObject(big);
}

TEST_F(ActivityLogTest, ResetBetweenTwoCallsEndsTheReading) {
    Get("A", "x");
    Get("B", "y");
    int cursor = 0;
    ASSERT_TRUE(Read(&cursor, "Mon", false).delivered);
    ASSERT_TRUE(core.VnxRst_log_v1());
    EXPECT_FALSE(Read(&cursor, "Mon", false).delivered);
    EXPECT_TRUE(Log().empty()) << "reset records nothing";
}

TEST_F(ActivityLogTest, FieldsHoldingTheSeparatorComeBackWhole) {
    const std::string requester = "evil\xBAG\xBAS";
    const std::string vesselName = "GL\xBA" "03";
    OBJHANDLE v = simCreateVessel(vesselName.c_str());
    int out;
    core.VnxGet_int_v1(requester.c_str(), "ModB", "x", &out, v);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], (Activity{requester, 'G', false, vesselName, "ModB", "x"}));
    simDeleteObject(v);
}

TEST_F(ActivityLogTest, VesselFieldIsTheHostsNameOfTheVessel) {
    OBJHANDLE renamed = simCreateVessel("X");
    int i = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("B", "alt", &i, renamed));
    ASSERT_TRUE(core.VnxGet_int_v1("A", "B", "alt", &i, renamed));
    EXPECT_EQ(Log().front(), (Activity{"A", 'G', true, "X", "B", "alt"}));
    simDeleteObject(renamed);
}

}  // namespace
