// VESSEL's members that act on the model beyond the first propulsion calls:
// deleting and relinking tanks and thrusters, the older interface's fuel and
// engines, the attitude levels, forces a module applies over a frame, the
// orientation, and the records of docks and attachments.
#include "simworld.h"
#include "Orbitersdk.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Gives each test one fresh vessel in a running simulation. v_ is the interface that belongs to
// h_, so it must not be used once that vessel is deleted.
class VesselMembers : public ::testing::Test {
protected:
    void SetUp() override {
        h_ = simCreateVessel("Member");
        v_ = oapiGetVesselInterface(h_);
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // v_ without checking it. TearDown still runs.
        ASSERT_NE(v_, nullptr);
        ASSERT_TRUE(simhost::StartSimulation());
    }
    void TearDown() override {
        simhost::EndSimulation();
        // The world outlives the fixture object, so whatever a test created beyond h_, such as a
        // planet or a child vessel, has to go too, or the next test would find it.
        for (OBJHANDLE h : simhost::LiveObjects()) simDeleteObject(h);
    }
    // With seconds equal to dt this is a single frame, which the exact expectations below rely on.
    // The ASSERT leaves only this helper on failure; the calling test goes on.
    void Run(double seconds, double dt = 0.1) { ASSERT_TRUE(simhost::Step(seconds, dt)); }
    VECTOR3 Velocity() const {
        VECTOR3 vel;
        v_->GetGlobalVel(vel);
        return vel;
    }

    OBJHANDLE h_ = nullptr;
    VESSEL* v_ = nullptr;
};

TEST_F(VesselMembers, TanksGoAndLeaveTheirThrustersWithoutOne) {
    v_->SetEmptyMass(100);
    PROPELLANT_HANDLE first = v_->CreatePropellantResource(50);
    PROPELLANT_HANDLE second = v_->CreatePropellantResource(20, 10);
    THRUSTER_HANDLE th = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1e3, first);
    EXPECT_EQ(v_->GetThrusterResource(th), first);
    // DelPropellantResource sets the handle it is given to null. Passing a copy keeps the old
    // value in first, which the checks below use as a stale handle.
    PROPELLANT_HANDLE gone = first;
    v_->DelPropellantResource(gone);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(v_->GetPropellantCount(), 1u);
    EXPECT_EQ(v_->GetPropellantHandleByIndex(0), second);
    EXPECT_EQ(v_->GetThrusterResource(th), nullptr);
    EXPECT_EQ(v_->GetPropellantMass(first), 0) << "a deleted tank's handle names nothing";
    EXPECT_EQ(oapiGetPropellantMass(first), 0);
    // 100 kg empty plus the 10 kg in the second tank; the 50 kg went with the first.
    EXPECT_EQ(v_->GetMass(), 110);
    // Linked to the other tank, it burns again.
    v_->SetThrusterResource(th, second);
    v_->SetThrusterLevel(th, 1);
    Run(1, 1);
    // The thruster was made without an Isp, so it has the default of 5e4 m/s. It burns 1e3 / 5e4 =
    // 0.02 kg in the one second and leaves 9.98 kg.
    EXPECT_NEAR(v_->GetPropellantMass(second), 10 - 1e3 / 5e4, 1e-12);
    v_->ClearPropellantResources();
    EXPECT_EQ(v_->GetPropellantCount(), 0u);
    EXPECT_EQ(v_->GetMass(), 100);
}

TEST_F(VesselMembers, TankSettersKeepTheContentWithinTheMaximum) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(100, 80, 0.9);
    struct Case {
        const char* what;
        double maxMass;
        double expectMax, expectMass;
    } cases[] = {{"a larger maximum keeps the content", 200, 200, 80},
                 {"a smaller maximum cuts it", 50, 50, 50},
                 {"a negative maximum is none", -5, 0, 0}};
    // The cases build on one another: the 80 kg survive the rise to 200, are cut to 50 by the
    // second case, and vanish with the third. Reordering them changes the expected masses.
    for (const Case& c : cases) {
        v_->SetPropellantMaxMass(tank, c.maxMass);
        EXPECT_EQ(v_->GetPropellantMaxMass(tank), c.expectMax) << c.what;
        EXPECT_EQ(v_->GetPropellantMass(tank), c.expectMass) << c.what;
    }
    EXPECT_NEAR(v_->GetPropellantEfficiency(tank), 0.9, 1e-12);
    v_->SetPropellantEfficiency(tank, 0.5);
    EXPECT_EQ(v_->GetPropellantEfficiency(tank), 0.5);
}

TEST_F(VesselMembers, TheOlderFuelCallsUseTheDefaultTankElseTheFirst) {
    v_->SetMaxFuelMass(300);   // no tank yet: one is made, empty
    ASSERT_EQ(v_->GetPropellantCount(), 1u);
    EXPECT_EQ(v_->GetMaxFuelMass(), 300);
    EXPECT_EQ(v_->GetFuelMass(), 0);
    PROPELLANT_HANDLE first = v_->GetPropellantHandleByIndex(0);
    // This tank starts with its full 40 kg, yet the first one remains the default until another is
    // set.
    PROPELLANT_HANDLE second = v_->CreatePropellantResource(40);
    EXPECT_EQ(v_->GetDefaultPropellantResource(), first);
    v_->SetDefaultPropellantResource(second);
    EXPECT_EQ(v_->GetDefaultPropellantResource(), second);
    // The older calls now act on the second tank: its content becomes 25 while its maximum stays
    // 40.
    v_->SetFuelMass(25);
    EXPECT_EQ(v_->GetPropellantMass(second), 25);
    EXPECT_EQ(v_->GetFuelMass(), 25);
    EXPECT_EQ(v_->GetMaxFuelMass(), 40);
    PROPELLANT_HANDLE gone = second;
    v_->DelPropellantResource(gone);
    EXPECT_EQ(v_->GetDefaultPropellantResource(), first) << "back to the first";
}

TEST_F(VesselMembers, ADeletedThrusterLeavesItsGroups) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    THRUSTER_HANDLE th[2] = {v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1e3, tank),
                             v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1e3, tank)};
    THGROUP_HANDLE main = v_->CreateThrusterGroup(th, 2, THGROUP_MAIN);
    // The user group holds only th[0], while the main group holds both thrusters, so deleting
    // th[0] empties one group and shortens the other.
    THGROUP_HANDLE user = v_->CreateThrusterGroup(th, 1, THGROUP_USER);
    EXPECT_TRUE(v_->ThrusterGroupDefined(THGROUP_MAIN));
    EXPECT_FALSE(v_->ThrusterGroupDefined(THGROUP_HOVER));
    EXPECT_EQ(v_->GetThrusterGroupHandle(THGROUP_MAIN), main);
    EXPECT_EQ(v_->GetUserThrusterGroupCount(), 1u);
    EXPECT_EQ(v_->GetUserThrusterGroupHandleByIndex(0), user);
    EXPECT_EQ(v_->GetUserThrusterGroupHandleByIndex(1), nullptr);
    THRUSTER_HANDLE gone = th[0];
    EXPECT_TRUE(v_->DelThruster(gone));
    EXPECT_EQ(gone, nullptr);
    // gone is null by now, and deleting a null handle is refused with false.
    EXPECT_FALSE(v_->DelThruster(gone));
    EXPECT_EQ(v_->GetThrusterCount(), 1u);
    EXPECT_EQ(v_->GetGroupThrusterCount(main), 1u);
    // The remaining thruster moves up to index 0, so an index into a group does not survive a
    // deletion, though the handle does.
    EXPECT_EQ(v_->GetGroupThruster(main, 0), th[1]);
    EXPECT_EQ(v_->GetGroupThrusterCount(user), 0u);
    v_->ClearThrusterDefinitions();
    EXPECT_EQ(v_->GetThrusterCount(), 0u);
    EXPECT_FALSE(v_->ThrusterGroupDefined(THGROUP_MAIN));
}

TEST_F(VesselMembers, ThrusterSettersAndTheirGetters) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    THRUSTER_HANDLE th = v_->CreateThruster(_V(1, 0, 0), _V(0, 0, 2), 1e3, tank, 3e3);
    VECTOR3 pos, dir;
    v_->GetThrusterDir(th, dir);
    EXPECT_EQ(dir.z, 1) << "made unit";
    v_->SetThrusterRef(th, _V(0, 2, 0));
    v_->GetThrusterRef(th, pos);
    EXPECT_EQ(pos.y, 2);
    v_->SetThrusterMax0(th, 2e3);
    EXPECT_EQ(v_->GetThrusterMax0(th), 2e3);
    v_->SetThrusterIsp(th, 4e3);
    EXPECT_EQ(v_->GetThrusterIsp0(th), 4e3);
    EXPECT_EQ(v_->GetThrusterIsp(th), 4e3) << "no atmosphere: the vacuum Isp";
    v_->SetThrusterIsp(th, 4e3, 2e3, 1e5);
    // The Isp runs linearly with pressure from 4e3 in vacuum to 2e3 at the reference of 1e5 Pa, so
    // halfway, at 5e4 Pa, it is 3e3.
    EXPECT_EQ(v_->GetThrusterIsp(th, 5e4), 3e3);
    // The older interface's Isp is a value of the vessel's own; setting the thruster's Isp above
    // has not changed it.
    EXPECT_EQ(v_->GetISP(), 5e4);
    v_->SetISP(1e4);
    EXPECT_EQ(v_->GetISP(), 1e4);
    // Levels stay within 0 and 1.
    struct Case {
        double inc, level;
    } cases[] = {{0.25, 0.25}, {1.0, 1.0}, {-0.5, 0.5}, {-2.0, 0.0}};
    // The increments add up from level 0: 0.25, then 1.25 cut to 1, then 0.5, then -1.5 raised to
    // 0. These fractions are exact in binary, so equality can be tested.
    for (const Case& c : cases) {
        v_->IncThrusterLevel(th, c.inc);
        EXPECT_EQ(v_->GetThrusterLevel(th), c.level) << c.inc;
    }
    // The force and torque at full level: 2 kN along +z at (0, 2, 0).
    v_->SetThrusterLevel(th, 1);
    VECTOR3 F, T;
    // The torque is the position crossed with the force: (0, 2, 0) x (0, 0, 2e3) has x = 2 * 2e3 =
    // 4e3 and nothing on the other axes. No frame has to run first.
    v_->GetThrusterMoment(th, F, T);
    EXPECT_EQ(F.z, 2e3);
    EXPECT_EQ(T.x, 4e3);
    EXPECT_EQ(T.y, 0);
    EXPECT_EQ(T.z, 0);
}

TEST_F(VesselMembers, ASingleStepLevelActsInOneFrameOnly) {
    v_->SetEmptyMass(90);
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    THRUSTER_HANDLE th = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1e3, tank);
    v_->SetThrusterLevel(th, 0.2);
    v_->SetThrusterLevel_SingleStep(th, 1);
    EXPECT_EQ(v_->GetThrusterLevel(th), 1);
    Run(0.1, 0.1);
    // One frame at full level gives 1e3 * 0.1 / 100 = 1 m/s; the lasting level would give 0.2. The
    // mass is the 100 kg from the start of the frame: taking off the 0.002 kg burnt in it would
    // already miss the tolerance.
    EXPECT_NEAR(Velocity().z, 1e3 * 0.1 / 100, 1e-12);
    EXPECT_NEAR(v_->GetThrusterLevel(th), 0.2, 1e-12);
}

TEST_F(VesselMembers, AttitudeLevelsGoToTheGroupsOfEachAxis) {
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    const THGROUP_TYPE types[] = {THGROUP_ATT_PITCHUP, THGROUP_ATT_PITCHDOWN, THGROUP_ATT_YAWLEFT,
                                  THGROUP_ATT_YAWRIGHT, THGROUP_ATT_BANKLEFT, THGROUP_ATT_BANKRIGHT,
                                  THGROUP_ATT_RIGHT, THGROUP_ATT_LEFT, THGROUP_ATT_UP,
                                  THGROUP_ATT_DOWN, THGROUP_ATT_FORWARD, THGROUP_ATT_BACK};
    for (THGROUP_TYPE type : types) {
        THRUSTER_HANDLE th = v_->CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 10, tank);
        v_->CreateThrusterGroup(&th, 1, type);
    }
    // The sign picks one group of each opposed pair and the other goes to 0: +x is pitch up, -y
    // yaw right, +z bank left. The getter puts the pair back together into one signed number.
    v_->SetAttitudeRotLevel(_V(0.5, -0.25, 1));
    struct Case {
        THGROUP_TYPE type;
        double level;
    } cases[] = {{THGROUP_ATT_PITCHUP, 0.5}, {THGROUP_ATT_PITCHDOWN, 0},  {THGROUP_ATT_YAWLEFT, 0},
                 {THGROUP_ATT_YAWRIGHT, 0.25}, {THGROUP_ATT_BANKLEFT, 1}, {THGROUP_ATT_BANKRIGHT, 0}};
    for (const Case& c : cases) EXPECT_EQ(v_->GetThrusterGroupLevel(c.type), c.level) << c.type;
    VECTOR3 rot;
    v_->GetAttitudeRotLevel(rot);
    EXPECT_EQ(rot.x, 0.5);
    EXPECT_EQ(rot.y, -0.25);
    EXPECT_EQ(rot.z, 1);
    // Axis 2 is forward and back, and a negative level goes to the back group.
    v_->SetAttitudeLinLevel(2, -1);
    EXPECT_EQ(v_->GetThrusterGroupLevel(THGROUP_ATT_BACK), 1);
    EXPECT_EQ(v_->GetThrusterGroupLevel(THGROUP_ATT_FORWARD), 0);
    // The older interface: every attitude group at once.
    v_->SetEngineLevel(ENGINE_ATTITUDE, 0.75);
    for (THGROUP_TYPE type : types) EXPECT_EQ(v_->GetThrusterGroupLevel(type), 0.75) << type;
    EXPECT_EQ(v_->GetEngineLevel(ENGINE_ATTITUDE), 0.75);
    // Twelve thrusters of 10 N are defined, but the answer is the thrust of one group, not the sum
    // of 120.
    EXPECT_EQ(v_->GetMaxThrust(ENGINE_ATTITUDE), 10);
    EXPECT_EQ(v_->GetEngineLevel(ENGINE_MAIN), 0) << "no main group";
}

TEST_F(VesselMembers, AForceActsOverTheNextUpdateOnly) {
    v_->SetEmptyMass(200);
    // Forward in the vessel's frame, which is turned a quarter about y: +z
    // becomes the global +x.
    v_->SetRotationMatrix(MATRIX3{{0, 0, 1, 0, 1, 0, -1, 0, 0}});
    // The first force acts at the centre. The second acts 1 m off it and so also turns the vessel,
    // but it still moves the centre of mass in full, along y, an axis that the matrix leaves
    // alone.
    v_->AddForce(_V(0, 0, 400), _V(0, 0, 0));
    v_->AddForce(_V(0, 200, 0), _V(1, 0, 0));
    Run(0.5, 0.5);
    VECTOR3 vel = Velocity();
    EXPECT_DOUBLE_EQ(vel.x, 400 * 0.5 / 200);
    EXPECT_DOUBLE_EQ(vel.y, 200 * 0.5 / 200);
    EXPECT_EQ(vel.z, 0);
    VECTOR3 pos;
    v_->GetGlobalPos(pos);
    // The position advances with the velocity reached at the end of the frame, 1 m/s for 0.5 s.
    // The velocity at its start would give 0, the mean of both 0.25.
    EXPECT_DOUBLE_EQ(pos.x, 1.0 * 0.5);
    VECTOR3 F;
    EXPECT_TRUE(v_->GetForceVector(F));
    // The force vector is in the vessel's frame: the 400 N stay on z here, although they pushed
    // the vessel along the global x.
    EXPECT_EQ(F.z, 400);
    EXPECT_EQ(F.y, 200);
    EXPECT_FALSE(v_->GetThrustVector(F)) << "no thrust";
    Run(0.5, 0.5);
    EXPECT_DOUBLE_EQ(Velocity().x, vel.x) << "not applied again";
    v_->GetForceVector(F);
    EXPECT_EQ(F.z, 0);
}

TEST_F(VesselMembers, ThrustShowsInTheThrustAndForceVectors) {
    v_->SetEmptyMass(100);
    THRUSTER_HANDLE th = v_->CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 500, v_->CreatePropellantResource(10));
    v_->SetThrusterLevel(th, 1);
    v_->AddForce(_V(0, 0, -50), _V(0, 0, 0));
    Run(0.1, 0.1);
    VECTOR3 T, F;
    EXPECT_TRUE(v_->GetThrustVector(T));
    // Thrust alone is on y and the added force alone on z, so the thrust vector can be told from
    // the total, which has both.
    EXPECT_EQ(T.y, 500);
    EXPECT_TRUE(v_->GetForceVector(F));
    EXPECT_EQ(F.y, 500);
    EXPECT_EQ(F.z, -50);
}

TEST_F(VesselMembers, TheOrientationsAnglesAndItsMatrixAgree) {
    // Different angle triples can describe the same orientation. These stay in the range where the
    // getter gives back the very triple that was set.
    const VECTOR3 cases[] = {_V(0, 0, 0), _V(0.3, 0, 0), _V(0, -0.7, 0), _V(0, 0, 1.2), _V(0.4, 0.5, -2.0)};
    for (const VECTOR3& arot : cases) {
        v_->SetGlobalOrientation(arot);
        VECTOR3 back;
        v_->GetGlobalOrientation(back);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back.data[i], arot.data[i], 1e-12) << i;
        // The matrix stays a rotation: a vector keeps its length.
        VECTOR3 g;
        v_->GlobalRot(_V(1, 2, 3), g);
        EXPECT_NEAR(std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z), std::sqrt(14.0), 1e-12);
    }
    // The round trip and the length would both pass if the matrix turned the wrong way, so one
    // known direction settles the sense.
    v_->SetGlobalOrientation(_V(0, 0, PI05));   // a quarter about z: x goes to y
    VECTOR3 g;
    v_->GlobalRot(_V(1, 0, 0), g);
    EXPECT_NEAR(g.y, 1, 1e-12);
}

TEST_F(VesselMembers, ThePositionOnThePlanetAndTheHorizon) {
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    simhost::SetPlanetRadius(earth, 1000);
    struct Case {
        VECTOR3 pos;
        double lng, lat, rad;
    } cases[] = {{_V(2000, 0, 0), 0, 0, 2000}, {_V(0, 0, 1500), PI05, 0, 1500}, {_V(0, 3000, 0), 0, PI05, 3000}};
    for (const Case& c : cases) {
        simhost::PlaceObject(h_, c.pos, _V(0, 0, 0));
        double lng, lat, rad;
        EXPECT_EQ(v_->GetEquPos(lng, lat, rad), earth);
        EXPECT_NEAR(lng, c.lng, 1e-12);
        EXPECT_NEAR(lat, c.lat, 1e-12);
        EXPECT_NEAR(rad, c.rad, 1e-12);
    }
    // On the equator at +x: up is the global +x. The vessel's +x in the horizon
    // frame is up, and back again.
    simhost::PlaceObject(h_, _V(2000, 0, 0), _V(0, 0, 0));
    VECTOR3 h, back;
    v_->HorizonRot(_V(1, 0, 0), h);
    // In the horizon frame y is up.
    EXPECT_NEAR(h.y, 1, 1e-12);
    v_->HorizonInvRot(h, back);
    EXPECT_NEAR(back.x, 1, 1e-12);
}

TEST_F(VesselMembers, NavigationModesAreKept) {
    EXPECT_TRUE(v_->ActivateNavmode(NAVMODE_HLEVEL));
    EXPECT_TRUE(v_->GetNavmodeState(NAVMODE_HLEVEL));
    EXPECT_TRUE(v_->DeactivateNavmode(NAVMODE_HLEVEL));
    EXPECT_FALSE(v_->GetNavmodeState(NAVMODE_HLEVEL));
    EXPECT_FALSE(v_->ActivateNavmode(99));
    v_->SetHoverHoldAltitude(120, true);
    double alt;
    bool terrain;
    // The return value tells whether the hold is on, but the stored altitude and terrain flag are
    // filled in either way.
    EXPECT_FALSE(v_->GetHoverHoldAltitude(alt, terrain)) << "the hold is off";
    EXPECT_EQ(alt, 120);
    EXPECT_TRUE(terrain);
    v_->ActivateNavmode(NAVMODE_HOLDALT);
    EXPECT_TRUE(v_->GetHoverHoldAltitude(alt, terrain));
    EXPECT_EQ(v_->SetAttitudeMode(RCS_ROT), true);
    // ToggleAttitudeMode returns the new mode, so getting RCS_LIN first also shows that RCS_ROT
    // had been set.
    EXPECT_EQ(v_->ToggleAttitudeMode(), RCS_LIN);
    EXPECT_EQ(v_->ToggleAttitudeMode(), RCS_ROT);
    v_->SetADCtrlMode(7);
    EXPECT_EQ(v_->GetADCtrlMode(), 7u);
}

TEST_F(VesselMembers, RadiosHaveTheirChannels) {
    v_->InitNavRadios(2);
    EXPECT_EQ(v_->GetNavCount(), 2u);
    struct Case {
        DWORD n, ch;
        bool set;
    } cases[] = {{0, 12, true}, {1, 639, true}, {2, 5, false}, {0, 640, false}};
    for (const Case& c : cases) EXPECT_EQ(v_->SetNavChannel(c.n, c.ch), c.set) << c.n << " " << c.ch;
    EXPECT_EQ(v_->GetNavChannel(0), 12u);
    EXPECT_EQ(v_->GetNavRecv(1), 639u);
    // Channels are 0.05 MHz apart from 108.00: 108 + 12 * 0.05 = 108.6. The wider tolerance leaves
    // room for single precision.
    EXPECT_NEAR(v_->GetNavRecvFreq(0), 108.6, 1e-5);
}

TEST_F(VesselMembers, DocksAndAttachmentsAreRecords) {
    DOCKHANDLE a = v_->CreateDock(_V(0, 0, 1), _V(0, 0, 1), _V(0, 1, 0));
    DOCKHANDLE b = v_->CreateDock(_V(0, 0, -1), _V(0, 0, -1), _V(0, 1, 0));
    EXPECT_EQ(v_->DockCount(), 2u);
    EXPECT_EQ(v_->GetDockIndex(b), 1);
    v_->MoveDock(b, _V(0, 0, -2), _V(0, 0, -1), _V(0, 1, 0));
    VECTOR3 pos, dir, rot;
    v_->GetDockParams(b, pos, dir, rot);
    EXPECT_EQ(pos.z, -2);
    EXPECT_TRUE(v_->DelDock(a));
    // The handle is passed by value, so a keeps its old value, and the second call finds no dock
    // for it.
    EXPECT_FALSE(v_->DelDock(a));
    // Dock indices close up after a deletion, while the handle of b remains good.
    EXPECT_EQ(v_->GetDockIndex(b), 0);

    OBJHANDLE hChild = simCreateVessel("Child");
    VESSEL* child = oapiGetVesselInterface(hChild);
    ATTACHMENTHANDLE toChild = v_->CreateAttachment(false, _V(0, 1, 0), _V(0, 1, 0), _V(0, 0, 1), "PAYLOAD");
    ATTACHMENTHANDLE toParent = child->CreateAttachment(true, _V(0, 0, 0), _V(0, -1, 0), _V(0, 0, 1), "PAYLOAD");
    EXPECT_STREQ(v_->GetAttachmentId(toChild), "PAYLOAD");
    EXPECT_EQ(v_->AttachmentCount(false), 1u);
    EXPECT_EQ(v_->AttachmentCount(true), 0u);
    EXPECT_EQ(v_->GetAttachmentHandle(false, 0), toChild);
    EXPECT_EQ(v_->GetAttachmentIndex(toChild), 0u);
    // The vessel's own attachment comes first, then the child's. A refusal must change nothing,
    // since the next call joins the same two points.
    EXPECT_FALSE(v_->AttachChild(hChild, toParent, toChild)) << "the wrong way round";
    EXPECT_TRUE(v_->AttachChild(hChild, toChild, toParent));
    EXPECT_EQ(v_->GetAttachmentStatus(toChild), hChild);
    EXPECT_EQ(child->GetAttachmentStatus(toParent), h_);
    // An attachment in use cannot be deleted; it has to be detached first, which clears the status
    // on both vessels.
    EXPECT_FALSE(v_->DelAttachment(toChild)) << "attached";
    EXPECT_TRUE(v_->DetachChild(toChild));
    EXPECT_EQ(v_->GetAttachmentStatus(toChild), nullptr);
    EXPECT_EQ(child->GetAttachmentStatus(toParent), nullptr);
    EXPECT_TRUE(v_->DelAttachment(toChild));
    EXPECT_EQ(v_->AttachmentCount(false), 0u);
}

TEST_F(VesselMembers, TheNewerStatusHasThePositionAndOrientation) {
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    simhost::PlaceObject(earth, _V(100, 0, 0), _V(0, 0, 0));
    simhost::PlaceObject(h_, _V(100, 0, 7000), _V(0, 5, 0));
    v_->SetGlobalOrientation(_V(0, 0.5, 0));
    VESSELSTATUS2 vs{};
    // The version must be set before the call, since it tells GetStatusEx which layout the pointer
    // refers to.
    vs.version = 2;
    v_->GetStatusEx(&vs);
    EXPECT_EQ(vs.rbody, earth);
    EXPECT_EQ(vs.rpos.z, 7000);
    // Position and velocity are relative to the reference body: the planet and the vessel share
    // the global x of 100, which cancels out.
    EXPECT_EQ(vs.rpos.x, 0);
    EXPECT_EQ(vs.rvel.y, 5);
    EXPECT_NEAR(vs.arot.y, 0.5, 1e-12);
}

}  // namespace
