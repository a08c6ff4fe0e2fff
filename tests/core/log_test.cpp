// The activity log: distinct entries, newest first, cursors, buffers and reset.
#include "core_library.h"

#include <cstring>

using namespace testsupport;

namespace {

// Each test reads the log through the library's own VnxGet_log_v1 or through Log(), whose list
// runs newest first. A cursor counts from that same end, so in both the entry at 0 is the latest.
class ActivityLogTest : public CoreTest {
protected:
    // One reading step with buffers of the given capacity.
    struct Step {
        bool delivered;
        char kind;
        bool success;
        std::string requester, module, variable, vessel;
        // On entry each holds the capacity of its buffer; after the call it holds the size the
        // library reported, the ending zero included ("Module" gives 7).
        unsigned sizes[4];
    };
    // The caller keeps the cursor, so successive calls with one cursor make up one reading. The
    // capacity may be at most 128, since that is the real length of each buffer here.
    Step Read(int* cursor, const char* reader, bool excludeOwn, unsigned capacity = 128) {
        Step s{};
        char b[4][128];
        std::memset(b, '#', sizeof b);
        for (unsigned& size : s.sizes) size = capacity;
        s.delivered = core.VnxGet_log_v1(&s.kind, b[0], &s.sizes[0], b[1], &s.sizes[1], b[2], &s.sizes[2], b[3],
                                  &s.sizes[3], &s.success, cursor, reader, excludeOwn);
        // A buffer whose first byte is still the fill counts as not written and comes back as "#".
        // An expected text must therefore not begin with that character.
        auto text = [&](int i) { return b[i][0] == '#' ? std::string("#") : std::string(b[i]); };
        s.requester = text(0), s.module = text(1), s.variable = text(2), s.vessel = text(3);
        return s;
    }
    // The result is dropped on purpose: tests call this for variables that don't exist as well as
    // for ones that do, and only the entry left in the log matters.
    void Get(const char* requester, const char* variable) {
        int out;
        core.VnxGet_int_v1(requester, "ModB", variable, &out, gl01);
    }
};

// Eleven requests leave three entries. The outcome is part of what makes an entry distinct, so the
// same get is logged once as failed and once more after the put makes it succeed.
TEST_F(ActivityLogTest, RepeatedRequestsAreLoggedOnceSuccessAndFailureTwice) {
    int i = 1;
    for (int k = 0; k < 5; ++k) Get("A", "alt");
    ASSERT_TRUE(core.VnxPut_int_v1("ModB", "alt", &i, gl01));
    for (int k = 0; k < 5; ++k) Get("A", "alt");
    EXPECT_EQ(Log(), (std::vector<Activity>{{"A", 'G', true, "GL-01", "ModB", "alt"},
                                            {"ModB", 'P', true, "GL-01", "ModB", "alt"},
                                            {"A", 'G', false, "GL-01", "ModB", "alt"}}));
}

// The reading is logged before anything is delivered, so even an empty log has an entry at 0. The
// second call repeats a known request and adds nothing, which leaves cursor 1 past the end.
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
    // A false result can still move the cursor: entries passed over are counted as well as the one
    // delivered.
    EXPECT_FALSE(Read(&cursor, "Mon", true).delivered);
    EXPECT_EQ(cursor, 1) << "the own entry was passed";
    Get("A", "x");
    Get("Mon", "y");
    Get("B", "z");
    // Newest first the log is now B, Mon's get, A, Mon's L. The first call delivers 0, the second
    // skips 1 and delivers 2, which puts the cursor at 3; the last finds only Mon's L there.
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
    // The cursor is 1 here, left over from Mon's reading, and the later call starts again at 0.
    // Together they may add only one entry for Other beside Mon's.
    Read(&c1, "Other", false);
    c1 = 0;
    Read(&c1, "Other", false);
    EXPECT_EQ(Log().size(), 2u);
}

TEST_F(ActivityLogTest, CursorPastTheEndOrNegativeGivesFalse) {
    Get("A", "x");
    // The smallest start is 2 because the log holds A's entry and at most Mon's own L, so 2 is
    // past the end whether or not the call logs itself. A refused cursor must come back unchanged.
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
    // B's entry takes position 0 and pushes Mon's L from 0 to 1, just where the cursor stands.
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
    // The cursor moves on even though no text fitted, so a caller who wants this entry with larger
    // buffers has to set it back, as is done below.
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

// Sizes that alias: each output gets the capacity its size held on entry, and a
// size passed for several outputs ends up holding the last one's size. Entry:
// requester "Mod" and module "Mod" (4 bytes with their ends), variable "speed"
// and vessel "GL-01" (6 bytes). Buffers of exactly the capacity, guard bytes past them.
TEST_F(ActivityLogTest, OneSizeForSeveralOutputsGivesEachTheCapacityOnEntry) {
    const int i = 1;
    struct Case {
        unsigned capacity;
        unsigned sharing;   // bit k: output k (requester, module, variable, vessel) uses the shared size
        // A null means the text doesn't fit and its buffer must stay untouched. With capacity 3
        // shared by the first three, "Mod" needs 4: if the module took the 4 just reported for the
        // requester as its capacity, it would overrun. With 6 shared by the last three, the
        // module's 4 would wrongly refuse "speed", which needs 6.
        const char* delivered[4];
        unsigned shared;    // the shared size afterwards
    } cases[] = {
        {5, 0xF, {"Mod", "Mod", nullptr, nullptr}, 6},
        {5, 0x3, {"Mod", "Mod", nullptr, nullptr}, 4},
        {4, 0x9, {"Mod", "Mod", nullptr, nullptr}, 6},
        {6, 0xE, {"Mod", "Mod", "speed", "GL-01"}, 6},
        {3, 0x7, {nullptr, nullptr, nullptr, nullptr}, 6},
    };
    for (const Case& c : cases) {
        // Each case starts afresh, so that Mon's L is at 0 and the put is the entry read at cursor
        // 1.
        ASSERT_TRUE(core.VnxRst_log_v1());
        ASSERT_TRUE(core.VnxPut_int_v1("Mod", "speed", &i, gl01));
        int cursor = 0;
        ASSERT_EQ(Read(&cursor, "Mon", false).kind, 'L');
        // Six bytes is the largest capacity in the table; the other 16 are guard bytes.
        char b[4][6 + 16];
        std::memset(b, '#', sizeof b);
        unsigned shared = c.capacity, own[4];
        unsigned* sizes[4];
        for (int k = 0; k < 4; ++k) {
            own[k] = c.capacity;
            // The shift binds tighter than the mask: 0x9 has bits 0 and 3 set, so the requester
            // and the vessel share while the other two use their own sizes.
            sizes[k] = (c.sharing >> k & 1) ? &shared : &own[k];
        }
        char kind = 0;
        bool success = false;
        ASSERT_TRUE(core.VnxGet_log_v1(&kind, b[0], sizes[0], b[1], sizes[1], b[2], sizes[2], b[3], sizes[3], &success,
                                       &cursor, "Mon", false));
        EXPECT_EQ(kind, 'P');
        for (int k = 0; k < 4; ++k) {
            const char* expected = c.delivered[k];
            if (expected != nullptr) {
                EXPECT_STREQ(b[k], expected) << c.capacity << "/" << c.sharing << ", output " << k;
            }
            // For a refused text the check starts at byte 0, so a cut-off copy fails as well as an
            // overrun.
            const std::size_t untouchedFrom = expected != nullptr ? std::strlen(expected) + 1 : 0;
            for (std::size_t j = untouchedFrom; j < sizeof b[k]; ++j)
                EXPECT_EQ(b[k][j], '#') << c.capacity << "/" << c.sharing << ", output " << k << ", byte " << j;
        }
        EXPECT_EQ(shared, c.shared) << c.capacity << "/" << c.sharing;
    }
}

// A size that lies in the cursor: the capacity is the cursor's value on entry,
// read before the reading advances it (the advanced cursor as capacity let a
// text one byte too long through).
TEST_F(ActivityLogTest, ASizeInTheCursorIsReadBeforeTheCursorMoves) {
    char version[32];
    unsigned versionSize = sizeof version;
    ASSERT_TRUE(core.VnxGet_ver_v1("A", version, &versionSize));   // an entry whose module is "*"
    int cursor = 0;
    ASSERT_EQ(Read(&cursor, "Mon", false).kind, 'L');
    ASSERT_EQ(cursor, 1);
    // One cell is passed both as the cursor and as the module's size. On entry it holds 1, too
    // small for "*" with its end; read after the cursor had advanced to 2, it would let both bytes
    // through.
    alignas(int) unsigned char cell[sizeof(int)];
    std::memcpy(cell, &cursor, sizeof cursor);   // the module's size, 1, is the cursor
    char b[4][64], module[1 + 16];
    std::memset(module, '#', sizeof module);
    unsigned s0 = 64, s2 = 64, s3 = 64;
    char kind = 0;
    bool success = false;
    ASSERT_TRUE(core.VnxGet_log_v1(&kind, b[0], &s0, module, reinterpret_cast<unsigned*>(cell), b[2], &s2, b[3], &s3,
                                   &success, reinterpret_cast<int*>(cell), "Mon", false));
    EXPECT_EQ(kind, 'V');
    EXPECT_STREQ(b[0], "A");
    for (std::size_t j = 0; j < sizeof module; ++j) EXPECT_EQ(module[j], '#') << "byte " << j << ": \"*\" needs 2";
}

TEST_F(ActivityLogTest, ResetBetweenTwoCallsEndsTheReading) {
    Get("A", "x");
    Get("B", "y");
    int cursor = 0;
    ASSERT_TRUE(Read(&cursor, "Mon", false).delivered);
    ASSERT_TRUE(core.VnxRst_log_v1());
    // This call continues at cursor 1, and the log must still be empty afterwards, so it may not
    // log itself either.
    EXPECT_FALSE(Read(&cursor, "Mon", false).delivered);
    EXPECT_TRUE(Log().empty()) << "reset records nothing";
}

// A variable remembers the entry its last request made; after a reset that entry
// number belongs to a new entry, here the same request on another variable.
TEST_F(ActivityLogTest, AfterAResetARepeatedRequestIsLoggedAgain) {
    int i = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("ModB", "x", &i, gl01));
    ASSERT_TRUE(core.VnxPut_int_v1("ModB", "y", &i, gl01));
    Get("A", "x");   // entry 2
    ASSERT_TRUE(core.VnxRst_log_v1());
    ASSERT_TRUE(core.VnxPut_int_v1("ModB", "z", &i, gl01));
    ASSERT_TRUE(core.VnxPut_int_v1("ModB", "w", &i, gl01));
    Get("A", "y");   // entry 2 again
    // Variable x still remembers entry 2, which now belongs to the get of y. If that number alone
    // were trusted, this request would pass for a repeat and y would stay the newest entry.
    Get("A", "x");
    const std::vector<Activity> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), (Activity{"A", 'G', true, "GL-01", "ModB", "x"}));
}

TEST_F(ActivityLogTest, FieldsHoldingTheSeparatorComeBackWhole) {
    const std::string requester = "evil\xBAG\xBAS";
    // The literal is split because a hex escape takes every hex digit that follows, and "03" would
    // be read as part of it.
    const std::string vesselName = "GL\xBA" "03";
    OBJHANDLE v = simCreateVessel(vesselName.c_str());
    int out;
    // Nothing was put under this name, so the get fails, but it is logged all the same.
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
