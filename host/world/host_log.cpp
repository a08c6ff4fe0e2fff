// The host tree, the host's log file and its debug line.
//
// The log is opened for each line and closed again, so that a reader sees every
// line as soon as it is written, and a host that dies leaves a complete log.
#include "hostapp.h"
#include "host_platform.h"
#include "plugin_abi.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace simhost {
namespace {

struct LogState {
    std::string tree;
    std::string logPath = "Orbiter.log";
    char debugLine[kSimhostDebugLineSize] = {};
};

LogState& Log() {
    static auto* state = new LogState;
    return *state;
}

void StartLog(const std::string& path) {
    Log().logPath = path;
    if (FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
}

}  // namespace

bool SetHostTree(const std::string& dir, std::string* error) {
    if (!ChangeDirectory(dir, error)) return false;
    std::string cwd = CurrentDirectory();
    Log().tree = cwd.empty() ? dir : cwd;
    StartLog(Log().tree + "/Orbiter.log");
    return true;
}

std::string HostTree() { return Log().tree; }
void SetLogPath(const std::string& path) { StartLog(path); }
std::string LogPath() { return Log().logPath; }

std::string DebugString() {
    const char* line = Log().debugLine;
    return std::string(line, strnlen(line, sizeof Log().debugLine));
}

}  // namespace simhost

extern "C" void SimhostWriteLog(const char* line) {
    if (FILE* f = std::fopen(simhost::Log().logPath.c_str(), "a")) {
        std::fputs(line, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

extern "C" char* SimhostDebugLine(void) { return simhost::Log().debugLine; }
