// Soak: millions of mixed calls under a steady workload (a few hundred variables
// over a few dozen modules, vessels leaving and coming back under the same names,
// a monitor-like enumeration and log reading now and then). Once every distinct
// activity has been logged, the core's memory must stay flat.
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

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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
    core.Unload();
    // Flat: after the warm-up the heap may move by what the live variables and
    // the vessels' churn account for, not grow with the number of calls.
    if (heapMax > heapAtWarm + heapAtWarm / 10 + 64 * 1024) {
        std::printf("FAIL: memory grew after the warm-up\n");
        return 1;
    }
    return 0;
}
