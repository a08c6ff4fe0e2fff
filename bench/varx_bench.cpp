// Benchmarks of the core (and of the monitor's rebuild), with the literal
// reference model and a plain map beside them as yardsticks.
//
//   make bench                       # the whole suite
//   build/bench/varx_bench --benchmark_filter=BM_Put
//   make bench-windows               # the same cases on both Windows editions
//
// On Windows it builds against the small harness of bench/harness/ (Google
// Benchmark's interface, for MinGW); the memory cases read glibc's allocator and
// are built on Linux only.
#include "core_library.h"
#include "reference_core.h"
#include "monitor_data.h"
#include "core_access.h"
#include "engine.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#ifdef __GLIBC__
#  include <malloc.h>
#endif

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using testsupport::CoreLibrary;

namespace {

// Ten vessels, as a busy scenario might have.
struct Fleet {
    std::vector<OBJHANDLE> vessels;
    Fleet() {
        for (int i = 0; i < 10; ++i) vessels.push_back(simCreateVessel(("GL-" + std::to_string(i)).c_str()));
    }
    ~Fleet() {
        for (OBJHANDLE v : vessels) simDeleteObject(v);
    }
};

std::string Name(const char* stem, int i) { return stem + std::to_string(i); }

template <typename Core>
void LogDistinctActivities(Core& core, OBJHANDLE vessel, int n) {
    for (int i = 0; i < n; ++i) {
        double out;
        core.VnxGet_double_v1(Name("Reader", i).c_str(), "ModA", "missing", &out, vessel);
    }
}

template <typename Core>
void PutBench(benchmark::State& state, Core& core) {
    Fleet fleet;
    LogDistinctActivities(core, fleet.vessels[0], static_cast<int>(state.range(0)));
    double value = 0.5;
    for (auto _ : state) {
        value += 1.0;
        benchmark::DoNotOptimize(core.VnxPut_double_v1("ModA", "Throttle", &value, fleet.vessels[0]));
    }
}

void BM_Put(benchmark::State& state) {
    CoreLibrary core;
    core.Load();
    PutBench(state, core);
    core.Unload();
}
BENCHMARK(BM_Put)->Arg(100)->Arg(10000)->Arg(100000);

void BM_LiteralPut(benchmark::State& state) {
    CoreLibrary probe;
    probe.Load();
    reference::ReferenceCore core([&probe](OBJHANDLE h) { return probe.VnxObj_typ_v1(&h); });
    PutBench(state, core);
    probe.Unload();
}
BENCHMARK(BM_LiteralPut)->Arg(100)->Arg(10000)->Arg(100000);

void BM_Get(benchmark::State& state) {
    CoreLibrary core;
    core.Load();
    Fleet fleet;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        double v = i;
        core.VnxPut_double_v1("ModA", Name("Var", i).c_str(), &v, fleet.vessels[i % 10]);
    }
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back(Name("Var", (i * 7919) % n));
    std::size_t k = 0;
    double out;
    for (auto _ : state) {
        int i = (static_cast<int>(k) * 7919) % n;
        benchmark::DoNotOptimize(core.VnxGet_double_v1("ModB", "ModA", names[k].c_str(), &out, fleet.vessels[i % 10]));
        k = (k + 1) % names.size();
    }
    core.Unload();
}
BENCHMARK(BM_Get)->Arg(100)->Arg(10000)->Arg(100000);

// Gets by turns from two vessels whose handles fall on one slot of a small
// table hashed as the core hashes handles (Fibonacci hashing of the address
// without its low bits, 64 slots): a table of one handle a slot asked whether
// the fault guard is still installed (two system calls on Linux) at every get.
void BM_GetAlternating(benchmark::State& state) {
    CoreLibrary core;
    core.Load();
    auto slot = [](OBJHANDLE h) {
        return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h) >> 4) * 0x9E3779B97F4A7C15ull) >> 58;
    };
    std::vector<OBJHANDLE> made;
    OBJHANDLE pair[2] = {nullptr, nullptr};
    for (int i = 0; i < 1000 && pair[1] == nullptr; ++i) {
        OBJHANDLE v = simCreateVessel(Name("GL-", i).c_str());
        for (OBJHANDLE earlier : made)
            if (slot(earlier) == slot(v)) {
                pair[0] = earlier;
                pair[1] = v;
            }
        made.push_back(v);
    }
    if (pair[1] == nullptr) {
        state.SkipWithError("no two handles share a slot");
    } else {
        double v = 1;
        for (OBJHANDLE h : pair) core.VnxPut_double_v1("ModA", "Var", &v, h);
        std::size_t k = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(core.VnxGet_double_v1("ModB", "ModA", "Var", &v, pair[k]));
            k ^= 1;
        }
    }
    for (OBJHANDLE h : made) simDeleteObject(h);
    core.Unload();
}
BENCHMARK(BM_GetAlternating);

void BM_MapBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::map<std::string, double> map;
    auto key = [](int i) { return "00007F0012345000" + std::string(1, '\xBA') + "ModA" + '\xBA' + Name("Var", i); };
    for (int i = 0; i < n; ++i) map[key(i)] = i;
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back(key((i * 7919) % n));
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(keys[k]));
        k = (k + 1) % keys.size();
    }
}
BENCHMARK(BM_MapBaseline)->Arg(100)->Arg(10000)->Arg(100000);

// A complete enumeration ("*", "*", no vessel filter, all); the number found.
template <typename Core>
int EnumerateAll(Core& core) {
    int found = 0;
    for (int index = 0;; ++index) {
        char type, mod[64], var[64];
        unsigned ms = sizeof mod, vs = sizeof var;
        OBJHANDLE where;
        if (!core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "VarxMFD", "*", "*", nullptr, false)) break;
        ++found;
    }
    return found;
}

template <typename Core>
void FindAllBench(benchmark::State& state, Core& core) {
    Fleet fleet;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        double v = i;
        core.VnxPut_double_v1(Name("Mod", i % 7).c_str(), Name("Var", i).c_str(), &v, fleet.vessels[i % 10]);
    }
    for (auto _ : state) {
        if (EnumerateAll(core) != n) state.SkipWithError("enumeration incomplete");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FindAll(benchmark::State& state) {
    CoreLibrary core;
    core.Load();
    FindAllBench(state, core);
    core.Unload();
}
BENCHMARK(BM_FindAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LiteralFindAll(benchmark::State& state) {
    CoreLibrary probe;
    probe.Load();
    reference::ReferenceCore core([&probe](OBJHANDLE h) { return probe.VnxObj_typ_v1(&h); });
    FindAllBench(state, core);
    probe.Unload();
}
BENCHMARK(BM_LiteralFindAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A complete enumeration of n live variables over ten vessels after `departed`
// vessels have each published a structure and left: structures stay, and each
// question about a departed vessel faults in the stand-in host.
void BM_FindAllDeparted(benchmark::State& state) {
    CoreLibrary core;
    core.Load();
    static int structure;
    const int departed = static_cast<int>(state.range(1));
    for (int i = 0; i < departed; ++i) {
        OBJHANDLE vessel = simCreateVessel(Name("Gone", i).c_str());
        core.VnxPut_VxStruct_v1("Publisher", "Data", reinterpret_cast<VxStruct*>(&structure), vessel);
        simDeleteObject(vessel);
    }
    FindAllBench(state, core);
    core.Unload();
}
BENCHMARK(BM_FindAllDeparted)->Args({10000, 1000})->Unit(benchmark::kMillisecond);

// A complete enumeration of n vessels with ten variables each: every resumed
// call asks the host again about each live vessel before its cursor.
void BM_FindAllVessels(benchmark::State& state) {
    CoreLibrary core;
    core.Load();
    const int vessels = static_cast<int>(state.range(0));
    std::vector<OBJHANDLE> fleet;
    for (int i = 0; i < vessels; ++i) {
        fleet.push_back(simCreateVessel(Name("GL-", i).c_str()));
        for (int k = 0; k < 10; ++k) {
            double v = k;
            core.VnxPut_double_v1("ModA", Name("Var", k).c_str(), &v, fleet.back());
        }
    }
    for (auto _ : state) {
        if (EnumerateAll(core) != 10 * vessels) state.SkipWithError("enumeration incomplete");
    }
    state.SetItemsProcessed(state.iterations() * 10 * vessels);
    for (OBJHANDLE v : fleet) simDeleteObject(v);
    core.Unload();
}
BENCHMARK(BM_FindAllVessels)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One rebuild of the monitor's listing: n variables of mixed types over ten
// vessels, and a log of n entries (one put each).
void BM_Refresh(benchmark::State& state) {
    // The monitor loads the core relative to here (VARX_HOST_TREE: test_support's,
    // as the programs under test see the tree).
    if (chdir(VARX_HOST_TREE) != 0) {
        state.SkipWithError("no host tree");
        return;
    }
    Fleet fleet;
    OBJHANDLE planet = simCreateObject(OBJTP_PLANET, "Earth");
    static int structure;
    {
        MonitorData data;
        CoreLibrary core;   // the same library the monitor loaded
        core.Load();
        const int n = static_cast<int>(state.range(0));
        for (int i = 0; i < n; ++i) {
            const std::string module = Name("Mod", i % 7), variable = Name("Var", i);
            const char* m = module.c_str();
            const char* v = variable.c_str();
            OBJHANDLE vessel = fleet.vessels[i % 10];
            double d = i * 0.25;
            int k = i;
            bool b = i & 1;
            VECTOR3 v3{{d, d, d}};
            MATRIX3 m3{};
            MATRIX4 m4{};
            switch (i % 9) {
            case 0: core.VnxPut_double_v1(m, v, &d, vessel); break;
            case 1: core.VnxPut_int_v1(m, v, &k, vessel); break;
            case 2: core.VnxPut_bool_v1(m, v, &b, vessel); break;
            case 3: core.VnxPut_VECTOR3_v1(m, v, &v3, vessel); break;
            case 4: core.VnxPut_MATRIX3_v1(m, v, &m3, vessel); break;
            case 5: core.VnxPut_MATRIX4_v1(m, v, &m4, vessel); break;
            case 6: core.VnxPut_OBJHANDLE_v1(m, v, &planet, vessel); break;
            case 7: core.VnxPut_c_str_v1(m, v, "some text", vessel); break;
            default: core.VnxPut_VxStruct_v1(m, v, reinterpret_cast<VxStruct*>(&structure), vessel); break;
            }
        }
        // One rebuild first: the monitor's own first reads are new activities, logged
        // once; what recurs every two seconds is the rebuild after that.
        double t = 3;
        data.Refresh(t);
        for (auto _ : state) {
            t += 3;   // more than two simulated seconds: every call rebuilds
            data.Refresh(t);
        }
        if (data.VarHeaders().size() != static_cast<std::size_t>(n) || data.ActLines().size() < static_cast<std::size_t>(n))
            state.SkipWithError("listing incomplete");
        core.Unload();
    }
    simDeleteObject(planet);
}
BENCHMARK(BM_Refresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One question about a departed vessel's handle: in the stand-in host it points
// at memory with no access, so the read faults and the core's guard takes it
// (on Linux a signal handler, on Windows a vectored exception handler).
void BM_GuardedFault(benchmark::State& state) {
    CoreLibrary core;
    core.Load();
    OBJHANDLE gone = simCreateVessel("Gone");
    simDeleteObject(gone);
    for (auto _ : state) {
        if (core.VnxObj_typ_v1(&gone) != OBJTP_INVALID) state.SkipWithError("no fault");
    }
    core.Unload();
}
BENCHMARK(BM_GuardedFault)->Unit(benchmark::kMicrosecond);

#ifdef __GLIBC__
// Memory held by the core, from the allocator's own count: the heap's chunks in
// use and the large blocks it maps on its own (a store's vector of values, say).
std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_MemoryPerVariable(benchmark::State& state) {
    for (auto _ : state) {
        CoreLibrary core;
        core.Load();
        Fleet fleet;
        const int n = 100000;
        std::size_t textBytes = 0, before = HeapInUse();
        for (int i = 0; i < n; ++i) {
            double v = i;
            std::string var = Name("Var", i);
            core.VnxPut_double_v1("ModA", var.c_str(), &v, fleet.vessels[i % 10]);
            textBytes += 16 + 2 + 4 + var.size() + sizeof(double);   // the key's text and the value
        }
        // An enumeration leaves the keys' order noted until TypeIndex next changes:
        // that memory is held too.
        if (EnumerateAll(core) != n) state.SkipWithError("enumeration incomplete");
        core.VnxRst_log_v1();
        std::size_t held = HeapInUse() - before;
        state.counters["bytes_per_variable"] = static_cast<double>(held) / n;
        state.counters["text_bytes_per_variable"] = static_cast<double>(textBytes) / n;
        core.Unload();
    }
}
BENCHMARK(BM_MemoryPerVariable)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemoryPerLogEntry(benchmark::State& state) {
    for (auto _ : state) {
        CoreLibrary core;
        core.Load();
        Fleet fleet;
        const int n = 100000;
        std::size_t before = HeapInUse();
        LogDistinctActivities(core, fleet.vessels[0], n);
        std::size_t held = HeapInUse() - before;
        // requester, kind, result, vessel, module, variable and five separators
        double textBytes = 0;
        for (int i = 0; i < n; ++i) textBytes += Name("Reader", i).size() + 1 + 1 + 4 + 4 + 7 + 5;
        state.counters["bytes_per_entry"] = static_cast<double>(held) / n;
        state.counters["text_bytes_per_entry"] = textBytes / n;
        core.Unload();
    }
}
BENCHMARK(BM_MemoryPerLogEntry)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// ---- The live link ---------------------------------------------------------------------
// The link's work on the simulation thread, through the real core: n doubles
// as BM_FindAll has them, 1% of them changed by their module before each frame
// (timed with it: the Windows harness cannot pause its clock, and 100 puts are
// a few microseconds).
struct LinkStore {
    Fleet fleet;
    CoreLibrary core;   // the publishing module's binding
    vlink::CoreAccess link;
    int n = 0, turn = 0;
    explicit LinkStore(int count) : n(count) {
        core.Load();
        std::string why;
        link.Bind(testsupport::CorePath().c_str(), &why);
        for (int i = 0; i < n; ++i) Put(i, i);
    }
    ~LinkStore() {
        link.Release();
        core.Unload();
    }
    void Put(int i, double v) {
        core.VnxPut_double_v1(Name("Mod", i % 7).c_str(), Name("Var", i).c_str(), &v, fleet.vessels[i % 10]);
    }
    void ChangeOnePercent() {
        ++turn;
        for (int k = 0; k < n / 100; ++k) {
            const int i = (turn * 7919 + k * 101) % n;
            Put(i, turn + k * 0.5);
        }
    }
};

// A snapshot and its diff from the last one, published for a stream: one
// enumeration and one get a variable, and little more (compare BM_FindAll/N +
// N x BM_Get/N of the same run).
void BM_LinkSnapshot(benchmark::State& state) {
    LinkStore store(static_cast<int>(state.range(0)));
    vlink::Engine engine;
    engine.Start();
    engine.Subscribe(1000);   // due at every step
    auto now = std::chrono::steady_clock::now();
    double t = 0;
    engine.Step(t, now, store.link);   // the first snapshot: the link's reads are logged once
    for (auto _ : state) {
        store.ChangeOnePercent();   // timed too: 100 puts, a few microseconds
        now += std::chrono::seconds(1);
        engine.Step(t += 1, now, store.link);
    }
    const auto frame = engine.Latest();
    if (!frame || frame->snapshot->variables.size() != static_cast<std::size_t>(store.n) ||
        frame->delta->variables.variables.size() - frame->delta->added != static_cast<std::size_t>(store.n / 100))
        state.SkipWithError("snapshot or diff incomplete");
    state.SetItemsProcessed(state.iterations() * store.n);
}
BENCHMARK(BM_LinkSnapshot)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor under BM_LinkSnapshot: the same enumeration with a get of each
// variable it delivers (every key once, as a snapshot reads them, where
// BM_Get reads 64 keys over and over), into buffers and nothing more.
void BM_FindGetAll(benchmark::State& state) {
    LinkStore store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        store.ChangeOnePercent();
        int found = 0;
        for (int index = 0;; ++index) {
            char type, mod[256], var[256];
            unsigned ms = sizeof mod, vs = sizeof var;
            OBJHANDLE where;
            if (!store.core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "VarnexLink", "*", "*", nullptr,
                                       false))
                break;
            double value;
            found += store.core.VnxGet_double_v1("VarnexLink", mod, var, &value, where);
        }
        if (found != store.n) state.SkipWithError("enumeration incomplete");
    }
}
BENCHMARK(BM_FindGetAll)->Arg(10000)->Unit(benchmark::kMillisecond);

// A step with no client connected: the link's whole cost in every frame then.
void BM_LinkStepNoClient(benchmark::State& state) {
    LinkStore store(1000);
    vlink::Engine engine;
    engine.Start();
    double t = 0;
    for (auto _ : state) engine.Step(t += 0.016, store.link);
}
BENCHMARK(BM_LinkStepNoClient);

// The simulation thread's cost a frame, averaged over frames, at 60 frames a
// second with a stream at 20 Hz (the target: 5% of 1/60 s, 833 us).
void BM_LinkStream20Hz(benchmark::State& state) {
    LinkStore store(static_cast<int>(state.range(0)));
    vlink::Engine engine;
    engine.Start();
    engine.Subscribe(20);
    auto now = std::chrono::steady_clock::now();
    double t = 0;
    engine.Step(t, now, store.link);
    const auto frame = std::chrono::microseconds(16667);
    for (auto _ : state) {
        store.ChangeOnePercent();   // timed too: 100 puts, a few microseconds
        now += frame;
        engine.Step(t += 1.0 / 60, now, store.link);
    }
}
BENCHMARK(BM_LinkStream20Hz)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace


BENCHMARK_MAIN();
