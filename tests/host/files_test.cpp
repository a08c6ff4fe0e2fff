// The SDK's file functions on the stand-in host: items read and written, the
// scenario reader stopping at a block's END, the folders of the path roots, and
// what each access mode gives for a file that is not there.
#include "hostapp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test has a host tree of its own, so that tests may run side by side.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        tree_ = fs::path(FILES_TEST_TREE) / name;
        fs::remove_all(tree_);
        for (const char* folder : {"Config", "Scenarios", "Textures", "Textures2", "Meshes", "Modules"})
            fs::create_directories(tree_ / folder);
        std::string error;
        ASSERT_TRUE(simhost::SetHostTree(tree_.string(), &error)) << error;
    }

    void Write(const std::string& path, const std::string& text) { std::ofstream(tree_ / path, std::ios::binary) << text; }

    // In text mode: the host writes text files, with CR LF line ends on Windows.
    std::string Read(const std::string& path) {
        std::ifstream in(tree_ / path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path tree_;
};

char* Chars(const char* s) { return const_cast<char*>(s); }

const char kConfig[] = "; the class's settings\n"
                       "Name = Delta glider   ; a comment after the value\n"
                       "MASS = 11000\n"
                       "mass = 1\n"
                       "Size=10.5\r\n"
                       "Flag = true\n"
                       "Off = FALSE\n"
                       "Odd = maybe\n"
                       "Vec = 1 2.5 -3\n"
                       "Short = 1 2\n"
                       "Count = 42\n"
                       "Frac = 3.7\n"
                       "Empty =\n"
                       "  Indented  =  yes  \n"
                       "NoEquals 5\n"
                       "Semi ; = 3\n";

// What one read of an item gives: found or not, and the value as read.
struct ItemCase {
    const char* item;
    char kind;   // s string, f float, i int, b bool, v vector
    bool found;
    const char* value;   // as the test prints what was read
};

const ItemCase kItemCases[] = {
    {"Name", 's', true, "Delta glider"},   // the comment and the blanks around it go
    {"NAME", 's', true, "Delta glider"},   // names compare without regard to case
    {"Mass", 'f', true, "11000"},          // the first of two spellings wins
    {"Size", 'f', true, "10.5"},           // no blanks around the sign, a Windows line end
    {"Flag", 'b', true, "true"},
    {"off", 'b', true, "false"},
    {"Odd", 'b', false, "untouched"},
    {"Vec", 'v', true, "1 2.5 -3"},
    {"Short", 'v', false, "untouched"},    // a vector takes three numbers
    {"Count", 'i', true, "42"},
    {"Frac", 'i', true, "3"},              // read as sscanf reads a number
    {"Name", 'f', false, "untouched"},     // not a number
    {"Empty", 's', true, ""},
    {"Indented", 's', true, "yes"},
    {"NoEquals", 's', false, "untouched"},
    {"Semi", 's', false, "untouched"},     // its = lies in the comment
    {"Missing", 's', false, "untouched"},
    {"Nam", 's', false, "untouched"},      // a name is matched whole
};

std::string ReadAs(FILEHANDLE f, const ItemCase& c, bool* found) {
    char item[64];
    std::snprintf(item, sizeof item, "%s", c.item);
    char text[256] = "untouched";
    double d = 0;
    int i = 0;
    bool b = false;
    VECTOR3 v = {{0, 0, 0}};
    char number[128];
    switch (c.kind) {
    case 's': *found = oapiReadItem_string(f, item, text); return text;
    case 'f':
        *found = oapiReadItem_float(f, item, d);
        std::snprintf(number, sizeof number, "%g", d);
        return *found ? number : "untouched";
    case 'i': *found = oapiReadItem_int(f, item, i); return *found ? std::to_string(i) : "untouched";
    case 'b': *found = oapiReadItem_bool(f, item, b); return *found ? (b ? "true" : "false") : "untouched";
    default:
        *found = oapiReadItem_vec(f, item, v);
        std::snprintf(number, sizeof number, "%g %g %g", v.x, v.y, v.z);
        return *found ? number : "untouched";
    }
}

TEST_F(Files, ItemsAreReadByTheSimulatorsRules) {
    Write("Config/Glider.cfg", kConfig);
    FILEHANDLE f = oapiOpenFile("Glider.cfg", FILE_IN, CONFIG);
    ASSERT_NE(f, nullptr);
    for (const ItemCase& c : kItemCases) {
        bool found = false;
        const std::string value = ReadAs(f, c, &found);
        EXPECT_EQ(found, c.found) << c.item << " as " << c.kind;
        EXPECT_EQ(value, c.value) << c.item << " as " << c.kind;
    }
    oapiCloseFile(f, FILE_IN);
}

TEST_F(Files, ItemsAndScenarioLinesAreWrittenAsTheSimulatorWritesThem) {
    FILEHANDLE f = oapiOpenFile("written.cfg", FILE_OUT, CONFIG);
    oapiWriteItem_string(f, Chars("Name"), Chars("Delta glider"));
    oapiWriteItem_float(f, Chars("Mass"), 11000.25);
    oapiWriteItem_float(f, Chars("Third"), 1.0 / 3);
    oapiWriteItem_int(f, Chars("Count"), -42);
    oapiWriteItem_bool(f, Chars("Flag"), true);
    oapiWriteItem_bool(f, Chars("Off"), false);
    oapiWriteItem_vec(f, Chars("Vec"), _V(1, 2.5, -3e7));
    oapiWriteLine(f, Chars("; a line as it is"));
    oapiWriteScenario_string(f, Chars("STATUS"), Chars("Landed Earth"));
    oapiWriteScenario_int(f, Chars("STEPS"), 7);
    oapiWriteScenario_float(f, Chars("MET"), 12.5);
    oapiWriteScenario_vec(f, Chars("RPOS"), _V(0.1, -2, 3));
    oapiCloseFile(f, FILE_OUT);
    EXPECT_EQ(Read("Config/written.cfg"), "Name = Delta glider\n"
                                          "Mass = 11000.25\n"
                                          "Third = 0.3333333333\n"
                                          "Count = -42\n"
                                          "Flag = TRUE\n"
                                          "Off = FALSE\n"
                                          "Vec = 1 2.5 -30000000\n"
                                          "; a line as it is\n"
                                          "  STATUS Landed Earth\n"
                                          "  STEPS 7\n"
                                          "  MET 12.5\n"
                                          "  RPOS 0.1 -2 3\n");

    // What the item writers wrote, the item readers read back.
    f = oapiOpenFile("written.cfg", FILE_IN, CONFIG);
    double mass = 0;
    bool flag = false, off = true;
    int count = 0;
    VECTOR3 vec = {{0, 0, 0}};
    char name[256] = "";
    EXPECT_TRUE(oapiReadItem_string(f, Chars("Name"), name));
    EXPECT_TRUE(oapiReadItem_float(f, Chars("Mass"), mass));
    EXPECT_TRUE(oapiReadItem_int(f, Chars("Count"), count));
    EXPECT_TRUE(oapiReadItem_bool(f, Chars("Flag"), flag));
    EXPECT_TRUE(oapiReadItem_bool(f, Chars("Off"), off));
    EXPECT_TRUE(oapiReadItem_vec(f, Chars("Vec"), vec));
    oapiCloseFile(f, FILE_IN);
    EXPECT_STREQ(name, "Delta glider");
    EXPECT_EQ(mass, 11000.25);
    EXPECT_EQ(count, -42);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(off);
    EXPECT_EQ(vec.z, -3e7);
}

std::vector<std::string> LinesUntilFalse(FILEHANDLE scn) {
    std::vector<std::string> lines;
    for (char* line = nullptr; oapiReadScenario_nextline(scn, line);) lines.emplace_back(line);
    return lines;
}

TEST_F(Files, TheScenarioReaderStopsAtEachEndAndAtTheFilesEnd) {
    Write("Scenarios/blocks.scn", "  FIRST 1\n"
                                  "\tTABBED   x  \r\n"
                                  "  ENDTIME 5\n"     // a word that begins with END is no end
                                  "END\n"
                                  "  SECOND\n"
                                  "\n"
                                  "  end\n"           // in any case
                                  "THIRD\n"
                                  "END of the block\n"   // END as the first word
                                  "LAST\n");
    FILEHANDLE scn = oapiOpenFile("blocks.scn", FILE_IN, SCENARIOS);
    EXPECT_EQ(LinesUntilFalse(scn), (std::vector<std::string>{"FIRST 1", "TABBED   x", "ENDTIME 5"}));
    EXPECT_EQ(LinesUntilFalse(scn), (std::vector<std::string>{"SECOND", ""}));
    EXPECT_EQ(LinesUntilFalse(scn), (std::vector<std::string>{"THIRD"}));
    EXPECT_EQ(LinesUntilFalse(scn), (std::vector<std::string>{"LAST"}));
    char* line = nullptr;
    EXPECT_FALSE(oapiReadScenario_nextline(scn, line));   // past the file's end
    oapiCloseFile(scn, FILE_IN);
}

TEST_F(Files, TheLineHandedOutIsTheCallersToChange) {
    Write("Scenarios/change.scn", "  ONE 1\n  TWO 2\n");
    FILEHANDLE scn = oapiOpenFile("change.scn", FILE_IN, SCENARIOS);
    char* line = nullptr;
    ASSERT_TRUE(oapiReadScenario_nextline(scn, line));
    line[3] = '\0';   // as a module's strtok would
    ASSERT_TRUE(oapiReadScenario_nextline(scn, line));
    EXPECT_STREQ(line, "TWO 2");
    oapiCloseFile(scn, FILE_IN);
}

TEST_F(Files, EachRootIsItsFolderOfTheTree) {
    const std::pair<PathRoot, const char*> roots[] = {{ROOT, ""},           {CONFIG, "Config/"},
                                                      {SCENARIOS, "Scenarios/"}, {TEXTURES, "Textures/"},
                                                      {TEXTURES2, "Textures2/"}, {MESHES, "Meshes/"},
                                                      {MODULES, "Modules/"}};
    for (const auto& [root, folder] : roots) {
        FILEHANDLE f = oapiOpenFile("root.txt", FILE_OUT, root);
        oapiWriteLine(f, Chars(folder));
        oapiCloseFile(f, FILE_OUT);
        EXPECT_EQ(Read(std::string(folder) + "root.txt"), std::string(folder) + "\n") << folder;
    }
    // Backslashes are the simulator's separators, and .. leads where it leads.
    fs::create_directories(tree_ / "Config/Sub");
    FILEHANDLE f = oapiOpenFile("Sub\\..\\..\\up.txt", FILE_OUT, CONFIG);
    oapiWriteLine(f, Chars("up"));
    oapiCloseFile(f, FILE_OUT);
    EXPECT_EQ(Read("up.txt"), "up\n");
}

TEST_F(Files, AMissingFileReadsAsEachModeSays) {
    // FILE_IN: a handle that reads nothing.
    FILEHANDLE in = oapiOpenFile("missing.cfg", FILE_IN, CONFIG);
    ASSERT_NE(in, nullptr);
    char value[256] = "untouched";
    char* line = nullptr;
    EXPECT_FALSE(oapiReadItem_string(in, Chars("Name"), value));
    EXPECT_FALSE(oapiReadScenario_nextline(in, line));
    EXPECT_STREQ(value, "untouched");
    oapiCloseFile(in, FILE_IN);
    // FILE_IN_ZEROONFAIL: none.
    EXPECT_EQ(oapiOpenFile("missing.cfg", FILE_IN_ZEROONFAIL, CONFIG), nullptr);
    // FILE_OUT into a folder that is not there: a handle that writes nothing,
    // and the host's log says so.
    FILEHANDLE out = oapiOpenFile("NoFolder/new.cfg", FILE_OUT, CONFIG);
    ASSERT_NE(out, nullptr);
    oapiWriteLine(out, Chars("lost"));
    oapiCloseFile(out, FILE_OUT);
    EXPECT_FALSE(fs::exists(tree_ / "Config/NoFolder"));
    EXPECT_NE(Read("Orbiter.log").find("could not open Config/NoFolder/new.cfg for writing"), std::string::npos);
}

TEST_F(Files, OutStartsAfreshAndAppendAddsToTheEnd) {
    for (FileAccessMode mode : {FILE_OUT, FILE_APP, FILE_APP}) {
        FILEHANDLE f = oapiOpenFile("grows.txt", mode, ROOT);
        oapiWriteLine(f, Chars(mode == FILE_OUT ? "out" : "app"));
        oapiCloseFile(f, mode);
    }
    EXPECT_EQ(Read("grows.txt"), "out\napp\napp\n");
    FILEHANDLE f = oapiOpenFile("grows.txt", FILE_OUT, ROOT);
    oapiCloseFile(f, FILE_OUT);
    EXPECT_EQ(Read("grows.txt"), "");
}

TEST_F(Files, AReaderReadsTheFileAsItWasWhenOpened) {
    Write("Config/Changing.cfg", "Name = before\n");
    FILEHANDLE f = oapiOpenFile("Changing.cfg", FILE_IN, CONFIG);
    Write("Config/Changing.cfg", "Name = after\n");
    char value[256] = "";
    EXPECT_TRUE(oapiReadItem_string(f, Chars("Name"), value));
    EXPECT_STREQ(value, "before");
    oapiCloseFile(f, FILE_IN);
}

TEST_F(Files, TheLogTakesFormattedLines) {
    oapiWriteLogV("%s: %d of %.1f", "Fuel", 3, 4.5);
    oapiWriteLogV("%s", std::string(1000, 'x').c_str());   // longer than any fixed buffer would take
    const std::string log = Read("Orbiter.log");
    EXPECT_NE(log.find("Fuel: 3 of 4.5\n"), std::string::npos);
    EXPECT_NE(log.find(std::string(1000, 'x') + "\n"), std::string::npos);
}

}  // namespace
