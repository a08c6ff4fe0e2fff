// The stand-in host's objects behave like the simulator's: handles are record
// addresses, and a deleted object's handle really faults.
#include "simworld.h"
#include "VesselAPI.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(World, ObjectsOfEveryTypeWithNames) {
    // The loop creates and deletes one object of each listed type, and the type read back through
    // the handle must be the number it was made with.
    const int types[] = {OBJTP_GENERIC, OBJTP_CBODY, OBJTP_STAR, OBJTP_PLANET, OBJTP_VESSEL, OBJTP_SURFBASE};
    for (int type : types) {
        OBJHANDLE h = simCreateObject(type, "obj");
        ASSERT_NE(h, nullptr) << type;
        EXPECT_EQ(oapiGetObjectType(h), type);
        // Compares two truth values, so it checks both ways: a vessel must have an interface, and
        // an object of another type must give null.
        EXPECT_EQ(oapiGetVesselInterface(h) != nullptr, type == OBJTP_VESSEL);
        EXPECT_TRUE(simDeleteObject(h));
    }
    // A number that is no known type gives null instead of an object, so there is nothing to
    // delete here.
    EXPECT_EQ(simCreateObject(5, "unknown type"), nullptr);
}

TEST(World, VesselInterfaceNamesAndHandles) {
    OBJHANDLE h = simCreateVessel("GL-01");
    VESSEL* v = oapiGetVesselInterface(h);
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->GetName(), "GL-01");
    EXPECT_EQ(v->GetHandle(), h);
    simDeleteObject(h);
}

TEST(World, FocusFollowsTheChosenVessel) {
    OBJHANDLE a = simCreateVessel("A"), planet = simCreateObject(OBJTP_PLANET, "P");
    // Only a vessel can take the focus; a planet's live handle is refused with false.
    EXPECT_FALSE(simSetFocus(planet));
    ASSERT_TRUE(simSetFocus(a));
    EXPECT_EQ(oapiGetFocusInterface()->GetHandle(), a);
    simDeleteObject(a);
    // Deleting the focused vessel clears the focus, so the caller gets null and not an interface
    // to a departed vessel.
    EXPECT_EQ(oapiGetFocusInterface(), nullptr);
    // Unlike a type query, which faults on a stale handle, setting the focus answers false.
    EXPECT_FALSE(simSetFocus(a));
    simDeleteObject(planet);
}

TEST(World, NonRecordsAreInvalid) {
    EXPECT_EQ(oapiGetObjectType(nullptr), OBJTP_INVALID);
    // Memory that can be read but holds no record must be answered with the invalid type, just as
    // null is.
    double readable[8] = {};
    EXPECT_EQ(oapiGetObjectType(readable), OBJTP_INVALID);
    OBJHANDLE h = simCreateVessel("V");
    // A handle is the record's first address. Eight bytes further on is still the record's own
    // memory, yet it names no object.
    EXPECT_EQ(oapiGetObjectType(static_cast<char*>(h) + 8), OBJTP_INVALID) << "inside a record";
    simDeleteObject(h);
}

TEST(World, DeletedAddressesAreNeverReused) {
    OBJHANDLE first = simCreateVessel("one");
    ASSERT_TRUE(simDeleteObject(first));
    // A second deletion of the same handle, like the deletion of null, returns false and does not
    // fault.
    EXPECT_FALSE(simDeleteObject(first));
    EXPECT_FALSE(simDeleteObject(nullptr));
    // Each round gives its vessel back before the next, which would invite an allocator to hand
    // out an old address. The check is against the first address, not between rounds.
    for (int i = 0; i < 50; ++i) {
        OBJHANDLE h = simCreateVessel("again");
        EXPECT_NE(h, first);
        simDeleteObject(h);
    }
}

// The aid that places a new vessel where a deleted object was, as the simulator
// may: only a deleted object's address, only once, and the vessel there is a
// vessel like any other (its own name, its interface, deletable again).
TEST(World, ANewVesselAtADeletedObjectsAddress) {
    OBJHANDLE live = simCreateVessel("Live"), first = simCreateVessel("Alpha");
    OBJHANDLE planet = simCreateObject(OBJTP_PLANET, "P");
    ASSERT_TRUE(simDeleteObject(first));
    ASSERT_TRUE(simDeleteObject(planet));
    // Cases keep only a pointer to the characters, so this string has to outlive the loop below.
    const std::string tooLong(64 * 1024, 'n');
    struct Case { OBJHANDLE at; const char* name; const char* why; };
    // The refused calls must also leave the first address free, since the next creation there has
    // to succeed.
    for (const Case& c : {Case{live, "x", "a live vessel"}, Case{nullptr, "x", "no handle"},
                          Case{first, tooLong.c_str(), "a name that does not fit"}})
        EXPECT_EQ(simCreateVesselAt(c.at, c.name), nullptr) << c.why;
    OBJHANDLE second = simCreateVesselAt(first, "Bravo");
    ASSERT_EQ(second, first) << "the departed vessel's handle names the new one";
    EXPECT_EQ(simCreateVesselAt(first, "Charlie"), nullptr) << "the address is taken again";
    EXPECT_EQ(oapiGetObjectType(second), OBJTP_VESSEL);
    EXPECT_STREQ(oapiGetVesselInterface(second)->GetName(), "Bravo");
    EXPECT_EQ(oapiGetVesselInterface(second)->GetHandle(), first);
    OBJHANDLE third = simCreateVesselAt(planet, "Delta");
    EXPECT_EQ(third, planet) << "any deleted object's address will do";
    ASSERT_TRUE(simDeleteObject(second));
    // The vessel deleted just above sat at this very address, because second equals first.
    EXPECT_EQ(simCreateVesselAt(first, "Charlie"), first) << "deleted again, free again";
    EXPECT_TRUE(simDeleteObject(first));
    EXPECT_TRUE(simDeleteObject(third));
    simDeleteObject(live);
}

TEST(World, DeletionListenerSeesTheVesselStillValid) {
    OBJHANDLE seen = nullptr;
    std::string name;
    // The listener writes to this test's locals by reference, so it has to be removed before they
    // go out of scope.
    simhost::SetVesselDeletionListener([&](OBJHANDLE h) {
        seen = h;
        name = oapiGetVesselInterface(h)->GetName();
    });
    OBJHANDLE v = simCreateVessel("Leaving"), planet = simCreateObject(OBJTP_PLANET, "P");
    simDeleteObject(planet);
    // The planet goes first, while seen is still null, so a wrong announcement would show.
    EXPECT_EQ(seen, nullptr) << "only vessels are announced";
    simDeleteObject(v);
    EXPECT_EQ(seen, v);
    EXPECT_EQ(name, "Leaving");
    simhost::SetVesselDeletionListener(nullptr);
}

using WorldDeathTest = ::testing::Test;

TEST_F(WorldDeathTest, QueriesOnAStaleHandleReallyFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OBJHANDLE vessel = simCreateVessel("gone");
    // The interface is fetched while the vessel lives, so that the second check is about using a
    // stale interface and not about looking one up.
    VESSEL* iface = oapiGetVesselInterface(vessel);
    simDeleteObject(vessel);
    // Each statement dies in a child process, so the test itself goes on to the next check.
    EXPECT_DEATH(oapiGetObjectType(vessel), "");
    EXPECT_DEATH(iface->GetName(), "");
}

}  // namespace
