// A new vessel at a departed vessel's address (the simulator frees a destroyed
// vessel's memory, and a later vessel may be given it): the handle is the old
// one, the vessel is not. Once a request finds it there under its own name, it
// starts with nothing of its predecessor's, may use every name its predecessor
// used, structures included, and the enumeration treats what the predecessor
// left as a departed vessel's.
#include "core_library.h"
#include "simworld.h"

#include <cstring>

using namespace testsupport;

struct VxStruct { int tag; };
struct VxBase { int tag; };

namespace {

class ReusedAddress : public CoreTest {
protected:
    // What a vessel publishes: a value of every kind and a structure of each kind,
    // all under the same names for every vessel.
    void Publish(OBJHANDLE vessel, int n, VxStruct* status, VxBase* base) {
        const double d = n + 0.5;
        const VECTOR3 v{{d, d, d}};
        const bool b = n % 2 == 1;
        ASSERT_TRUE(core.VnxPut_int_v1("Fuel", "kg", &n, vessel));
        ASSERT_TRUE(core.VnxPut_double_v1("Fuel", "rate", &d, vessel));
        ASSERT_TRUE(core.VnxPut_bool_v1("Fuel", "low", &b, vessel));
        ASSERT_TRUE(core.VnxPut_VECTOR3_v1("Fuel", "flow", &v, vessel));
        ASSERT_TRUE(core.VnxPut_c_str_v1("Fuel", "tank", ("T" + std::to_string(n)).c_str(), vessel));
        ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("Fuel", "target", &earth, vessel));
        ASSERT_TRUE(core.VnxPut_VxStruct_v1("Fuel", "status", status, vessel));
        ASSERT_TRUE(core.VnxPut_VxBase_v1("Fuel", "base", base, vessel));
    }
    // How many of the names Publish uses the vessel reads a value under.
    int Readable(OBJHANDLE vessel) {
        int i;
        double d;
        bool b;
        VECTOR3 v;
        char text[16];
        unsigned size = sizeof text;
        OBJHANDLE h;
        VxStruct* s;
        VxBase* y;
        return core.VnxGet_int_v1("R", "Fuel", "kg", &i, vessel) + core.VnxGet_double_v1("R", "Fuel", "rate", &d, vessel) +
               core.VnxGet_bool_v1("R", "Fuel", "low", &b, vessel) + core.VnxGet_VECTOR3_v1("R", "Fuel", "flow", &v, vessel) +
               core.VnxGet_c_str_v1("R", "Fuel", "tank", text, &size, vessel) +
               core.VnxGet_OBJHANDLE_v1("R", "Fuel", "target", &h, vessel) +
               core.VnxGet_VxStruct_v1("R", "Fuel", "status", &s, vessel) +
               core.VnxGet_VxBase_v1("R", "Fuel", "base", &y, vessel);
    }
    std::vector<Variable> Published(OBJHANDLE vessel) {
        const char* names[] = {"base", "flow", "kg", "low", "rate", "status", "tank", "target"};
        const char codes[] = {'y', 'v', 'i', 'b', 'd', 'x', 's', 'o'};
        std::vector<Variable> out;
        for (int i = 0; i < 8; ++i) out.push_back({codes[i], "Fuel", names[i], vessel});
        return out;
    }
    // A vessel at the address of `departed`, deleted before.
    OBJHANDLE Successor(OBJHANDLE departed, const char* name) {
        OBJHANDLE h = simCreateVesselAt(departed, name);
        EXPECT_EQ(h, departed);
        return h;
    }
};

// Vessel after vessel at one address: each reads nothing of the one before,
// publishes under the same names (the structures too, which no vessel can put
// twice), and reads back its own; an enumeration lists only the live vessel's.
// The first gets of each find it there under another name.
TEST_F(ReusedAddress, EachNewVesselStartsEmptyAndOwnsItsNames) {
    static VxStruct statuses[3];
    static VxBase bases[3];
    const char* names[] = {"Alpha", "Bravo", "Charlie"};
    OBJHANDLE at = simCreateVessel(names[0]);
    const int one = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("Nav", "mode", &one, gl01));
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(names[n]);
        if (n > 0) at = Successor(at, names[n]);
        if (n > 0) {
            EXPECT_EQ(Readable(at), 0) << "the predecessor's variables are not this vessel's";
            EXPECT_EQ(FindAll(), (std::vector<Variable>{{'i', "Nav", "mode", gl01}}))
                << "nor listed: removed, and the structures passed over";
        }
        Publish(at, 40 + n, &statuses[n], &bases[n]);
        int kg = 0;
        ASSERT_TRUE(core.VnxGet_int_v1("R", "Fuel", "kg", &kg, at));
        EXPECT_EQ(kg, 40 + n);
        VxStruct* status = nullptr;
        ASSERT_TRUE(core.VnxGet_VxStruct_v1("R", "Fuel", "status", &status, at));
        EXPECT_EQ(status, &statuses[n]) << "its own structure, not a predecessor's";
        EXPECT_FALSE(core.VnxPut_VxStruct_v1("Fuel", "status", &statuses[0], at)) << "and it stays";
        std::vector<Variable> expected = {{'i', "Nav", "mode", gl01}};
        for (const Variable& v : Published(at)) expected.push_back(v);
        EXPECT_EQ(FindAll(), expected);
        ASSERT_TRUE(simDeleteObject(at));
    }
    EXPECT_EQ(FindAll(), (std::vector<Variable>{{'i', "Nav", "mode", gl01}}));
}

// The log names the vessel that acted: the new one, under its own name.
TEST_F(ReusedAddress, TheLogNamesTheNewVessel) {
    OBJHANDLE alpha = simCreateVessel("Alpha");
    const int kg = 42;
    ASSERT_TRUE(core.VnxPut_int_v1("Fuel", "kg", &kg, alpha));
    ASSERT_TRUE(simDeleteObject(alpha));
    OBJHANDLE bravo = Successor(alpha, "Bravo");
    ASSERT_TRUE(core.VnxRst_log_v1());
    int read = 0;
    EXPECT_FALSE(core.VnxGet_int_v1("R", "Fuel", "kg", &read, bravo));
    EXPECT_EQ(read, 0);
    EXPECT_EQ(Log(), (std::vector<Activity>{{"R", 'G', false, "Bravo", "Fuel", "kg"}}));
    simDeleteObject(bravo);
}

// An enumeration under way when a vessel it has passed is replaced: its next
// call delivers what a walk from the first key would, in which the departed
// vessel's variables are gone, not what the cursor's count would give.
TEST_F(ReusedAddress, AnEnumerationUnderWaySeesTheReplacement) {
    OBJHANDLE alpha = simCreateVessel("Alpha"), charlie = simCreateVessel("Charlie");
    const int one = 1;
    for (const char* name : {"a1", "a2"}) ASSERT_TRUE(core.VnxPut_int_v1("A", name, &one, alpha));
    for (const char* name : {"c1", "c2"}) ASSERT_TRUE(core.VnxPut_int_v1("C", name, &one, charlie));
    auto find = [&](int index) {
        char type, mod[16], var[16];
        unsigned ms = sizeof mod, vs = sizeof var;
        OBJHANDLE where = nullptr;
        if (!core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "f", "*", "*", nullptr, false))
            return std::string("(end)");
        return std::string(mod) + "::" + var;
    };
    ASSERT_EQ(find(0), "A::a1");
    ASSERT_EQ(find(1), "A::a2");
    ASSERT_EQ(find(2), "C::c1");
    ASSERT_TRUE(simDeleteObject(alpha));
    OBJHANDLE bravo = Successor(alpha, "Bravo");
    int read = 0;
    ASSERT_FALSE(core.VnxGet_int_v1("B", "A", "a1", &read, bravo));
    EXPECT_EQ(find(3), "(end)");
    EXPECT_EQ(find(1), "C::c2");
    simDeleteObject(bravo);
    simDeleteObject(charlie);
}

// The enumeration's own read of an object-handle variable names its vessel in
// the log, and so may be what finds the new vessel there. The call that reads it
// delivers what its walk had found (a handle whose object is live, as the walk
// from the first key would); nothing after it comes from the predecessor, in
// that call (an object gone: the walk goes on) or the next (it walks afresh).
TEST_F(ReusedAddress, AnEnumerationsOwnReadCanFindTheNewVessel) {
    struct Case { bool targetGone; std::vector<std::string> first, second; };
    const Case cases[] = {
        {true, {"B::b"}, {"B::b"}},
        {false, {"B::b", "A::h"}, {"B::b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetGone ? "the handle's object gone" : "the handle's object live");
        core.Unload();
        ASSERT_TRUE(core.Load());
        OBJHANDLE alpha = simCreateVessel("Alpha"), debris = simCreateObject(OBJTP_GENERIC, "debris");
        const int one = 1;
        ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("A", "h", &debris, alpha));
        for (const char* name : {"i1", "i2"}) ASSERT_TRUE(core.VnxPut_int_v1("A", name, &one, alpha));
        ASSERT_TRUE(core.VnxPut_int_v1("B", "b", &one, gl01));
        ASSERT_TRUE(simDeleteObject(alpha));
        if (c.targetGone) {
            ASSERT_TRUE(simDeleteObject(debris));
        }
        OBJHANDLE bravo = Successor(alpha, "Bravo");
        ASSERT_TRUE(core.VnxRst_log_v1());
        for (const auto* expected : {&c.first, &c.second}) {
            std::vector<std::string> listed;
            for (const Variable& v : FindAll()) listed.push_back(v.module + "::" + v.variable);
            EXPECT_EQ(listed, *expected);
        }
        std::vector<Activity> log = {{"finder", 'G', true, "Bravo", "A", "h"}, {"finder", 'F', true, "*", "*", "*"}};
        if (c.targetGone) log.insert(log.begin(), {"{core}", 'D', true, "Bravo", "A", "h"});
        EXPECT_EQ(Log(), log);
        simDeleteObject(bravo);
        if (!c.targetGone) simDeleteObject(debris);
    }
}

}  // namespace
