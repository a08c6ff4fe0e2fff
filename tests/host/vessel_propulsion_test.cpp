// A vessel's tanks, thrusters and thruster groups, and the frame's update that
// burns propellant and moves the vessel, driven through the SDK as a vessel
// module drives them and through the host's frames (Step).
#include "simworld.h"
#include "Orbitersdk.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks how thruster levels turn into burnt propellant, velocity and position, against figures
// worked out by hand. A typical test gives the vessel a mass, a tank and thrusters, sets levels,
// lets frames pass with Run and reads the outcome through the SDK; others look at handles, groups
// and clamped values without a frame. SetUp starts the simulation once the vessel exists, and
// TearDown ends it before deleting the vessel. With no gravity or drag, a step changes the
// velocity by thrust over mass times the step, which is what makes the results predictable.
class Propulsion : public ::testing::Test {
protected:
    void SetUp() override {
        hVessel_ = simCreateVessel("Propelled");
        v_ = oapiGetVesselInterface(hVessel_);
        ASSERT_NE(v_, nullptr);
        ASSERT_TRUE(simhost::StartSimulation());
    }
    void TearDown() override {
        simhost::EndSimulation();
        simDeleteObject(hVessel_);
    }
    // Lets the given time pass in frames of dt; with dt equal to seconds it is a single frame. A
    // failed ASSERT returns from Run alone, and the calling test goes on.
    void Run(double seconds, double dt = 0.1) { ASSERT_TRUE(simhost::Step(seconds, dt)); }
    VECTOR3 Velocity() const {
        VECTOR3 vel;
        v_->GetGlobalVel(vel);
        return vel;
    }
    VECTOR3 Position() const {
        VECTOR3 pos;
        v_->GetGlobalPos(pos);
        return pos;
    }
    // The vessel: 500 kg empty, 750 kg of propellant, a main engine of
    // 30 kN and 50 km/s pushing along +z.
    THRUSTER_HANDLE MakeMainEngine(double isp = 5e4) {
        v_->SetEmptyMass(500);
        tank_ = v_->CreatePropellantResource(750);
        // At the default Isp full thrust uses 3e4 / 5e4 = 0.6 kg/s, and the vessel starts at 1250
        // kg with its tank full. Many expectations below rest on these two figures.
        THRUSTER_HANDLE main = v_->CreateThruster(_V(0, 0, -4), _V(0, 0, 1), 3e4, tank_, isp);
        v_->CreateThrusterGroup(&main, 1, THGROUP_MAIN);
        return main;
    }

    OBJHANDLE hVessel_ = nullptr;
    VESSEL* v_ = nullptr;
    PROPELLANT_HANDLE tank_ = nullptr;
};

TEST_F(Propulsion, TenSecondsOfFullMainThrustBurnSixKilogramsForAbout240MetresASecond) {
    MakeMainEngine();
    v_->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
    Run(10, 0.1);
    EXPECT_NEAR(v_->GetPropellantMass(tank_), 744.0, 1e-9);
    EXPECT_NEAR(v_->GetMass(), 1244.0, 1e-9);
    EXPECT_NEAR(v_->GetPropellantFlowrate(tank_), 0.6, 1e-9);
    const VECTOR3 vel = Velocity();
    // The rocket equation's 5e4 ln(1250/1244) = 240.58 m/s, to within what steps
    // of 0.1 s differ from it (each step's acceleration uses the mass before its burn).
    EXPECT_NEAR(vel.z, 5e4 * std::log(1250.0 / 1244.0), 0.02);
    EXPECT_EQ(vel.x, 0);
    EXPECT_EQ(vel.y, 0);
    EXPECT_GT(Position().z, 1190);   // about half of 240 m/s over 10 s
    EXPECT_LT(Position().z, 1220);
}

TEST_F(Propulsion, VelocityChangesFirstThenPositionMovesWithTheNewVelocity) {
    MakeMainEngine();
    v_->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
    Run(0.5, 0.5);
    // 24 m/s2 for 0.5 s is 12 m/s. Moving with the new velocity gives 6 m after the first step,
    // where the old one would give 0 and the mean of both 3. The coasting second adds 12 m, for 18
    // m or dv * 1.5.
    const double dv = 3e4 / 1250.0 * 0.5;   // over the mass before the burn
    EXPECT_DOUBLE_EQ(Velocity().z, dv);
    EXPECT_DOUBLE_EQ(Position().z, dv * 0.5);
    v_->SetThrusterGroupLevel(THGROUP_MAIN, 0.0);
    Run(1, 1);
    EXPECT_DOUBLE_EQ(Velocity().z, dv) << "no gravity, no drag";
    EXPECT_DOUBLE_EQ(Position().z, dv * 1.5);
    EXPECT_EQ(v_->GetPropellantFlowrate(tank_), 0);
}

TEST_F(Propulsion, AThrusterWithoutATankGivesNoThrust) {
    v_->SetEmptyMass(100);
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(50);
    THRUSTER_HANDLE dry = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1e4);
    // The handle is the address of a local variable, no tank of this vessel, and must count as
    // none. This thruster pushes along x and the other along z, so the velocity would show which
    // of them gave thrust.
    THRUSTER_HANDLE foreign = v_->CreateThruster(_V(0, 0, 0), _V(1, 0, 0), 1e4, reinterpret_cast<void*>(&tank));
    v_->SetThrusterLevel(dry, 1.0);
    v_->SetThrusterLevel(foreign, 1.0);
    EXPECT_EQ(v_->GetThrusterLevel(dry), 1.0);
    Run(1);
    EXPECT_EQ(v_->GetPropellantMass(tank), 50);
    EXPECT_EQ(Velocity().x, 0);
    EXPECT_EQ(Velocity().z, 0);
}

TEST_F(Propulsion, AThrusterWithoutItsOwnIspUsesTheVesselsDefault) {
    // Zero and a negative Isp both stand for the default of 5e4 m/s: the frame of one second burns
    // 1e4 / 5e4 = 0.2 kg and leaves 99.8 kg.
    for (double isp0 : {0.0, -1.0}) {
        OBJHANDLE h = simCreateVessel("Default Isp");
        VESSEL* v = oapiGetVesselInterface(h);
        PROPELLANT_HANDLE tank = v->CreatePropellantResource(100);
        THRUSTER_HANDLE th = v->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1e4, tank, isp0);
        EXPECT_EQ(v->GetThrusterIsp0(th), 5e4) << isp0;
        v->SetThrusterLevel(th, 1.0);
        Run(1, 1);
        EXPECT_NEAR(v->GetPropellantMass(tank), 100 - 1e4 / 5e4, 1e-12) << isp0;
        simDeleteObject(h);
    }
}

TEST_F(Propulsion, AnEmptyingTankStopsTheThrustPartWayThroughAStep) {
    MakeMainEngine();
    v_->SetPropellantMass(tank_, 0.03);   // half of what a full step of 0.1 s burns
    v_->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
    Run(0.1, 0.1);
    EXPECT_EQ(v_->GetPropellantMass(tank_), 0);
    // The rate is what really left the tank over the step, 0.03 kg in 0.1 s, not the 0.6 kg/s that
    // full thrust asks for.
    EXPECT_NEAR(v_->GetPropellantFlowrate(tank_), 0.3, 1e-12);
    EXPECT_NEAR(Velocity().z, 3e4 * 0.5 * 0.1 / 500.03, 1e-12) << "half the thrust, over the mass before";
    const double after = Velocity().z;
    // The group's level is not lowered first, so it is the empty tank that must stop the thrust
    // and leave the velocity exactly as it was.
    Run(1);
    EXPECT_EQ(Velocity().z, after);
    EXPECT_EQ(v_->GetPropellantFlowrate(tank_), 0);
}

TEST_F(Propulsion, ThrustersSharingAShortTankShareWhatIsLeft) {
    v_->SetEmptyMass(100);
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(1, 0.3);
    // Each asks 1e4 / 1e3 = 10 kg/s, 1 kg over 0.1 s: together 2 kg from 0.3 kg.
    THRUSTER_HANDLE up = v_->CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 1e4, tank, 1e3);
    THRUSTER_HANDLE ahead = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1e4, tank, 1e3);
    v_->SetThrusterLevel(up, 1.0);
    v_->SetThrusterLevel(ahead, 1.0);
    Run(0.1, 0.1);
    EXPECT_EQ(v_->GetPropellantMass(tank), 0);
    // 0.3 kg of the 2 kg asked for is 0.15, the same share for both thrusters whichever was made
    // first. The mass is the 100.3 kg before the burn, so each axis gains about 1.4955 m/s.
    const double each = 1e4 * 0.15 * 0.1 / 100.3;   // 0.15 of each one's thrust
    EXPECT_NEAR(Velocity().y, each, 1e-12);
    EXPECT_NEAR(Velocity().z, each, 1e-12);
}

TEST_F(Propulsion, ThrustIsTurnedIntoTheGlobalFrameByTheRotationMatrix) {
    MakeMainEngine();
    // The vessel's +z (its engine's thrust) points along global +x, its +x along -z.
    const MATRIX3 turned = {{0, 0, 1, 0, 1, 0, -1, 0, 0}};
    simhost::SetRotation(hVessel_, turned);
    v_->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
    Run(0.1, 0.1);
    const VECTOR3 vel = Velocity();
    // The matrix's third column, (1, 0, 0), is where the vessel's +z points, so the whole 24 m/s2
    // * 0.1 s = 2.4 m/s appears along global x.
    EXPECT_DOUBLE_EQ(vel.x, 3e4 / 1250.0 * 0.1);
    EXPECT_EQ(vel.y, 0);
    EXPECT_EQ(vel.z, 0);
    VECTOR3 along, local, back;
    v_->GlobalRot(_V(0, 0, 1), along);
    EXPECT_EQ(along.x, 1);
    // The step has moved the vessel along x, so the round trip must undo both the turn and the
    // shift of the origin.
    v_->Local2Global(_V(1, 2, 3), local);
    v_->Global2Local(local, back);
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 2, 1e-12);
    EXPECT_NEAR(back.z, 3, 1e-12);
}

TEST_F(Propulsion, MassIsTheEmptyMassAndEveryTank) {
    v_->SetEmptyMass(500);
    PROPELLANT_HANDLE first = v_->CreatePropellantResource(750);
    PROPELLANT_HANDLE second = v_->CreatePropellantResource(100, 40);
    PROPELLANT_HANDLE third = v_->CreatePropellantResource(10, 25, 0.9);
    EXPECT_NE(first, second);
    EXPECT_EQ(v_->GetPropellantCount(), 3u);
    EXPECT_EQ(v_->GetPropellantHandleByIndex(1), second);
    EXPECT_EQ(v_->GetPropellantHandleByIndex(3), nullptr);
    EXPECT_EQ(v_->GetPropellantMass(third), 10) << "no more than the tank holds";
    // 750 + 40 + 10: the third tank counts with the 10 kg it can hold, not the 25 asked for. The
    // empty mass of 500 kg then makes 1300.
    EXPECT_EQ(v_->GetTotalPropellantMass(), 800);
    EXPECT_EQ(v_->GetMass(), 1300);
    EXPECT_EQ(oapiGetMass(hVessel_), 1300);
    // Fuel mass here is that of the first tank, not the total of 800 kg.
    EXPECT_EQ(v_->GetFuelMass(), 750);
    EXPECT_EQ(v_->GetMaxFuelMass(), 750);
    EXPECT_EQ(oapiGetFuelMass(hVessel_), 750);
    EXPECT_EQ(oapiGetPropellantMass(second), 40);
    EXPECT_EQ(oapiGetPropellantMaxMass(second), 100);
    // A mass out of range is clamped rather than refused: -5 becomes 0, and 500 becomes the tank's
    // capacity of 100.
    v_->SetPropellantMass(second, -5);
    EXPECT_EQ(v_->GetPropellantMass(second), 0);
    v_->SetPropellantMass(second, 500);
    EXPECT_EQ(v_->GetPropellantMass(second), 100);
    EXPECT_EQ(v_->GetEmptyMass(), 500);
    EXPECT_EQ(oapiGetEmptyMass(hVessel_), 500);
}

// A second vessel's parts passed to the first one are none of its own.
TEST_F(Propulsion, AnotherVesselsHandlesChangeNothing) {
    THRUSTER_HANDLE main = MakeMainEngine();
    OBJHANDLE hOther = simCreateVessel("Other");
    VESSEL* other = oapiGetVesselInterface(hOther);
    other->SetThrusterLevel(main, 1.0);
    other->SetPropellantMass(tank_, 1);
    EXPECT_EQ(other->GetPropellantMass(tank_), 0);
    // The group is made although its one thruster is left out: a handle that is not null does not
    // mean that the group has members.
    EXPECT_EQ(other->CreateThrusterGroup(&main, 1, THGROUP_MAIN) != nullptr, true);
    EXPECT_EQ(other->GetGroupThrusterCount(THGROUP_MAIN), 0u);
    EXPECT_EQ(v_->GetThrusterLevel(main), 0);
    EXPECT_EQ(v_->GetPropellantMass(tank_), 750);
    simDeleteObject(hOther);
}

TEST_F(Propulsion, GroupLevelsAreTheirThrustersLevels) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    THRUSTER_HANDLE th[3];
    for (int i = 0; i < 3; ++i) th[i] = v_->CreateThruster(_V(i, 0, 0), _V(0, 0, 1), 100, tank);
    THGROUP_HANDLE main = v_->CreateThrusterGroup(th, 2, THGROUP_MAIN);
    THGROUP_HANDLE user = v_->CreateThrusterGroup(th + 1, 2, THGROUP_USER);
    // A thruster may belong to several groups: th[1] is in all three. A second user group stands
    // beside the first, whereas a second main group takes the first one's place, as
    // DeletingGroupsAndTheirThrusters shows.
    THGROUP_HANDLE user2 = v_->CreateThrusterGroup(th, 3, THGROUP_USER);
    EXPECT_NE(user, user2);
    EXPECT_EQ(v_->GetGroupThrusterCount(main), 2u);
    EXPECT_EQ(v_->GetGroupThruster(THGROUP_MAIN, 1), th[1]);
    EXPECT_EQ(v_->GetGroupThruster(THGROUP_MAIN, 2), nullptr);
    EXPECT_EQ(v_->GetGroupThrusterCount(THGROUP_USER), 0u) << "user groups are known by their handles";

    struct Case {
        const char* what;
        void (*act)(VESSEL*, THGROUP_HANDLE);
        double mainLevel;           // GetThrusterGroupLevel(THGROUP_MAIN), the mean
        double levels[3];           // each thruster's
    };
    const Case cases[] = {
        {"set", [](VESSEL* v, THGROUP_HANDLE) { v->SetThrusterGroupLevel(THGROUP_MAIN, 0.5); }, 0.5, {0.5, 0.5, 0}},
        {"set above 1", [](VESSEL* v, THGROUP_HANDLE) { v->SetThrusterGroupLevel(THGROUP_MAIN, 3); }, 1, {1, 1, 0}},
        {"increment", [](VESSEL* v, THGROUP_HANDLE) { v->IncThrusterGroupLevel(THGROUP_MAIN, -0.25); }, 0.75,
         {0.75, 0.75, 0}},
        {"user group", [](VESSEL* v, THGROUP_HANDLE g) { v->SetThrusterGroupLevel(g, 0.2); }, 0.475,
         {0.75, 0.2, 0.2}},
        {"user increment", [](VESSEL* v, THGROUP_HANDLE g) { v->IncThrusterGroupLevel(g, -1); }, 0.375,
         {0.75, 0, 0}},
    };
    // The cases build on one another, so their order matters. The user group's 0.2 finds th[0]
    // still at 0.75 from the increment before, which makes the main mean (0.75 + 0.2) / 2 = 0.475.
    // The last increment takes 0.2 - 1 to 0, not below.
    for (const Case& c : cases) {
        c.act(v_, user);
        EXPECT_DOUBLE_EQ(v_->GetThrusterGroupLevel(THGROUP_MAIN), c.mainLevel) << c.what;
        EXPECT_DOUBLE_EQ(v_->GetThrusterGroupLevel(main), c.mainLevel) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(v_->GetThrusterLevel(th[i]), c.levels[i]) << c.what << " " << i;
    }
    EXPECT_EQ(v_->GetThrusterGroupLevel(THGROUP_RETRO), 0) << "no such group";
}

TEST_F(Propulsion, SingleStepLevelsActForOneFrame) {
    THRUSTER_HANDLE main = MakeMainEngine();
    // Half level for 0.1 s burns 0.03 kg. The increment then lapses and the level falls back to
    // the lasting one, here 0.
    v_->IncThrusterGroupLevel_SingleStep(THGROUP_MAIN, 0.5);
    EXPECT_EQ(v_->GetThrusterLevel(main), 0.5);
    Run(0.1, 0.1);
    EXPECT_NEAR(v_->GetPropellantMass(tank_), 750 - 0.03, 1e-12);
    EXPECT_EQ(v_->GetThrusterLevel(main), 0);
    v_->SetThrusterLevel(main, 0.5);
    v_->IncThrusterLevel_SingleStep(main, 0.75);
    EXPECT_EQ(v_->GetThrusterLevel(main), 1) << "within 0 and 1";
    // NaN takes the whole level to 0 for the frame, the lasting 0.5 included. That 0.5 is back
    // afterwards: the next increment of 0.75 again reaches 1 and burns 0.06 kg, which makes 0.09
    // in all.
    v_->IncThrusterLevel_SingleStep(main, std::nan(""));
    EXPECT_EQ(v_->GetThrusterLevel(main), 0) << "what is no number is 0";
    Run(0.1, 0.1);
    EXPECT_NEAR(v_->GetPropellantMass(tank_), 750 - 0.03, 1e-12) << "the frame of no number burnt nothing";
    v_->IncThrusterLevel_SingleStep(main, 0.75);
    Run(0.1, 0.1);
    EXPECT_NEAR(v_->GetPropellantMass(tank_), 750 - 0.09, 1e-12);
    EXPECT_EQ(v_->GetThrusterLevel(main), 0.5);
    v_->SetThrusterLevel(main, std::nan(""));
    EXPECT_EQ(v_->GetThrusterLevel(main), 0);
}

TEST_F(Propulsion, DeletingGroupsAndTheirThrusters) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    THRUSTER_HANDLE th[2] = {v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 100, tank),
                             v_->CreateThruster(_V(0, 0, 0), _V(0, 0, -1), 100, tank)};
    THGROUP_HANDLE first = v_->CreateThrusterGroup(th, 1, THGROUP_MAIN);
    THGROUP_HANDLE main = v_->CreateThrusterGroup(th, 2, THGROUP_MAIN);
    EXPECT_FALSE(v_->DelThrusterGroup(first)) << "a new main group took the first one's place";
    THGROUP_HANDLE both = v_->CreateThrusterGroup(th, 2, THGROUP_USER);
    THGROUP_HANDLE handle = main;
    // The refused call must leave the group and the handle as they were, since the next call
    // deletes the group through the same handle.
    EXPECT_FALSE(v_->DelThrusterGroup(handle, THGROUP_RETRO)) << "not of that type";
    EXPECT_TRUE(v_->DelThrusterGroup(handle, THGROUP_MAIN, true));
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(v_->GetThrusterCount(), 0u) << "its thrusters went with it";
    EXPECT_EQ(v_->GetGroupThrusterCount(both), 0u) << "and left the other groups";
    EXPECT_FALSE(v_->DelThrusterGroup(THGROUP_MAIN));
    EXPECT_TRUE(v_->DelThrusterGroup(both));
    EXPECT_FALSE(v_->DelThrusterGroup(both));
}

TEST_F(Propulsion, ThrusterProperties) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    THRUSTER_HANDLE th = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 2), 1000, tank, 3000, 2000, 1e5);
    EXPECT_EQ(v_->GetThrusterCount(), 1u);
    EXPECT_EQ(v_->GetThrusterHandleByIndex(0), th);
    EXPECT_EQ(v_->GetThrusterMax0(th), 1000);
    EXPECT_EQ(v_->GetThrusterMax(th), 1000) << "in vacuum";
    EXPECT_DOUBLE_EQ(v_->GetThrusterMax(th, 1e5), 1000 * 2000.0 / 3000.0) << "at the reference pressure";
    // Isp falls linearly with pressure, from 3000 in vacuum to 2000 at 1e5, and thrust falls in
    // proportion: at 5e4 the Isp is 2500, so 1000 N becomes about 833 N.
    EXPECT_DOUBLE_EQ(v_->GetThrusterMax(th, 5e4), 1000 * 2500.0 / 3000.0);
    EXPECT_EQ(v_->GetThrusterIsp0(th), 3000);
    v_->CreateThrusterGroup(&th, 1, THGROUP_MAIN);
    v_->SetMaxThrust(ENGINE_MAIN, 2000);
    EXPECT_EQ(v_->GetThrusterMax0(th), 2000);
    v_->SetMaxThrust(ENGINE_RETRO, 5);
    EXPECT_EQ(v_->GetThrusterMax0(th), 2000);
    // The direction is a unit vector, whatever length the module gave it.
    v_->SetEmptyMass(10);
    // Used at its length of 3, this direction would give 30 m/s; as a unit vector it gives 2000 /
    // 20 * 0.1 = 10 m/s.
    v_->SetThrusterDir(th, _V(0, 3, 0));
    v_->SetThrusterLevel(th, 1);
    Run(0.1, 0.1);
    const double mass = 10 + 10;
    EXPECT_NEAR(Velocity().y, 2000 / mass * 0.1, 1e-12);
}

TEST_F(Propulsion, APausedFrameBurnsNothing) {
    MakeMainEngine();
    v_->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
    simhost::SetPaused(true);
    // Run asserts that Step still succeeds while paused; the engine stays at full level, so it is
    // the pause that must keep the tank full and the vessel at rest.
    Run(1);
    simhost::SetPaused(false);
    EXPECT_EQ(v_->GetPropellantMass(tank_), 750);
    EXPECT_EQ(Velocity().z, 0);
}

}  // namespace
