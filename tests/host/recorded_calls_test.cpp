// What a vessel's module sets up that the stand-in accepts without effect
// (meshes, exhausts, animations, airfoils, docks, the camera, ...): the handles
// and indices it answers are the simulator's kind, and all of it reads back.
#include "simworld.h"
#include "Orbitersdk.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each test here drives one fresh vessel through its VESSEL interface and then compares the full
// list of what the host recorded for it, flattened to text by Items(), with the lines it expects.
// Because the whole list is compared in order, an extra, missing or moved record fails a test just
// as a wrong value does. Handles, indices and refusals are checked directly at the calls that
// answer them. SetUp makes the vessel and TearDown deletes it by its handle, so no test starts
// with another's records.
class Recorded : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the bodies can use v_ without
    // checking it.
    void SetUp() override {
        hVessel_ = simCreateVessel("Dressed");
        v_ = oapiGetVesselInterface(hVessel_);
        ASSERT_NE(v_, nullptr);
    }
    void TearDown() override { simDeleteObject(hVessel_); }
    // "kind: made [setting]" (without what is empty) for each recorded item, in the order made.
    std::vector<std::string> Items() const {
        std::vector<std::string> lines;
        // The two optional parts are independent: made "Cargo at 0,1,0" with setting "visibility
        // 1" gives "mesh: Cargo at 0,1,0 [visibility 1]", while a transponder has no made part and
        // gives "transponder [on]".
        for (const simhost::RecordedItem& item : simhost::RecordedItems(hVessel_))
            lines.push_back(item.kind + (item.made.empty() ? "" : ": " + item.made) +
                            (item.setting.empty() ? "" : " [" + item.setting + "]"));
        return lines;
    }

    OBJHANDLE hVessel_ = nullptr;
    VESSEL* v_ = nullptr;
};

// Meshes and exhausts are numbered separately: the first exhaust answers 0 although two meshes are
// already recorded.
TEST_F(Recorded, MeshesAndExhaustsCountFromZero) {
    const VECTOR3 ofs = _V(0, 1, 0);
    EXPECT_EQ(v_->AddMesh("ShuttlePB"), 0u);
    EXPECT_EQ(v_->AddMesh("Cargo", &ofs), 1u);
    // The setting attaches to the record of mesh 1. Mesh 0 never gets one, so its line has no
    // brackets.
    v_->SetMeshVisibilityMode(1, MESHVIS_EXTERNAL);
    EXPECT_EQ(v_->GetMesh(nullptr, 0), nullptr) << "no visual without a renderer";
    // The tank and the thruster add no lines of their own to the list; the exhausts refer to the
    // thruster by its index, 0.
    PROPELLANT_HANDLE tank = v_->CreatePropellantResource(10);
    THRUSTER_HANDLE th = v_->CreateThruster(_V(0, 0, -1), _V(0, 0, 1), 100, tank);
    EXPECT_EQ(v_->AddExhaust(th, 8, 1), 0u);
    EXPECT_EQ(v_->AddExhaust(th, 4, 0.5, 2.0), 1u);
    PSTREAM_HANDLE stream = v_->AddExhaustStream(th);
    EXPECT_NE(stream, nullptr);
    EXPECT_EQ(Items(), (std::vector<std::string>{
                           "mesh: ShuttlePB",
                           "mesh: Cargo at 0,1,0 [visibility 1]",
                           "exhaust: thruster 0 length 8 width 1",
                           "exhaust: thruster 0 length 4 width 0.5 offset 2",
                           "exhaust stream: thruster 0",
                       }));
    // This drops both mesh records but leaves the two exhausts and the stream, so one new mesh
    // brings the list to four.
    v_->ClearMeshes();
    EXPECT_EQ(v_->AddMesh("Again"), 0u) << "a cleared vessel's meshes count anew";
    EXPECT_EQ(Items().size(), 4u);
}

TEST_F(Recorded, AnimationsKeepTheirLatestState) {
    const UINT gear = v_->CreateAnimation(0);
    // This animation is never moved, so its record still shows the initial state it was made with,
    // 1.
    const UINT door = v_->CreateAnimation(1);
    EXPECT_EQ(gear, 0u);
    EXPECT_EQ(door, 1u);
    UINT groups[] = {1, 2};
    MGROUP_ROTATE turn(0, groups, 2, _V(0, 0, 0), _V(1, 0, 0), 1.5f);
    ANIMATIONCOMPONENT_HANDLE strut = v_->AddAnimationComponent(gear, 0, 0.5, &turn);
    // Passing the first component as parent is what adds "under a parent" to the record; the
    // rotation's axis and angle are not part of the text.
    ANIMATIONCOMPONENT_HANDLE wheel = v_->AddAnimationComponent(gear, 0.5, 1, &turn, strut);
    EXPECT_NE(strut, nullptr);
    EXPECT_NE(wheel, strut);
    EXPECT_EQ(v_->AddAnimationComponent(7, 0, 1, &turn), nullptr) << "no such animation";
    // A hundred calls leave a single record holding the last value, 99 / 100.0 = 0.99, rather than
    // one record per frame.
    for (int frame = 0; frame < 100; ++frame) EXPECT_TRUE(v_->SetAnimation(gear, frame / 100.0));
    // Animations 0 and 1 exist, so 2 is the first index past the end.
    EXPECT_FALSE(v_->SetAnimation(2, 0.5));
    // Sequences are counted apart from animations: this one is recorded as sequence 0 although two
    // animations precede it.
    const UINT seq = v_->RegisterAnimSequence(0);
    EXPECT_TRUE(v_->AddAnimComp(seq, nullptr));
    EXPECT_TRUE(v_->SetAnimState(seq, 0.25));
    EXPECT_FALSE(v_->SetAnimState(seq + 1, 0.25));
    EXPECT_EQ(Items(), (std::vector<std::string>{
                           "animation: initial 0 [state 0.99]",
                           "animation: initial 1 [state 1]",
                           "animation component: animation 0 from 0 to 0.5 rotate",
                           "animation component: animation 0 from 0.5 to 1 rotate under a parent",
                           "animation sequence: initial 0 [state 0.25]",
                           "sequence component: sequence 0",
                       }));
}

TEST_F(Recorded, DocksAndAttachmentsKeepTheirParameters) {
    EXPECT_EQ(v_->DockCount(), 0u);
    // Without a handle, the call makes port 0 on a vessel that has none, taking the count from 0
    // to 1.
    v_->SetDockParams(_V(0, 0, 5), _V(0, 0, 1), _V(0, 1, 0));
    ASSERT_EQ(v_->DockCount(), 1u);
    DOCKHANDLE port = v_->GetDockHandle(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(v_->GetDockHandle(1), nullptr);
    // With a handle, the call rewrites that port in place, which is why the list ends with one
    // dock, at z 6, and not two.
    v_->SetDockParams(port, _V(0, 0, 6), _V(0, 0, 1), _V(1, 0, 0));
    VECTOR3 pos, dir, rot;
    v_->GetDockParams(port, pos, dir, rot);
    EXPECT_EQ(pos.z, 6);
    EXPECT_EQ(rot.x, 1);
    EXPECT_EQ(v_->GetDockStatus(port), nullptr);
    EXPECT_NE(v_->Dock(hVessel_, 0, 0, 0), 0) << "nothing docks here";
    EXPECT_FALSE(v_->Undock(0));

    ATTACHMENTHANDLE hook = v_->CreateAttachment(false, _V(0, -2, 0), _V(0, -1, 0), _V(0, 0, 1), "GS");
    // The first argument picks "to parent" over "to child", and the trailing true is what the
    // record shows as "loose".
    ATTACHMENTHANDLE tow = v_->CreateAttachment(true, _V(0, 2, 0), _V(0, 1, 0), _V(0, 0, 1), "XS", true);
    EXPECT_NE(hook, nullptr);
    EXPECT_NE(hook, tow);
    v_->GetAttachmentParams(tow, pos, dir, rot);
    EXPECT_EQ(pos.y, 2);
    EXPECT_EQ(v_->GetAttachmentStatus(hook), nullptr);
    // Another vessel's port is none of this one's.
    OBJHANDLE hOther = simCreateVessel("Other");
    VESSEL* other = oapiGetVesselInterface(hOther);
    other->GetDockParams(port, pos, dir, rot);
    EXPECT_EQ(pos.z, 0);
    // TearDown deletes only the fixture's own vessel, so the second one has to be deleted here.
    simDeleteObject(hOther);
    EXPECT_EQ(Items(), (std::vector<std::string>{
                           "dock: port 0 [pos 0,0,6 dir 0,0,1 rot 1,0,0]",
                           "attachment: to child GS [pos 0,-2,0 dir 0,-1,0 rot 0,0,1]",
                           "attachment: to parent XS loose [pos 0,2,0 dir 0,1,0 rot 0,0,1]",
                       }));
}

// Two callbacks are needed because CreateAirfoil takes the plain signature and CreateAirfoil3 the
// one with the vessel and a context pointer. Both write zero to every output.
void Lift(double, double, double, double* cl, double* cm, double* cd) { *cl = *cm = *cd = 0; }
void LiftEx(VESSEL*, double, double, double, void*, double* cl, double* cm, double* cd) { *cl = *cm = *cd = 0; }

TEST_F(Recorded, AerodynamicsCameraAndRadiosAreSettingsOfTheirOwn) {
    v_->CreateAirfoil(LIFT_VERTICAL, _V(0, 0, -0.3), Lift, 5, 90, 1.5);
    AIRFOILHANDLE fin = v_->CreateAirfoil3(LIFT_HORIZONTAL, _V(0, 0, -4), LiftEx, nullptr, 2, 10, 1);
    EXPECT_NE(fin, nullptr);
    v_->CreateControlSurface(AIRCTRL_ELEVATOR, 1.5, 1.7, _V(0, 0, -7.2), AIRCTRL_AXIS_XPOS, 0);
    v_->SetCW(0.09, 0.09, 2, 1.4);
    v_->SetPMI(_V(15.5, 22.1, 7.7));
    // A setting that exists once per vessel is overwritten: only 16,22,8 remains, at the place in
    // the list where the first call put it.
    v_->SetPMI(_V(16, 22, 8));
    v_->SetTouchdownPoints(_V(0, -1, 3), _V(-1, -1, -3), _V(1, -1, -3));
    v_->SetCameraOffset(_V(0, 0.8, 0));
    v_->SetCameraDefaultDirection(_V(0, 0, 1), 0.1);
    v_->EnableTransponder(true);
    EXPECT_TRUE(v_->SetNavRecv(0, 20));
    EXPECT_TRUE(v_->SetNavRecv(1, 7));
    // Receivers are keyed by index, so this replaces channel 20 in receiver 0's record, which
    // stays ahead of receiver 1.
    EXPECT_TRUE(v_->SetNavRecv(0, 21));
    EXPECT_EQ(v_->GetNavSource(0), nullptr);
    // Both airfoils go while the control surface stays. The airfoil made next is therefore listed
    // last, after the radios.
    v_->ClearAirfoilDefinitions();
    v_->CreateAirfoil(LIFT_VERTICAL, _V(0, 0, 0), Lift, 1, 2, 3);
    EXPECT_EQ(Items(), (std::vector<std::string>{
                           "control surface: elevator area 1.5 dCl 1.7 at 0,0,-7.2 axis 3 animation 0",
                           "drag coefficients [0.09,0.09,2,1.4]",
                           "principal moments [16,22,8]",
                           "touchdown points [0,-1,3 -1,-1,-3 1,-1,-3]",
                           "camera offset [0,0.8,0]",
                           "camera direction [0,0,1 tilt 0.1]",
                           "transponder [on]",
                           "nav receiver: 0 [channel 21]",
                           "nav receiver: 1 [channel 7]",
                           "airfoil: vertical at 0,0,0 chord 1 area 2 aspect 3",
                       }));
}

TEST_F(Recorded, QuestionsMakeNothing) {
    VECTOR3 pos, dir, rot;
    // The fixture's own address serves as a handle that is not null and yet names no port.
    v_->GetDockParams(reinterpret_cast<DOCKHANDLE>(this), pos, dir, rot);
    EXPECT_EQ(v_->DockCount(), 0u);
    EXPECT_FALSE(v_->SetAnimation(0, 1));
    EXPECT_TRUE(simhost::RecordedItems(hVessel_).empty());
}

}  // namespace

namespace {

using RecordedMore = Recorded;

// The suite name comes from the alias, but the fixture is the same class, so SetUp, TearDown and
// Items() work unchanged.
TEST_F(RecordedMore, AirfoilsControlSurfacesAndStreamsGoWhenDeleted) {
    AIRFOILHANDLE wing = v_->CreateAirfoil2(LIFT_VERTICAL, _V(0, 0, -1), nullptr, 5, 40, 2);
    AIRFOILHANDLE fin = v_->CreateAirfoil4(_V(0, 1, -4), nullptr, nullptr, 2, 8, 1);
    CTRLSURFHANDLE elevator = v_->CreateControlSurface3(AIRCTRL_ELEVATOR, 1.5, 1.2, _V(0, 0, -7), AIRCTRL_AXIS_XPOS,
                                                        0.5);
    PSTREAM_HANDLE smoke = v_->AddParticleStream(nullptr, _V(0, 0, -5), _V(0, 0, -1), nullptr);
    EXPECT_NE(wing, nullptr);
    EXPECT_NE(fin, wing);
    VECTOR3 ref;
    // Starting from -1 shows that the call really writes the chord: it reads back 0, although the
    // airfoil was made with chord 2. The null arguments are outputs the caller does not want.
    double chord = -1;
    EXPECT_TRUE(v_->GetAirfoilParam(fin, &ref, nullptr, nullptr, &chord, nullptr, nullptr));
    EXPECT_EQ(ref.y, 1);
    EXPECT_EQ(chord, 0) << "only the reference is kept";
    EXPECT_EQ(Items(), (std::vector<std::string>{
                           "airfoil: vertical at 0,0,-1 chord 5 area 40 aspect 2",
                           "airfoil: force and moment at 0,1,-4 chord 2 area 8 aspect 1",
                           "control surface: elevator area 1.5 dCl 1.2 at 0,0,-7 axis 3 delay 0.5",
                           "particle stream: at 0,0,-5 towards 0,0,-1",
                       }));
    // Each deletion answers whether the handle named one; a second finds none.
    struct Case {
        const char* what;
        // Captureless lambdas convert to this plain function pointer, which lets one loop run
        // three different deletion methods.
        bool (*del)(VESSEL*, void*);
        void* handle;
    } cases[] = {
        {"airfoil", [](VESSEL* v, void* h) { return v->DelAirfoil(h); }, wing},
        {"control surface", [](VESSEL* v, void* h) { return v->DelControlSurface(h); }, elevator},
        {"stream", [](VESSEL* v, void* h) { return v->DelExhaustStream(h); }, smoke},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.del(v_, c.handle)) << c.what;
        EXPECT_FALSE(c.del(v_, c.handle)) << c.what;
    }
    EXPECT_EQ(Items(), (std::vector<std::string>{"airfoil: force and moment at 0,1,-4 chord 2 area 8 aspect 1"}));
    // The deleted airfoil's old handle is refused, though another airfoil still exists.
    EXPECT_FALSE(v_->GetAirfoilParam(wing, &ref, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// A light leaves a record even though its handle is null and the emitter count stays 0; the
// colours and attenuation values do not appear in the text.
TEST_F(RecordedMore, LightsAreRecordedAndNoEmitterIsMade) {
    const COLOUR4 white = {1, 1, 1, 1};
    EXPECT_EQ(v_->AddPointLight(_V(0, 2, 0), 50, 1, 0, 0, white, white, white), nullptr);
    EXPECT_EQ(v_->AddSpotLight(_V(0, 0, 5), _V(0, 0, 1), 100, 1, 0, 0, 0.5, 0.75, white, white, white), nullptr);
    EXPECT_EQ(v_->LightEmitterCount(), 0u);
    EXPECT_EQ(Items(), (std::vector<std::string>{
                           "point light: at 0,2,0 range 50",
                           "spot light: at 0,0,5 towards 0,0,1 range 100 umbra 0.5 penumbra 0.75",
                       }));
}

}  // namespace
