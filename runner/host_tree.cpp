// The runner's host tree (host_tree.h).
#include "host_tree.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string BuildTree() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "orbiter";
    return (self.parent_path().parent_path() / "orbiter").string();
}

bool PrepareTree(const std::string& dir, const std::string& from, std::string* error) {
    std::error_code ec;
    const fs::path source = fs::absolute(from, ec);
    for (const char* sub : {"Modules", "Modules/Plugin"}) {
        fs::create_directories(fs::path(dir) / sub, ec);
        if (ec) {
            *error = "cannot make " + (fs::path(dir) / sub).string() + ": " + ec.message();
            return false;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(source / sub, ec)) {
            if (!e.is_regular_file()) continue;
            // What the folder has already (a library of the author's own) is kept.
            if (fs::exists(fs::symlink_status(fs::path(dir) / sub / e.path().filename()))) continue;
            fs::create_symlink(e.path(), fs::path(dir) / sub / e.path().filename(), ec);
            if (ec) {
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
