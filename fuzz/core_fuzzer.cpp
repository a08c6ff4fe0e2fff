// Fuzzing the core's exports: each input is decoded into a sequence of calls with
// arbitrary names (empty, holding the separator byte, very long), handles that
// are live, stale, null or garbage, buffers of every capacity with guard bytes on
// both sides, and cursors and indexes out of range. After every call the fuzzer
// checks what must always hold:
//   - no byte written outside a buffer's capacity, and a text either delivered
//     whole within it or not at all, with the size reported right;
//   - one key, one type, one store: every key of TypeIndex has exactly one value,
//     in the store its code names, and the stores hold nothing else;
//   - structure values are never lost or changed;
//   - the log never holds two equal entries;
//   - refused requests record nothing; an enumeration never hands out a vessel the
//     host no longer knows;
//   - sizes that alias (one size for several text outputs, a size lying in the
//     vessel or the cursor): every buffer, exactly as large as its size on
//     entry, is written within it only, with a terminated text or not at all,
//     and a shared size ends up as the last output's;
//   - vessels leave while holding variables and structures: a whole enumeration
//     leaves none of a departed vessel's variables but its structures, and the
//     vessels it passes over unasked are departed ones only.
//
// The core's sources are built into the fuzzer, so its state can be inspected;
// every input starts with a freshly created core.
#include "Varx2.h"
#include "core_state.h"
#include "keys.h"
#include "simworld.h"
#include "stores.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

using namespace Varx2;

struct VxStruct { int unused; };
struct VxBase { int unused; };

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "core invariant broken: %s\n", what);
    std::abort();
}
#define CHECK(cond) do { if (!(cond)) Fail(#cond); } while (0)

struct World {
    std::vector<OBJHANDLE> handles;   // live vessels, objects, stale, null, garbage
    World() {
        const std::string sep = "\xBA";
        handles.push_back(simCreateVessel("GL-01"));
        handles.push_back(simCreateVessel(("GL" + sep + "02").c_str()));
        handles.push_back(simCreateVessel(std::string(300, 'L').c_str()));
        handles.push_back(simCreateObject(OBJTP_PLANET, "Earth"));
        handles.push_back(simCreateObject(OBJTP_STAR, "Sun"));
        OBJHANDLE gone = simCreateVessel("gone"), debris = simCreateObject(OBJTP_GENERIC, "debris");
        simDeleteObject(gone);
        simDeleteObject(debris);
        handles.push_back(gone);
        handles.push_back(debris);
        handles.push_back(nullptr);
        static double readable[8];   // readable memory that is no object
        handles.push_back(readable);
        handles.push_back(reinterpret_cast<OBJHANDLE>(static_cast<std::uintptr_t>(0x10)));
        // A vessel that comes and goes, and the last few that went, whose
        // variables and structures stay behind in the store.
        transient = handles.size();
        handles.push_back(simCreateVessel("Comer"));
        departed = handles.size();
        for (int i = 0; i < kDeparted; ++i) handles.push_back(gone);
    }
    // The transient vessel leaves and a new one arrives (none when the host's
    // room for records is used up: then the slot holds null).
    void Depart() {
        OBJHANDLE leaving = handles[transient];
        if (leaving == nullptr) return;
        simDeleteObject(leaving);
        handles[departed + next++ % kDeparted] = leaving;
        handles[transient] = simCreateVessel("Comer");
    }
    static constexpr int kDeparted = 4;
    std::size_t transient = 0, departed = 0;
    unsigned next = 0;
};

// The exports as fields named as them, as a binding has them: what the rows of
// the table of types give their put and get from (ValueRow::Put, ::Get).
struct Linked {
#define LINKED_EXPORT(name, result, parameters) name##_fn name = &::name;
    VNX_EXPORTS(LINKED_EXPORT)
#undef LINKED_EXPORT
};
const Linked kLinked;

// The types a call chooses from, by kind: the plain values (a put of any), the
// values a get reads into fixed memory, and the structure addresses.
constexpr auto kPlainTypes = varx::TypesOfKinds<ValueKind::kCopy, ValueKind::kObject, ValueKind::kText>();
constexpr auto kFixedTypes = varx::TypesOfKinds<ValueKind::kCopy, ValueKind::kObject>();
constexpr auto kStructureTypes = varx::TypesOfKinds<ValueKind::kAddress>();

constexpr std::size_t LargestFixedValue() {
    std::size_t largest = 0;
    for (varx::ValueType type : kFixedTypes)
        largest = std::max(largest, varx::VisitValueType(type, [](auto row) {
            return sizeof(typename decltype(row)::Held);
        }));
    return largest;
}

// A plain value of C type Held, made from `i` (or the handle).
template <typename Row>
typename Row::Held PlainValue(int i, OBJHANDLE handle) {
    using Held = typename Row::Held;
    if constexpr (Row::kind == ValueKind::kObject) {
        return handle;
    } else if constexpr (std::is_same_v<Held, bool>) {
        return i & 1;
    } else if constexpr (std::is_integral_v<Held>) {
        return i;
    } else if constexpr (std::is_same_v<Held, double>) {
        return i / 7.0;
    } else {   // a vector's or a matrix's doubles
        Held value{};
        const double d = i / 7.0;
        const double first[] = {d, -d, 1};
        for (std::size_t k = 0; k < 3; ++k) value.data[k] = first[k];
        return value;
    }
}

// Two structures of each kind, one to put and one for a get's output to hold.
template <typename Held>
std::remove_pointer_t<Held>* Structures() {
    static std::remove_pointer_t<Held> structures[2];
    return structures;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool Done() const { return p_ >= end_; }
    std::uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
    int Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<int>(v);
    }
    // A name: one of a few ordinary ones, or raw bytes, or a very long one.
    std::string Name() {
        static const char* pool[] = {"A", "B", "VarxMFD", "ab", "abc", "*", "v", "w"};
        std::uint8_t mode = Byte();
        switch (mode % 8) {
        case 0: return "";
        case 1: {
            std::string raw;
            for (int n = Byte() % 12; n > 0; --n) raw += static_cast<char>(Byte() | 1);   // no zero bytes
            return raw;
        }
        case 2: return std::string(200 + Byte() * 4, static_cast<char>('a' + mode % 26));
        case 3: return std::string("x\xBAy");
        default: return pool[Byte() % 8];
        }
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// A caller's buffer with guard bytes on both sides.
class Buffer {
public:
    explicit Buffer(unsigned capacity) : capacity_(capacity), size(capacity), bytes_(capacity + 2 * kGuard, kGuardByte) {
        if (capacity != 0) std::memset(data(), kFillByte, capacity);
    }
    char* data() { return capacity_ ? reinterpret_cast<char*>(&bytes_[kGuard]) : nullptr; }
    // The size the call reported, and the buffer's state, agree with the rules.
    void Check(bool delivered, std::size_t expectedLength = SIZE_MAX) {
        for (std::size_t i = 0; i < kGuard; ++i) {
            CHECK(bytes_[i] == kGuardByte);
            CHECK(bytes_[kGuard + capacity_ + i] == kGuardByte);
        }
        if (!delivered) {
            CHECK(size == capacity_);
            for (unsigned i = 0; i < capacity_; ++i) CHECK(bytes_[kGuard + i] == kFillByte);
            return;
        }
        CHECK(size >= 1);
        if (expectedLength != SIZE_MAX) CHECK(size == expectedLength + 1);
        if (size <= capacity_) {
            CHECK(std::memchr(data(), 0, size) == data() + size - 1);
        } else {
            for (unsigned i = 0; i < capacity_; ++i) CHECK(bytes_[kGuard + i] == kFillByte);
        }
    }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(&bytes_[kGuard])); }
    bool Fits() const { return size <= capacity_; }

    static constexpr std::size_t kGuard = 16;
    static constexpr std::uint8_t kGuardByte = 0xCC, kFillByte = 0xAB;
    unsigned capacity_;
    unsigned size;

private:
    std::vector<std::uint8_t> bytes_;
};

// A caller's buffer exactly as large as the capacity its size holds on entry, on
// the heap of its own: AddressSanitizer catches any write past it.
class ExactBuffer {
public:
    explicit ExactBuffer(unsigned capacity) : capacity_(capacity), bytes_(capacity, static_cast<char>(Buffer::kFillByte)) {}
    char* data() { return capacity_ ? bytes_.data() : nullptr; }
    // Untouched, or a text and its terminator within the capacity; the length
    // of what was delivered, or SIZE_MAX.
    std::size_t Check() const {
        if (capacity_ == 0) return SIZE_MAX;
        const void* end = std::memchr(bytes_.data(), 0, capacity_);
        if (end == nullptr) {
            for (char c : bytes_) CHECK(static_cast<std::uint8_t>(c) == Buffer::kFillByte);
            return SIZE_MAX;
        }
        return static_cast<const char*>(end) - bytes_.data();
    }
    void CheckUntouched() const { CHECK(Check() == SIZE_MAX); }

private:
    unsigned capacity_;
    std::vector<char> bytes_;
};

// The sizes of `n` text outputs as a careless caller passes them: each output's
// own, one shared by several, or one lying in another output's memory (`cell`).
// Every size holds `capacity` on entry.
struct AliasedSizes {
    AliasedSizes(Input& in, std::size_t n, unsigned capacity, unsigned char* cell) : capacity(capacity) {
        const std::uint8_t shape = in.Byte();
        shared = capacity;
        own.assign(n, capacity);
        for (std::size_t k = 0; k < n; ++k) {
            switch (shape >> (2 * k) & 3) {
            case 0: sizes.push_back(&own[k]); break;
            case 3:
                if (cell != nullptr) {
                    std::memcpy(cell, &capacity, sizeof capacity);
                    sizes.push_back(reinterpret_cast<unsigned*>(cell));
                    inCell = true;
                    break;
                }
                [[fallthrough]];
            default: sizes.push_back(&shared); break;
            }
        }
    }
    // After a delivering call: the shared size is the last sharer's length + 1.
    void CheckShared(const std::vector<std::size_t>& delivered) const {
        for (std::size_t k = sizes.size(); k-- > 0;) {
            if (sizes[k] != &shared) continue;
            if (delivered[k] != SIZE_MAX) CHECK(shared == delivered[k] + 1);
            else CHECK(shared > capacity);
            return;
        }
        CHECK(shared == capacity);
    }
    // The sizes of their own: each its output's length + 1.
    void CheckOwn(const std::vector<std::size_t>& delivered) const {
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            if (sizes[k] != &own[k]) continue;
            if (delivered[k] != SIZE_MAX) CHECK(own[k] == delivered[k] + 1);
            else CHECK(own[k] > capacity);
        }
    }
    void CheckUnchanged() const {
        CHECK(shared == capacity);
        for (unsigned s : own) CHECK(s == capacity);
    }

    unsigned capacity;
    unsigned shared;
    std::vector<unsigned> own;
    std::vector<unsigned*> sizes;
    bool inCell = false;   // a size lies in `cell`
};

// The state checks after every call.
struct Watch {
    std::map<std::string, std::pair<char, void*>> structures;   // key -> kind, address

    void Check() {
        CoreState& s = State();
        std::size_t perCode[128] = {};
        for (const auto& [key, entry] : s.TypeIndex) {
            CHECK(!key.view().empty());
            CHECK(varx::ValueTypeOf(entry.code).has_value());
            ++perCode[static_cast<unsigned char>(entry.code)];
            if (IsStructureCode(entry.code)) {
                const std::uint32_t slot = entry.slot;
                void* address = VisitStore(*varx::ValueTypeOf(entry.code), [slot](auto& store, auto row) {
                    if constexpr (decltype(row)::kind == ValueKind::kAddress) return static_cast<void*>(store[slot]);
                    else return static_cast<void*>(nullptr);
                });
                auto [it, inserted] = structures.emplace(std::string(key.view()), std::make_pair(entry.code, address));
                if (!inserted) CHECK(it->second == std::make_pair(entry.code, address));
            }
        }
        for (varx::ValueType type : varx::kValueTypes)
            CHECK(perCode[static_cast<unsigned char>(varx::CodeOf(type))] == StoredValues(type));
        for (const auto& [key, kind] : structures) {
            auto it = s.TypeIndex.find(std::string_view(key));
            CHECK(it != s.TypeIndex.end());   // never lost
            CHECK(it->second.code == kind.first);
        }
        std::set<std::string_view> texts;
        for (std::size_t i = 0; i < s.log.Size(); ++i) texts.insert(s.log.Text(i));
        CHECK(texts.size() == s.log.Size());
    }
};

bool LiveVessel(OBJHANDLE h) { return SafeObjectType(h) == OBJTP_VESSEL; }

void RunOne(Input& in, World& world, Watch& watch) {
    const OBJHANDLE vessel = world.handles[in.Byte() % world.handles.size()];
    const std::string module = in.Name(), variable = in.Name(), requester = in.Name();
    const bool nulls = in.Byte() % 16 == 0;   // now and then a null where a pointer belongs
    const std::size_t logBefore = State().log.Size();
    const std::size_t varsBefore = State().TypeIndex.size();
    const bool refusedKey = MakeKey(module.c_str(), variable.c_str(), vessel, VesselTest::kCheck).empty();
    const char* m = module.c_str();
    const char* v = variable.c_str();
    const char* r = requester.c_str();
    bool result = false;
    bool keyed = true;        // a put, get or delete: refused keys record nothing
    bool pointerMissing = nulls;

    switch (in.Byte() % 15) {
    case 0: {   // put of a plain value, of any type of the table but the structures (case 3)
        const int i = in.Int();
        const OBJHANDLE handle = world.handles[in.Byte() % world.handles.size()];
        result = varx::VisitValueType(kPlainTypes[in.Byte() % kPlainTypes.size()], [&](auto row) {
            using Row = decltype(row);
            if constexpr (Row::kind == ValueKind::kText) {
                const std::string text = in.Name();
                return Row::Put(kLinked)(m, v, nulls ? nullptr : text.c_str(), vessel);
            } else if constexpr (Row::kind == ValueKind::kAddress) {
                return false;   // not among the choices
            } else {
                const auto value = PlainValue<Row>(i, handle);
                return Row::Put(kLinked)(m, v, nulls ? nullptr : &value, vessel);
            }
        });
        break;
    }
    case 1: {   // get of a plain value, under any type read into fixed memory (texts: case 2)
        alignas(16) unsigned char out[LargestFixedValue() + 16];
        std::memset(out, 0x77, sizeof out);
        void* o = nulls ? nullptr : out;
        const std::size_t written = varx::VisitValueType(kFixedTypes[in.Byte() % kFixedTypes.size()], [&](auto row) {
            using Row = decltype(row);
            using Held = typename Row::Held;
            if constexpr (Row::kind == ValueKind::kCopy || Row::kind == ValueKind::kObject) {
                result = Row::Get(kLinked)(r, m, v, static_cast<Held*>(o), vessel);
                return sizeof(Held);
            } else {
                return std::size_t{0};   // not among the choices
            }
        });
        for (std::size_t i = written; i < sizeof out; ++i) CHECK(out[i] == 0x77);   // the type's bytes, no more
        break;
    }
    case 2: {   // text get with any capacity
        Buffer buffer(in.Byte() % 80);
        result = VnxGet_c_str_v1(r, m, v, buffer.data(), nulls ? nullptr : &buffer.size, vessel);
        buffer.Check(result);
        break;
    }
    case 3: {   // structures: a put or a get of either kind
        const std::size_t which = in.Byte() % (2 * kStructureTypes.size());
        const bool put = which < kStructureTypes.size();
        if (put) pointerMissing = false;   // a null structure address is a value like any other
        result = varx::VisitValueType(kStructureTypes[which % kStructureTypes.size()], [&](auto row) {
            using Row = decltype(row);
            using Held = typename Row::Held;
            if constexpr (Row::kind == ValueKind::kAddress) {
                Held structures = Structures<Held>();
                if (put) return Row::Put(kLinked)(m, v, nulls ? nullptr : &structures[0], vessel);
                Held out = &structures[1];
                return Row::Get(kLinked)(r, m, v, nulls ? nullptr : &out, vessel);
            } else {
                return false;   // not among the choices
            }
        });
        break;
    }
    case 4:
        result = VnxDel_any_v1(m, nulls ? nullptr : v, vessel);
        break;
    case 5: {   // one enumeration step, from any index
        keyed = false;
        Buffer mod(in.Byte() % 40), var(in.Byte() % 40);
        char type = '?';
        OBJHANDLE where = nullptr;
        int index = in.Byte() % 4 == 0 ? in.Int() : in.Byte() % 8;
        const int indexBefore = index;
        const OBJHANDLE filter = in.Byte() % 2 ? nullptr : vessel;
        const std::string mf = in.Byte() % 2 ? "*" : module, vf = in.Byte() % 2 ? "*" : variable;
        result = VnxFind_v1(&type, mod.data(), nulls ? nullptr : &mod.size, var.data(), &var.size, &where, &index, r,
                            mf.c_str(), vf.c_str(), filter, in.Byte() % 2);
        mod.Check(result);
        var.Check(result);
        CHECK(index == indexBefore);
        if (result) CHECK(LiveVessel(where));
        break;
    }
    case 6: {   // a log reading of a few steps from any cursor
        keyed = false;
        int cursor = in.Byte() % 4 == 0 ? in.Int() : in.Byte() % 6;
        bool excludeOwn = in.Byte() % 2;
        for (int step = 0; step < 4; ++step) {
            Buffer b0(in.Byte() % 24), b1(in.Byte() % 24), b2(in.Byte() % 24), b3(in.Byte() % 24);
            char kind = '?';
            bool success = false;
            int before = cursor;
            result = VnxGet_log_v1(&kind, b0.data(), &b0.size, b1.data(), &b1.size, b2.data(), &b2.size, b3.data(),
                                   &b3.size, &success, nulls ? nullptr : &cursor, r, excludeOwn);
            b0.Check(result);
            b1.Check(result);
            b2.Check(result);
            b3.Check(result);
            if (result) CHECK(cursor > before);
            if (!result) break;
            if (excludeOwn && b0.Fits()) CHECK(b0.Text() != requester);
        }
        break;
    }
    case 7:
        keyed = false;
        result = VnxRst_log_v1();
        CHECK(result && State().log.Size() == 0);
        break;
    case 8: {
        keyed = false;
        Buffer buffer(in.Byte() % 40);
        result = VnxGet_ver_v1(r, buffer.data(), nulls ? nullptr : &buffer.size);
        buffer.Check(result, 23);
        if (!nulls) CHECK(result);
        break;
    }
    case 9: {
        OBJHANDLE h = vessel;
        int type = VnxObj_typ_v1(nulls ? nullptr : &h);
        CHECK(type == 0 || type == 1 || type == 2 || type == 3 || type == 4 || type == 10 || type == 20);
        // An unreadable address of a handle: the record of a deleted object.
        CHECK(VnxObj_typ_v1(static_cast<const OBJHANDLE*>(world.handles[5])) == 0);
        return;
    }
    case 10: {   // one enumeration step whose sizes alias each other or the vessel
        keyed = false;
        const unsigned capacity = in.Byte() % 40;
        alignas(OBJHANDLE) unsigned char cell[sizeof(OBJHANDLE)] = {};
        AliasedSizes sizes(in, 2, capacity, cell);
        const std::vector<unsigned char> cellBefore(cell, cell + sizeof cell);
        ExactBuffer mod(capacity), var(capacity);
        char type = '?';
        int index = in.Byte() % 8;
        result = VnxFind_v1(&type, mod.data(), sizes.sizes[0], var.data(), sizes.sizes[1],
                            reinterpret_cast<OBJHANDLE*>(cell), &index, r, "*", "*", nullptr, in.Byte() % 2);
        if (!result) {
            mod.CheckUntouched();
            var.CheckUntouched();
            sizes.CheckUnchanged();
            CHECK(std::memcmp(cell, cellBefore.data(), sizeof cell) == 0);
            break;
        }
        const std::vector<std::size_t> delivered = {mod.Check(), var.Check()};
        sizes.CheckShared(delivered);
        sizes.CheckOwn(delivered);
        OBJHANDLE where;
        std::memcpy(&where, cell, sizeof where);
        CHECK(LiveVessel(where));   // written after the sizes
        break;
    }
    case 11: {   // one log reading step whose sizes alias each other or the cursor
        keyed = false;
        const unsigned capacity = in.Byte() % 24;
        alignas(int) unsigned char cell[sizeof(int)];
        AliasedSizes sizes(in, 4, capacity, cell);
        if (!sizes.inCell) {   // the cursor of its own
            const int cursor = in.Byte() % 6;
            std::memcpy(cell, &cursor, sizeof cursor);
        }
        int cursorBefore;
        std::memcpy(&cursorBefore, cell, sizeof cursorBefore);
        ExactBuffer b0(capacity), b1(capacity), b2(capacity), b3(capacity);
        char kind = '?';
        bool success = false;
        result = VnxGet_log_v1(&kind, b0.data(), sizes.sizes[0], b1.data(), sizes.sizes[1], b2.data(), sizes.sizes[2],
                               b3.data(), sizes.sizes[3], &success, reinterpret_cast<int*>(cell), r, in.Byte() % 2);
        if (!result) {
            for (const ExactBuffer* b : {&b0, &b1, &b2, &b3}) b->CheckUntouched();
            sizes.CheckUnchanged();
            break;
        }
        const std::vector<std::size_t> delivered = {b0.Check(), b1.Check(), b2.Check(), b3.Check()};
        sizes.CheckShared(delivered);
        sizes.CheckOwn(delivered);
        CHECK(kind == 'P' || kind == 'G' || kind == 'D' || kind == 'F' || kind == 'L' || kind == 'V');
        if (!sizes.inCell) {
            int cursor;
            std::memcpy(&cursor, cell, sizeof cursor);
            CHECK(cursor > cursorBefore);
        }
        break;
    }
    case 12:   // a vessel leaves, with whatever it holds, and another arrives
        world.Depart();
        watch.Check();
        return;
    default: {   // a whole enumeration, as the monitor makes it
        int index = 0;
        for (; index < 10000; ++index) {
            char type, mod[64], var[64];
            unsigned ms = sizeof mod, vs = sizeof var;
            OBJHANDLE where;
            if (!VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "VarxMFD", "*", "*", nullptr, false)) break;
            CHECK(LiveVessel(where));
        }
        CHECK(index <= static_cast<int>(State().TypeIndex.size()));
        // It removed every variable of a departed vessel but its structures, and
        // notes only departed vessels, in key order.
        for (const auto& [key, entry] : State().TypeIndex) {
            OBJHANDLE owner;
            CHECK(ParseVesselText(key.Parts().vesselText, &owner));
            if (simObjectType(owner) == OBJTP_INVALID) CHECK(IsStructureCode(entry.code));
        }
        const std::vector<OBJHANDLE>& gone = State().enumeration.DepartedVessels();
        CHECK(std::is_sorted(gone.begin(), gone.end(), [](OBJHANDLE a, OBJHANDLE b) {
            return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
        }));
        for (OBJHANDLE noted : gone) CHECK(simObjectType(noted) == OBJTP_INVALID);
        watch.Check();
        return;
    }
    }
    // Requests whose key is refused, or that lack a pointer they need, change nothing.
    if (keyed && (refusedKey || pointerMissing)) {
        CHECK(!result);
        CHECK(State().log.Size() == logBefore);
        CHECK(State().TypeIndex.size() == varsBefore);
    }
    watch.Check();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    DestroyCoreState();
    CreateCoreState();
    Watch watch;
    Input in(data, size);
    for (int calls = 0; calls < 256 && !in.Done(); ++calls) RunOne(in, world, watch);
    return 0;
}
