// The host tree, the host's log file and its debug line.
//
// The log is opened for each line and closed again, so that a reader sees every
// line as soon as it is written, and a host that dies leaves a complete log.
#include "files.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace simhost {
namespace {

struct LogState {
    std::string tree;
    std::string logPath = "Orbiter.log";
    char debugLine[kDebugLineSize] = {};
};

LogState& Log() {
    static auto* state = new LogState;
    return *state;
}

bool StartLog(const std::string& path, std::string* error) {
    Log().logPath = path;
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr || std::fclose(f) != 0) {
        if (error) *error = "cannot write the log " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool SetHostTree(const std::string& dir, std::string* error, const std::string& logPath) {
    if (!ChangeDirectory(dir, error)) return false;
    std::string cwd = CurrentDirectory();
    Log().tree = cwd.empty() ? dir : cwd;
    return StartLog(logPath.empty() ? Log().tree + "/Orbiter.log" : logPath, error);
}

std::string HostTree() { return Log().tree; }
bool SetLogPath(const std::string& path, std::string* error) { return StartLog(path, error); }
std::string LogPath() { return Log().logPath; }

std::string DebugString() {
    const char* line = Log().debugLine;
    return std::string(line, strnlen(line, sizeof Log().debugLine));
}

void WriteLog(const char* line) {
    if (FILE* f = std::fopen(Log().logPath.c_str(), "a")) {
        std::fputs(line, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

char* DebugLine() { return Log().debugLine; }

}  // namespace simhost
