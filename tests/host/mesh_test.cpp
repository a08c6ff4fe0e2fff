// Meshes on the stand-in host: a mesh file read back through the SDK's calls,
// the group edits, a mesh that is not there, a vessel's own copies of its
// meshes, and animations that move their groups.
#include "hostapp.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Three groups: a triangle, a square door (x 2 to 3) and a group of bare
// points; the door inherits the hull's texture, the points have no material.
const char kShip[] =
    "MSHX1\n"
    "GROUPS 3\n"
    "LABEL hull\n"
    "MATERIAL 1\n"
    "TEXTURE 1\n"
    "GEOM 3 1  ; a triangle\n"
    "0 0 0  0 0 -1  0 0\n"
    "1 0 0  0 0 -1  1 0\n"
    "0 1 0  0 0 -1  0 1\n"
    "0 1 2\n"
    "LABEL door\n"
    "MATERIAL 2\n"
    "FLAG 2\n"
    "GEOM 4 2\n"
    "2 0 0  0 0 -1  0 0\n"
    "3 0 0  0 0 -1  1 0\n"
    "3 1 0  0 0 -1  1 1\n"
    "2 1 0  0 0 -1  0 1\n"
    "0 1 2\n"
    "0 2 3\n"
    "MATERIAL 0\n"
    "GEOM 3 1\n"
    "5 0 0\n"
    "6 0 0\n"
    "5 1 0\n"
    "0 1 2\n"
    "MATERIALS 2\n"
    "white\n"
    "red\n"
    "MATERIAL white\n"
    "1 1 1 1\n"
    "0.5 0.5 0.5 1\n"
    "0.25 0.25 0.25 1 20\n"
    "0 0 0 1\n"
    "MATERIAL red\n"
    "1 0 0 0.5\n"
    "0.5 0 0 1\n"
    "0 0 0 1 0\n"
    "0.125 0 0 1\n"
    "TEXTURES 1\n"
    "ship.dds\n";

// Fixture for the tests that need no vessel module. SetUp builds a host tree with the same mesh
// text under two names, NewVessel fills the one vessel handle, and TearDown deletes the vessel
// that handle still names.
class Meshes : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The running test's name goes into the path, so two tests of this fixture running at once
        // as separate processes don't write to one another's files.
        tree_ = fs::path(MESH_TEST_TREE) / name;
        // Clearing comes before creating: what an earlier run left, such as the Short.msh that one
        // test writes, would otherwise still be there.
        fs::remove_all(tree_);
        fs::create_directories(tree_ / "Meshes" / "Parts");
        // The stream is a temporary, closed at the end of the statement, so the mesh is complete
        // on disk before the host is given the tree. Binary mode keeps the line ends as they stand
        // in kShip.
        std::ofstream(tree_ / "Meshes" / "Ship.msh", std::ios::binary) << kShip;
        std::ofstream(tree_ / "Meshes" / "Parts" / "Hatch.msh", std::ios::binary) << kShip;
        std::string error;
        // A failure here is fatal: gtest then skips the test's body but still runs TearDown, which
        // finds hVessel_ null and does nothing.
        ASSERT_TRUE(simhost::SetHostTree(tree_.string(), &error)) << error;
    }
    // A test that deletes its vessel itself must set hVessel_ back to null, or the same handle is
    // deleted twice.
    void TearDown() override {
        if (hVessel_ != nullptr) simDeleteObject(hVessel_);
    }

    // The handle replaces the one held before, so a test that wants a second vessel first deletes
    // the first. The interface returned belongs to the vessel and goes with it.
    VESSEL* NewVessel() {
        hVessel_ = simCreateVessel("Carrier");
        return oapiGetVesselInterface(hVessel_);
    }
    // Needs a vessel from NewVessel. The handle is read through the host's pointer at each call
    // rather than kept here.
    VISHANDLE Visual() const { return *oapiObjectVisualPtr(hVessel_); }

    // Reads the log from disk anew at each call, one string per line without its line end. A log
    // that cannot be opened gives an empty list, which a caller must allow for before it takes
    // back().
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream log(simhost::LogPath());
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    fs::path tree_;
    OBJHANDLE hVessel_ = nullptr;
};

// All bits set, the index of a group without a material or texture. Mesh files count materials
// from 1, so "MATERIAL 0" is read back as this value and "MATERIAL 1" as index 0.
const DWORD kNone = static_cast<DWORD>(-1);

TEST_F(Meshes, AFileReadsBackThroughTheCalls) {
    const MESHHANDLE ship = oapiLoadMeshGlobal("Ship");
    ASSERT_NE(ship, nullptr);
    // Case and extension play no part in finding a global mesh: the second call must return the
    // very handle of the first, not an equal copy.
    EXPECT_EQ(oapiLoadMeshGlobal("ship.msh"), ship) << "one file, one global mesh";
    EXPECT_STREQ(oapiGetMeshFilename(ship), "Ship");
    ASSERT_EQ(oapiMeshGroupCount(ship), 3u);
    struct Expected {
        DWORD nVtx, nIdx, material, texture;
        WORD flags;
    };
    // Indices come three to a triangle, so "GEOM 4 2" gives 4 vertices and 6 indices. Materials
    // drop by one from file to memory: the door's 2 becomes 1. Neither the door nor the points
    // have a TEXTURE line, and both read 0, the hull's.
    const Expected groups[] = {{3, 3, 0, 0, 0}, {4, 6, 1, 0, 2}, {3, 3, kNone, 0, 0}};
    for (DWORD i = 0; i < 3; ++i) {
        const MESHGROUP* g = oapiMeshGroup(ship, i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->nVtx, groups[i].nVtx) << "group " << i;
        EXPECT_EQ(g->nIdx, groups[i].nIdx) << "group " << i;
        EXPECT_EQ(g->MtrlIdx, groups[i].material) << "group " << i;
        EXPECT_EQ(g->TexIdx, groups[i].texture) << "group " << i;
        EXPECT_EQ(g->Flags, groups[i].flags) << "group " << i;
    }
    const MESHGROUP* door = oapiMeshGroup(ship, 1);
    // Vtx[2] comes from the file's "3 1 0  0 0 -1  1 1": position, normal, then texture
    // coordinates. Idx[5] is the last number of the second triangle, "0 2 3".
    EXPECT_EQ(door->Vtx[2].x, 3.0f);
    EXPECT_EQ(door->Vtx[2].y, 1.0f);
    EXPECT_EQ(door->Vtx[2].nz, -1.0f);
    EXPECT_EQ(door->Vtx[2].tu, 1.0f);
    EXPECT_EQ(door->Idx[5], 3);
    // Groups run from 0 to 2; an index equal to the count is answered with null.
    EXPECT_EQ(oapiMeshGroup(ship, 3), nullptr);
    EXPECT_EQ(oapiMeshGroupEx(ship, 1)->nVtx, 4u);

    ASSERT_EQ(oapiMeshMaterialCount(ship), 2u);
    const MATERIAL* white = oapiMeshMaterial(ship, 0);
    const MATERIAL* red = oapiMeshMaterial(ship, 1);
    ASSERT_NE(red, nullptr);
    // A material's lines are diffuse, ambient, specular and emissive, in that order. A fifth
    // number on the specular line is the power, so white's "0.25 0.25 0.25 1 20" gives specular.r
    // 0.25 and power 20.
    EXPECT_EQ(white->ambient.g, 0.5f);
    EXPECT_EQ(white->specular.r, 0.25f);
    EXPECT_EQ(white->power, 20.0f);
    EXPECT_EQ(red->diffuse.a, 0.5f);
    EXPECT_EQ(red->emissive.r, 0.125f);
    EXPECT_EQ(oapiMeshMaterial(ship, 2), nullptr);
    EXPECT_EQ(oapiMeshTextureCount(ship), 1u);
    EXPECT_EQ(oapiGetTextureHandle(ship, 1), nullptr) << "no textures are loaded here";

    // Static because the lambda has to convert to a plain function pointer: it can capture
    // nothing, and so can reach no automatic variable of the test.
    static std::vector<std::pair<MESHHANDLE, bool>> told;
    const LoadMeshClbkFunc tell = [](MESHHANDLE h, bool first) { told.emplace_back(h, first); };
    const MESHHANDLE hatch = oapiLoadMeshGlobal("Parts/Hatch", tell);
    EXPECT_EQ(oapiLoadMeshGlobal("Parts/Hatch", tell), hatch);
    EXPECT_EQ(told, (std::vector<std::pair<MESHHANDLE, bool>>{{hatch, true}, {hatch, false}}))
        << "told of each load, the first as the first";
    EXPECT_NE(oapiLoadMesh("parts\\HATCH"), nullptr) << "a subfolder, any case, a backslash, no .msh";
    const MESHHANDLE own = oapiLoadMesh("Ship.msh");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, ship) << "oapiLoadMesh gives the caller a mesh of its own";
    oapiDeleteMesh(own);
    // The handle is stale on purpose. The count must come back as 0 rather than the 3 groups the
    // mesh had.
    EXPECT_EQ(oapiMeshGroupCount(own), 0u) << "a deleted mesh names nothing";
}

TEST_F(Meshes, AMissingMeshIsNullAndLogged) {
    EXPECT_EQ(oapiLoadMeshGlobal("Nothing"), nullptr);
    EXPECT_EQ(oapiLoadMesh("Parts\\Gone.msh"), nullptr);
    VESSEL* v = NewVessel();
    // The return value is the slot's index, not a sign of success: 0 here is the first slot,
    // although no file was found. The null template is what tells a caller that the slot holds no
    // mesh.
    EXPECT_EQ(v->AddMesh("Absent"), 0u) << "the slot is taken all the same";
    EXPECT_EQ(v->GetDevMesh(Visual(), 0), nullptr);
    EXPECT_EQ(v->GetMeshTemplate(0), nullptr);
    const std::vector<std::string> log = LogLines();
    // The names are expected as the host writes them: forward slashes and one ".msh", whether the
    // caller gave the extension ("Parts\\Gone.msh") or not ("Nothing"). Their place and order in
    // the log are not checked.
    for (const char* line : {"Mesh not found: Meshes/Nothing.msh", "Mesh not found: Meshes/Parts/Gone.msh",
                             "Mesh not found: Meshes/Absent.msh"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
}

TEST_F(Meshes, AFileThatIsNoMeshIsLoggedWhereItFails) {
    std::ofstream(tree_ / "Meshes" / "Short.msh") << "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n";
    EXPECT_EQ(oapiLoadMeshGlobal("Short"), nullptr);
    const std::vector<std::string> log = LogLines();
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Mesh file Meshes/Short.msh, line 5: fewer vertices than GEOM says");
}

// Each edit of the door's vertices 1 and 2 (or of its first two, without an
// index list): the fields it changes, and the user flag.
TEST_F(Meshes, EditsChangeWhatTheirFlagsSay) {
    // One edit and its outcome. With listed set, the edit carries an index list and vertex 2 is
    // checked; without it, the two source vertices go to vertices 0 and 1, and vertex 1 is
    // checked.
    struct Case {
        const char* what;
        DWORD flags;
        bool listed;
        NTVERTEX second;  // vertex 2 (or 1, unlisted) afterwards
        DWORD usrFlag;
    };
    // The door's vertices 1 and 2 are (3 0 0 / 0 0 -1 / 1 0) and (3 1 0 / 0 0 -1 / 1 1); the
    // edit gives (10 20 30 / 0.5 0.5 0.5 / 0.25 0.75) to both; the flag starts at 6.
    const Case cases[] = {
        {"positions", GRPEDIT_VTXCRD, true, {10, 20, 30, 0, 0, -1, 1, 1}, 6},
        {"y alone", GRPEDIT_VTXCRDY, true, {3, 20, 0, 0, 0, -1, 1, 1}, 6},
        {"normals", GRPEDIT_VTXNML, true, {3, 1, 0, 0.5f, 0.5f, 0.5f, 1, 1}, 6},
        {"texture v", GRPEDIT_VTXTEXV, true, {3, 1, 0, 0, 0, -1, 1, 0.75f}, 6},
        {"all fields", GRPEDIT_VTX, true, {10, 20, 30, 0.5f, 0.5f, 0.5f, 0.25f, 0.75f}, 6},
        {"added x and u", GRPEDIT_VTXCRDADDX | GRPEDIT_VTXTEXADDU, true, {13, 1, 0, 0, 0, -1, 1.25f, 1}, 6},
        {"added normal z", GRPEDIT_VTXNMLADDZ, true, {3, 1, 0, 0, 0, -0.5f, 1, 1}, 6},
        {"first vertices", GRPEDIT_VTXCRDZ, false, {3, 0, 30, 0, 0, -1, 1, 0}, 6},
        {"user flag set", GRPEDIT_SETUSERFLAG, true, {3, 1, 0, 0, 0, -1, 1, 1}, 9},
        {"user flag bits added", GRPEDIT_ADDUSERFLAG, true, {3, 1, 0, 0, 0, -1, 1, 1}, 15},
        {"user flag bits removed", GRPEDIT_DELUSERFLAG, true, {3, 1, 0, 0, 0, -1, 1, 1}, 6},
    };
    for (const Case& c : cases) {
        // A fresh mesh for each case, from oapiLoadMesh rather than the shared global one, so that
        // the edits don't add up from case to case.
        const MESHHANDLE mesh = oapiLoadMesh("Ship");
        ASSERT_NE(mesh, nullptr);
        // 6 is binary 0110 and the edit's flag 9 is 1001, with no bit in common. Setting gives 9,
        // adding gives 6 | 9 = 15, and removing gives 6 & ~9 = 6, the old value.
        oapiMeshGroup(mesh, 1)->UsrFlag = 6;
        NTVERTEX by[2];
        // Both source vertices carry all eight fields, whatever the flags ask for, so a field
        // changed without its flag shows up as a wrong value. For "added x and u" x becomes 3 + 10
        // = 13 and u 1 + 0.25 = 1.25, with the other six as they were.
        for (NTVERTEX& v : by) v = {10, 20, 30, 0.5f, 0.5f, 0.5f, 0.25f, 0.75f};
        WORD index[2] = {1, 2};
        GROUPEDITSPEC ges = {c.flags, 9, by, 2, c.listed ? index : nullptr};
        EXPECT_EQ(oapiEditMeshGroup(mesh, 1, &ges), 0) << c.what;
        const MESHGROUP* door = oapiMeshGroup(mesh, 1);
        // The second vertex the edit reaches: by[1] lands on index[1] = 2 when listed, and on
        // vertex 1 when not.
        const NTVERTEX& got = door->Vtx[c.listed ? 2 : 1];
        const float want[] = {c.second.x,  c.second.y,  c.second.z,  c.second.nx,
                              c.second.ny, c.second.nz, c.second.tu, c.second.tv};
        const float have[] = {got.x, got.y, got.z, got.nx, got.ny, got.nz, got.tu, got.tv};
        for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(have[k], want[k]) << c.what << ", field " << k;
        EXPECT_EQ(door->UsrFlag, c.usrFlag) << c.what;
        EXPECT_EQ(door->Vtx[3].x, 2.0f) << c.what << ": vertex 3 is left alone";
        // The mesh has three groups, so 7 is out of range and the same valid edit is refused with
        // -1.
        EXPECT_EQ(oapiEditMeshGroup(mesh, 7, &ges), -1) << c.what << ": no such group";
        oapiDeleteMesh(mesh);
    }
}

TEST_F(Meshes, AVesselsVisualHasItsOwnCopies) {
    VESSEL* v = NewVessel();
    const VECTOR3 ofs = _V(0, 2, 0);
    EXPECT_EQ(v->AddMesh("Ship"), 0u);
    // The other form of AddMesh, which takes a handle and an offset where the slot before was
    // given a name. Both forms number their slots in one sequence.
    EXPECT_EQ(v->AddMesh(oapiLoadMesh("Parts/Hatch"), &ofs), 1u);
    EXPECT_EQ(v->GetMeshCount(), 2u);
    EXPECT_STREQ(v->GetMeshName(0), "Ship");
    EXPECT_EQ(v->GetMeshTemplate(0), oapiLoadMeshGlobal("Ship"));
    VECTOR3 at;
    ASSERT_TRUE(v->GetMeshOffset(1, at));
    EXPECT_EQ(at.y, 2);

    EXPECT_EQ(v->GetDevMesh(nullptr, 0), nullptr) << "no mesh without the visual";
    const DEVMESHHANDLE dev = v->GetDevMesh(Visual(), 0);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(static_cast<MESHHANDLE>(dev), v->GetMesh(Visual(), 0));
    // The flag is for x alone, so the zeros in this vertex's normal and texture coordinates and
    // its y and z of 7 must not be written. Vertex 0 of the door goes from (2 0 0) to (7 0 0).
    NTVERTEX moved = {7, 7, 7, 0, 0, 0, 0, 0};
    WORD first = 0;
    GROUPEDITSPEC ges = {GRPEDIT_VTXCRDX, 0, &moved, 1, &first};
    EXPECT_EQ(oapiEditMeshGroup(dev, 1, &ges), 0);
    EXPECT_EQ(oapiMeshGroup(dev, 1)->Vtx[0].x, 7.0f);
    EXPECT_EQ(oapiMeshGroup(oapiLoadMeshGlobal("Ship"), 1)->Vtx[0].x, 2.0f) << "the template is left alone";

    MATERIAL gold = {{1, 0.8f, 0, 1}, {0.5f, 0.4f, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 40};
    EXPECT_EQ(oapiSetMaterial(dev, 1, &gold), 0);
    MATERIAL read = {};
    EXPECT_EQ(oapiMeshMaterial(dev, 1, &read), 0);
    EXPECT_EQ(read.diffuse.g, 0.8f);
    // The fourth component of a specular colour read this way is the power, 40, and not the alpha
    // of 1 that gold was given.
    oapi::FVECTOR4 spec;
    EXPECT_EQ(oapiMeshMaterialEx(dev, 1, MatProp::Specular, &spec), 0);
    EXPECT_EQ(spec.a, 40.0f) << "the specular power";
    EXPECT_NE(oapiMeshMaterial(dev, 5, &read), 0);

    // A request with no buffers asks for the sizes alone, which is how a caller learns how much
    // room to provide before it asks for the data.
    GROUPREQUESTSPEC sizes = {};
    EXPECT_EQ(oapiGetMeshGroup(dev, 1, &sizes), 0);
    EXPECT_EQ(sizes.nVtx, 4u);
    EXPECT_EQ(sizes.nIdx, 6u);
    NTVERTEX two[2];
    // The list picks vertices in the caller's order: two[0] is vertex 3, (2 1 0), and two[1] is
    // vertex 0, whose x is the 7 written by the edit above.
    WORD which[2] = {3, 0};
    // The material index is passed in as 0 and filled in by the call with the door's 1.
    GROUPREQUESTSPEC grs = {two, 2, which, nullptr, 0, nullptr, 0, 0};
    EXPECT_EQ(oapiGetMeshGroup(dev, 1, &grs), 0);
    EXPECT_EQ(two[0].y, 1.0f);
    EXPECT_EQ(two[1].x, 7.0f);
    EXPECT_EQ(grs.MtrlIdx, 1u);

    // Deleting empties the slot without moving those after it: the count stays 2, Hatch keeps
    // index 1, and the next AddMesh is given 0 again.
    EXPECT_TRUE(v->DelMesh(0));
    EXPECT_EQ(v->GetDevMesh(Visual(), 0), nullptr);
    EXPECT_EQ(oapiMeshGroupCount(static_cast<MESHHANDLE>(dev)), 0u) << "the copy went with its slot";
    EXPECT_EQ(v->AddMesh("Ship"), 0u) << "a new mesh takes the empty slot";
    EXPECT_EQ(v->GetMeshCount(), 2u);
}

// Compares to within 1e-5, because vertices are floats and the expected places come from sines and
// cosines in double. The checks are not fatal, so one wrong coordinate doesn't hide the others.
void ExpectAt(const NTVERTEX& v, double x, double y, double z, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-5) << what;
    EXPECT_NEAR(v.y, y, 1e-5) << what;
    EXPECT_NEAR(v.z, z, 1e-5) << what;
}

// The door turns about its hinge (x = 2, along y) by 90 degrees; its far
// corner (3 0 0) goes round to (2 0 -1).
TEST_F(Meshes, AnAnimationTurnsItsGroupByItsAngle) {
    VESSEL* v = NewVessel();
    v->AddMesh("Ship");
    // The group list and the transform are static because the vessel keeps the transform's
    // address, as the last check here shows, and the vessel lives until TearDown, after the test's
    // locals are gone.
    static UINT door[] = {1};
    // Mesh 0, one group, a point on the axis, the axis, and the angle for a full run of the
    // component from 0 to 1.
    static MGROUP_ROTATE hinge(0, door, 1, _V(2, 0, 0), _V(0, 1, 0), static_cast<float>(PI05));
    const UINT anim = v->CreateAnimation(0);
    ASSERT_NE(v->AddAnimationComponent(anim, 0, 1, &hinge), nullptr);
    // The corner is 1 from the hinge, so at angle a it stands at x = 2 + cos a, z = -sin a. State
    // 0.5 is 45 degrees and 0.25 is 22.5, or PI / 8. State 2 turns the door no further than state
    // 1.
    const struct {
        double state;
        double x, z;
    } states[] = {{0.5, 2 + std::sqrt(0.5), -std::sqrt(0.5)},
                  {1, 2, -1},
                  {2, 2, -1},
                  {0.25, 2 + std::cos(PI / 8), -std::sin(PI / 8)},
                  {0, 3, 0}};
    for (const auto& s : states) {
        ASSERT_TRUE(v->SetAnimation(anim, s.state));
        // The state is handed back as it was set, 2 included: the limit applies to the movement,
        // not to the stored number.
        EXPECT_EQ(v->GetAnimation(anim), s.state);
        const MESHGROUP* g = oapiMeshGroup(v->GetDevMesh(Visual(), 0), 1);
        const std::string what = "state " + std::to_string(s.state);
        ExpectAt(g->Vtx[1], s.x, 0, s.z, what);
        ExpectAt(g->Vtx[2], s.x, 1, s.z, what);
        ExpectAt(g->Vtx[0], 2, 0, 0, what + ": on the hinge");
        // The normal starts as (0 0 -1) and turns with the door, so its x is -sin of the angle: -1
        // when the door is fully open. The min repeats the limit that holds for state 2.
        EXPECT_NEAR(g->Vtx[1].nx, -std::sin(PI05 * std::min(s.state, 1.0)), 1e-5) << what << ": the normal turns";
        ExpectAt(oapiMeshGroup(v->GetDevMesh(Visual(), 0), 0)->Vtx[1], 1, 0, 0, what + ": the hull stays");
    }
    // A copy made while the door is open shows it open.
    v->SetAnimation(anim, 1);
    // With true the animations outlive the meshes, which is why one is still listed below and the
    // next mesh put into slot 0 is moved by it without another SetAnimation.
    v->ClearMeshes(true);
    v->AddMesh("Ship");
    ExpectAt(oapiMeshGroup(v->GetDevMesh(Visual(), 0), 1)->Vtx[1], 2, 0, -1, "a new copy");
    ExpectAt(oapiMeshGroup(oapiLoadMeshGlobal("Ship"), 1)->Vtx[1], 3, 0, 0, "the template");
    // The list belongs to the vessel. Its component points at hinge itself, so the transform must
    // not be destroyed while the animation exists.
    ANIMATION* list = nullptr;
    ASSERT_EQ(v->GetAnimPtr(&list), 1u);
    EXPECT_EQ(list[0].state, 1);
    ASSERT_EQ(list[0].ncomp, 1u);
    EXPECT_EQ(list[0].comp[0]->trans, &hinge);
}

// A bolt on the door slides out along the door (x) while the door stands
// shut, then the door turns: the bolt turns with it, and a later slide
// follows the door's new direction.
TEST_F(Meshes, AChildMovesWithItsParent) {
    VESSEL* v = NewVessel();
    v->AddMesh("Ship");
    static UINT door[] = {1}, bolt[] = {2};
    static MGROUP_ROTATE hinge(0, door, 1, _V(2, 0, 0), _V(0, 1, 0), static_cast<float>(PI05));
    static MGROUP_TRANSLATE slide(0, bolt, 1, _V(1, 0, 0));
    // Two animations with separate states. Parent and child are tied through the component handle,
    // not by sharing an animation.
    const UINT swing = v->CreateAnimation(0), out = v->CreateAnimation(0);
    ANIMATIONCOMPONENT_HANDLE parent = v->AddAnimationComponent(swing, 0, 1, &hinge);
    ASSERT_NE(v->AddAnimationComponent(out, 0, 1, &slide, parent), nullptr);
    // The bolt's first point (5 0 0) is 3 from the hinge.
    v->SetAnimation(out, 1);    // to (6 0 0)
    // The bolt, now at (6 0 0), is 4 from the hinge, and a quarter turn takes that distance from x
    // into -z.
    v->SetAnimation(swing, 1);  // about the hinge: (2 0 -4)
    ExpectAt(oapiMeshGroup(v->GetDevMesh(Visual(), 0), 2)->Vtx[0], 2, 0, -4, "slid, then turned");
    // The slide's shift is (1 0 0) as given, but along the turned door it points to -z, so undoing
    // it moves z from -4 to -3. A slide that ignored its parent would change x from 2 to 1.
    v->SetAnimation(out, 0);  // back along the turned door: (2 0 -3)
    ExpectAt(oapiMeshGroup(v->GetDevMesh(Visual(), 0), 2)->Vtx[0], 2, 0, -3, "slid back along the door");
    // The two are undone in the order they were done, not in reverse, and the bolt must still come
    // back to its place in the file.
    v->SetAnimation(swing, 0);
    ExpectAt(oapiMeshGroup(v->GetDevMesh(Visual(), 0), 2)->Vtx[0], 5, 0, 0, "all back");
}

TEST_F(Meshes, MeshesMadeInMemoryGrow) {
    NTVERTEX tri[3] = {{0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 1, 0, 0}};
    WORD idx[3] = {0, 1, 2};
    // Material 0 is named before the mesh has any material; the material added further down then
    // takes that index. The group has no texture.
    MESHGROUP grp = {tri, idx, 3, 3, 0, kNone, 0, 0, 0};
    const MESHHANDLE mesh = oapiCreateMesh(1, &grp);
    EXPECT_EQ(oapiAddMeshGroup(mesh, &grp), 1u);
    // The block's 0 1 2 become 3 4 5 in the group, which already has three vertices, so the last
    // index is 5. Left as they were, they would draw the first triangle again.
    ASSERT_TRUE(oapiAddMeshGroupBlock(mesh, 1, tri, 3, idx, 3));
    const MESHGROUP* g = oapiMeshGroup(mesh, 1);
    EXPECT_EQ(g->nVtx, 6u);
    EXPECT_EQ(g->Idx[5], 5) << "a block's indices count from its first vertex";
    MATERIAL m = {};
    EXPECT_EQ(oapiAddMaterial(mesh, &m), 0u);
    // Removing material 0 must also reach the groups that named it, or they would point at an
    // index that is gone or later given to another material.
    EXPECT_TRUE(oapiDeleteMaterial(mesh, 0));
    EXPECT_EQ(oapiMeshGroup(mesh, 0)->MtrlIdx, kNone) << "its group has no material then";
    EXPECT_TRUE(oapiSetMeshProperty(mesh, MESHPROPERTY_MODULATEMATALPHA, 1));
    EXPECT_FALSE(oapiSetMeshProperty(mesh, 99, 1));
    oapiDeleteMesh(mesh);
}

}  // namespace

// The vessel module's tree, shared by the tests of this file that run at once
// as processes of their own: each its own log, and the ship's mesh put there
// whole (written aside, then renamed), never seen half written.
bool InModuleTree(std::string* error) {
    // Returns false with the reason in error when the host refuses the tree or the log. The file
    // calls below throw instead.
    if (!simhost::SetHostTree(MESH_MODULE_TREE, error)) return false;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the log's name, so a test that reads its last line doesn't find one
    // written by another process.
    if (!simhost::SetLogPath(std::string(info->test_suite_name()) + "." + info->name() + ".log", error)) return false;
    fs::create_directories("Meshes");
    // The name aside carries the test's name too, or two processes would write to the same
    // unfinished file.
    const std::string aside = "Meshes/Ship.msh." + std::string(info->name());
    // The temporary stream is closed here, before the rename: the mesh has to be written out in
    // full by then, and Windows does not rename a file that is held open this way.
    std::ofstream(aside, std::ios::binary) << kShip;
    fs::rename(aside, "Meshes/Ship.msh");
    return true;
}

// A vessel module's door (door_vessel.cpp): its transforms are the module's
// objects. Half way the door is open, the bolt on it turned with it; then the
// bolt slides out along the door.
TEST(MeshModule, AModulesAnimationMovesTheVisualsMesh) {
    std::string error;
    ASSERT_TRUE(InModuleTree(&error)) << error;
    OBJHANDLE h = simhost::CreateVessel("Door", "DoorVessel", &error);
    ASSERT_NE(h, nullptr) << error;
    VESSEL* v = oapiGetVesselInterface(h);
    const VISHANDLE vis = *oapiObjectVisualPtr(h);
    ASSERT_NE(v->GetDevMesh(vis, 0), nullptr);
    EXPECT_EQ(oapiMeshGroup(v->GetDevMesh(vis, 0), 1)->UsrFlag, 0x5au) << "marked when the visual came";
    // One animation drives both parts: the door turns over states 0 to 0.5, the bolt slides over
    // 0.5 to 1. At 0.25 the door is at 45 degrees and the bolt, 3 from the hinge, at x = 2 + 3 cos
    // 45. At 0.75 the bolt is half way out, at 3.5.
    const struct {
        double state;
        double doorX, doorZ;  // the door's far corner, from (3 0 0)
        double boltX, boltZ;  // the bolt's first point, from (5 0 0)
    } states[] = {{0.25, 2 + std::sqrt(0.5), -std::sqrt(0.5), 2 + 3 * std::sqrt(0.5), -3 * std::sqrt(0.5)},
                  {0.5, 2, -1, 2, -3},
                  {1, 2, -1, 2, -4},  // out along the open door
                  {0.75, 2, -1, 2, -3.5},
                  {0, 3, 0, 5, 0}};
    for (const auto& s : states) {
        ASSERT_TRUE(v->SetAnimation(0, s.state));
        const DEVMESHHANDLE dev = v->GetDevMesh(vis, 0);
        ASSERT_NE(dev, nullptr);
        const std::string what = "state " + std::to_string(s.state);
        ExpectAt(oapiMeshGroup(dev, 1)->Vtx[1], s.doorX, 0, s.doorZ, what + ", door");
        ExpectAt(oapiMeshGroup(dev, 2)->Vtx[0], s.boltX, 0, s.boltZ, what + ", bolt");
    }
    // Deleted before the log is read, as the line looked for is written when the visual goes, and
    // it must be the last one.
    simDeleteObject(h);
    std::ifstream log(simhost::LogPath());
    std::string line, last;
    while (std::getline(log, line)) last = line;
    EXPECT_EQ(last, "visual gone") << "the visual goes while its meshes are there";
}

// clbkAnimate comes each frame after the post-step, to a vessel that asked for it.
TEST(MeshModule, AnimateComesEachFrameToThoseRegistered) {
    std::string error;
    ASSERT_TRUE(InModuleTree(&error)) << error;
    // Both vessels are of the same class and differ in name alone, so what the module does
    // differently for them depends on that.
    OBJHANDLE clock = simhost::CreateVessel("Clock", "DoorVessel", &error);
    OBJHANDLE still = simhost::CreateVessel("Still", "DoorVessel", &error);
    ASSERT_NE(still, nullptr) << error;
    ASSERT_TRUE(simhost::StartSimulation(51544.5, &error)) << error;
    ASSERT_TRUE(simhost::Step(0.25, 0.05, &error)) << error;
    // One step of 0.25 brings Clock's animation to 0.25, while Still's keeps its starting 0
    // exactly, which is why that one is compared without a tolerance.
    EXPECT_NEAR(oapiGetVesselInterface(clock)->GetAnimation(0), 0.25, 1e-9);
    EXPECT_EQ(oapiGetVesselInterface(still)->GetAnimation(0), 0);
    ASSERT_TRUE(simhost::EndSimulation(&error)) << error;
    simDeleteObject(clock);
    simDeleteObject(still);
}

// A component deleted with its mesh no longer moves what takes the mesh's slot
// when its parent moves.
TEST_F(Meshes, AChildDeletedWithItsMeshMovesNothing) {
    VESSEL* v = NewVessel();
    v->AddMesh("Ship");
    v->AddMesh("Ship");
    static UINT door[] = {1};
    static MGROUP_ROTATE hinge(0, door, 1, _V(2, 0, 0), _V(0, 1, 0), static_cast<float>(PI05));
    // The child turns the door of mesh 1 while its parent turns that of mesh 0, so deleting mesh 1
    // leaves the parent's own work untouched.
    static MGROUP_ROTATE other(1, door, 1, _V(2, 0, 0), _V(0, 1, 0), static_cast<float>(PI05));
    const UINT anim = v->CreateAnimation(0);
    ANIMATIONCOMPONENT_HANDLE parent = v->AddAnimationComponent(anim, 0, 1, &hinge);
    v->AddAnimationComponent(v->CreateAnimation(0), 0, 1, &other, parent);
    // Without a second argument the components that move the mesh go with it. The new mesh then
    // gets the same index, 1, which a component left behind would still name: its door would turn
    // to (2 0 -1) instead of staying at (3 0 0).
    ASSERT_TRUE(v->DelMesh(1));
    EXPECT_EQ(v->AddMesh("Ship"), 1u);
    v->SetAnimation(anim, 1);
    ExpectAt(oapiMeshGroup(v->GetDevMesh(Visual(), 0), 1)->Vtx[1], 2, 0, -1, "the parent's mesh");
    ExpectAt(oapiMeshGroup(v->GetDevMesh(Visual(), 1), 1)->Vtx[1], 3, 0, 0, "the new mesh in the slot");
}

// Each kind of transform, through each interface that makes one: where the
// door's far corner (3 0 0), or a module's own point there, ends up.
TEST_F(Meshes, EachTransformMovesAsItsKindSays) {
    // A case builds its transform on a new vessel in act and returns the point it moved. Being a
    // plain function pointer, act takes lambdas that capture nothing, hence the static door and
    // corner they share.
    struct Case {
        const char* what;
        VECTOR3 (*act)(VESSEL* v, VISHANDLE vis);
        VECTOR3 expected;
    };
    static UINT door[] = {1};
    static const auto corner = [](VESSEL* v, VISHANDLE vis) {
        const NTVERTEX& p = oapiMeshGroup(v->GetDevMesh(vis, 0), 1)->Vtx[1];
        return _V(p.x, p.y, p.z);
    };
    const Case cases[] = {
        {"a translation half way",
         [](VESSEL* v, VISHANDLE vis) {
             // This transform and those in the other cases are static because the vessel holds
             // their addresses after the lambda has returned. Half of the shift (0 0 2) puts the
             // corner at z = 1.
             static MGROUP_TRANSLATE t(0, door, 1, _V(0, 0, 2));
             const UINT a = v->CreateAnimation(0);
             v->AddAnimationComponent(a, 0, 1, &t);
             v->SetAnimation(a, 0.5);
             return corner(v, vis);
         },
         _V(3, 0, 1)},
        {"a scaling about the hinge, half way (factor 2)",
         [](VESSEL* v, VISHANDLE vis) {
             // The factor runs from 1 to 3, so half way it is 2: the corner, 1 from the reference
             // point at x = 2, ends 2 from it, at x = 4.
             static MGROUP_SCALE t(0, door, 1, _V(2, 0, 0), _V(3, 1, 1));
             const UINT a = v->CreateAnimation(0);
             v->AddAnimationComponent(a, 0, 1, &t);
             v->SetAnimation(a, 0.5);
             return corner(v, vis);
         },
         _V(4, 0, 0)},
        {"a component over the second half of its animation, at 3/4",
         [](VESSEL* v, VISHANDLE vis) {
             static MGROUP_TRANSLATE t(0, door, 1, _V(0, 4, 0));
             const UINT a = v->CreateAnimation(0);
             // The component's own progress is (0.75 - 0.5) / (1 - 0.5) = 0.5, and half of the
             // shift of 4 gives y = 2.
             v->AddAnimationComponent(a, 0.5, 1, &t);
             v->SetAnimation(a, 0.75);
             return corner(v, vis);
         },
         _V(3, 2, 0)},
        {"an animation made open (initial state 1), shut",
         [](VESSEL* v, VISHANDLE vis) {
             static MGROUP_TRANSLATE t(0, door, 1, _V(1, 0, 0));
             // The state given here is the one the mesh was drawn in. Going from 1 to 0 takes the
             // whole shift back, so x goes from 3 to 2.
             const UINT a = v->CreateAnimation(1);
             v->AddAnimationComponent(a, 0, 1, &t);
             v->SetAnimation(a, 0);
             return corner(v, vis);
         },
         _V(2, 0, 0)},
        {"a module's own points",
         [](VESSEL* v, VISHANDLE) {
             // With LOCALVERTEXLIST the array itself is what moves, and the count that follows is
             // of points, not groups. The array has to stay in place as long as the animation
             // does, and no mesh or visual takes part.
             static VECTOR3 points[1] = {{{3, 0, 0}}};
             static MGROUP_ROTATE t(LOCALVERTEXLIST, MAKEGROUPARRAY(points), 1, _V(2, 0, 0), _V(0, 1, 0),
                                    static_cast<float>(PI05));
             const UINT a = v->CreateAnimation(0);
             v->AddAnimationComponent(a, 0, 1, &t);
             v->SetAnimation(a, 1);
             return points[0];
         },
         _V(2, 0, -1)},
        {"an older sequence's rotation",
         [](VESSEL* v, VISHANDLE vis) {
             static UINT grp[] = {1};
             // The same turn as the hinge's, described by a plain structure: transform says which
             // member of P is in use, and grp and ngrp are a list of groups and its length.
             ANIMCOMP comp = {};
             comp.grp = grp;
             comp.ngrp = 1;
             comp.state0 = 0;
             comp.state1 = 1;
             comp.trans.nmesh = 0;
             comp.trans.transform = MESHGROUP_TRANSFORM::ROTATE;
             comp.trans.P.rotparam.ref = _V(2, 0, 0);
             comp.trans.P.rotparam.axis = _V(0, 1, 0);
             comp.trans.P.rotparam.angle = static_cast<float>(PI05);
             const UINT seq = v->RegisterAnimSequence(0);
             v->AddAnimComp(seq, &comp);
             v->SetAnimState(seq, 1);
             return corner(v, vis);
         },
         _V(2, 0, -1)},
        {"a group moved once",
         [](VESSEL* v, VISHANDLE vis) {
             MESHGROUP_TRANSFORM mt = {};
             mt.nmesh = 0;
             // Here ngrp is the index of the group to move, the door, unlike the count of the same
             // name in ANIMCOMP. No animation is made, so there is no state to bring the group
             // back.
             mt.ngrp = 1;
             mt.transform = MESHGROUP_TRANSFORM::TRANSLATE;
             mt.P.transparam.shift = _V(0, 1, 0);
             v->MeshgroupTransform(vis, mt);
             return corner(v, vis);
         },
         _V(3, 1, 0)},
        {"a deleted animation, its groups back where they were",
         [](VESSEL* v, VISHANDLE vis) {
             static MGROUP_TRANSLATE t(0, door, 1, _V(0, 0, 5));
             const UINT a = v->CreateAnimation(0);
             v->AddAnimationComponent(a, 0, 1, &t);
             v->SetAnimation(a, 1);
             // Deleted while fully run: the shift of 5 is in the vertices at that point and has to
             // be taken out again.
             v->DelAnimation(a);
             return corner(v, vis);
         },
         _V(3, 0, 0)},
        {"a deleted component, likewise",
         [](VESSEL* v, VISHANDLE vis) {
             static MGROUP_TRANSLATE t(0, door, 1, _V(0, 0, 5));
             const UINT a = v->CreateAnimation(0);
             ANIMATIONCOMPONENT_HANDLE c = v->AddAnimationComponent(a, 0, 1, &t);
             v->SetAnimation(a, 1);
             v->DelAnimationComponent(a, c);
             // The animation itself is still there and takes a new state. Had the component stayed
             // in it, the corner would now stand at z = 2.5.
             v->SetAnimation(a, 0.5);
             return corner(v, vis);
         },
         _V(3, 0, 0)},
    };
    for (const Case& c : cases) {
        VESSEL* v = NewVessel();
        v->AddMesh("Ship");
        const VECTOR3 got = c.act(v, Visual());
        EXPECT_NEAR(got.x, c.expected.x, 1e-5) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5) << c.what;
        EXPECT_NEAR(got.z, c.expected.z, 1e-5) << c.what;
        // Deleted within the loop because NewVessel overwrites the handle and uses the same name
        // again. The null keeps TearDown from deleting the last one a second time.
        simDeleteObject(hVessel_);
        hVessel_ = nullptr;
    }
}

TEST_F(Meshes, SlotsAreReplacedShiftedAndShown) {
    VESSEL* v = NewVessel();
    const VECTOR3 up = _V(0, 1, 0);
    v->AddMesh("Ship", &up);
    v->AddMesh("Ship");
    EXPECT_EQ(v->InsertMesh("Parts/Hatch", 1), 1u) << "in place of the slot's mesh";
    EXPECT_STREQ(v->GetMeshName(1), "Parts/Hatch");
    // An index past the end stretches the list: from 2 slots to 5, with 2 and 3 left empty.
    EXPECT_EQ(v->InsertMesh("Ship", 4), 4u);
    EXPECT_EQ(v->GetMeshCount(), 5u);
    EXPECT_EQ(v->GetMeshTemplate(2), nullptr) << "the slots between are empty";
    // Shifts add to the offset given at the start: (0 1 0), then (1 0 0) for this slot and (0 0 1)
    // for them all, makes (1 1 1).
    EXPECT_TRUE(v->ShiftMesh(0, _V(1, 0, 0)));
    v->ShiftMeshes(_V(0, 0, 1));
    VECTOR3 ofs;
    ASSERT_TRUE(v->GetMeshOffset(0, ofs));
    EXPECT_EQ(ofs.x, 1);
    EXPECT_EQ(ofs.y, 1);
    EXPECT_EQ(ofs.z, 1);
    EXPECT_FALSE(v->ShiftMesh(2, up)) << "an empty slot";
    EXPECT_EQ(v->GetMeshVisibilityMode(0), MESHVIS_EXTERNAL);
    // Setting the mode replaces the external default, while the call after it adds the cockpit bit
    // to what is set, so both bits are there at the end.
    v->SetMeshVisibilityMode(0, MESHVIS_VC);
    v->SetMeshVisibleInternal(0, true);
    EXPECT_EQ(v->GetMeshVisibilityMode(0), MESHVIS_VC | MESHVIS_COCKPIT);
    // The copy belongs to the caller, who deletes it; the template it was made from stays with the
    // vessel.
    const MESHHANDLE copy = v->CopyMeshFromTemplate(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, v->GetMeshTemplate(0));
    EXPECT_EQ(oapiMeshGroupCount(copy), 3u);
    oapiDeleteMesh(copy);
    // Clearing takes the slots away as well, so the count falls to 0, where DelMesh leaves an
    // empty slot.
    v->ClearMeshes();
    EXPECT_EQ(v->GetMeshCount(), 0u);
    EXPECT_EQ(oapiMeshGroupCount(oapiLoadMeshGlobal("Ship")), 3u) << "a global mesh stays";
}

// A class file's MeshName gives the vessel that mesh, as AddMesh does.
TEST(MeshModule, AClassFilesMeshIsTheVesselsMesh) {
    std::string error;
    ASSERT_TRUE(InModuleTree(&error)) << error;
    fs::create_directories("Config/Vessels");
    // Written before the vessel is created, since its class name, Hull, is what leads the host to
    // this file.
    std::ofstream("Config/Vessels/Hull.cfg") << "MeshName = Ship\n";
    OBJHANDLE h = simhost::CreateVessel("Hull-1", "Hull", &error);
    ASSERT_NE(h, nullptr) << error;
    VESSEL* v = oapiGetVesselInterface(h);
    EXPECT_EQ(v->GetMeshCount(), 1u);
    // The same handle as the global mesh, so a mesh named in a class file is shared in the way of
    // one added by name.
    EXPECT_EQ(v->GetMeshTemplate(0), oapiLoadMeshGlobal("Ship"));
    EXPECT_NE(v->GetDevMesh(*oapiObjectVisualPtr(h), 0), nullptr);
    simDeleteObject(h);
}
