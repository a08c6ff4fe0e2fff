// The core against the literal reference model: long seeded sequences of every
// export, mixed with vessels and objects coming and going, must give identical
// results, outputs and log contents at every step.
//
// The sequence runs in the simulator's timing: a simulation runs, and the calls
// come between its frames, as a script's between its steps. A vessel goes as a
// module deletes it (oapiDeleteVessel: at the end of the next frame) or as a
// script's `delete` does between steps (at once, under the ended frame's time);
// frames of no length leave the system time as it was.
//
// CTest runs a bounded sequence with a fixed seed. A longer run:
//   VARX_DIFF_SEED=7 VARX_DIFF_STEPS=200000 build/bin/core_differential_tests
#include "core_library.h"
#include "hostapp.h"
#include "reference_core.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

using namespace testsupport;

struct VxStruct { int unused; };
struct VxBase { int unused; };

namespace {

long EnvOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::strtol(v, nullptr, 10) : fallback;
}

// What one call gave: its result and every byte it could have written.
struct Outcome {
    bool result = false;
    std::vector<unsigned char> bytes;
    void Add(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    bool operator==(const Outcome& o) const { return result == o.result && bytes == o.bytes; }
};

const std::string kSep(1, '\xBA');
// Structures whose addresses are shared: the same ones for both cores.
VxStruct structs[2];
VxBase bases[2];
// The long names make keys too long to be kept inside the index's nodes.
const std::vector<std::string> kModules = {"A", "B", "Mon", "ab", "abc", "", "x" + kSep + "y", "*",
                                           std::string(40, 'M')};
const std::vector<std::string> kVariables = {"v", "w", "alt", "", "q*", "*", "v" + kSep, std::string(33, 'L')};
const std::vector<std::string> kRequesters = {"A", "B", "Mon", "{core}", "r" + kSep + "q", ""};

class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : rng_(seed) {
        for (int i = 0; i < 4; ++i) NewVessel();
        objects_.push_back(simCreateObject(OBJTP_PLANET, "Earth"));
        objects_.push_back(simCreateObject(OBJTP_STAR, "Sun"));
    }
    ~Sequence() {
        for (OBJHANDLE h : vessels_) simDeleteObject(h);
        for (OBJHANDLE h : objects_) simDeleteObject(h);
    }

    // One random step: a world change, or the same call made on both cores.
    template <typename Core, typename Reference>
    bool Step(Core& core, Reference& ref, std::string* what) {
        int kind = Pick(100);
        if (kind < 2) {
            NewVessel();
            *what = "new vessel";
            return true;
        }
        if (kind < 4 && !vessels_.empty()) {
            OBJHANDLE v = vessels_[Pick(vessels_.size())];
            if (Pick(2)) {   // as a script deletes it between steps
                simDeleteObject(v);
                stale_.push_back(v);
                vessels_.erase(std::find(vessels_.begin(), vessels_.end(), v));
                *what = "vessel deleted";
            } else {   // as a module does: gone at the next frame's end
                oapiDeleteVessel(v);
                doomed_.push_back(v);
                *what = "vessel deletion asked for";
            }
            return true;
        }
        if (kind < 6 && !stale_.empty()) {
            // A new vessel where a deleted object was (once per address).
            const std::size_t at = Pick(stale_.size());
            OBJHANDLE v = simCreateVesselAt(stale_[at], NextName().c_str());
            if (v != nullptr) {
                stale_.erase(stale_.begin() + static_cast<std::ptrdiff_t>(at));
                vessels_.push_back(v);
            }
            *what = "new vessel at a departed address";
            return true;
        }
        if (kind < 7) {
            OBJHANDLE o = simCreateObject(OBJTP_GENERIC, "debris");
            if (Pick(2)) {
                simDeleteObject(o);
                stale_.push_back(o);
            } else {
                objects_.push_back(o);
            }
            *what = "object";
            return true;
        }
        if (kind < 8) {
            // A frame: of no length now and then, which leaves system time as it was.
            std::string error;
            if (!simhost::Step(Pick(4) == 0 ? 0.0 : 0.01, 0, &error)) {
                *what = "frame: " + error;
                return false;
            }
            for (OBJHANDLE v : doomed_) {
                auto at = std::find(vessels_.begin(), vessels_.end(), v);
                if (at == vessels_.end()) continue;   // deleted at once meanwhile
                vessels_.erase(at);
                stale_.push_back(v);
            }
            doomed_.clear();
            *what = "frame";
            return true;
        }
        CallPlan plan = Plan();
        *what = plan.Describe();
        Outcome a = Call(core, plan), b = Call(ref, plan);
        if (plan.ongoing)
            ongoingIndex_ = a.result ? ongoingIndex_ + 1 : -1;
        if (!(a == b)) {
            *what += a.result == b.result ? " (outputs differ)" : " (results differ)";
            return false;
        }
        return true;
    }

private:
    struct CallPlan {
        int op;             // which export
        int type;           // value type for put and get
        std::string requester, module, variable, moduleFilter, variableFilter;
        OBJHANDLE vessel, value, vesselFilter;
        int number;         // int value, index or cursor
        unsigned capacity;
        bool flag;          // excludeOwn, bool value
        bool nullOutput;
        bool ongoing;       // a step of the enumeration that goes on across steps
        std::string Describe() const {
            std::ostringstream os;
            os << "op " << op << " type " << type << " [" << requester << "|" << module << "|" << variable
               << "] n=" << number << " cap=" << capacity;
            return os.str();
        }
    };

    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    template <typename T> const T& Any(const std::vector<T>& v) { return v[Pick(v.size())]; }

    std::string NextName() {
        std::string name = "V" + std::to_string(counter_++);
        if (counter_ % 5 == 0) name += kSep + "x";   // a name holding the separator
        return name;
    }
    void NewVessel() { vessels_.push_back(simCreateVessel(NextName().c_str())); }

    OBJHANDLE AnyHandle(int liveShare) {
        int k = static_cast<int>(Pick(100));
        if (k < liveShare && !vessels_.empty()) return Any(vessels_);
        if (k < liveShare + 10 && !objects_.empty()) return Any(objects_);
        if (k < liveShare + 18 && !stale_.empty()) return Any(stale_);
        return nullptr;
    }

    CallPlan Plan() {
        CallPlan p{};
        p.op = static_cast<int>(Pick(13));   // 9 and above: the ongoing enumeration
        p.type = static_cast<int>(Pick(10));
        p.requester = Any(kRequesters);
        p.module = Pick(4) ? kModules[Pick(4)] : Any(kModules);
        p.variable = Pick(4) ? kVariables[Pick(3)] : Any(kVariables);
        p.vessel = AnyHandle(80);
        p.value = AnyHandle(40);
        p.moduleFilter = Pick(2) ? "*" : Any(kModules);
        p.variableFilter = Pick(2) ? "*" : Any(kVariables);
        p.vesselFilter = Pick(3) ? nullptr : AnyHandle(80);
        p.flag = Pick(2) != 0;
        p.number = Pick(10) ? static_cast<int>(Pick(12)) : static_cast<int>(Pick(2000)) - 1000;
        const unsigned capacities[] = {0, 1, 2, 3, 4, 8, 64};
        p.capacity = capacities[Pick(7)];
        p.nullOutput = Pick(40) == 0;
        if (p.op >= 9) {
            // An enumeration that goes on across steps, with other calls and world
            // changes in between: one step of it now.
            if (ongoingIndex_ < 0 || Pick(20) == 0) {
                ongoing_ = p;
                ongoingIndex_ = 0;
            }
            CallPlan step = ongoing_;
            step.op = 3;
            step.number = ongoingIndex_;
            step.capacity = 64;
            step.nullOutput = false;
            step.ongoing = true;
            return step;
        }
        return p;
    }

    template <typename Api, typename T, typename Put, typename Get>
    Outcome PutOrGet(Api& api, const CallPlan& p, Put put, Get get, const T& value) {
        Outcome o;
        T out;
        std::memset(static_cast<void*>(&out), 0x5A, sizeof out);
        if (p.op == 0) {
            o.result = (api.*put)(p.module.c_str(), p.variable.c_str(), p.nullOutput ? nullptr : &value, p.vessel);
        } else {
            o.result = (api.*get)(p.requester.c_str(), p.module.c_str(), p.variable.c_str(),
                                  p.nullOutput ? nullptr : &out, p.vessel);
            o.Add(&out, sizeof out);
        }
        return o;
    }

    template <typename Api>
    Outcome Call(Api& api, const CallPlan& p) {
        const char* m = p.module.c_str();
        const char* v = p.variable.c_str();
        const char* r = p.requester.c_str();
        switch (p.op) {
        case 0: case 1: {   // put or get of a value type
            MATRIX4 m4;
            for (int i = 0; i < 16; ++i) m4.data[i] = p.number * 0.5 + i;
            MATRIX3 m3;
            std::memcpy(&m3, &m4, sizeof m3);
            VECTOR3 v3;
            std::memcpy(&v3, &m4, sizeof v3);
            double d = p.number / 3.0;
            bool b = p.flag;
            switch (p.type) {
            case 0: return PutOrGet(api, p, &Api::VnxPut_int_v1, &Api::VnxGet_int_v1, p.number);
            case 1: return PutOrGet(api, p, &Api::VnxPut_bool_v1, &Api::VnxGet_bool_v1, b);
            case 2: return PutOrGet(api, p, &Api::VnxPut_double_v1, &Api::VnxGet_double_v1, d);
            case 3: return PutOrGet(api, p, &Api::VnxPut_VECTOR3_v1, &Api::VnxGet_VECTOR3_v1, v3);
            case 4: return PutOrGet(api, p, &Api::VnxPut_MATRIX3_v1, &Api::VnxGet_MATRIX3_v1, m3);
            case 5: return PutOrGet(api, p, &Api::VnxPut_MATRIX4_v1, &Api::VnxGet_MATRIX4_v1, m4);
            case 6: return PutOrGet(api, p, &Api::VnxPut_OBJHANDLE_v1, &Api::VnxGet_OBJHANDLE_v1, p.value);
            case 7: {
                Outcome o;
                std::string text(static_cast<std::size_t>(p.number > 0 ? p.number % 70 : 0), 't');
                if (p.op == 0) {
                    o.result = api.VnxPut_c_str_v1(m, v, p.nullOutput ? nullptr : text.c_str(), p.vessel);
                } else {
                    char buffer[80];
                    std::memset(buffer, '#', sizeof buffer);
                    unsigned size = p.capacity;
                    o.result = api.VnxGet_c_str_v1(r, m, v, buffer, p.nullOutput ? nullptr : &size, p.vessel);
                    o.Add(buffer, sizeof buffer);
                    o.Add(&size, sizeof size);
                }
                return o;
            }
            case 8: {
                Outcome o;
                VxStruct* out = &structs[1];
                if (p.op == 0) o.result = api.VnxPut_VxStruct_v1(m, v, p.flag ? nullptr : &structs[p.number & 1], p.vessel);
                else o.result = api.VnxGet_VxStruct_v1(r, m, v, p.nullOutput ? nullptr : &out, p.vessel), o.Add(&out, sizeof out);
                return o;
            }
            default: {
                Outcome o;
                VxBase* out = &bases[1];
                if (p.op == 0) o.result = api.VnxPut_VxBase_v1(m, v, p.flag ? nullptr : &bases[p.number & 1], p.vessel);
                else o.result = api.VnxGet_VxBase_v1(r, m, v, p.nullOutput ? nullptr : &out, p.vessel), o.Add(&out, sizeof out);
                return o;
            }
            }
        }
        case 2: {
            Outcome o;
            o.result = api.VnxDel_any_v1(m, p.nullOutput ? nullptr : v, p.vessel);
            return o;
        }
        case 3: case 4: {   // one enumeration step, or a whole enumeration
            Outcome o;
            int index = p.op == 3 ? p.number : 0;
            do {
                char type = '?';
                char mod[64], var[64];   // room for the largest capacity offered
                std::memset(mod, '#', sizeof mod);
                std::memset(var, '#', sizeof var);
                unsigned ms = p.op == 3 ? p.capacity : 16, vs = ms;
                OBJHANDLE where = nullptr;
                o.result = api.VnxFind_v1(&type, mod, &ms, var, &vs, &where, p.nullOutput ? nullptr : &index, r,
                                    p.moduleFilter.c_str(), p.variableFilter.c_str(), p.vesselFilter, p.flag);
                if (o.result) {
                    o.Add(&type, 1);
                    o.Add(&where, sizeof where);
                }
                o.Add(mod, sizeof mod);
                o.Add(var, sizeof var);
                o.Add(&ms, sizeof ms);
                o.Add(&vs, sizeof vs);
                o.Add(&index, sizeof index);
                ++index;
            } while (p.op == 4 && o.result);
            return o;
        }
        case 5: case 6: {   // log reading: a few steps from a cursor, or the whole log
            Outcome o;
            int cursor = p.op == 5 ? (p.number < 0 || p.flag ? 0 : p.number) : 0;
            for (int stepCount = 0; p.op == 6 || stepCount < 3; ++stepCount) {
                char kind = '?';
                bool success = false;
                char b[4][64];   // room for the largest capacity offered
                std::memset(b, '#', sizeof b);
                unsigned sizes[4];
                for (unsigned& s : sizes) s = p.op == 5 ? p.capacity : 12;
                o.result = api.VnxGet_log_v1(&kind, b[0], &sizes[0], b[1], &sizes[1], b[2], &sizes[2], b[3], &sizes[3],
                                      &success, p.nullOutput ? nullptr : &cursor, r, p.number % 2 == 0);
                if (o.result) {
                    o.Add(&kind, 1);
                    o.Add(&success, 1);
                }
                o.Add(b, sizeof b);
                o.Add(sizes, sizeof sizes);
                o.Add(&cursor, sizeof cursor);
                if (!o.result) break;
            }
            return o;
        }
        case 7: {
            Outcome o;
            if (p.number % 7 == 0) {
                o.result = api.VnxRst_log_v1();
            } else {
                char buffer[32];
                std::memset(buffer, '#', sizeof buffer);
                unsigned size = p.capacity == 64 ? 24 : p.capacity;
                o.result = api.VnxGet_ver_v1(r, buffer, &size);
                o.Add(buffer, sizeof buffer);
                o.Add(&size, sizeof size);
            }
            return o;
        }
        default: {   // the whole log, as the monitor reads it
            Outcome o;
            int cursor = 0;
            for (;;) {
                char kind;
                bool success;
                char b[4][64];
                unsigned sizes[4] = {64, 64, 64, 64};
                if (!api.VnxGet_log_v1(&kind, b[0], &sizes[0], b[1], &sizes[1], b[2], &sizes[2], b[3], &sizes[3], &success,
                                &cursor, "VarxMFD", true))
                    break;
                o.Add(&kind, 1);
                for (int i = 0; i < 4; ++i)
                    if (sizes[i] <= 64) o.Add(b[i], sizes[i]);
            }
            o.result = true;
            return o;
        }
        }
    }

    std::mt19937 rng_;
    int counter_ = 0;
    CallPlan ongoing_{};
    int ongoingIndex_ = -1;
    std::vector<OBJHANDLE> vessels_, objects_, stale_;
    std::vector<OBJHANDLE> doomed_;   // deleted by oapiDeleteVessel, at the next frame's end
};

// The whole log of a core, oldest first, as six fields an entry, read without
// excluding anything; the reading's own "L" entry is left in on both sides.
template <typename Api>
std::vector<std::vector<std::string>> Fields(Api& api) {
    std::vector<std::vector<std::string>> entries;
    int cursor = 0;
    for (;;) {
        char kind;
        bool success;
        char b[4][256];
        unsigned sizes[4] = {256, 256, 256, 256};
        if (!api.VnxGet_log_v1(&kind, b[0], &sizes[0], b[1], &sizes[1], b[2], &sizes[2], b[3], &sizes[3], &success,
                        &cursor, "diff", false))
            break;
        entries.insert(entries.begin(), {b[0], std::string(1, kind), success ? "S" : "F", b[3], b[1], b[2]});
    }
    return entries;
}

TEST(Differential, CoreMatchesTheLiteralModel) {
    const auto seed = static_cast<std::uint32_t>(EnvOr("VARX_DIFF_SEED", 20261222));
    const long steps = EnvOr("VARX_DIFF_STEPS", 4000);
    CoreLibrary core;
    ASSERT_TRUE(core.Load());
    reference::ReferenceCore ref([&core](OBJHANDLE h) { return core.VnxObj_typ_v1(&h); });
    ASSERT_TRUE(simhost::StartSimulation());
    Sequence sequence(seed);
    for (long i = 0; i < steps; ++i) {
        std::string what;
        ASSERT_TRUE(sequence.Step(core, ref, &what)) << "step " << i << " (seed " << seed << "): " << what;
        if (i % 16 == 0 || i + 1 == steps) {
            ASSERT_EQ(Fields(core), Fields(ref)) << "log contents after step " << i << ": " << what;
        }
    }
    simhost::EndSimulation();
    core.Unload();
}

}  // namespace
