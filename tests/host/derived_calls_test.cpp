// The SDK's calls that other calls answer: the focus object's state, engines and
// attitude mode by a vessel's handle, conversions between an object's frame and
// the global one, and the arithmetic ones; and what the calls of things the
// stand-in does not have answer.
#include "simworld.h"
#include "Orbitersdk.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares component by component and does not stop at a failure, so one call can report up to
// three, each with the name of the call under test.
void ExpectVector(const VECTOR3& got, const VECTOR3& want, const char* what) {
    for (int i = 0; i < 3; i++) EXPECT_NEAR(got.data[i], want.data[i], 1e-9) << what << " [" << i << "]";
}

// The vessel has the focus in every test, so calls on the focus object and calls with its handle
// must give the same answers. The second vessel is what positions and velocities are measured
// against.
class DerivedCalls : public ::testing::Test {
protected:
    void SetUp() override {
        hVessel_ = simCreateVessel("Derived");
        other_ = simCreateVessel("Other");
        v_ = oapiGetVesselInterface(hVessel_);
        ASSERT_NE(v_, nullptr);
        ASSERT_TRUE(simSetFocus(hVessel_));
    }
    void TearDown() override {
        simDeleteObject(other_);
        simDeleteObject(hVessel_);
    }
    OBJHANDLE hVessel_ = nullptr, other_ = nullptr;
    // The interface of hVessel_. The fixture deletes the object by its handle and never this
    // pointer.
    VESSEL* v_ = nullptr;
};

// Relative means the focus object's value minus the other's: 100 - 10 = 90 for the position, 1 -
// (-1) = 2 for the velocity. Swapped operands would show as a wrong sign.
TEST_F(DerivedCalls, TheFocusObjectsStateRelativeToAnother) {
    simhost::PlaceObject(hVessel_, _V(100, 200, 300), _V(1, 2, 3));
    simhost::PlaceObject(other_, _V(10, 20, 30), _V(-1, 0, 1));
    VECTOR3 r;
    oapiGetFocusGlobalVel(&r);
    ExpectVector(r, _V(1, 2, 3), "oapiGetFocusGlobalVel");
    oapiGetFocusRelativePos(other_, &r);
    ExpectVector(r, _V(90, 180, 270), "oapiGetFocusRelativePos");
    oapiGetFocusRelativeVel(other_, &r);
    ExpectVector(r, _V(2, 2, 2), "oapiGetFocusRelativeVel");
    oapiGetBarycentre(other_, &r);
    ExpectVector(r, _V(10, 20, 30), "oapiGetBarycentre");
}

TEST_F(DerivedCalls, AnObjectsFrameAndTheGlobalOne) {
    // Turned a quarter about y: the vessel's +z points along global +x.
    simhost::PlaceObject(hVessel_, _V(1000, 0, 0), _V(0, 0, 0));
    // Row by row, (0, 0, 5) turns into (5, 0, 0), and adding the position gives (1005, 0, 0). The
    // way back subtracts the position first and then turns by the transpose.
    simhost::SetRotation(hVessel_, _M(0, 0, 1, 0, 1, 0, -1, 0, 0));
    const VECTOR3 ahead = _V(0, 0, 5), glob = _V(1005, 0, 0);
    VECTOR3 r;
    oapiLocalToGlobal(hVessel_, &ahead, &r);
    ExpectVector(r, glob, "oapiLocalToGlobal");
    oapiGlobalToLocal(hVessel_, &glob, &r);
    ExpectVector(r, ahead, "oapiGlobalToLocal");
    VECTOR3 byVessel;
    v_->Local2Global(ahead, byVessel);
    ExpectVector(r = byVessel, glob, "as VESSEL::Local2Global");
}

TEST_F(DerivedCalls, EnginesAndAttitudeModeByHandle) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(100);
    THRUSTER_HANDLE main = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1000, tank, 1000);
    THRUSTER_HANDLE retro = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, -1), 1000, tank, 1000);
    THRUSTER_HANDLE hover = v_->CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 1000, tank, 1000);
    v_->CreateThrusterGroup(&main, 1, THGROUP_MAIN);
    v_->CreateThrusterGroup(&retro, 1, THGROUP_RETRO);
    v_->CreateThrusterGroup(&hover, 1, THGROUP_HOVER);
    EXPECT_EQ(oapiGetPropellantHandle(hVessel_, 0), tank);
    // An index past the last tank gives null.
    EXPECT_EQ(oapiGetPropellantHandle(hVessel_, 1), nullptr);

    struct Case {
        ENGINETYPE engine;
        double level, main, hover;
    } cases[] = {
        {ENGINE_MAIN, 0.5, 0.5, 0.0},
        {ENGINE_MAIN, -0.25, -0.25, 0.0},   // the retro group
        {ENGINE_RETRO, 1.0, -1.0, 0.0},
        {ENGINE_MAIN, 0.0, 0.0, 0.0},
        {ENGINE_HOVER, 0.75, 0.0, 0.75},
    };
    // The cases run on one vessel without a reset, so their order matters. The second must clear
    // the main level of 0.5 or the status would read 0.25, and the fourth must clear the retro
    // level that the third set, though it names the main engine.
    for (const Case& c : cases) {
        oapiSetEngineLevel(hVessel_, c.engine, c.level);
        ENGINESTATUS es;
        oapiGetEngineStatus(hVessel_, &es);
        EXPECT_DOUBLE_EQ(es.main, c.main) << c.engine << " " << c.level;
        EXPECT_DOUBLE_EQ(es.hover, c.hover) << c.engine << " " << c.level;
        oapiGetFocusEngineStatus(&es);
        EXPECT_DOUBLE_EQ(es.main, c.main) << "focus";
    }

    oapiSetEmptyMass(hVessel_, 1234);
    EXPECT_DOUBLE_EQ(v_->GetEmptyMass(), 1234);

    // Each line starts from the mode the one before it left: ROT toggles to LIN by handle, then
    // back to ROT through the focus call, which shows that both act on the same vessel.
    EXPECT_TRUE(oapiSetAttitudeMode(hVessel_, RCS_ROT));
    EXPECT_EQ(oapiGetAttitudeMode(hVessel_), RCS_ROT);
    EXPECT_EQ(oapiToggleAttitudeMode(hVessel_), RCS_LIN);
    EXPECT_EQ(oapiToggleFocusAttitudeMode(), RCS_ROT);
    EXPECT_TRUE(oapiSetFocusAttitudeMode(RCS_NONE));
    EXPECT_EQ(oapiToggleAttitudeMode(hVessel_), RCS_NONE) << "a disabled RCS stays disabled";
    EXPECT_EQ(oapiGetFocusAttitudeMode(), RCS_NONE);
}

TEST(DerivedArithmetic, GreatCircleDistances) {
    struct Case {
        double lng1, lat1, lng2, lat2, angle;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 0, PI05, 0, PI05},
        {0, 0, PI, 0, PI},
        {1.0, PI05, -2.0, PI05, 0},   // the pole, whatever the longitude
        {0, -PI05, 0, PI05, PI},
        {0, 0, 1e-9, 0, 1e-9},
        {-3.0, 0.5, -3.0 + PI2, 0.5, 0},
    };
    // Angles are in radians, longitude before latitude. The 1e-9 case needs a formula that holds
    // for small distances: the cosine of 1e-9 rounds to 1, so an arc cosine would give 0 and miss
    // the tolerance of 1e-12. The last case crosses a full turn of longitude.
    for (const Case& c : cases)
        EXPECT_NEAR(oapiOrthodome(c.lng1, c.lat1, c.lng2, c.lat2), c.angle, 1e-12)
            << c.lng1 << " " << c.lat1 << " " << c.lng2 << " " << c.lat2;
}

TEST(DerivedArithmetic, FormattedValues) {
    struct Case {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {0, 4, "0.000"},         {1.5, 4, "1.500"},       {12.3456, 4, "12.35"},  {999, 4, "999.0"},
        {1234.6, 4, "1.235k"},   {-2.5e6, 3, "-2.50M"},   {7.5e9, 2, "7.5G"},    {3e13, 4, "30.00T"},
        {0.0125, 4, "12.50m"},   {4.2e-6, 2, "4.2u"},
    };
    // The precision counts significant digits, not decimals: at 4, 12.3456 gives 12.35 and 1234.6
    // gives 1.235k, the digits being counted after scaling to the suffix.
    for (const Case& c : cases) {
        char buf[32];
        FormatValue(buf, sizeof buf, c.value, c.precision);
        EXPECT_STREQ(buf, c.text) << c.value;
    }
    // Four bytes hold three characters and the terminator.
    char small[4];
    FormatValue(small, sizeof small, 123456.0);
    EXPECT_STREQ(small, "123") << "cut to the buffer, terminated";
}

TEST(DerivedArithmetic, ColoursAndRandomNumbers) {
    // The first argument lands in the highest of the three bytes. Below, 0x1FF is cut to 0xFF;
    // uncut, its ninth bit would spill above them.
    EXPECT_EQ(oapiGetColour(0x12, 0x34, 0x56), 0x123456u);
    EXPECT_EQ(oapiGetColour(0x1FF, 0, 0), 0xFF0000u) << "8 bits of each";
    // The range includes 0 and excludes 1. ASSERT ends the test at the first value outside it, so
    // a bad generator is reported once and not a thousand times.
    for (int i = 0; i < 1000; i++) {
        const double r = oapiRand();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    EXPECT_NE(oapiRand(), oapiRand());
}

// A world without planets, camera, panels or radios: what is asked for comes
// back empty, and what is handed in to be filled is filled.
TEST(AnsweredEmpty, WhatTheStandInDoesNotHave) {
    // The outputs in this test start with values other than the expected ones, so a call that
    // leaves its output alone fails.
    ATMPARAM atm = {1, 2, 3};
    oapiGetPlanetAtmParams(nullptr, 7e6, &atm);
    EXPECT_EQ(atm.T, 0);
    EXPECT_EQ(atm.p, 0);
    EXPECT_EQ(atm.rho, 0);
    EXPECT_FALSE(oapiPlanetHasAtmosphere(nullptr));
    EXPECT_EQ(oapiGetPlanetAtmConstants(nullptr), nullptr);
    MATRIX3 m = _M(2, 2, 2, 2, 2, 2, 2, 2, 2);
    oapiGetPlanetObliquityMatrix(nullptr, &m);
    // Indices 0, 4 and 8 are the diagonal, so the matrix expected is the identity and not zeros.
    for (int i = 0; i < 9; i++) EXPECT_EQ(m.data[i], i % 4 == 0 ? 1 : 0) << i;
    double windspeed = 5;
    ExpectVector(oapiGetWindVector(nullptr, 0, 0, 0, 0, &windspeed), _V(0, 0, 0), "wind");
    EXPECT_EQ(windspeed, 0);
    double pitch = 9;
    // The answer is false, yet the output is still set to 0.
    EXPECT_FALSE(oapiGetFocusPitch(&pitch));
    EXPECT_EQ(pitch, 0);
    DWORD w = 1, h = 1, bpp = 1;
    oapiGetViewportSize(&w, &h, &bpp);
    EXPECT_EQ(w + h + bpp, 0u);
    char descr[8] = "radio";
    EXPECT_EQ(oapiGetNavDescr(nullptr, descr, sizeof descr), 0);
    EXPECT_STREQ(descr, "");
    EXPECT_EQ(oapiCreateInterpreter(), nullptr);
    EXPECT_EQ(oapiGetLua(nullptr), nullptr);
    EXPECT_EQ(oapiGetCelbodyInterface(nullptr), nullptr);
    EXPECT_EQ(oapiCameraTarget(), nullptr);
    EXPECT_EQ(oapiGetBaseCount(nullptr), 0u);
    EXPECT_EQ(oapiGetOrbiterVersion(), oapiGetModuleVersion());
}

}  // namespace
