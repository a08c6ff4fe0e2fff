// Where a vessel is and how it lies, relative to the global frame, to other
// objects and to its nearest planet: positions, velocities, altitude, speeds,
// the horizon's attitude angles, its status, and the object queries by handle.
#include "simworld.h"
#include "Orbitersdk.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Places one vessel, and planets where needed, by hand through simhost's PlaceObject and
// SetRotation, then reads the result back through VESSEL's methods and the oapi functions. No
// frame is stepped in between, so the expected values are plain arithmetic on what was placed. The
// fixture makes a fresh vessel for each test and deletes it and the listed planets afterwards. The
// planets are given a radius but no mass, so altitude and speeds have an answer while orbital
// elements have none.
constexpr double kEarthRadius = 6.371e6;

class Frames : public ::testing::Test {
protected:
    void SetUp() override {
        hVessel_ = simCreateVessel("Placed");
        v_ = oapiGetVesselInterface(hVessel_);
        // A null interface ends the test here: a fatal failure in SetUp skips the test's body,
        // which uses v_ unchecked, while TearDown still runs.
        ASSERT_NE(v_, nullptr);
    }
    void TearDown() override {
        for (OBJHANDLE h : made_) simDeleteObject(h);
        simDeleteObject(hVessel_);
    }
    // Makes a planet, by default at rest at the origin, and lists it in made_ for TearDown. A test
    // that deletes one itself must also take it off the list, or its handle is deleted twice.
    OBJHANDLE Planet(const char* name, double radius, VECTOR3 pos = {}, VECTOR3 vel = {}) {
        OBJHANDLE h = simCreateObject(OBJTP_PLANET, name);
        simhost::SetPlanetRadius(h, radius);
        simhost::PlaceObject(h, pos, vel);
        made_.push_back(h);
        return h;
    }

    OBJHANDLE hVessel_ = nullptr;
    VESSEL* v_ = nullptr;
    std::vector<OBJHANDLE> made_;
};

// The tolerance is absolute. Near 7e6 neighbouring doubles lie about 9.3e-10 apart, so there 1e-9
// allows a single step of rounding.
void ExpectVector(const VECTOR3& got, double x, double y, double z, const char* what) {
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
    EXPECT_NEAR(got.z, z, 1e-9) << what;
}

TEST_F(Frames, ABareVesselRestsAtTheOriginUnturnedWithNoReference) {
    VECTOR3 pos, vel;
    MATRIX3 rot;
    v_->GetGlobalPos(pos);
    v_->GetGlobalVel(vel);
    v_->GetRotationMatrix(rot);
    ExpectVector(pos, 0, 0, 0, "position");
    ExpectVector(vel, 0, 0, 0, "velocity");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rot.data[i], i % 4 == 0 ? 1 : 0) << i;
    EXPECT_EQ(v_->GetSurfaceRef(), nullptr);
    EXPECT_EQ(v_->GetGravityRef(), nullptr);
    EXPECT_EQ(v_->GetAltitude(), 0);
    EXPECT_EQ(v_->GetMass(), 0);
    EXPECT_EQ(v_->GetAttitudeMode(), RCS_NONE);
}

TEST_F(Frames, PositionsAndVelocitiesRelativeToAnotherObject) {
    OBJHANDLE earth = Planet("Earth", kEarthRadius, _V(1e3, 2e3, 3e3), _V(10, 20, 30));
    simhost::PlaceObject(hVessel_, _V(7e6, 0, 0), _V(0, 7.5e3, 0));
    VECTOR3 rel;
    v_->GetRelativePos(earth, rel);
    ExpectVector(rel, 7e6 - 1e3, -2e3, -3e3, "VESSEL::GetRelativePos");
    oapiGetRelativePos(hVessel_, earth, &rel);
    ExpectVector(rel, 7e6 - 1e3, -2e3, -3e3, "oapiGetRelativePos");
    v_->GetRelativeVel(earth, rel);
    ExpectVector(rel, -10, 7.5e3 - 20, -30, "VESSEL::GetRelativeVel");
    // The arguments are swapped against the position query above, so the result is the planet
    // minus the vessel: y is 20 - 7500 = -7480.
    oapiGetRelativeVel(earth, hVessel_, &rel);
    ExpectVector(rel, 10, 20 - 7.5e3, 30, "oapiGetRelativeVel");
    oapiGetGlobalPos(earth, &rel);
    ExpectVector(rel, 1e3, 2e3, 3e3, "oapiGetGlobalPos");
    oapiGetGlobalVel(hVessel_, &rel);
    ExpectVector(rel, 0, 7.5e3, 0, "oapiGetGlobalVel");
    EXPECT_EQ(oapiGetSize(earth), kEarthRadius);
    EXPECT_EQ(oapiGetMass(earth), 0) << "no gravity, so no planet's mass";
}

TEST_F(Frames, AltitudeAndSpeedsAreMeasuredFromTheNearestPlanet) {
    OBJHANDLE earth = Planet("Earth", kEarthRadius, _V(0, 0, 0), _V(0, 0, 100));
    OBJHANDLE moon = Planet("Moon", 1.737e6, _V(3.844e8, 0, 0));
    // Planet and vessel share 100 m/s along z, which must cancel: measured in the global frame the
    // speed would be about 7670.65 instead of 7670.
    simhost::PlaceObject(hVessel_, _V(kEarthRadius + 4e5, 0, 0), _V(0, 7.67e3, 100));
    EXPECT_EQ(v_->GetSurfaceRef(), earth);
    EXPECT_EQ(v_->GetGravityRef(), earth);
    EXPECT_NEAR(v_->GetAltitude(), 4e5, 1e-6);
    EXPECT_NEAR(v_->GetAltitude(ALTMODE_GROUND), 4e5, 1e-6);
    EXPECT_NEAR(v_->GetAirspeed(), 7.67e3, 1e-9) << "relative to the planet";
    EXPECT_NEAR(v_->GetGroundspeed(), 7.67e3, 1e-9);
    double alt = 0, airspeed = 0;
    EXPECT_TRUE(oapiGetAltitude(hVessel_, &alt));
    EXPECT_NEAR(alt, 4e5, 1e-6);
    EXPECT_TRUE(oapiGetAirspeed(hVessel_, &airspeed));
    EXPECT_NEAR(airspeed, 7.67e3, 1e-9);
    EXPECT_FALSE(oapiGetAltitude(earth, &alt)) << "a planet has no altitude";
    EXPECT_FALSE(oapiGetFocusAltitude(&alt)) << "no focus";
    ASSERT_TRUE(simSetFocus(hVessel_));
    EXPECT_TRUE(oapiGetFocusAirspeed(&airspeed));
    VECTOR3 focus;
    oapiGetFocusGlobalPos(&focus);
    ExpectVector(focus, kEarthRadius + 4e5, 0, 0, "focus");

    // 10 km above the Moon's surface, on the side facing the Earth: the Moon's centre is 1.747e6 m
    // off and the Earth's some 3.83e8 m, so the reference changes.
    simhost::PlaceObject(hVessel_, _V(3.844e8 - 1.737e6 - 1e4, 0, 0), _V(0, 0, 0));
    EXPECT_EQ(v_->GetSurfaceRef(), moon);
    EXPECT_NEAR(v_->GetAltitude(), 1e4, 1e-6);
    simDeleteObject(moon);
    // The Moon was made last, so it is the last entry; dropping it keeps TearDown from deleting it
    // again.
    made_.pop_back();
    EXPECT_EQ(v_->GetSurfaceRef(), earth) << "only live planets";
}

TEST_F(Frames, AirspeedVectorsInEachFrame) {
    Planet("Earth", kEarthRadius);
    simhost::PlaceObject(hVessel_, _V(kEarthRadius + 1e3, 0, 0), _V(0, 100, 50));
    // Level, nose north: the vessel's right is east (+z), up is radial (+x), forward north (+y).
    simhost::SetRotation(hVessel_, MATRIX3{{0, 1, 0, 0, 0, 1, 1, 0, 0}});
    VECTOR3 v;
    ASSERT_TRUE(v_->GetAirspeedVector(FRAME_GLOBAL, v));
    ExpectVector(v, 0, 100, 50, "global");
    // Each component is the velocity's dot product with a column of the matrix: right (0, 0, 1)
    // gives 50, up (1, 0, 0) gives 0, forward (0, 1, 0) gives 100.
    ASSERT_TRUE(v_->GetAirspeedVector(FRAME_LOCAL, v));
    ExpectVector(v, 50, 0, 100, "local: right, up, forward");
    ASSERT_TRUE(v_->GetAirspeedVector(FRAME_REFLOCAL, v));
    ExpectVector(v, 0, 100, 50, "the planet's frame, unturned");
    ASSERT_TRUE(v_->GetAirspeedVector(FRAME_HORIZON, v));
    ExpectVector(v, 50, 0, 100, "horizon: east, up, north");
}

TEST_F(Frames, AttitudeAgainstTheLocalHorizon) {
    Planet("Earth", kEarthRadius);
    simhost::PlaceObject(hVessel_, _V(kEarthRadius, 0, 0), _V(0, 0, 0));
    const double c = std::cos(30 * RAD), s = std::sin(30 * RAD);
    // Columns: the vessel's right, up and forward axes in the global frame, where
    // the horizon here is east +z, up +x, north +y.
    struct Case {
        const char* what;
        MATRIX3 rot;
        double pitch, yaw, bank;   // degrees
    };
    // Read the matrices by columns. In the third case forward is (s, c, 0), whose part along up
    // (+x) is sin 30, so the pitch is 30. In the fourth, right is (-s, 0, c), which dips below the
    // horizon: a positive bank lowers the right side.
    const Case cases[] = {
        {"level, nose north", {{0, 1, 0, 0, 0, 1, 1, 0, 0}}, 0, 0, 0},
        {"level, nose east", {{0, 1, 0, -1, 0, 0, 0, 0, 1}}, 0, 90, 0},
        {"nose north, 30 up", {{0, c, s, 0, -s, c, 1, 0, 0}}, 30, 0, 0},
        {"nose north, right side 30 down", {{-s, c, 0, 0, 0, 1, c, s, 0}}, 0, 0, 30},
    };
    for (const Case& k : cases) {
        simhost::SetRotation(hVessel_, k.rot);
        EXPECT_NEAR(v_->GetPitch() * DEG, k.pitch, 1e-9) << k.what;
        EXPECT_NEAR(v_->GetYaw() * DEG, k.yaw, 1e-9) << k.what;
        EXPECT_NEAR(v_->GetBank() * DEG, k.bank, 1e-9) << k.what;
    }
}

TEST_F(Frames, StatusRelativeToTheGravityReference) {
    OBJHANDLE earth = Planet("Earth", kEarthRadius, _V(5, 0, 0));
    simhost::PlaceObject(hVessel_, _V(7e6, 0, 0), _V(0, 7e3, 0));
    v_->SetAngularVel(_V(0.1, 0, 0));
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(100, 25);
    THRUSTER_HANDLE th = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, -1), 10, tank);
    v_->CreateThrusterGroup(&th, 1, THGROUP_RETRO);
    v_->SetThrusterGroupLevel(THGROUP_RETRO, 0.5);
    VESSELSTATUS status;
    v_->GetStatus(status);
    EXPECT_EQ(status.rbody, earth);
    ExpectVector(status.rpos, 7e6 - 5, 0, 0, "rpos");
    ExpectVector(status.rvel, 0, 7e3, 0, "rvel");
    ExpectVector(status.vrot, 0.1, 0, 0, "vrot");
    EXPECT_EQ(status.fuel, 0.25);
    EXPECT_EQ(status.eng_main, -0.5) << "retro as a negative main level";
    EXPECT_EQ(status.status, 0);
    // No mass, so no orbit.
    ELEMENTS el;
    double mjd = 1;
    EXPECT_EQ(v_->GetElements(el, mjd), nullptr);
    EXPECT_FALSE(v_->GetElements(earth, el));
    // Starts at 1 so that the 0 expected below shows that the failing call writes its output.
    double ap = 1;
    EXPECT_EQ(v_->GetApDist(ap), nullptr);
    EXPECT_EQ(ap, 0);
}

TEST_F(Frames, ModesAreKept) {
    EXPECT_TRUE(v_->SetAttitudeMode(RCS_LIN));
    EXPECT_EQ(v_->GetAttitudeMode(), RCS_LIN);
    EXPECT_FALSE(v_->SetAttitudeMode(3));
    EXPECT_EQ(v_->GetAttitudeMode(), RCS_LIN);
    EXPECT_FALSE(v_->GetNavmodeState(NAVMODE_KILLROT));
    // The result tells whether the mode was accepted, not its new state: the second toggle below
    // also returns true, though it switches the mode off.
    EXPECT_TRUE(v_->ToggleNavmode(NAVMODE_KILLROT));
    EXPECT_TRUE(v_->GetNavmodeState(NAVMODE_KILLROT));
    EXPECT_FALSE(v_->GetNavmodeState(NAVMODE_PROGRADE));
    EXPECT_TRUE(v_->ToggleNavmode(NAVMODE_KILLROT));
    EXPECT_FALSE(v_->GetNavmodeState(NAVMODE_KILLROT));
    EXPECT_FALSE(v_->ToggleNavmode(8));
    EXPECT_EQ(v_->GetManualControlLevel(THGROUP_MAIN), 0);
}

TEST(Aerodynamics, DragCoefficients) {
    EXPECT_DOUBLE_EQ(oapiGetInducedDrag(0.5, 8, 0.9), 0.25 / (PI * 8 * 0.9));
    // Wave drag by Mach number: 0 below M1, a straight rise to cmax at M2 (0.95 is half way from
    // 0.8 to 1.1, so 0.25), flat up to M3, then falling as the root of (M3 squared - 1) over the
    // root of (M squared - 1), which gives about 0.306 at Mach 3.
    struct Case {
        double M, want;
    };
    // M1 0.8, M2 1.1, M3 2, cmax 0.5.
    const Case cases[] = {{0.5, 0}, {0.95, 0.25}, {1.1, 0.5}, {1.5, 0.5}, {3, 0.5 * std::sqrt(3.0) / std::sqrt(8.0)}};
    for (const Case& c : cases) EXPECT_NEAR(oapiGetWaveDrag(c.M, 0.8, 1.1, 2, 0.5), c.want, 1e-12) << c.M;
}

}  // namespace
