// The monitor as the host runs it: the plug-in loaded into the stand-in host, in
// the build's host tree (with the real core) or in a tree of the tests' own.
#ifndef VARX_TEST_MONITOR_FIXTURE_H
#define VARX_TEST_MONITOR_FIXTURE_H

#include "core_library.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace monitortest {

// The build's host tree, and the tests' own trees: "nocore" (no core at all),
// "nover" (a core without VnxGet_ver_v1) and "fake" (a scripted core).
std::string Tree(const std::string& which);
// The plug-in in the build's host tree, by absolute path.
std::string PluginPath();

// The monitor binds ".\Modules\Varx2.dll", and a process binds a relative name
// once: true when this process has bound it to no core yet or to the core of
// `tree` (the current directory). ctest runs every test in a process of its own.
bool RelativeCoreFitsTree(const std::string& tree);

// A log file of the current test's own, so that tests may run side by side.
std::string LogFileOfThisTest();
std::vector<std::string> ReadLines(const std::string& path);

// Deletes every variable that can be deleted and empties the activity log.
void CleanCore(testsupport::CoreLibrary& core);
// The whole activity log as "requester kind module::variable" lines, newest first.
std::vector<std::string> LogOf(testsupport::CoreLibrary& core);

// The row of the host's title: at the top edge (y 0), above the grid.
constexpr int kTitleRow = -1;

// One drawn text on the monitor's grid.
struct Line {
    int row;   // -1: not on a grid row
    std::string text;
    bool operator==(const Line& o) const { return row == o.row && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Line& l);

int RowOf(const simhost::MfdFrame& frame, int y);
std::vector<Line> Lines(const simhost::MfdFrame& frame);
// The entry number the page starts with; 0 when it shows no entry.
int FirstEntryShown(const simhost::MfdFrame& frame);

// The current directory in a host tree, as the monitor's classes expect it, with
// vessels GL-01 and GL-02; in the build's tree also the test's own core binding.
class CoreInTree : public ::testing::Test {
protected:
    explicit CoreInTree(std::string tree = Tree("host")) : tree_(std::move(tree)) {}
    void SetUp() override;
    void TearDown() override;

    std::string tree_;
    testsupport::CoreLibrary core;
    OBJHANDLE gl01 = nullptr, gl02 = nullptr;
};

class PluginTest : public ::testing::Test {
protected:
    explicit PluginTest(std::string tree = Tree("host")) : tree_(std::move(tree)) {}
    void SetUp() override;
    void TearDown() override;

    // Steps far enough that the listing is rebuilt.
    void Rebuild();
    simhost::MfdFrame Redraw(simhost::MfdAt at) { return simhost::RedrawMfd(at); }
    void Open(simhost::MfdAt at, unsigned w = 256, unsigned h = 256);
    // Presses button bt with the left mouse button.
    void Press(simhost::MfdAt at, int bt, int times = 1);
    // Puts int variables v0, v1, ... of module ModA on GL-01.
    void PutInts(int count, const char* prefix = "v");

    std::string tree_;
    std::string plugin_;   // as loaded
    testsupport::CoreLibrary core;   // the test's own binding, in the build's tree only
    OBJHANDLE gl01 = nullptr, gl02 = nullptr;
    simhost::MfdAt left{}, right{}, other{};
    bool loaded_ = false;
};

}  // namespace monitortest

#endif
