// A vessel's standard scenario lines: what VESSEL2's default clbkSaveState (and
// the host, for a bare vessel) writes, what ParseScenarioLineEx makes of each
// line, and every kind of vessel coming back from a saved scenario where it was,
// as fast and with what it carried. Tanker.dll (tanker_vessel.cpp) leaves its
// scenario callbacks to the defaults; Keeper.dll reads its own lines and hands
// the rest on.
#include "hostapp.h"
#include "scenario_fixture.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kDegree = 3.14159265358979323846 / 180;

class ScenarioState : public ScenarioTree {
protected:
    void TearDown() override {
        for (OBJHANDLE h : simhost::LiveObjects()) simDeleteObject(h);
    }

    // A planet placed where it is and moving as it does.
    static OBJHANDLE Planet(const char* name, const VECTOR3& pos, const VECTOR3& vel) {
        OBJHANDLE h = simCreateObject(OBJTP_PLANET, name);
        simhost::PlaceObject(h, pos, vel);
        simhost::SetPlanetRadius(h, 6371e3);
        return h;
    }

    static VESSEL* Made(const std::string& name, const std::string& className) {
        std::string error;
        OBJHANDLE h = simhost::CreateVessel(name, className, &error);
        EXPECT_NE(h, nullptr) << error;
        return h != nullptr ? oapiGetVesselInterface(h) : nullptr;
    }

    // Saves the world, deletes its vessels and loads it again: the vessels made.
    std::vector<VESSEL*> SavedAndLoaded() {
        std::string error;
        EXPECT_TRUE(simhost::SaveScenario(File(), &error)) << error;
        for (OBJHANDLE h : simhost::LiveObjects())
            if (simObjectType(h) == OBJTP_VESSEL) simDeleteObject(h);
        std::vector<OBJHANDLE> made;
        EXPECT_TRUE(simhost::LoadScenario(File(), &made, &error)) << error;
        std::vector<VESSEL*> vessels;
        for (OBJHANDLE h : made) vessels.push_back(oapiGetVesselInterface(h));
        return vessels;
    }
};

VECTOR3 Pos(const VESSEL* v) {
    VECTOR3 p;
    v->GetGlobalPos(p);
    return p;
}
VECTOR3 Vel(const VESSEL* v) {
    VECTOR3 p;
    v->GetGlobalVel(p);
    return p;
}
VECTOR3 AngVel(const VESSEL* v) {
    VECTOR3 p;
    v->GetAngularVel(p);
    return p;
}
std::vector<double> Tanks(const VESSEL* v) {
    std::vector<double> kg;
    for (DWORD i = 0; i < v->GetPropellantCount(); ++i) kg.push_back(v->GetPropellantMass(v->GetPropellantHandleByIndex(i)));
    return kg;
}

std::string Text(const VECTOR3& v) {
    std::ostringstream text;
    text.precision(17);
    text << v.x << " " << v.y << " " << v.z;
    return text.str();
}

// Within `tolerance` of each component's size (and absolutely near zero).
void ExpectNear(const VECTOR3& got, const VECTOR3& want, double tolerance, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got.data[i], want.data[i], tolerance * std::max(1.0, std::fabs(want.data[i])))
            << what << ": " << Text(got) << " for " << Text(want);
}

TEST_F(ScenarioState, TheDefaultSaveWritesTheStandardLines) {
    const VECTOR3 earth = _V(1.5e11, -2.5e10, 1024), earthVel = _V(29780.5, -3.25, 0);
    Planet("Earth", earth, earthVel);
    Planet("Mars", _V(-2.2e11, 0, 0), _V(0, 24000, 0));   // farther: not the reference
    VESSEL* v = Made("T-1", "Tanker");
    ASSERT_NE(v, nullptr);
    simhost::PlaceObject(v->GetHandle(), _V(earth.x + 7000000.5, earth.y - 250.25, earth.z + 3.75),
                         _V(earthVel.x + 1.25, earthVel.y + 7500, earthVel.z - 0.5));
    v->SetAngularVel(_V(0, 0, 0.5 * kDegree));
    std::string error;
    ASSERT_TRUE(simhost::SaveScenario(File(), &error)) << error;
    EXPECT_NE(Read().find("BEGIN_SHIPS\n"
                          "T-1:Tanker\n"
                          "  STATUS Orbiting Earth\n"
                          "  RPOS 7000000.5 -250.25 3.75\n"
                          "  RVEL 1.25 7500 -0.5\n"
                          "  AROT 0 0 0\n"
                          "  VROT 0 0 0.5\n"
                          "  PRPLEVEL 0:1 1:0.25 2:0\n"
                          "END\n"
                          "END_SHIPS\n"),
              std::string::npos)
        << Read();
}

// SaveDefaultState writes the same lines as the default, for a module that
// writes its own after them.
TEST_F(ScenarioState, SaveDefaultStateWritesTheStandardLinesBeforeTheModulesOwn) {
    Planet("Earth", _V(0, 0, 0), _V(0, 0, 0));
    VESSEL* v = Made("Plain", "Keeper");
    ASSERT_NE(v, nullptr);
    simhost::PlaceObject(v->GetHandle(), _V(7000000, 0, 0), _V(0, 7500, 0));
    std::string error;
    ASSERT_TRUE(simhost::SaveScenario(File(), &error)) << error;
    EXPECT_NE(Read().find("Plain:Keeper\n"
                          "  STATUS Orbiting Earth\n"
                          "  RPOS 7000000 0 0\n"
                          "  RVEL 0 7500 0\n"
                          "  AROT 0 0 0\n"
                          "  VROT 0 0 0\n"
                          "  LEVEL 0.25\n"
                          "  CREW Ann Bo\n"
                          "END\n"),
              std::string::npos)
        << Read();
}

// What one line does to a Tanker placed at (5, 6, 7), moving at (-1, -2, -3), not
// turning, its tanks holding 400, 25 and 0 kg; Earth is at (1e6, 2e6, 3e6),
// moving at (10, 20, 30). The reader is given no status, a status of no
// reference yet, or one whose reference is Earth.
enum Given { kNoStatus, kNoReference, kEarth };

struct LineCase {
    const char* line;
    Given given;
    VECTOR3 pos, vel, angVel;
    std::vector<double> tanks;
};

const VECTOR3 kPos = {5, 6, 7}, kVel = {-1, -2, -3}, kEarthPos = {1e6, 2e6, 3e6}, kEarthVel = {10, 20, 30};
const std::vector<double> kTanks = {400, 25, 0};

const LineCase kLines[] = {
    {"RPOS 1 2 3", kNoStatus, {1, 2, 3}, kVel, {}, kTanks},
    {"RPOS 1 2 3", kNoReference, {1, 2, 3}, kVel, {}, kTanks},
    {"RPOS 1 2 3", kEarth, {1e6 + 1, 2e6 + 2, 3e6 + 3}, kVel, {}, kTanks},
    {"  rpos 1.5e3 -2 0.125", kNoStatus, {1500, -2, 0.125}, kVel, {}, kTanks},   // any case, blanks before
    {"RVEL 4 5 6", kNoStatus, kPos, {4, 5, 6}, {}, kTanks},
    {"RVEL 4 5 6", kEarth, kPos, {14, 25, 36}, {}, kTanks},
    {"VROT 180 -90 0.5", kNoStatus, kPos, kVel, {180 * kDegree, -90 * kDegree, 0.5 * kDegree}, kTanks},
    {"PRPLEVEL 0:0.5 1:1 2:0.25", kNoStatus, kPos, kVel, {}, {200, 100, 12.5}},
    {"PRPLEVEL 2:1", kNoStatus, kPos, kVel, {}, {400, 25, 50}},
    {"PRPLEVEL 1:0.5 7:1", kNoStatus, kPos, kVel, {}, {400, 50, 0}},       // there is no tank 7
    {"PRPLEVEL 0:1.5 1:-1", kNoStatus, kPos, kVel, {}, {400, 0, 0}},       // levels within 0 and 1
    {"PRPLEVEL 0:0.5 full 1:1", kNoStatus, kPos, kVel, {}, {200, 25, 0}},  // ends where a pair does not read
    {"STATUS Orbiting Earth", kNoReference, {1e6 + 5, 2e6 + 6, 3e6 + 7}, {9, 18, 27}, {}, kTanks},
    {"STATUS Landed Earth", kNoReference, {1e6 + 5, 2e6 + 6, 3e6 + 7}, {9, 18, 27}, {}, kTanks},
    {"STATUS Orbiting Earth", kEarth, kPos, kVel, {}, kTanks},
    {"STATUS Orbiting Nowhere", kEarth, {5 - 1e6, 6 - 2e6, 7 - 3e6}, {-11, -22, -33}, {}, kTanks},   // no such body: none
    {"STATUS Orbiting Earth", kNoStatus, kPos, kVel, {}, kTanks},    // nowhere to keep the reference
    {"STATUS Drifting Earth", kNoReference, kPos, kVel, {}, kTanks},
    // Without effect: what does not read, and the lines this host does not keep.
    {"RPOS 1 2", kNoStatus, kPos, kVel, {}, kTanks},
    {"RPOSITION 1 2 3", kNoStatus, kPos, kVel, {}, kTanks},
    {"AROT 10 20 30", kNoStatus, kPos, kVel, {}, kTanks},
    {"ALT 120", kNoStatus, kPos, kVel, {}, kTanks},
    {"THLEVEL 0:1", kNoStatus, kPos, kVel, {}, kTanks},
    {"", kNoStatus, kPos, kVel, {}, kTanks},
};

TEST_F(ScenarioState, ParseScenarioLineExAppliesEachStandardLine) {
    OBJHANDLE earth = Planet("Earth", kEarthPos, kEarthVel);
    for (const LineCase& c : kLines) {
        VESSEL* v = Made("P", "Tanker");
        ASSERT_NE(v, nullptr);
        simhost::PlaceObject(v->GetHandle(), kPos, kVel);
        VESSELSTATUS2 status{};
        status.version = 2;
        status.rbody = c.given == kEarth ? earth : nullptr;
        std::string line = c.line;
        v->ParseScenarioLineEx(&line[0], c.given == kNoStatus ? nullptr : &status);
        ExpectNear(Pos(v), c.pos, 1e-12, std::string(c.line) + ", position");
        ExpectNear(Vel(v), c.vel, 1e-12, std::string(c.line) + ", velocity");
        ExpectNear(AngVel(v), c.angVel, 1e-12, std::string(c.line) + ", angular velocity");
        EXPECT_EQ(Tanks(v), c.tanks) << c.line;
        EXPECT_EQ(v->GetMass(), 1000 + c.tanks[0] + c.tanks[1] + c.tanks[2]) << c.line;
        simDeleteObject(v->GetHandle());
    }
}

// The status keeps the reference and what was read, so that the lines of a
// block say the same in any order.
TEST_F(ScenarioState, TheLinesOfABlockMayComeInAnyOrder) {
    OBJHANDLE earth = Planet("Earth", kEarthPos, kEarthVel);
    const std::vector<std::vector<std::string>> orders = {
        {"STATUS Landed Earth", "RPOS 1 2 3", "RVEL 4 5 6", "VROT 0 90 0"},
        {"RPOS 1 2 3", "RVEL 4 5 6", "VROT 0 90 0", "STATUS Landed Earth"},
        {"RVEL 4 5 6", "STATUS Landed Earth", "VROT 0 90 0", "RPOS 1 2 3"},
    };
    for (const auto& order : orders) {
        VESSEL* v = Made("P", "Tanker");
        ASSERT_NE(v, nullptr);
        VESSELSTATUS2 status{};
        status.version = 2;
        for (std::string line : order) v->ParseScenarioLineEx(&line[0], &status);
        ExpectNear(Pos(v), {1e6 + 1, 2e6 + 2, 3e6 + 3}, 1e-12, order.back());
        ExpectNear(Vel(v), {14, 25, 36}, 1e-12, order.back());
        EXPECT_EQ(status.rbody, earth);
        EXPECT_EQ(status.status, 1);
        ExpectNear(status.rpos, {1, 2, 3}, 0, "status.rpos");
        ExpectNear(status.rvel, {4, 5, 6}, 0, "status.rvel");
        ExpectNear(status.vrot, {0, 90 * kDegree, 0}, 1e-15, "status.vrot");
        simDeleteObject(v->GetHandle());
    }
}

// Each kind of vessel, in a world without a planet (where the lines are global
// and read back exactly) and near a far and moving one (where they are relative
// to it, and read back to within its position's rounding).
struct RoundTripCase {
    const char* className;   // "": a bare vessel
    bool nearEarth;
};

const RoundTripCase kRoundTrips[] = {
    {"", false}, {"", true}, {"Tanker", false}, {"Tanker", true}, {"Keeper", false}, {"Keeper", true},
};

TEST_F(ScenarioState, EveryVesselComesBackWhereItWasAsFastAndWithItsPropellant) {
    for (const RoundTripCase& c : kRoundTrips) {
        const std::string what = std::string(c.className) + (c.nearEarth ? " near Earth" : " alone");
        const VECTOR3 earth = _V(1.5e11, -2.5e10, 1024.75), earthVel = _V(29780.5, -3.25, 0.125);
        if (c.nearEarth) Planet("Earth", earth, earthVel);
        VESSEL* v = Made("R-1", c.className);
        ASSERT_NE(v, nullptr);
        const VECTOR3 base = c.nearEarth ? earth : VECTOR3{}, baseVel = c.nearEarth ? earthVel : VECTOR3{};
        const VECTOR3 pos = _V(base.x + 6771000.125, base.y + 1 / 3.0, base.z - 2 / 7.0);
        const VECTOR3 vel = _V(baseVel.x + 0.1, baseVel.y + 7660.3, baseVel.z + 1 / 9.0);
        simhost::PlaceObject(v->GetHandle(), pos, vel);
        v->SetAngularVel(_V(0.01, -0.02, 1 / 3.0));
        for (DWORD i = 0; i < v->GetPropellantCount(); ++i)
            v->SetPropellantMass(v->GetPropellantHandleByIndex(i), (i + 1) * 100 / 7.0);   // 14.3, 28.6, 42.9 kg
        const std::vector<double> tanks = Tanks(v);
        const double mass = v->GetMass();

        const std::vector<VESSEL*> loaded = SavedAndLoaded();
        ASSERT_EQ(loaded.size(), 1u) << what;
        const VESSEL* back = loaded[0];
        EXPECT_EQ(simhost::VesselClass(back->GetHandle()), c.className);
        if (c.nearEarth) {
            ExpectNear(Pos(back), pos, 1e-15, what + ", position");
            ExpectNear(Vel(back), vel, 1e-15, what + ", velocity");
        } else {
            EXPECT_EQ(Text(Pos(back)), Text(pos)) << what;
            EXPECT_EQ(Text(Vel(back)), Text(vel)) << what;
        }
        ExpectNear(AngVel(back), _V(0.01, -0.02, 1 / 3.0), 1e-15, what + ", angular velocity");
        ASSERT_EQ(Tanks(back).size(), tanks.size()) << what;
        for (std::size_t i = 0; i < tanks.size(); ++i) EXPECT_NEAR(Tanks(back)[i], tanks[i], 1e-12) << what;
        EXPECT_NEAR(back->GetMass(), mass, 1e-12) << what;
        for (OBJHANDLE h : simhost::LiveObjects()) simDeleteObject(h);
    }
}

}  // namespace

namespace {

// A vessel made by a module with a creation status starts where the status puts
// it, relative to its reference, with the levels it gives: the older status
// through the host, the newer through the default clbkSetStateEx (Tanker keeps
// it) or, for a bare vessel, the host.
TEST_F(ScenarioState, ACreationStatusPlacesTheNewVesselAndFillsItsTanks) {
    OBJHANDLE earth = Planet("Earth", _V(1000, 0, 0), _V(0, 0, 10));

    VESSELSTATUS older{};
    older.rbody = earth;
    older.rpos = _V(7e6, 0, 0);
    older.rvel = _V(0, 7500, 0);
    older.vrot = _V(0, 0, 0.1);
    older.fuel = 0.5;
    const VESSEL* a = oapiGetVesselInterface(oapiCreateVessel("Older", "Tanker", older));
    ASSERT_NE(a, nullptr);
    ExpectNear(Pos(a), _V(7e6 + 1000, 0, 0), 0, "older status, position");
    ExpectNear(Vel(a), _V(0, 7500, 10), 0, "older status, velocity");
    ExpectNear(AngVel(a), _V(0, 0, 0.1), 0, "older status, angular velocity");
    EXPECT_EQ(Tanks(a), (std::vector<double>{200, 25, 0}));

    VESSELSTATUS2::FUELSPEC fuel[] = {{2, 0.5}, {7, 1}};   // a tank that is not there is passed over
    VESSELSTATUS2 newer{};
    newer.version = 2;
    newer.rbody = earth;
    newer.rpos = _V(0, 7e6, 0);
    newer.rvel = _V(-7500, 0, 0);
    newer.nfuel = 2;
    newer.fuel = fuel;
    for (const char* cls : {"Tanker", ""}) {
        const std::string name = std::string("Newer") + cls;
        const VESSEL* b = oapiGetVesselInterface(oapiCreateVesselEx(name.c_str(), cls, &newer));
        ASSERT_NE(b, nullptr) << name;
        ExpectNear(Pos(b), _V(1000, 7e6, 0), 0, name + ", position");
        ExpectNear(Vel(b), _V(-7500, 0, 10), 0, name + ", velocity");
        if (*cls != '\0') {
            EXPECT_EQ(Tanks(b), (std::vector<double>{400, 25, 25}));
        }
    }
}

}  // namespace
