// The runner's host tree (host_tree.h).
#include "host_tree.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSubFolders[] = {"Modules", "Modules/Plugin", "Config/Vessels"};

// The kit's tree a runner's link at `link` (in the tree's `sub`) leads into;
// empty when the link is not of a runner's shape (host_tree.h).
fs::path RunnersTree(const fs::path& link, const fs::path& sub) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    if (ec || !target.is_absolute() || target.filename() != link.filename()) return {};
    fs::path tree = target.parent_path();
    for (auto part = std::prev(sub.end());; --part) {   // sub's names, from the last
        if (tree.filename() != *part) return {};
        tree = tree.parent_path();
        if (part == sub.begin()) break;
    }
    return tree;
}

// A tree that lies beside a runner, as a build's or an installed kit's does.
bool IsKitTree(const fs::path& tree) {
    std::error_code ec;
    return fs::exists(tree.parent_path() / "bin" / "varx-host", ec);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

// Whether what is at `at` (the kit's library `library` by name) stays: the
// tree's own files and links, and the runners' that lead to a library of this
// kit or of no other kit.
bool Keep(const fs::path& at, const fs::path& sub, const fs::path& source) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(at, ec))) return false;   // nothing there
    const fs::path into = RunnersTree(at, sub);
    if (into.empty()) return true;   // the author's
    if (!fs::exists(at, ec)) return false;   // dangles
    return SameFolder(into, source) || !IsKitTree(into);
}

// A link at `at` to `target`, in place of whatever link is there: made beside it,
// then renamed over it, so that the folder never lacks the library.
bool Link(const fs::path& target, const fs::path& at, std::error_code& ec) {
    const fs::path made = at.parent_path() / ("." + at.filename().string() + ".link");
    fs::remove(made, ec);
    fs::create_symlink(target, made, ec);
    if (!ec) fs::rename(made, at, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(made, ignored);
    }
    return !ec;
}

}  // namespace

std::string BuildTree() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "orbiter";
    return (self.parent_path().parent_path() / "orbiter").string();
}

bool PrepareTree(const std::string& dir, const std::string& from, std::string* error) {
    std::error_code ec;
    const fs::path source = fs::absolute(from, ec);
    for (const char* name : kSubFolders) {
        const fs::path sub = name;
        fs::create_directories(fs::path(dir) / sub, ec);
        if (ec) {
            *error = "cannot make " + (fs::path(dir) / sub).string() + ": " + ec.message();
            return false;
        }
        if (!fs::exists(source / sub, ec)) continue;   // a kit without class files, say
        for (const fs::directory_entry& e : fs::directory_iterator(source / sub, ec)) {
            if (!e.is_regular_file()) continue;
            const fs::path at = fs::path(dir) / sub / e.path().filename();
            if (Keep(at, sub, source)) continue;
            if (!Link(e.path(), at, ec)) {
                *error = "cannot link " + e.path().string() + ": " + ec.message();
                return false;
            }
        }
        if (ec) {
            *error = "cannot read " + (source / sub).string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool TreeWritable(const std::string& tree) {
    const fs::path log = fs::path(tree) / "Orbiter.log";
    std::error_code ec;
    if (fs::exists(fs::symlink_status(log, ec))) return access(log.c_str(), W_OK) == 0;
    return access(tree.c_str(), W_OK | X_OK) == 0;
}

std::string ChooseLog(const std::string& tree, const std::string& here, bool treeWritable, std::ostream& note,
                      bool kitTree) {
    if (treeWritable && !kitTree) return (fs::path(tree) / "Orbiter.log").string();
    const std::string log = (fs::path(here) / "Orbiter.log").string();
    note << "varx-host: the host tree " << tree << (kitTree ? " is an installed kit's" : " cannot be written")
         << ": the log is " << log << '\n';
    return log;
}

bool InstalledKitTree(const std::string& tree) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(tree) / kKitMarker, ec);
}

std::string DefaultLog(const std::string& tree, const std::string& here, std::ostream& note) {
    return ChooseLog(tree, here, TreeWritable(tree), note, InstalledKitTree(tree));
}
