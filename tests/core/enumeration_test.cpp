// Enumeration: order, filters, buffers, the "F" entry and the purge of stale variables.
#include "core_library.h"
#include "hostapp.h"

#include <climits>
#include <cstring>

using namespace testsupport;

namespace {

// Common ground for the enumeration tests: variables go into the core through PutInt or a direct
// put, FindAll walks them, and Log shows what the core recorded on the way. Tests that compare the
// whole log reset it after the puts, so that only the entries of the walk remain.
class Enumeration : public CoreTest {
protected:
    // The value plays no part, since the tests compare type, names and vessel. A failed
    // ASSERT_TRUE returns from this helper only, so the calling test records the failure and runs
    // on.
    void PutInt(const char* module, const char* variable, OBJHANDLE vessel) {
        int i = 1;
        ASSERT_TRUE(core.VnxPut_int_v1(module, variable, &i, vessel));
    }
    // Keeps the log's own order, so a result can be compared as a sequence and not just counted.
    std::vector<Activity> Entries(char kind) {
        std::vector<Activity> out;
        for (const Activity& a : Log())
            if (a.kind == kind) out.push_back(a);
        return out;
    }
};

TEST_F(Enumeration, EmptyStoreGivesFalseAndNoEntry) {
    EXPECT_TRUE(FindAll().empty());
    // The walk itself leaves no trace either: without a delivered variable there is no 'F' entry.
    EXPECT_TRUE(Log().empty());
}

TEST_F(Enumeration, DeliversEveryVariableOnceInKeyOrder) {
    PutInt("ab", "x", gl02);
    PutInt("abc", "x", gl02);
    PutInt("B", "y", gl01);
    PutInt("B", "x", gl01);
    // The puts run against this order on purpose. Uppercase "B" precedes the lowercase names, and
    // "abc" comes before "ab", which a plain string comparison of the modules would turn round.
    EXPECT_EQ(FindAll(), (std::vector<Variable>{{'i', "B", "x", gl01}, {'i', "B", "y", gl01},
                                                {'i', "abc", "x", gl02}, {'i', "ab", "x", gl02}}));
}

TEST_F(Enumeration, FiltersSelectExactNames) {
    PutInt("A", "v1", gl01);
    PutInt("M", "v1", gl01);
    PutInt("A", "v2", gl01);
    PutInt("M", "v2", gl02);
    PutInt("A*", "v1", gl02);
    struct Case { const char* module; const char* variable; OBJHANDLE vessel; size_t count; };
    // Worked out on the five variables above: "*" with "v1" finds it under A, M and A*, hence 3;
    // gl02 holds M's v2 and A*'s v1, hence 2; M's v2 lies on gl02, so asking for it on gl01 gives
    // 0. A null vessel means no vessel filter, and "A*" is an ordinary name, because a star is
    // special only when it stands alone.
    const Case cases[] = {
        {"M", "*", nullptr, 2}, {"*", "v1", nullptr, 3}, {"A", "*", gl01, 2}, {"*", "*", gl02, 2},
        {"A*", "*", nullptr, 1}, {"", "*", nullptr, 0}, {"*", "", nullptr, 0}, {"M", "v2", gl01, 0},
        {"*", "*", earth, 0},
    };
    for (const Case& c : cases) {
        auto found = FindAll("f", c.module, c.variable, c.vessel);
        EXPECT_EQ(found.size(), c.count) << c.module << " " << c.variable;
        // The count alone could be right with the wrong variables, so each result is also held
        // against the filters that were set.
        for (const Variable& v : found) {
            if (std::strcmp(c.module, "*") != 0) {
                EXPECT_EQ(v.module, c.module);
            }
            if (c.vessel) {
                EXPECT_EQ(v.vessel, c.vessel);
            }
        }
    }
    auto ofM = FindAll("f", "M");
    EXPECT_EQ(ofM, (std::vector<Variable>{{'i', "M", "v1", gl01}, {'i', "M", "v2", gl02}}));
}

TEST_F(Enumeration, ExcludeOwnLeavesOutTheRequestersModule) {
    PutInt("Mon", "a", gl01);
    PutInt("X", "b", gl01);
    PutInt("Mon", "c", gl01);
    // The module filter "*" would let all three through; the last argument drops the two whose
    // module equals the requester "Mon".
    EXPECT_EQ(FindAll("Mon", "*", "*", nullptr, true), (std::vector<Variable>{{'i', "X", "b", gl01}}));
}

TEST_F(Enumeration, FirstDeliveringCallIsLoggedOnce) {
    PutInt("A", "v", gl01);
    PutInt("A", "w", gl01);
    ASSERT_TRUE(core.VnxRst_log_v1());
    FindAll("f");
    FindAll("f");
    // Two complete walks with the same requester and filters share one entry. Its last three
    // fields are vessel, module and variable filter, with the null vessel written as "*".
    EXPECT_EQ(Log(), (std::vector<Activity>{{"f", 'F', true, "*", "*", "*"}}));
    ASSERT_TRUE(core.VnxRst_log_v1());
    FindAll("f", "A", "v", gl01);
    FindAll("f", "", "*");   // matches nothing: no entry
    FindAll("f", "A", "*", earth);   // a planet's name cannot be logged
    EXPECT_EQ(Log(), (std::vector<Activity>{{"f", 'F', true, "GL-01", "A", "v"}}));
}

// A negative index counts as 0 but for the log: it delivers the first variable,
// and only a call with index 0 is the enumeration's first.
TEST_F(Enumeration, NegativeIndexDeliversTheFirstVariableUnlogged) {
    PutInt("A", "v", gl01);
    PutInt("A", "w", gl01);
    ASSERT_TRUE(core.VnxRst_log_v1());
    // INT_MIN is the edge case: it has no positive counterpart in int, so code that negates the
    // index or subtracts from it would overflow.
    for (int index : {-1, -1000, INT_MIN}) {
        char type = 0, module[16], variable[16];
        // The sizes are inputs and outputs at once, so they must be set afresh for each call.
        unsigned moduleSize = sizeof module, variableSize = sizeof variable;
        OBJHANDLE vessel = nullptr;
        // The core gets a copy, so that the original is still there to compare with afterwards.
        int at = index;
        ASSERT_TRUE(core.VnxFind_v1(&type, module, &moduleSize, variable, &variableSize, &vessel, &at, "f", "*", "*",
                                    nullptr, false))
            << index;
        EXPECT_STREQ(variable, "v") << index;
        EXPECT_EQ(at, index) << "the core never changes the index";
    }
    EXPECT_TRUE(Log().empty());
}

// One size passed for both names: each output still gets the capacity passed,
// never the size the other one reported.
TEST_F(Enumeration, OneSizeForBothNamesNeverOverrunsEither) {
    PutInt("ModuleWithALongName", "Variable12ch", gl01);   // 20 and 13 bytes with their ends
    char type = 0;
    // Eight bytes are offered and sixteen more stand guard. Were the 20 reported for the module
    // taken as the variable's capacity, its 13 bytes would run into the guard, where the '#' check
    // sees them without memory outside the array being touched.
    char module[8 + 16], variable[8 + 16];
    std::memset(module, '#', sizeof module);
    std::memset(variable, '#', sizeof variable);
    unsigned shared = 8;
    OBJHANDLE vessel = nullptr;
    int index = 0;
    ASSERT_TRUE(core.VnxFind_v1(&type, module, &shared, variable, &shared, &vessel, &index, "f", "*", "*", nullptr,
                                false));
    for (std::size_t i = 8; i < sizeof module; ++i) EXPECT_EQ(module[i], '#') << "module, byte " << i;
    // Checked from byte 0, since 13 bytes do not fit in 8 and a name that does not fit must leave
    // its buffer untouched.
    for (std::size_t i = 0; i < sizeof variable; ++i) EXPECT_EQ(variable[i], '#') << "variable, byte " << i;
}

// A size that lies in the vessel output: the capacity is the size on entry, read
// before the vessel is written (the vessel read as a capacity overran the buffer).
TEST_F(Enumeration, ASizeInTheVesselOutputIsReadBeforeTheVesselIsWritten) {
    PutInt("ModuleWithALongName", "v", gl01);
    // One cell serves as both size and vessel output; the alignment is what an OBJHANDLE needs
    // when the core writes through the cast pointer.
    alignas(OBJHANDLE) unsigned char cell[sizeof(OBJHANDLE)] = {};
    const unsigned capacity = 4;
    std::memcpy(cell, &capacity, sizeof capacity);   // the size in the vessel's first bytes
    // The 4 offered bytes plus 16 guard bytes make 20, exactly the module name with its end, so a
    // full overrun would still stay inside the array.
    char type = 0, module[4 + 16], variable[8];
    std::memset(module, '#', sizeof module);
    unsigned variableSize = sizeof variable;
    int index = 0;
    ASSERT_TRUE(core.VnxFind_v1(&type, module, reinterpret_cast<unsigned*>(cell), variable, &variableSize,
                                reinterpret_cast<OBJHANDLE*>(cell), &index, "f", "*", "*", nullptr, false));
    for (std::size_t i = 0; i < sizeof module; ++i) EXPECT_EQ(module[i], '#') << "module, byte " << i;
    EXPECT_STREQ(variable, "v");
    OBJHANDLE vessel;
    // Had the size been written last, the reported 20 would now cover the first bytes of the
    // handle and the comparison would fail.
    std::memcpy(&vessel, cell, sizeof vessel);
    EXPECT_EQ(vessel, gl01) << "the vessel is written after the sizes";
}

TEST_F(Enumeration, SmallBuffersReportSizesAndTheSameIndexRepeats) {
    const std::string longModule(100, 'm');
    PutInt(longModule.c_str(), "v", gl01);
    char type = 0, mod[8], var[8];
    std::memset(mod, '#', sizeof mod);
    unsigned ms = sizeof mod, vs = sizeof var;
    OBJHANDLE where = nullptr;
    int index = 0;
    // A name that does not fit is no failure: the call returns true and fills the other outputs,
    // so a caller can enlarge the buffer and ask for the same index again.
    ASSERT_TRUE(core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "f", "*", "*", nullptr, false));
    // The needed size counts the terminating zero: 100 characters and 1. It is reported for a name
    // that fits as well, as the 2 for "v" below shows.
    EXPECT_EQ(ms, 101u);
    EXPECT_EQ(mod[0], '#');
    EXPECT_EQ(vs, 2u);
    EXPECT_STREQ(var, "v");
    EXPECT_EQ(index, 0) << "the core never changes the index";
    EXPECT_EQ(where, gl01);
    EXPECT_EQ(type, 'i');
}

TEST_F(Enumeration, VariablesOfAVesselThatLeftArePurgedSilently) {
    OBJHANDLE leaving = simCreateVessel("Leaving");
    PutInt("A", "x", gl01);
    PutInt("A", "y", leaving);
    PutInt("A", "z", leaving);
    ASSERT_TRUE(core.VnxPut_c_str_v1("A", "t", "text", leaving));
    PutInt("A", "w", gl02);
    simDeleteObject(leaving);
    // Reset after the vessel is deleted, so a 'D' entry found below could come only from the walk.
    ASSERT_TRUE(core.VnxRst_log_v1());
    // x precedes w because the vessel ranks before the variable name in the key order.
    EXPECT_EQ(FindAll(), (std::vector<Variable>{{'i', "A", "x", gl01}, {'i', "A", "w", gl02}}));
    EXPECT_EQ(Entries('D'), std::vector<Activity>{}) << "no entry can name a vessel that is gone";
    EXPECT_EQ(FindAll().size(), 2u);
}

TEST_F(Enumeration, StructureOfAVesselThatLeftIsPassedOverUncounted) {
    OBJHANDLE leaving = simCreateVessel("Leaving");
    PutInt("A", "a", gl01);
    // Only the address matters here. Being static, it stays valid after the test body ends.
    static int payload;
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("A", "s", reinterpret_cast<VxStruct*>(&payload), leaving));
    PutInt("A", "b", leaving);
    PutInt("A", "c", gl02);
    simDeleteObject(leaving);
    // Finishes (no endless restart), delivers neither the structure nor its stale
    // handle, and counts only what it delivers.
    EXPECT_EQ(FindAll(), (std::vector<Variable>{{'i', "A", "a", gl01}, {'i', "A", "c", gl02}}));
    // A second walk must give the same count, whatever the first one removed or passed over.
    EXPECT_EQ(FindAll().size(), 2u);
}

TEST_F(Enumeration, HandleVariableWhoseObjectWentIsReplacedByTheNextMatch) {
    OBJHANDLE target = simCreateObject(OBJTP_GENERIC, "debris");
    ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("A", "h1", &target, gl01));
    ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("A", "h2", &earth, gl01));
    ASSERT_TRUE(core.VnxRst_log_v1());
    simDeleteObject(target);
    // h1 comes first in key order, but its object is gone, so index 0 yields h2 instead of an
    // empty or failed result.
    EXPECT_EQ(FindAll("f"), (std::vector<Variable>{{'o', "A", "h2", gl01}}));
    // Newest entry first, so read it from the bottom: h1 is read for "f", the core deletes it, h2
    // is read, and the 'F' entry follows once there is something to deliver.
    EXPECT_EQ(Log(), (std::vector<Activity>{{"f", 'F', true, "*", "*", "*"},
                                            {"f", 'G', true, "GL-01", "A", "h2"},
                                            {"{core}", 'D', true, "GL-01", "A", "h1"},
                                            {"f", 'G', true, "GL-01", "A", "h1"}}));
}

TEST_F(Enumeration, HandleVariablesPassedOverAreNotExamined) {
    OBJHANDLE target = simCreateObject(OBJTP_GENERIC, "debris");
    ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("A", "h1", &target, gl01));
    PutInt("A", "i", gl01);
    simDeleteObject(target);
    ASSERT_TRUE(core.VnxRst_log_v1());
    char type;
    char mod[32], var[32];
    unsigned ms = sizeof mod, vs = sizeof var;
    OBJHANDLE where;
    int index = 0;
    // The filter passes over h1, whose object is already gone. Removal happens when a handle
    // variable is about to be the result, not when the walk merely meets it.
    ASSERT_TRUE(core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "f", "*", "i", nullptr, false));
    EXPECT_STREQ(var, "i");
    EXPECT_EQ(Entries('D').size(), 0u);
    EXPECT_EQ(FindAll("f", "A", "h1").size(), 0u) << "now it is the result, and so removed";
}

// What the core asks the host: record reads through handles, faults included.
class EnumerationCost : public Enumeration {
protected:
    // The host questions of one complete enumeration.
    unsigned long long QueriesOfFindAll(std::size_t* found = nullptr) {
        // The host's counter keeps running, so the cost of one walk is the difference between two
        // readings.
        const unsigned long long before = simhost::ObjectQueries();
        const std::size_t n = FindAll().size();
        if (found != nullptr) *found = n;
        return simhost::ObjectQueries() - before;
    }
    // A fresh store, in the same world.
    void Reload() {
        // Unloading drops the stored variables, while the host's objects live on; handles in made
        // therefore stay valid over a reload.
        core.Unload();
        ASSERT_TRUE(core.Load());
    }
    std::vector<OBJHANDLE> made;
    OBJHANDLE Make(int type, const std::string& name) {
        made.push_back(simCreateObject(type, name.c_str()));
        return made.back();
    }
    void TearDown() override {
        // Takes in vessels a test has already deleted itself. Objects created without Make are not
        // listed here, and the test has to delete them.
        for (OBJHANDLE h : made) simDeleteObject(h);
        Enumeration::TearDown();
    }
};

// Departed vessels whose structures stay, before and after a live vessel's
// variables in key order: once the host has answered them as gone, later
// enumerations cost the host what they would without them.
TEST_F(EnumerationCost, DepartedVesselsWithStructuresAreNotAskedAboutAgain) {
    static int payload;
    auto departWithStructure = [&](const std::string& name) {
        OBJHANDLE v = Make(OBJTP_VESSEL, name);
        ASSERT_TRUE(core.VnxPut_VxStruct_v1("P", "s", reinterpret_cast<VxStruct*>(&payload), v));
        simDeleteObject(v);
    };
    unsigned long long second[2];
    // The round with 0 departed vessels supplies the baseline for the round with 4.
    for (int departed : {0, 4}) {
        Reload();
        for (int i = 0; i < departed; ++i) departWithStructure("Early" + std::to_string(i));
        OBJHANDLE live = Make(OBJTP_VESSEL, "Live");
        for (const char* v : {"a", "b", "c"}) PutInt("A", v, live);
        for (int i = 0; i < departed; ++i) departWithStructure("Late" + std::to_string(i));
        std::size_t found = 0;
        // Not measured: in this first walk the host may still be asked about the departed vessels.
        // The next walk is the one that counts.
        QueriesOfFindAll(&found);
        EXPECT_EQ(found, 3u);
        second[departed == 0 ? 0 : 1] = QueriesOfFindAll(&found);
        EXPECT_EQ(found, 3u);
    }
    EXPECT_EQ(second[1], second[0]);
}

// A walk that removes stale variables goes on after each: what the removals
// cost does not grow with the live vessels before them, as it would if each
// removal started the walk again.
TEST_F(EnumerationCost, RemovalsDoNotStartTheWalkAgain) {
    enum Stale { kVesselLeft, kObjectGone };
    for (Stale kind : {kVesselLeft, kObjectGone}) {
        // Each cost is the queries with 6 stale variables less those with 1, thus the price of
        // five more removals. With a restart after each removal, those five would ask again about
        // the 3 live vessels in front, and the two costs would differ.
        unsigned long long removalCost[2];
        for (int livePrefix : {0, 3}) {
            unsigned long long queries[2];
            for (int stale : {1, 6}) {
                Reload();
                for (int i = 0; i < livePrefix; ++i) PutInt("A", "v", Make(OBJTP_VESSEL, "Before"));
                OBJHANDLE holder = Make(OBJTP_VESSEL, "Holder");
                std::vector<OBJHANDLE> targets;
                for (int i = 0; i < stale; ++i) {
                    const std::string name = "s" + std::to_string(i);
                    if (kind == kVesselLeft) {
                        PutInt("A", name.c_str(), holder);
                    } else {
                        targets.push_back(simCreateObject(OBJTP_GENERIC, "debris"));
                        ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("A", name.c_str(), &targets.back(), holder));
                    }
                }
                // A live variable behind the stale ones proves that the walk gets past them; it is
                // the 1 in livePrefix + 1, so 1 or 4 are found.
                PutInt("Z", "last", Make(OBJTP_VESSEL, "After"));
                if (kind == kVesselLeft) simDeleteObject(holder);
                // Does nothing in the kVesselLeft case, where targets is empty; in the other case
                // the holder stays and only the objects its variables point to go.
                for (OBJHANDLE t : targets) simDeleteObject(t);
                std::size_t found = 0;
                // The first walk after the deletions has to be the measured one, because it does
                // the removing.
                queries[stale == 1 ? 0 : 1] = QueriesOfFindAll(&found);
                EXPECT_EQ(found, static_cast<std::size_t>(livePrefix + 1));
                EXPECT_EQ(FindAll().size(), found) << "the stale variables are gone";
            }
            removalCost[livePrefix == 0 ? 0 : 1] = queries[1] - queries[0];
        }
        EXPECT_EQ(removalCost[1], removalCost[0]) << (kind == kVesselLeft ? "vessel left" : "object gone");
    }
}

TEST_F(Enumeration, NullPointersFailWithoutEntry) {
    // Gives the calls below something to find, so that a false can come only from the null
    // argument.
    PutInt("A", "x", gl01);
    ASSERT_TRUE(core.VnxRst_log_v1());
    char type;
    char mod[32], var[32];
    unsigned ms = sizeof mod, vs = sizeof var;
    OBJHANDLE where;
    int index = 0;
    // Each call sets one required pointer to null and keeps the others valid. The null vessel near
    // the end is no error, as it merely means no vessel filter.
    EXPECT_FALSE(core.VnxFind_v1(nullptr, mod, &ms, var, &vs, &where, &index, "f", "*", "*", nullptr, false));
    EXPECT_FALSE(core.VnxFind_v1(&type, mod, nullptr, var, &vs, &where, &index, "f", "*", "*", nullptr, false));
    EXPECT_FALSE(core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, nullptr, "f", "*", "*", nullptr, false));
    EXPECT_FALSE(core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, nullptr, "*", "*", nullptr, false));
    EXPECT_FALSE(core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "f", nullptr, "*", nullptr, false));
    EXPECT_TRUE(Log().empty());
}

}  // namespace
