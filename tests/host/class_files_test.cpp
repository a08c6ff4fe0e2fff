// Vessel classes as the simulator finds them: the class file at
// Config/Vessels/CLASS.cfg or else Config/CLASS.cfg, its Module line, a plain
// VESSEL without a module, the file's generic capabilities after the module's
// clbkSetClassCaps; and AROT read into the rotation and written back.
#include "hostapp.h"
#include "scenario_fixture.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test's classes carry its name, so that tests may share the tree.
class ClassFiles : public ScenarioTree {
protected:
    // A simulation still running is ended first, and only then are the objects deleted one by one.
    // The files go last. Since the tests share one tree, a class file left behind could be found
    // by a later run. Removing a path that is already gone is no error for fs::remove.
    void TearDown() override {
        if (simhost::SimulationRunning()) simhost::EndSimulation();
        for (OBJHANDLE h : simhost::LiveObjects()) simDeleteObject(h);
        for (const std::string& path : written_) fs::remove(path);
    }

    // Class("") is the bare name and Class("_case") the name with that suffix, so one test can
    // have several classes that meet no other test's.
    std::string Class(const std::string& suffix) const { return name_ + suffix; }

    // Paths are relative to the working directory. A path without a folder skips
    // create_directories, which has nothing to make there. Binary mode keeps each \n as written,
    // and the temporary stream closes at the end of its statement, so the text is on disk before a
    // test asks the host for it. Only the file is recorded for removal; folders made here stay.
    void WriteFile(const std::string& path, const std::string& text) {
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
    }

    // The whole log as one string, read afresh at each call. A log that cannot be opened gives an
    // empty string, so a search in it fails the test instead of stopping it.
    static std::string Log() {
        std::ifstream in(simhost::LogPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Paths that TearDown still has to remove. A test that removes its files earlier clears the
    // list itself.
    std::vector<std::string> written_;
};

// Each file has a mass of its own, so the mass read back tells which file was used: with both
// present, 100 means Config/Vessels won and 200 would mean Config did. The Tanker cases give no
// Mass, so their 1000 can come from the module alone.
TEST_F(ClassFiles, AreFoundWhereTheSimulatorLooks) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;   // path in the tree (@: the class), text
        std::string cls;       // @: this test's class
        double mass;           // the vessel's empty mass; -1: refused
        std::string error;     // the reason of a refusal (@: the class)
    } cases[] = {
        {"in Config/Vessels", {{"Config/Vessels/@.cfg", "Mass = 100\n"}}, "@", 100, ""},
        {"in Config", {{"Config/@.cfg", "Mass = 200\n"}}, "@", 200, ""},
        {"in both: Config/Vessels first",
         {{"Config/Vessels/@.cfg", "Mass = 100\n"}, {"Config/@.cfg", "Mass = 200\n"}}, "@", 100, ""},
        {"in another case, as a case-blind file system finds it", {{"Config/Vessels/@.CFG", "Mass = 300\n"}}, "@", 300, ""},
        {"in a folder of its own", {{"Config/Vessels/@/Ship.cfg", "Mass = 400\n"}}, "@/Ship", 400, ""},
        {"a backslash is a slash", {{"Config/Vessels/@/Boat.cfg", "Mass = 450\n"}}, "@\\Boat", 450, ""},
        {"nowhere", {}, "@", -1, "no class @: neither Config/Vessels/@.cfg nor Config/@.cfg is there"},
        {"a module of a Module line", {{"Config/Vessels/@.cfg", "Module = Tanker\n"}}, "@", 1000, ""},
        {"a Module line in another case", {{"Config/Vessels/@.cfg", "module = tanker\n"}}, "@", 1000, ""},
        {"a Module line leading out of Modules", {{"Config/Vessels/@.cfg", "Module = ../Tanker\n"}}, "@", -1,
         "Config/Vessels/@.cfg: Module = ../Tanker names no module in Modules/"},
    };
    // Works on a copy and replaces each @ in turn: Config/Vessels/@.cfg becomes the path of this
    // test's class with _case at its end. The search starts again from the front after each
    // replacement, so it ends only because the class name has no @ in it.
    auto with = [&](std::string text) {
        for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, Class("_case"));
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [path, text] : c.files) WriteFile(with(path), text);
        std::string error;
        OBJHANDLE h = simhost::CreateVessel("V", with(c.cls), &error);
        // A negative mass marks a case that must be refused: a null handle, the exact reason, and
        // no vessel left half made in the world.
        if (c.mass < 0) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(error, with(c.error));
            EXPECT_EQ(oapiGetVesselCount(), 0u);
        } else {
            ASSERT_NE(h, nullptr) << error;
            VESSEL* v = oapiGetVesselInterface(h);
            EXPECT_EQ(v->GetEmptyMass(), c.mass);
            // The class is kept as it was spelled when asked for: the Boat case finds its file
            // through a slash but still answers with the backslash.
            EXPECT_EQ(simhost::VesselClass(h), with(c.cls));
            // The vessel has to go before the next case, as a refused case expects a count of
            // zero.
            simDeleteObject(h);
        }
        // All cases use the same class name, so a file left here would answer for the next one:
        // the first case's Config/Vessels file would give 100 where the second expects 200 from
        // Config.
        for (const std::string& path : written_) fs::remove(path);
        written_.clear();
    }
}

// A scenario's text chooses no file outside Config/ for a class, and no library
// by its path: its classes are class names only.
TEST_F(ClassFiles, AScenariosClassIsANameInConfigOnly) {
    // With this file in place, ../ and the name lead from Config/ to a file that exists. The
    // refusal therefore rests on the form of the name and not on a missing file.
    WriteFile(Class("") + ".cfg", "Mass = 1\n");   // at the tree's top: not the class's
    const std::string tanker = fs::absolute("Modules/Tanker.dll").string();
    // Two kinds of refusal. A name that climbs out or is absolute is turned down as a name.
    // Modules/Tanker.dll is well formed, so it is looked up like any class, with .cfg added to the
    // whole of it, and is simply not found.
    const struct {
        std::string cls, error;
    } cases[] = {
        {"../" + Class(""), "the class ../" + Class("") + " is no name of a file in Config/"},
        {"..\\" + Class(""), "the class ..\\" + Class("") + " is no name of a file in Config/"},
        {"/tmp/" + Class(""), "the class /tmp/" + Class("") + " is no name of a file in Config/"},
        {"Modules/Tanker.dll",
         "no class Modules/Tanker.dll: neither Config/Vessels/Modules/Tanker.dll.cfg nor Config/Modules/Tanker.dll.cfg "
         "is there"},
        {tanker, "the class " + tanker + " is no name of a file in Config/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        std::ofstream(File(), std::ios::binary) << "BEGIN_SHIPS\nS:" << c.cls << "\nEND\nEND_SHIPS\n";
        std::string error;
        std::vector<OBJHANDLE> made;
        EXPECT_FALSE(simhost::LoadScenario(File(), &made, &error));
        EXPECT_EQ(error, File() + ":2: " + c.error);
        EXPECT_EQ(oapiGetVesselCount(), 0u);
    }
}

TEST_F(ClassFiles, AClassWithoutAModuleIsAPlainVesselOfItsFilesCapabilities) {
    WriteFile("Config/Vessels/" + Class("") + ".cfg",
              "Mass = 800\nSize = 3\nMaxFuel = 200\nMaxMainThrust = 1000\nMaxRetroThrust = 300\nIsp = 2000\n"
              "CW = 0.2 0.5 1.5 1.5\nMeshName = drone\n"
              "BEGIN_DOCKLIST\n0 0 2  0 0 1  0 1 0\nEND_DOCKLIST\n");
    std::string error;
    OBJHANDLE h = simhost::CreateVessel("D", Class(""), &error);
    ASSERT_NE(h, nullptr) << error;
    // No module interface is what tells a plain vessel from one that a module made.
    EXPECT_EQ(simhost::VesselModuleInterface(h), nullptr);
    VESSEL* v = oapiGetVesselInterface(h);
    EXPECT_STREQ(v->GetClassName(), Class("").c_str());
    EXPECT_EQ(v->GetEmptyMass(), 800);
    EXPECT_EQ(v->GetSize(), 3);
    // MaxFuel makes one tank. The counts are asserted before index 0 is used, here and for the
    // thruster group below.
    ASSERT_EQ(v->GetPropellantCount(), 1u);
    EXPECT_EQ(v->GetPropellantMass(v->GetPropellantHandleByIndex(0)), 200);   // full
    ASSERT_EQ(v->GetGroupThrusterCount(THGROUP_MAIN), 1u);
    THRUSTER_HANDLE main = v->GetGroupThruster(THGROUP_MAIN, 0);
    EXPECT_EQ(v->GetThrusterMax0(main), 1000);
    EXPECT_EQ(v->GetThrusterIsp0(main), 2000);
    EXPECT_EQ(v->GetThrusterMax0(v->GetGroupThruster(THGROUP_RETRO, 0)), 300);
    // Each item is flattened to kind|made|setting, and an empty part keeps its separator: the mesh
    // has no setting, so it ends in a bar. Comparing whole vectors also fixes the order of the
    // items and rules out extra ones.
    std::vector<std::string> recorded;
    for (const simhost::RecordedItem& item : simhost::RecordedItems(h))
        recorded.push_back(item.kind + "|" + item.made + "|" + item.setting);
    EXPECT_EQ(recorded, (std::vector<std::string>{"drag coefficients||0.2,0.5,1.5,1.5", "mesh|drone|", "dock|port 0|"}));
    // A vessel of the class saved names it, and is made of it again.
    ASSERT_TRUE(simhost::SaveScenario(File(), &error)) << error;
    // The first vessel is deleted between saving and loading, so the one examined below can only
    // come from the saved text.
    simDeleteObject(h);
    std::vector<OBJHANDLE> made;
    ASSERT_TRUE(simhost::LoadScenario(File(), &made, &error)) << error;
    ASSERT_EQ(made.size(), 1u);
    EXPECT_STREQ(oapiGetVesselInterface(made[0])->GetClassName(), Class("").c_str());
    EXPECT_EQ(oapiGetVesselInterface(made[0])->GetEmptyMass(), 800);
}

// Tanker's clbkSetClassCaps: 1000 kg empty, tanks of 400 (full), 100 (25) and 50 (empty).
TEST_F(ClassFiles, TheFilesCapabilitiesFollowTheModulesClassCaps) {
    // Mass, Size and MaxFuel set values over the module's, while MaxHoverThrust adds an engine.
    // Each number differs from Tanker's own, so it shows which of the two had the last word.
    WriteFile("Config/Vessels/" + Class("") + ".cfg",
              "Module = Tanker\nMass = 1500\nMaxFuel = 300\nSize = 12\nIsp = 3000\nMaxHoverThrust = 500\n");
    std::string error;
    OBJHANDLE h = simhost::CreateVessel("T", Class(""), &error);
    ASSERT_NE(h, nullptr) << error;
    // Without this check a vessel whose module failed to load could pass the mass and size checks,
    // since those values are in the file.
    ASSERT_NE(simhost::VesselModuleInterface(h), nullptr);
    VESSEL* v = oapiGetVesselInterface(h);
    EXPECT_EQ(v->GetEmptyMass(), 1500);   // the file's, after the module's 1000
    EXPECT_EQ(v->GetSize(), 12);
    // MaxFuel adds no fourth tank: it changes the first from 400 to 300, and its content follows,
    // so it is still full. The second tank keeps its 25.
    ASSERT_EQ(v->GetPropellantCount(), 3u);   // the first tank's maximum is the file's
    EXPECT_EQ(v->GetPropellantMaxMass(v->GetPropellantHandleByIndex(0)), 300);
    EXPECT_EQ(v->GetPropellantMass(v->GetPropellantHandleByIndex(0)), 300);
    EXPECT_EQ(v->GetPropellantMass(v->GetPropellantHandleByIndex(1)), 25);
    ASSERT_EQ(v->GetGroupThrusterCount(THGROUP_HOVER), 1u);
    EXPECT_EQ(v->GetThrusterMax0(v->GetGroupThruster(THGROUP_HOVER, 0)), 500);
    EXPECT_EQ(v->GetThrusterIsp0(v->GetGroupThruster(THGROUP_HOVER, 0)), 3000);
    // The file names no main thrust, so no main group appears; only the hover line made one.
    EXPECT_EQ(v->GetGroupThrusterCount(THGROUP_MAIN), 0u);
}

// A module that is named properly but cannot be loaded is no refusal, unlike a Module line leading
// out of Modules. The vessel is made and the file's Mass still applies.
TEST_F(ClassFiles, AModuleThatDoesNotLoadLeavesAPlainVesselAndSaysSoInTheLog) {
    WriteFile("Config/Vessels/" + Class("") + ".cfg", "Module = NoSuchModule\nMass = 70\n");
    std::string error;
    OBJHANDLE h = simhost::CreateVessel("P", Class(""), &error);
    ASSERT_NE(h, nullptr) << error;
    EXPECT_EQ(simhost::VesselModuleInterface(h), nullptr);
    EXPECT_EQ(oapiGetVesselInterface(h)->GetEmptyMass(), 70);
    // Only the text up to the last colon is compared; whatever reason follows it is left open.
    EXPECT_NE(Log().find("Vessel class " + Class("") + " (Config/Vessels/" + Class("") +
                         ".cfg): its module did not load, its vessels are plain VESSELs: "),
              std::string::npos)
        << Log();
}

// AROT's angles give R by the simulator's convention, and the angles saved give R again.
TEST_F(ClassFiles, ArotIsTheRotationAndIsWrittenBackAsAnglesThatGiveIt) {
    constexpr double kDegree = 3.14159265358979323846 / 180;
    struct Case {
        double x, y, z;   // degrees
        // At y = 90 the matrix depends on x - z alone, and at y = -90 on x + z, so many pairs of
        // angles give the same rotation. The 180 case is false for another reason: 180 and -180
        // are the same turn, and either may be written.
        bool sameAngles;  // the angles written are the ones read (not where cos y is 0)
    } cases[] = {
        {0, 0, 0, true},      {10, -20, 30, true},   {-170, 45, 170, true}, {90, 0, 0, true},
        {0, 0, -90, true},    {180, 10, -180, false}, {30, 90, 0, false},   {0, -90, 45, false},
        {-45, 60, 120, true},
    };
    // The nine elements row by row, from angles in radians. For x = 90 degrees and y = z = 0 the
    // rows are (1, 0, 0), (0, 0, 1) and (0, -1, 0).
    auto expected = [](double x, double y, double z) {
        const double sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y), sz = std::sin(z),
                     cz = std::cos(z);
        return MATRIX3{{cy * cz, cy * sz, -sy, sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy,
                        cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z));
        char block[128];
        // %g keeps six significant digits, enough to write every angle of the table exactly. A
        // rounded angle would break the 1e-15 comparison below.
        std::snprintf(block, sizeof block, "BEGIN_SHIPS\nR:\n  AROT %g %g %g\nEND\nEND_SHIPS\n", c.x, c.y, c.z);
        std::ofstream(File(), std::ios::binary) << block;
        std::string error;
        std::vector<OBJHANDLE> made;
        ASSERT_TRUE(simhost::LoadScenario(File(), &made, &error)) << error;
        MATRIX3 r;
        oapiGetVesselInterface(made.at(0))->GetRotationMatrix(r);
        const MATRIX3 want = expected(c.x * kDegree, c.y * kDegree, c.z * kDegree);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(r.data[i], want.data[i], 1e-15) << "element " << i;
        // Saved, and its AROT read back.
        ASSERT_TRUE(simhost::SaveScenario(File(), &error)) << error;
        simDeleteObject(made[0]);
        std::ifstream saved(File());
        double x = 0, y = 0, z = 0;
        bool found = false;
        // The blank at the front of the format skips the line's indentation, and 3 means all three
        // angles were read. Each case deletes its vessel, so the file has no other vessel's AROT
        // to overwrite these.
        for (std::string line; std::getline(saved, line);)
            if (std::sscanf(line.c_str(), " AROT %lf %lf %lf", &x, &y, &z) == 3) found = true;
        ASSERT_TRUE(found) << "no AROT line";
        // Rotations are compared, not angles, so this holds for every case, also where the angles
        // are not unique. The tolerance is wider than before because the values went through
        // angles and decimal text.
        const MATRIX3 back = expected(x * kDegree, y * kDegree, z * kDegree);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(back.data[i], want.data[i], 1e-12) << "element " << i;
        if (c.sameAngles) {
            EXPECT_NEAR(x, c.x, 1e-9);
            EXPECT_NEAR(y, c.y, 1e-9);
            EXPECT_NEAR(z, c.z, 1e-9);
        }
    }
}

}  // namespace
