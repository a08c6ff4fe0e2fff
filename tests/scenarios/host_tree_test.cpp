// The runner's host tree: what --tree makes of a folder that has links and files
// already, and where the log goes when no --log names one.
//
// Each test lays out, in a folder of its own, two kits (bin/varx-host beside
// orbiter/, as a build or an installed kit has them) and the tree --tree names.
#include "host_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Makes the missing parent folders first, so a test can name a deep path at once. The stream is a
// temporary, closed at the end of its statement, so the text can be read back as soon as this
// returns.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Opening follows links, so the text tells which file a link leads to. A missing file or a
// dangling link reads as "", which no row below expects.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HostTree : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests run side by side apart, as in
        // varx-tree-4321-AReadOnlyTreeCannotBeWritten; a folder left under the same name is
        // cleared first.
        root_ = fs::temp_directory_path() / ("varx-tree-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(root_);
        for (const char* kit : {"kit", "other"}) {
            Write(root_ / kit / "bin/varx-host", "");
            // Each file's text starts with its kit's name, so "kit core" read through a link
            // cannot be taken for "other core".
            Write(root_ / kit / "orbiter/Modules/Varx2.dll", std::string(kit) + " core");
            Write(root_ / kit / "orbiter/Modules/Plugin/VarnexMFD.dll", std::string(kit) + " monitor");
        }
        // The rows that call create_symlink need this folder to be there, since that call makes no
        // parents.
        fs::create_directories(Tree() / "Modules/Plugin");
    }
    void TearDown() override {
        // With an error code these calls report failure without throwing, so cleaning up cannot
        // throw out of TearDown.
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    fs::path Kit(const char* kit = "kit") const { return root_ / kit / "orbiter"; }
    fs::path Tree() const { return root_ / "tree"; }
    // Reports the error text here and also returns the outcome, so that a caller's ASSERT_TRUE can
    // end its test.
    bool Prepare() {
        std::string error;
        const bool made = PrepareTree(Tree().string(), Kit().string(), &error);
        EXPECT_TRUE(made) << error;
        return made;
    }

    fs::path root_;
};

TEST_F(HostTree, RemakesTheLinksARunnerMadeThatNoLongerServeAndKeepsTheTreesOwn) {
    // Each row: what the tree has at PATH before, and what the path must lead to after.
    const struct {
        const char* what;
        const char* path;
        std::function<void(const fs::path& at)> make;
        std::string after;   // the text of the file it leads to
    } cases[] = {
        {"nothing", "Modules/Varx2.dll", [](const fs::path&) {}, "kit core"},
        {"a runner's link that dangles", "Modules/Plugin/VarnexMFD.dll",
         [&](const fs::path& at) { fs::create_symlink(root_ / "gone/orbiter/Modules/Plugin/VarnexMFD.dll", at); },
         "kit monitor"},
        {"a runner's link into another kit", "Modules/Varx2.dll",
         [&](const fs::path& at) { fs::create_symlink(Kit("other") / "Modules/Varx2.dll", at); }, "kit core"},
        {"the tree's own file", "Modules/Varx2.dll", [](const fs::path& at) { Write(at, "mine"); }, "mine"},
        {"the author's own link", "Modules/Plugin/VarnexMFD.dll",
         [&](const fs::path& at) {
             Write(root_ / "mine.so", "my monitor");
             fs::create_symlink(root_ / "mine.so", at);
         },
         "my monitor"},
        {"a link of a runner's shape into no kit", "Modules/Varx2.dll",
         [&](const fs::path& at) {
             // Unlike "other", lab has no bin/varx-host beside its orbiter folder; the path alone
             // has a kit's shape, so the link must stay.
             Write(root_ / "lab/orbiter/Modules/Varx2.dll", "lab core");
             fs::create_symlink(root_ / "lab/orbiter/Modules/Varx2.dll", at);
         },
         "lab core"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = Tree() / c.path;
        // An earlier row's Prepare may have put a link here, and create_symlink fails on a path
        // that exists. Removing a link leaves its target alone.
        fs::remove(at);
        c.make(at);
        ASSERT_TRUE(Prepare());
        EXPECT_EQ(Read(at), c.after);
        // Laid out once more, the tree stays as it is.
        ASSERT_TRUE(Prepare());
        EXPECT_EQ(Read(at), c.after);
        fs::remove(at);
    }
    // What was made beside a link on its way is gone.
    for (const auto& e : fs::recursive_directory_iterator(Tree()))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// Whether the tree is writable is passed in, so both choices are tested without touching
// permissions, even as root. The one stream serves both calls: empty after the first, it must then
// hold exactly the second's line.
TEST_F(HostTree, TheLogIsTheTreesWhereItCanBeWrittenElseInTheCurrentDirectorySaidOnce) {
    const std::string tree = Tree().string(), here = (root_ / "here").string();
    std::ostringstream note;
    EXPECT_EQ(ChooseLog(tree, here, true, note), tree + "/Orbiter.log");
    EXPECT_EQ(note.str(), "");
    EXPECT_EQ(ChooseLog(tree, here, false, note), here + "/Orbiter.log");
    EXPECT_EQ(note.str(), "varx-host: the host tree " + tree + " cannot be written: the log is " + here + "/Orbiter.log\n");
}

TEST_F(HostTree, AnInstalledKitsOwnTreeIsNeverWrittenInto) {
    const std::string tree = Tree().string(), here = (root_ / "here").string();
    std::ostringstream note;
    EXPECT_FALSE(InstalledKitTree(tree));
    EXPECT_EQ(DefaultLog(tree, here, note), tree + "/Orbiter.log");
    // The marker is the only change between the two DefaultLog calls, so it alone must move the
    // log.
    Write(Tree() / kKitMarker, "an installed kit's template tree");
    EXPECT_TRUE(InstalledKitTree(tree));
    EXPECT_EQ(DefaultLog(tree, here, note), here + "/Orbiter.log") << "writable, and still not written into";
    EXPECT_EQ(note.str(), "varx-host: the host tree " + tree + " is an installed kit's: the log is " + here + "/Orbiter.log\n");
}

TEST_F(HostTree, AReadOnlyTreeCannotBeWritten) {
    EXPECT_TRUE(TreeWritable(Tree().string()));
    Write(Tree() / "Orbiter.log", "an earlier run's");
    EXPECT_TRUE(TreeWritable(Tree().string()));
    if (geteuid() == 0) GTEST_SKIP() << "run as root, whom no permission stops: the choice is tested on its own";
    // Only the log loses its write permission; the folder keeps its own, so the file is what
    // decides.
    fs::permissions(Tree() / "Orbiter.log", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(TreeWritable(Tree().string())) << "a log that cannot be written over";
    // The log goes while the folder still allows removal, and then the folder's permission alone
    // decides.
    fs::remove(Tree() / "Orbiter.log");
    fs::permissions(Tree(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(TreeWritable(Tree().string())) << "a folder that cannot be written in";
    std::ostringstream note;
    EXPECT_EQ(DefaultLog(Tree().string(), "/here", note), "/here/Orbiter.log");
    // TearDown adds permissions to root_ alone, so the tree must be writable again before its
    // entries can be removed.
    fs::permissions(Tree(), fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
