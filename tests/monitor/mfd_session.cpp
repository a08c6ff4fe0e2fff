// One session of the monitor's MFD, printed: the plug-in loaded by the host, an
// MFD opened, drawn, keyed, pressed and closed, the plug-in unloaded, and the
// host's log. The same program runs on every platform and must print exactly
// mfd_session.out, so the MFD drawn through the host in the simulator's ABI
// (Windows) draws what it draws on Linux. With TREE it runs in that folder
// instead of the build's host tree: a release unpacked as into the simulator's
// folder (make test-dist), whose plug-in and core are found there as the
// simulator finds them.
// Usage: mfd_session LOGFILE [TREE]
#include "core_library.h"
#include "hostapp.h"
#include "simworld.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

int g_failures = 0;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what);
    ++g_failures;
}

const char* Align(const simhost::DrawnText& t) {
    static const char* const h[] = {"left", "center", "right"};
    static const char* const v[] = {"top", "baseline", "bottom"};
    static std::string both;
    both = std::string(h[t.alignH]) + "-" + v[t.alignV];
    return both.c_str();
}

void Show(const char* what, simhost::MfdAt at) {
    simhost::MfdFrame frame = simhost::RedrawMfd(at);
    std::printf("== %s (%s)\n", what, frame.drawn ? "drawn" : "not drawn");
    for (const simhost::DrawnText& t : frame.texts)
        std::printf("%d %d #%02X%02X%02X %s %d %s %s\n", t.x, t.y, static_cast<unsigned>(t.colour & 0xFF),
                    static_cast<unsigned>((t.colour >> 8) & 0xFF), static_cast<unsigned>((t.colour >> 16) & 0xFF),
                    t.fontFace.c_str(), t.fontHeight, Align(t), t.text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: mfd_session LOGFILE [TREE]\n");
        return 2;
    }
    std::string error;
    if (!simhost::SetHostTree(argc == 3 ? argv[2] : VARX_HOST_TREE, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    simhost::SetLogPath(argv[1]);
    // The core by the path every module loads it by, relative to the tree.
    testsupport::CoreLibrary core;
    if (!core.Load(VNX_CORE_PATH)) return 2;
    OBJHANDLE vessel = simCreateVessel("GL-01");
    const double throttle = 0.5;
    const int stage = 2;
    Check(core.VnxPut_double_v1("ModA", "Throttle", &throttle, vessel), "put Throttle");
    Check(core.VnxPut_int_v1("ModA", "Stage", &stage, vessel), "put Stage");
    Check(core.VnxPut_c_str_v1("ModB", "Phase", "orbit", vessel), "put Phase");

    Check(simhost::LoadModule("Modules\\Plugin\\VarnexMFD.dll", &error), error.c_str());
    Check(simhost::StartSimulation(51544.5, &error), error.c_str());
    const simhost::MfdAt left{vessel, 0};
    Check(simhost::OpenMfd(left, 300, 300, "VarxMFD", &error), error.c_str());
    Show("opened", left);
    Check(simhost::Step(2.5), "step");
    Show("variables", left);
    Check(simhost::MfdKey(left, simhost::KeyCodeOfLetter('M')), "key M");
    Show("activity", left);
    Check(simhost::MfdButton(left, 0), "button MOD");
    Show("data", left);
    Check(simhost::MfdKey(left, simhost::KeyCodeOfLetter('F')), "key F");
    Show("data, small font", left);
    std::printf("== buttons\n");
    for (int bt = 0; bt < 6; ++bt) {
        auto label = simhost::MfdButtonLabel(left, bt);
        std::printf("%d %s\n", bt, label ? label->c_str() : "(none)");
    }
    for (const simhost::MenuItem& item : simhost::MfdMenu(left))
        std::printf("%c %s\n", item.selection, item.line1.c_str());
    Check(simhost::CloseMfd(left), "close");
    Check(simhost::LiveFonts() == 0, "the closed MFD released its fonts");
    Check(simhost::EndSimulation(&error), error.c_str());
    Check(simhost::UnloadModule("Modules\\Plugin\\VarnexMFD.dll", &error), error.c_str());

    std::printf("== log\n");
    std::ifstream log(argv[1]);
    for (std::string line; std::getline(log, line);) std::printf("%s\n", line.c_str());
    for (const char* variable : {"Throttle", "Stage"}) core.VnxDel_any_v1("ModA", variable, vessel);
    core.VnxDel_any_v1("ModB", "Phase", vessel);
    core.Unload();
    simDeleteObject(vessel);
    return g_failures == 0 ? 0 : 1;
}
