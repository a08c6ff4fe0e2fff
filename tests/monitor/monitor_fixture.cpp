/*
 * Prepares and clears the surroundings of the monitor tests, and turns what they observe into
 * values that are easy to compare. Both fixtures choose the host tree first, skip if the process
 * is tied to another tree's core, then set the log, create two vessels and, in the build's host
 * tree, load and empty the core. PluginTest goes on to load the plug-in and start the simulation,
 * and its TearDown undoes this in reverse. The core is emptied on both sides of a test, so that
 * variables and log entries do not pass from one test to the next.
 */
#include "monitor_fixture.h"

#ifdef _WIN32
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace monitortest {

// Any name but "host" is a folder beside the others, so "fake" gives tree-fake under
// VARX_TEST_TREES. Whether the folder exists is not checked here.
std::string Tree(const std::string& which) {
    if (which == "host") return VARX_HOST_TREE;
    return std::string(VARX_TEST_TREES) + "/tree-" + which;
}

std::string PluginPath() { return std::string(VARX_HOST_TREE) + "/Modules/Plugin/VarnexMFD.dll"; }

bool RelativeCoreFitsTree(const std::string& tree) {
#ifdef _WIN32
    (void)tree;   // the Windows loader tells libraries apart by their full paths
    return true;
#else
    // RTLD_NOLOAD loads nothing: it yields a handle only if the library is already in the process.
    // The loader can match this relative name to a core bound earlier, even from another folder.
    void* bound = dlopen("./Modules/Varx2.dll", RTLD_NOW | RTLD_NOLOAD);
    if (bound == nullptr) return true;
    void* own = dlopen((tree + "/Modules/Varx2.dll").c_str(), RTLD_NOW | RTLD_NOLOAD);
    // One library has one handle, so equal handles mean that the bound core is this tree's. A null
    // own means this tree's core is not loaded, so another one is bound.
    bool fits = own == bound;
    // A successful dlopen adds a use even with RTLD_NOLOAD, so each handle is closed again.
    dlclose(bound);
    if (own != nullptr) dlclose(own);
    return fits;
#endif
}

// Call it only while a test runs, SetUp included, as there is no current test info otherwise.
// Parameterised tests have slashes in their names, which would be taken for folders.
std::string LogFileOfThisTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::string(VARX_TEST_TREES) + "/logs/" + name + ".log";
}

// A file that cannot be opened gives an empty list, not an error.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void CleanCore(testsupport::CoreLibrary& core) {
    struct Found {
        std::string module, variable;
        OBJHANDLE vessel;
    };
    // The entries are collected first and deleted afterwards, so that no deletion disturbs the
    // search by index.
    std::vector<Found> all;
    for (int index = 0;; ++index) {
        char type, module[4096], variable[4096];
        unsigned moduleSize = sizeof module, variableSize = sizeof variable;
        OBJHANDLE vessel = nullptr;
        if (!core.VnxFind_v1(&type, module, &moduleSize, variable, &variableSize, &vessel, &index, "cleaner", "*", "*",
                       nullptr, false))
            break;
        all.push_back({module, variable, vessel});
    }
    // The result is ignored because the core refuses to delete some entries, such as structures.
    for (const Found& f : all) core.VnxDel_any_v1(f.module.c_str(), f.variable.c_str(), f.vessel);
    // Comes last, to clear the log of the requests made by this cleaning too.
    core.VnxRst_log_v1();
}

std::vector<std::string> LogOf(testsupport::CoreLibrary& core) {
    std::vector<std::string> lines;
    // The loop has no step of its own: the call moves the cursor and returns false at the end.
    for (int cursor = 0;;) {
        char kind, requester[4096], module[4096], variable[4096], vessel[4096];
        unsigned rs = sizeof requester, ms = sizeof module, vs = sizeof variable, ns = sizeof vessel;
        bool success;
        if (!core.VnxGet_log_v1(&kind, requester, &rs, module, &ms, variable, &vs, vessel, &ns, &success, &cursor,
                         "log-reader", true))
            break;
        lines.push_back(std::string(requester) + " " + kind + " " + module + "::" + variable);
    }
    return lines;
}

std::ostream& operator<<(std::ostream& os, const Line& l) { return os << "{row " << l.row << ": \"" << l.text << "\"}"; }

// Finds the row by trying each one, since the division drops fractions. With height 300 and
// charHeight 12, top is 3 and row 5 lies at 3 + 297 * 5 / 25 = 62. A y that is on no row gives -1.
int RowOf(const simhost::MfdFrame& frame, int y) {
    const unsigned top = frame.charHeight / 4;
    for (unsigned row = 0; row <= 25; ++row)
        if (static_cast<int>(top + (frame.height - top) * row / 25) == y) return static_cast<int>(row);
    return -1;
}

std::vector<Line> Lines(const simhost::MfdFrame& frame) {
    std::vector<Line> lines;
    for (const simhost::DrawnText& t : frame.texts) lines.push_back({RowOf(frame, t.y), t.text});
    return lines;
}

// Reads the number that starts the text on row 5, so "12 GL-01" gives 12. The result is 0 if that
// row is empty or starts with no number.
int FirstEntryShown(const simhost::MfdFrame& frame) {
    for (const simhost::DrawnText& t : frame.texts)
        if (RowOf(frame, t.y) == 5) return std::atoi(t.text.c_str());
    return 0;
}

void CoreInTree::SetUp() {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(tree_, &error)) << error;
    // The skip leaves only this function, so a derived SetUp must check IsSkipped() before it goes
    // on.
    if (!RelativeCoreFitsTree(tree_)) GTEST_SKIP() << "this process bound another tree's core; run the test alone";
    simhost::SetLogPath(LogFileOfThisTest());
    gl01 = simCreateVessel("GL-01");
    gl02 = simCreateVessel("GL-02");
    if (tree_ == Tree("host")) {
        ASSERT_TRUE(core.Load());
        CleanCore(core);
    }
}

// Runs after a skipped or failed SetUp as well, hence the checks for a loaded core and for null
// handles.
void CoreInTree::TearDown() {
    if (core.Loaded()) {
        CleanCore(core);
        core.Unload();
    }
    for (OBJHANDLE h : {gl01, gl02})
        if (h != nullptr) simDeleteObject(h);
}

void PluginTest::SetUp() {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(tree_, &error)) << error;
    if (!RelativeCoreFitsTree(tree_)) GTEST_SKIP() << "this process bound another tree's core; run the test alone";
    simhost::SetLogPath(LogFileOfThisTest());
    gl01 = simCreateVessel("GL-01");
    gl02 = simCreateVessel("GL-02");
    left = {gl01, 0};
    right = {gl01, 1};
    other = {gl02, 0};
    if (tree_ == Tree("host")) {
        ASSERT_TRUE(core.Load());
        CleanCore(core);
    }
    // In the build's tree by the host's own relative path; elsewhere from the build's tree.
    plugin_ = tree_ == Tree("host") ? "Modules\\Plugin\\VarnexMFD.dll" : PluginPath();
    ASSERT_TRUE(simhost::LoadModule(plugin_, &error)) << error;
    // Set only once the load succeeded, so TearDown never unloads a plug-in that did not load.
    loaded_ = true;
    ASSERT_TRUE(simhost::StartSimulation(51544.5, &error)) << error;
}

void PluginTest::TearDown() {
    if (simhost::SimulationRunning()) simhost::EndSimulation();
    if (loaded_) {
        std::string error;
        EXPECT_TRUE(simhost::UnloadModule(plugin_, &error)) << error;
    }
    EXPECT_EQ(simhost::LiveFonts(), 0) << "every font made was released";
    if (core.Loaded()) {
        CleanCore(core);
        core.Unload();
    }
    for (OBJHANDLE h : {gl01, gl02})
        if (h != nullptr) simDeleteObject(h);
}

// The listing is rebuilt only when more than 2 s have passed, so a step of 2.5 is enough.
void PluginTest::Rebuild() { ASSERT_TRUE(simhost::Step(2.5)); }

void PluginTest::Open(simhost::MfdAt at, unsigned w, unsigned h) {
    std::string error;
    ASSERT_TRUE(simhost::OpenMfd(at, w, h, "VarxMFD", &error)) << error;
}

void PluginTest::Press(simhost::MfdAt at, int bt, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(simhost::MfdButton(at, bt, PANEL_MOUSE_LBDOWN)) << "button " << bt;
}

// The value is the index, and two digits keep names in numeric order up to 99: prefix "V" and
// count 3 give V00, V01 and V02.
void PluginTest::PutInts(int count, const char* prefix) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d", prefix, i);
        ASSERT_TRUE(core.VnxPut_int_v1("ModA", name, &i, gl01));
    }
}

}  // namespace monitortest
