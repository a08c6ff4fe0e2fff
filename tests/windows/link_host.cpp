// The live link in the Windows host (the stand-in orbiter.exe, under Wine): a
// host that makes the store of tests/link/http.vxs, loads VarnexLink, starts
// the simulation and steps it in real time, so that tests/link/http_test.py,
// a client on Linux, reads and edits through it. It prints the link's address
// as varx-host does ("live link: URL" on standard error) and stops when the
// file STOP appears in WORKDIR.
// Usage: link_host WORKDIR   (the log is WORKDIR/Orbiter.log)
#include "core_library.h"
#include "hostapp.h"
#include "simworld.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The address the link wrote to the log, or "".
std::string Served(const std::string& log) {
    std::ifstream in(log);
    const std::string prefix = "VarnexLink: serving on ";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(prefix);
        if (at != std::string::npos) return line.substr(at + prefix.size());
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: link_host WORKDIR\n");
        return 2;
    }
    const std::string work = argv[1];
    const std::string log = work + "/Orbiter.log";
    std::string error;
    if (!simhost::SetHostTree(VARX_HOST_TREE, &error, log)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    testsupport::CoreLibrary core;
    if (!core.Load()) return 2;
    OBJHANDLE gl = simCreateVessel("GL-01");
    OBJHANDLE probe = simCreateVessel("Probe \xE9");
    OBJHANDLE target = simCreateObject(OBJTP_GENERIC, "Target");
    simSetFocus(gl);
    if (!simhost::LoadModule("Modules/Plugin/VarnexLink.dll", &error)) {
        std::fprintf(stderr, "cannot load the link: %s\n", error.c_str());
        return 2;
    }
    const int count = 7, one = 1;
    const bool flag = true;
    const double speed = 42.5;
    const VECTOR3 dir{{1, 2, 3}};
    const MATRIX3 rot{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    const MATRIX4 m4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    static int blob;
    bool stored = core.VnxPut_int_v1("ModA", "Count", &count, gl) && core.VnxPut_bool_v1("ModA", "Flag", &flag, gl) &&
                  core.VnxPut_double_v1("ModA", "Speed", &speed, gl) &&
                  core.VnxPut_VECTOR3_v1("ModA", "Dir", &dir, gl) && core.VnxPut_MATRIX3_v1("ModA", "Rot", &rot, gl) &&
                  core.VnxPut_MATRIX4_v1("ModA", "M4", &m4, gl) &&
                  core.VnxPut_OBJHANDLE_v1("ModA", "Ref", &target, gl) &&
                  core.VnxPut_c_str_v1("ModA", "Label", "hello", gl) &&
                  core.VnxPut_VxStruct_v1("ModA", "Blob", reinterpret_cast<VxStruct*>(&blob), gl) &&
                  core.VnxPut_c_str_v1("Mod/\xE9", "a b/\xBB", "caf\xE9", probe) &&
                  core.VnxPut_int_v1("ModA", std::string(300, 'L').c_str(), &one, gl);
    if (!stored) {
        std::fprintf(stderr, "the core refused a put\n");
        return 2;
    }
    if (!simhost::StartSimulation(51544.5, &error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 2;
    }
    const std::string address = Served(log);
    if (address.empty()) {
        std::fprintf(stderr, "the link does not serve (see %s)\n", log.c_str());
        return 1;
    }
    std::fprintf(stderr, "live link: %s\n", address.c_str());
    std::fflush(stderr);
    // Real time at 60 frames a second, for at most ten minutes.
    const double dt = 1.0 / 60;
    for (int frame = 0; frame < 60 * 600 && !Exists(work + "/STOP"); ++frame) {
        const DWORD start = GetTickCount();
        if (!simhost::Step(dt, dt, &error)) {
            std::fprintf(stderr, "cannot step: %s\n", error.c_str());
            return 1;
        }
        const DWORD spent = GetTickCount() - start;
        if (spent < 16) Sleep(16 - spent);
    }
    simhost::EndSimulation(&error);
    simhost::UnloadModule("Modules/Plugin/VarnexLink.dll", &error);
    core.Unload();
    return 0;
}
