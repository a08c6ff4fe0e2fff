// Scenario files on the stand-in host: the simulator's layout written through
// the plug-ins' save callbacks, and read back through their load callbacks,
// which see their own lines again; the vessels made again, the focus given, and
// a file's faults named by its line.
#include "hostapp.h"
#include "scenario_fixture.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The test's own files in the tree (Saver.dll is the plug-in of saver_module.cpp),
// so that tests may run side by side.
class Scenario : public ScenarioTree {
protected:
    // The world and the loaded plug-in belong to the process, not to the fixture, so what a test
    // leaves would reach the next one. The simulation ends first, while its vessels and the
    // plug-in are still there. Tests that never load Saver.dll pass through the unload as well, so
    // its result is not looked at.
    void TearDown() override {
        if (simhost::SimulationRunning()) simhost::EndSimulation();
        for (OBJHANDLE h : simhost::LiveObjects()) simDeleteObject(h);
        simhost::UnloadModule("Modules/Plugin/Saver.dll");
    }

    // Binary mode keeps the line ends as the test spells them: in text mode Windows would turn
    // "\n" into CR LF, and a test that mixes both kinds would lose the difference. The temporary
    // stream closes at the end of the statement, so the file is complete before LoadScenario opens
    // it.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    // The log's lines that the plug-in's opcLoadState wrote.
    static std::vector<std::string> LoadedLines() {
        // The mark must stand at the start of a line and is cut off: "opcLoadState: SAVES 1" gives
        // "SAVES 1". As the callback logs "end" even when it read nothing, an empty result means
        // that it was not called at all.
        std::vector<std::string> lines;
        std::ifstream log(simhost::LogPath());
        const std::string mark = "opcLoadState: ";
        for (std::string line; std::getline(log, line);)
            if (line.compare(0, mark.size(), mark) == 0) lines.push_back(line.substr(mark.size()));
        return lines;
    }

    // The log's lines from the vessel module, from the `from`th line of the log on.
    static std::vector<std::string> KeeperLines(std::size_t from = 0) {
        // `at` counts every line of the log, matching or not, so `from` is a zero-based line
        // number and not a number of module lines. The mark may stand anywhere in the line,
        // because the vessel's name comes before it.
        std::vector<std::string> lines;
        std::ifstream log(simhost::LogPath());
        std::size_t at = 0;
        for (std::string line; std::getline(log, line); ++at)
            if (at >= from && line.find(" clbk") != std::string::npos) lines.push_back(line);
        return lines;
    }
    // Taken before a step, this is the `from` that makes KeeperLines skip all that was logged
    // until then: with 5 lines in the log, the first new one has index 5.
    static std::size_t LogLength() {
        std::ifstream log(simhost::LogPath());
        std::size_t n = 0;
        for (std::string line; std::getline(log, line);) ++n;
        return n;
    }

    // The names come in the order LiveObjects gives, and the tests compare whole lists, so they
    // also hold the host to making vessels in the file's order.
    static std::vector<std::string> VesselNames() {
        std::vector<std::string> names;
        for (OBJHANDLE h : simhost::LiveObjects())
            if (simObjectType(h) == OBJTP_VESSEL) names.push_back(oapiGetVesselInterface(h)->GetName());
        return names;
    }
};

TEST_F(Scenario, IsSavedInTheSimulatorsLayoutAndReadBackByItsCallbacks) {
    std::string error;
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/Saver.dll", &error)) << error;
    simCreateVessel("GL-01");
    // The focus goes to the second vessel, so that a host which simply took the first would fail
    // both the BEGIN_FOCUS check and the one after loading.
    ASSERT_TRUE(simSetFocus(simCreateVessel("SH-02")));
    // It still shows in the file: as the only planet it is the reference in both STATUS lines.
    // Planet and vessels are all left unplaced, which is why RPOS and RVEL are expected as zeros.
    simCreateObject(OBJTP_PLANET, "Earth");   // not a vessel: not among the ships
    ASSERT_TRUE(simhost::StartSimulation(51544.5));
    ASSERT_TRUE(simhost::SaveScenario(File(), &error)) << error;
    // The whole file is compared, so a change to the layout or to the plug-in's lines must be made
    // here too. SAVES 1 holds for the first save after the plug-in is loaded, since its counter
    // goes up with each call; a second SaveScenario before this check would give 2.
    EXPECT_EQ(Read(), "BEGIN_DESC\n"
                      "Saved by the stand-in host\n"
                      "END_DESC\n"
                      "\n"
                      "BEGIN_ENVIRONMENT\n"
                      "  System Sol\n"
                      "  Date MJD 51544.5000000000\n"
                      "END_ENVIRONMENT\n"
                      "\n"
                      "BEGIN_FOCUS\n"
                      "  Ship SH-02\n"
                      "END_FOCUS\n"
                      "\n"
                      "BEGIN_SHIPS\n"
                      "GL-01:\n"
                      "  STATUS Orbiting Earth\n"
                      "  RPOS 0 0 0\n"
                      "  RVEL 0 0 0\n"
                      "  AROT 0 0 0\n"
                      "  VROT 0 0 0\n"
                      "END\n"
                      "SH-02:\n"
                      "  STATUS Orbiting Earth\n"
                      "  RPOS 0 0 0\n"
                      "  RVEL 0 0 0\n"
                      "  AROT 0 0 0\n"
                      "  VROT 0 0 0\n"
                      "END\n"
                      "END_SHIPS\n"
                      "\n"
                      "BEGIN_Saver\n"
                      "  NAME Saver state\n"
                      "  SAVES 1\n"
                      "  LEVEL 0.25\n"
                      "  AXIS 1 0 -1\n"
                      "  ENDLESS is not the end\n"
                      "END\n");
    // The simulation has to end before the load below, which the host refuses while one is
    // running.
    ASSERT_TRUE(simhost::EndSimulation());

    // A scenario is where a simulation begins: the world is made again from it.
    for (OBJHANDLE h : simhost::LiveObjects())
        if (simObjectType(h) == OBJTP_VESSEL) simDeleteObject(h);
    std::vector<OBJHANDLE> made;
    ASSERT_TRUE(simhost::LoadScenario(File(), &made, &error)) << error;
    EXPECT_EQ(VesselNames(), (std::vector<std::string>{"GL-01", "SH-02"}));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(simhost::FocusVessel(), made[1]);
    // The blanks that indent the lines in the file are gone when the callback sees them. "ENDLESS
    // is not the end" shows that a line merely beginning with END does not close the section; the
    // last "end" is the plug-in's own, logged after its loop.
    EXPECT_EQ(LoadedLines(), (std::vector<std::string>{"NAME Saver state", "SAVES 1", "LEVEL 0.25", "AXIS 1 0 -1",
                                                       "ENDLESS is not the end", "end"}));
}

TEST_F(Scenario, AVesselModuleSavesItsBlockAndReadsItBackBeforeItsCreationEnds) {
    std::string error;
    ASSERT_NE(simhost::CreateVessel("K-1", "Keeper", &error), nullptr) << error;
    simCreateVessel("Bare");
    // This world has no planet, so the blocks have no STATUS line and their positions and
    // velocities are global.
    ASSERT_TRUE(simhost::SaveScenario(File(), &error)) << error;
    // The default clbkSaveState's standard lines come first, as the module calls it first.
    EXPECT_NE(Read().find("BEGIN_SHIPS\n"
                          "K-1:Keeper\n"
                          "  RPOS 0 0 0\n"
                          "  RVEL 0 0 0\n"
                          "  AROT 0 0 0\n"
                          "  VROT 0 0 0\n"
                          "  LEVEL 0.25\n"
                          "  CREW Ann Bo\n"
                          "END\n"
                          "Bare:\n"
                          "  RPOS 0 0 0\n"
                          "  RVEL 0 0 0\n"
                          "  AROT 0 0 0\n"
                          "  VROT 0 0 0\n"
                          "END\n"
                          "END_SHIPS\n"),
              std::string::npos)
        << Read();
    for (OBJHANDLE h : simhost::LiveObjects()) simDeleteObject(h);

    // The log already holds the module's lines from the first creation and the save; only those of
    // the load are to be compared.
    const std::size_t before = LogLength();
    std::vector<OBJHANDLE> made;
    ASSERT_TRUE(simhost::LoadScenario(File(), &made, &error)) << error;
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(simhost::VesselClass(made[0]), "Keeper");
    EXPECT_EQ(simhost::VesselClass(made[1]), "");
    // Its block is read after its class's settings and before its creation ends.
    EXPECT_EQ(KeeperLines(before), (std::vector<std::string>{"K-1 clbkSetClassCaps", "K-1 clbkLoadStateEx: RPOS 0 0 0",
                                                             "K-1 clbkLoadStateEx: RVEL 0 0 0", "K-1 clbkLoadStateEx: AROT 0 0 0",
                                                             "K-1 clbkLoadStateEx: VROT 0 0 0",
                                                             "K-1 clbkLoadStateEx: LEVEL 0.25",
                                                             "K-1 clbkLoadStateEx: CREW Ann Bo",
                                                             "K-1 clbkLoadStateEx: end",
                                                             "K-1 clbkPostCreation, level 0.250000"}));
}

// Hasty's expected log stops at its STATUS line: no LEVEL, no "end", and a level still 0. The host
// must therefore pass over what is left of that block itself, or "LEVEL 2" would turn up among
// Calm's lines. The third block is empty, yet its load callback is still called and finds the end
// at once.
TEST_F(Scenario, EachVesselReadsItsOwnBlockHoweverMuchTheOneBeforeRead) {
    Write("BEGIN_SHIPS\n"
          "Hasty:Keeper\n  STATUS Landed Earth\n  LEVEL 2\nEND\n"
          "Calm:Keeper\n  LEVEL 3\nEND\n"
          "Keeper\nEND\n"   // a name alone is also its class
          "END_SHIPS\n");
    std::string error;
    std::vector<OBJHANDLE> made;
    ASSERT_TRUE(simhost::LoadScenario(File(), &made, &error)) << error;
    EXPECT_EQ(VesselNames(), (std::vector<std::string>{"Hasty", "Calm", "Keeper"}));
    EXPECT_EQ(simhost::VesselClass(made.at(2)), "Keeper");
    EXPECT_EQ(KeeperLines(), (std::vector<std::string>{
                                 "Hasty clbkSetClassCaps", "Hasty clbkLoadStateEx: STATUS Landed Earth",
                                 "Hasty clbkPostCreation, level 0.000000",
                                 "Calm clbkSetClassCaps", "Calm clbkLoadStateEx: LEVEL 3", "Calm clbkLoadStateEx: end",
                                 "Calm clbkPostCreation, level 3.000000",
                                 "Keeper clbkSetClassCaps", "Keeper clbkLoadStateEx: end",
                                 "Keeper clbkPostCreation, level 0.000000"}));
}

// First is a sound vessel and stands before the faulty one, so an empty world afterwards shows
// that the classes are looked up before the first vessel is made. Ghost's header is the file's
// fourth line, hence ":4:".
TEST_F(Scenario, AClassWithoutAClassFileRefusesTheLoadBeforeAnythingIsMade) {
    Write("BEGIN_SHIPS\nFirst:\nEND\nGhost:NoSuchClass\nEND\nEND_SHIPS\n");
    std::string error;
    std::vector<OBJHANDLE> made;
    EXPECT_FALSE(simhost::LoadScenario(File(), &made, &error));
    EXPECT_EQ(error, File() + ":4: no class NoSuchClass: neither Config/Vessels/NoSuchClass.cfg nor "
                              "Config/NoSuchClass.cfg is there");
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(VesselNames().empty());
}

// Unlike a missing class file, this fault appears only when the vessel is being made, so the load
// has already got past First.
TEST_F(Scenario, AClassThatCannotMakeItsVesselStopsTheLoadAtItsVessel) {
    // Its class file is there, but its Module line leads out of Modules/.
    fs::create_directories("Config/Vessels");
    std::ofstream("Config/Vessels/Escaping.cfg") << "Module = ../Escaping\n";
    Write("BEGIN_SHIPS\nFirst:\nEND\nGhost:Escaping\nEND\nEND_SHIPS\n");
    std::string error;
    std::vector<OBJHANDLE> made;
    EXPECT_FALSE(simhost::LoadScenario(File(), &made, &error));
    // The class file lies in the tree's shared Config folder, not under the test's own name, so it
    // goes as soon as the load is over.
    fs::remove("Config/Vessels/Escaping.cfg");
    EXPECT_EQ(error, File() + ":4: Config/Vessels/Escaping.cfg: Module = ../Escaping names no module in Modules/");
    EXPECT_EQ(made.size(), 1u);   // what was made before stays made
    EXPECT_EQ(VesselNames(), std::vector<std::string>{"First"});
}

TEST_F(Scenario, ReadsTheSimulatorsOwnSections) {
    std::string error;
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/Saver.dll", &error)) << error;
    // Camera and MFD sections are passed over without a fault, the MFD one with a word after its
    // name. Second's block ends its lines in CR LF amid plain ones; a CR left on would spoil its
    // name and the focus.
    Write("BEGIN_DESC\n"
          "A flight written by hand\n"
          "END_DESC\n"
          "; a comment between sections\n"
          "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51983.5\nEND_ENVIRONMENT\n"
          "BEGIN_FOCUS\n  Ship Second\nEND_FOCUS\n"
          "BEGIN_CAMERA\n  TARGET Second\n  MODE Cockpit\nEND_CAMERA\n"
          "BEGIN_MFD Left\n  TYPE Orbit\nEND_MFD\n"
          "BEGIN_SHIPS\n"
          "First:\n  STATUS Landed Earth\n  POS -80.67 28.52\nEND\n"
          "\n"
          "Second:\r\n  STATUS Orbiting Earth\r\nEND\r\n"
          "END_SHIPS\n"
          "\n"
          "BEGIN_saver\n"   // the plug-in's name in another case
          "  ONLY LINE\n"
          "END\n"
          "BEGIN_Other\n  NOT SAVER'S\nEND\n");
    std::vector<OBJHANDLE> made;
    ASSERT_TRUE(simhost::LoadScenario(File(), &made, &error)) << error;
    EXPECT_EQ(VesselNames(), (std::vector<std::string>{"First", "Second"}));
    // BEGIN_FOCUS stands before BEGIN_SHIPS here, so the name has to be kept until its vessel is
    // made.
    EXPECT_EQ(simhost::FocusVessel(), made.at(1));
    EXPECT_EQ(LoadedLines(), (std::vector<std::string>{"ONLY LINE", "end"}));
}

TEST_F(Scenario, APlugInWithoutASectionIsNotCalled) {
    std::string error;
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/Saver.dll", &error)) << error;
    Write("BEGIN_SHIPS\nEND_SHIPS\n");
    ASSERT_TRUE(simhost::LoadScenario(File(), nullptr, &error)) << error;
    EXPECT_TRUE(LoadedLines().empty());
}

// GL-01 is free and comes first in the file, yet it is not made either: the names are checked
// before anything is created.
TEST_F(Scenario, IsLoadedOnlyBetweenSimulationsAndIntoNamesThatAreFree) {
    Write("BEGIN_SHIPS\nGL-01:\nEND\nSH-02:\nEND\nEND_SHIPS\n");
    std::string error;
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_FALSE(simhost::LoadScenario(File(), nullptr, &error));
    EXPECT_EQ(error, "a simulation is running (a scenario is where one begins)");
    ASSERT_TRUE(simhost::EndSimulation());
    simCreateVessel("SH-02");
    EXPECT_FALSE(simhost::LoadScenario(File(), nullptr, &error));
    EXPECT_EQ(error, File() + ":4: a vessel named SH-02 exists already");
    EXPECT_EQ(VesselNames(), std::vector<std::string>{"SH-02"});   // nothing was made
    EXPECT_FALSE(simhost::LoadScenario("Scenarios/none.scn", nullptr, &error));
    // Only the beginning is compared, as the reason after the colon may differ between systems.
    EXPECT_EQ(error.rfind("cannot read Scenarios/none.scn: ", 0), 0u) << error;
    EXPECT_FALSE(simhost::SaveScenario("NoFolder/x.scn", &error));
    EXPECT_EQ(error.rfind("cannot write NoFolder/x.scn: ", 0), 0u) << error;
}

// A file's faults, each named by the line it concerns; nothing is made.
struct FaultCase {
    const char* text;
    const char* message;   // after PATH:
};

const FaultCase kFaults[] = {
    {"stray words\n", "1: a line outside the sections: stray words"},
    {"BEGIN_SHIPS\nA:\n", "2: vessel A has no END"},
    {"BEGIN_SHIPS\nA:\n  X 1\nEND_SHIPS\n", "2: vessel A has no END"},
    {"BEGIN_SHIPS\nA:\nEND\n", "1: BEGIN_SHIPS has no END_SHIPS"},
    {"BEGIN_DESC\nwords\nEND_DESC\nBEGIN_Saver\n  X 1\n", "4: BEGIN_Saver has no END_Saver or END"},
    {"BEGIN_SHIPS\n:Class\nEND\nEND_SHIPS\n", "2: a vessel without a name: :Class"},
    {"BEGIN_SHIPS\nA:\nEND\nB:\nEND\nA:\nEND\nEND_SHIPS\n", "6: a second vessel named A"},
    {"BEGIN_\n", "1: a line outside the sections: BEGIN_"},
};

TEST_F(Scenario, AFilesFaultsAreNamedByTheirLines) {
    // Nothing is cleared between the cases: Write replaces the file, and a vessel wrongly made by
    // one case would also fail the checks of those after it.
    for (const FaultCase& c : kFaults) {
        Write(c.text);
        std::string error;
        EXPECT_FALSE(simhost::LoadScenario(File(), nullptr, &error)) << c.text;
        EXPECT_EQ(error, File() + ":" + c.message) << c.text;
        EXPECT_TRUE(VesselNames().empty()) << c.text;
    }
}

}  // namespace
