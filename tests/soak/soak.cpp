// Soak: millions of mixed calls under a steady workload (a few hundred variables
// over a few dozen modules, vessels leaving and coming back under the same names,
// a monitor-like enumeration and log reading now and then). Once every distinct
// activity has been logged, the core's memory must stay flat. Then memory must
// come back: large texts stored and deleted, or replaced by short ones and
// retyped, leave the heap where it was once the log is reset.
//
//   soak [CALLS]      default 10 000 000; prints the peak memory and the call rate
#include "core_library.h"

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using testsupport::CoreLibrary;

namespace {

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// The heap's chunks in use and the blocks the allocator mapped for large ones.
std::size_t HeapAndMappedInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Large texts that go again: 10 000 variables hold texts of 10 kB under one
// vessel, then lose them as `leave` says, then the log is reset. The heap must
// come back to within a tenth of where it was before, when the same variables
// held one-byte texts (or, for deleted ones, once they had held them and were
// deleted: a store keeps the slots of its most values, reused, never given
// back, which is not what is measured here). Prints the figures; false when the
// heap stayed up.
enum class Leave { kDeleted, kReplacedByShortTexts, kRetyped };

bool LargeTextsComeBack(CoreLibrary& core, OBJHANDLE vessel, Leave leave, const char* what) {
    const int kTexts = 10000;
    const std::string large(10000, 'L');
    std::vector<std::string> names;
    for (int i = 0; i < kTexts; ++i) names.push_back("large" + std::to_string(i));
    for (const std::string& name : names) core.VnxPut_c_str_v1("Bulk", name.c_str(), "s", vessel);
    if (leave == Leave::kDeleted)
        for (const std::string& name : names) core.VnxDel_any_v1("Bulk", name.c_str(), vessel);
    core.VnxRst_log_v1();
    const std::size_t before = HeapAndMappedInUse();
    for (const std::string& name : names) core.VnxPut_c_str_v1("Bulk", name.c_str(), large.c_str(), vessel);
    const std::size_t stored = HeapAndMappedInUse();
    const int one = 1;
    for (const std::string& name : names) {
        switch (leave) {
        case Leave::kDeleted: core.VnxDel_any_v1("Bulk", name.c_str(), vessel); break;
        case Leave::kReplacedByShortTexts: core.VnxPut_c_str_v1("Bulk", name.c_str(), "s", vessel); break;
        case Leave::kRetyped: core.VnxPut_int_v1("Bulk", name.c_str(), &one, vessel); break;
        }
    }
    core.VnxRst_log_v1();
    const std::size_t after = HeapAndMappedInUse();
    for (const std::string& name : names) core.VnxDel_any_v1("Bulk", name.c_str(), vessel);
    core.VnxRst_log_v1();
    std::printf("large texts %s: heap %zu bytes before, %zu stored, %zu after the log's reset\n", what, before,
                stored, after);
    if (after > before + before / 10) {
        std::printf("FAIL: the memory of large texts %s did not come back\n", what);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000000;
    CoreLibrary core;
    if (!core.Load()) return 2;

    const int kVessels = 8, kModules = 24, kVariables = 16;   // 8 x 24 x 16 keys at most, a few hundred in use
    std::vector<std::string> vesselNames, modules, variables;
    for (int i = 0; i < kVessels; ++i) vesselNames.push_back("Ship-" + std::to_string(i));
    for (int i = 0; i < kModules; ++i) modules.push_back("Module" + std::to_string(i));
    for (int i = 0; i < kVariables; ++i) variables.push_back("var" + std::to_string(i));
    std::vector<OBJHANDLE> vessels;
    for (const auto& name : vesselNames) vessels.push_back(simCreateVessel(name.c_str()));
    OBJHANDLE planet = simCreateObject(OBJTP_PLANET, "Earth");

    std::mt19937 rng(42);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto start = std::chrono::steady_clock::now();
    std::size_t heapAtWarm = 0, heapMax = 0;
    const long warmUp = calls / 4;

    for (long call = 0; call < calls; ++call) {
        const int v = pick(kVessels);
        // A few modules and variables per vessel: a few hundred live variables.
        const std::string& module = modules[(v * 3 + pick(4)) % kModules];
        const std::string& variable = variables[pick(kVariables / 4) + (v % 4) * 4];
        OBJHANDLE vessel = vessels[v];
        switch (pick(16)) {
        case 0: case 1: case 2: case 3: {
            double d = call * 0.5;
            core.VnxPut_double_v1(module.c_str(), variable.c_str(), &d, vessel);
            break;
        }
        case 4: {
            core.VnxPut_c_str_v1(module.c_str(), ("t" + variable).c_str(), call % 2 ? "on" : "off", vessel);
            break;
        }
        case 5: {
            core.VnxPut_OBJHANDLE_v1(module.c_str(), ("h" + variable).c_str(), &planet, vessel);
            break;
        }
        case 6: case 7: case 8: case 9: case 10: {
            double out;
            core.VnxGet_double_v1(modules[pick(kModules)].c_str(), module.c_str(), variable.c_str(), &out, vessel);
            break;
        }
        case 11: {
            char buffer[16];
            unsigned size = sizeof buffer;
            core.VnxGet_c_str_v1("Reader", module.c_str(), ("t" + variable).c_str(), buffer, &size, vessel);
            break;
        }
        case 12:
            core.VnxDel_any_v1(module.c_str(), variable.c_str(), vessel);
            break;
        case 13: {
            // A vessel leaves and another comes under the same name.
            if (pick(64) == 0) {
                simDeleteObject(vessels[v]);
                vessels[v] = simCreateVessel(vesselNames[v].c_str());
            }
            break;
        }
        default: {
            if (pick(32) != 0) break;
            // The monitor's rebuild: the whole enumeration and the whole log.
            for (int index = 0;; ++index) {
                char type, mod[64], var[64];
                unsigned ms = sizeof mod, vs = sizeof var;
                OBJHANDLE where;
                if (!core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "VarxMFD", "*", "*", nullptr, false)) break;
            }
            int cursor = 0;
            for (;;) {
                char kind, b[4][64];
                bool ok;
                unsigned s[4] = {64, 64, 64, 64};
                if (!core.VnxGet_log_v1(&kind, b[0], &s[0], b[1], &s[1], b[2], &s[2], b[3], &s[3], &ok, &cursor, "VarxMFD",
                                 true))
                    break;
            }
            break;
        }
        }
        if (call == warmUp) heapAtWarm = HeapInUse();
        if (call > warmUp && call % 4096 == 0) heapMax = std::max(heapMax, HeapInUse());
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("calls: %ld in %.1f s, %.0f calls/s\n", calls, seconds, calls / seconds);
    std::printf("heap after warm-up: %zu bytes, highest after: %zu bytes\n", heapAtWarm, heapMax);
    std::printf("peak resident memory: %ld KiB\n", PeakRssKb());
    core.VnxRst_log_v1();
    bool back = LargeTextsComeBack(core, vessels[0], Leave::kDeleted, "deleted");
    back = LargeTextsComeBack(core, vessels[0], Leave::kReplacedByShortTexts, "replaced by short ones") && back;
    back = LargeTextsComeBack(core, vessels[0], Leave::kRetyped, "retyped") && back;
    core.Unload();
    // Flat: after the warm-up the heap may move by what the live variables and
    // the vessels' churn account for, not grow with the number of calls.
    if (heapMax > heapAtWarm + heapAtWarm / 10 + 64 * 1024) {
        std::printf("FAIL: memory grew after the warm-up\n");
        return 1;
    }
    return back ? 0 : 1;
}
