// The exported function table of Varx2: the only way into the core.
//
// Every export checks the pointers it needs, runs under a catch-all (nothing is
// thrown across the C boundary: an exception, out of memory included, answers
// false) and leaves the work to the store, log and enumeration code.
#include "fault_guard.h"
#include "Varx2.h"
#include "activity_log.h"
#include "enumeration.h"
#include "guarded_queries.h"
#include "keys.h"
#include "stores.h"
#include "text_output.h"
#include "varx_version.h"

#include <type_traits>

using namespace Varx2;

namespace {

const char kVersionText[] = VARX_CORE_VERSION_TEXT;

// Every export's gate: nothing is served once the state is torn down, only the
// simulation thread is served, and nothing thrown leaves the core. The teardown
// is tested first, before anything that could read what it destroyed or make a
// new state; then the thread: another thread's call must not even make a state
// a failed load left unmade (nothing in the core locks).
template <typename F>
bool Shielded(F&& work) noexcept {
    try {
        if (CoreTornDown() || !OnSimulationThread()) return false;
        CreateCoreState();   // made at load already, unless that load was out of memory
        ForgetCheckedVessel();
        return work();
    } catch (...) {
        return false;
    }
}

// One text output of an export: the text, the caller's buffer and its size.
struct DeliveredText {
    std::string_view text;
    char* buffer;
    unsigned int* size;
};

// The capacities of an export's text outputs, read when its work starts, before
// any output is written: a caller may pass one size for two outputs, or a size
// that lies in another output (the vessel, the cursor), and no write may ever
// change a capacity still to be used (one output's reported size became the
// next one's capacity, and overran its buffer).
template <std::size_t N>
struct Capacities {
    unsigned int sizes[N];
};
template <std::size_t N>
Capacities<N> ReadCapacities(unsigned int* const (&sizes)[N]) {
    Capacities<N> read;
    for (std::size_t i = 0; i < N; ++i) read.sizes[i] = *sizes[i];
    return read;
}

// Delivers several text outputs by the capacities read before: every text, then
// every size, in the order of the parameters.
template <std::size_t N>
void DeliverTexts(const DeliveredText (&outs)[N], Capacities<N> capacities) {
    for (std::size_t i = 0; i < N; ++i) DeliverText(outs[i].text, outs[i].buffer, &capacities.sizes[i]);
    for (std::size_t i = 0; i < N; ++i) *outs[i].size = capacities.sizes[i];
}

// A text output needs its size, and a buffer unless the size is 0.
bool UsableOutput(const char* buffer, const unsigned int* size) {
    return size != nullptr && (buffer != nullptr || *size == 0);
}

using varx::ValueKind;
using varx::ValueRow;

// What a put takes for a value: the address of a copy (of a handle too), a
// text, or a structure's address itself.
template <ValueType type, ValueKind kind = ValueRow<type>::kind>
struct PutArgument {
    using T = const typename ValueRow<type>::Held*;
};
template <ValueType type>
struct PutArgument<type, ValueKind::kText> {
    using T = const char*;
};
template <ValueType type>
struct PutArgument<type, ValueKind::kAddress> {
    using T = typename ValueRow<type>::Held;
};

// The put of a type. A handle must name an object the host knows: a dead one
// is refused and removes the variable under the key.
template <ValueType type>
bool PutExport(const char* module, const char* variable, typename PutArgument<type>::T value, OBJHANDLE vessel) {
    constexpr ValueKind kind = ValueRow<type>::kind;
    if (module == nullptr || variable == nullptr) return false;
    if constexpr (kind != ValueKind::kAddress) {
        if (value == nullptr) return false;   // a null structure address is a value like any other
    }
    return Shielded([&] {
        KeyBuffer buffer;
        const VariableKey key = MakeKey(module, variable, vessel, VesselTest::kCheck, &buffer);
        if constexpr (kind == ValueKind::kCopy) {
            return PutTyped(module, key, *value);
        } else if constexpr (kind == ValueKind::kObject) {
            if (!CheckHandleValue(key.text, *value)) return false;
            return PutTyped(module, key, *value);
        } else if constexpr (kind == ValueKind::kText) {
            return PutTyped(module, key, std::string(value));
        } else {
            return PutTyped(module, key, value);
        }
    });
}

// The get of a type but text. A handle whose object has gone is removed and
// the get fails (though *out received it).
template <ValueType type>
bool GetExport(const char* requester, const char* module, const char* variable,
               typename ValueRow<type>::Held* out, OBJHANDLE vessel) {
    static_assert(ValueRow<type>::kind != ValueKind::kText, "a text is read into a buffer");
    if (requester == nullptr || module == nullptr || variable == nullptr || out == nullptr) return false;
    return Shielded([&] {
        KeyBuffer buffer;
        const VariableKey key = MakeKey(module, variable, vessel, VesselTest::kCheck, &buffer);
        if (!GetTyped(requester, key, out)) return false;
        if constexpr (ValueRow<type>::kind == ValueKind::kObject) return CheckHandleValue(key.text, *out);
        return true;
    });
}

// The get of a text, by the text output convention.
template <ValueType type>
bool GetExport(const char* requester, const char* module, const char* variable, char* buffer, unsigned int* size,
               OBJHANDLE vessel) {
    static_assert(ValueRow<type>::kind == ValueKind::kText, "only a text is read into a buffer");
    if (requester == nullptr || module == nullptr || variable == nullptr || !UsableOutput(buffer, size)) return false;
    return Shielded([&] {
        std::string text;
        KeyBuffer key;
        if (!GetTyped(requester, MakeKey(module, variable, vessel, VesselTest::kCheck, &key), &text)) return false;
        DeliverText(text, buffer, size);
        return true;
    });
}

}  // namespace

// The parameters of each kind's put and get between the names and the vessel,
// as the header declares them, and the get's outputs as passed on.
#define VARX2_PUT_VALUE_kCopy(Held) const Held* value
#define VARX2_PUT_VALUE_kObject(Held) const Held* value
#define VARX2_PUT_VALUE_kText(Held) const char* value
#define VARX2_PUT_VALUE_kAddress(Held) Held value
#define VARX2_GET_OUT_kCopy(Held) Held* out
#define VARX2_GET_OUT_kObject(Held) Held* out
#define VARX2_GET_OUT_kText(Held) char* out, unsigned int* size
#define VARX2_GET_OUT_kAddress(Held) Held* out
#define VARX2_GET_PASS_kCopy out
#define VARX2_GET_PASS_kObject out
#define VARX2_GET_PASS_kText out, size
#define VARX2_GET_PASS_kAddress out

extern "C" {

// The put and the get of every type of the table, each held to the header's
// declaration of its name: a definition with other parameters is another C
// function of that name, and one the header does not declare has no _fn type;
// neither compiles.
#define VARX2_TYPED_EXPORTS(Name, Held, kind, code, suffix, ...)                                                   \
    bool VnxPut_##suffix##_v1(const char* module, const char* variable, VARX2_PUT_VALUE_##kind(Held),            \
                              OBJHANDLE vessel) {                                                                \
        return PutExport<ValueType::k##Name>(module, variable, value, vessel);                                   \
    }                                                                                                            \
    bool VnxGet_##suffix##_v1(const char* requester, const char* module, const char* variable,                   \
                              VARX2_GET_OUT_##kind(Held), OBJHANDLE vessel) {                                     \
        return GetExport<ValueType::k##Name>(requester, module, variable, VARX2_GET_PASS_##kind, vessel);        \
    }                                                                                                            \
    static_assert(std::is_same_v<decltype(&VnxPut_##suffix##_v1), VnxPut_##suffix##_v1_fn> &&                     \
                  std::is_same_v<decltype(&VnxGet_##suffix##_v1), VnxGet_##suffix##_v1_fn>);
VARX_VALUE_TYPES(VARX2_TYPED_EXPORTS)
#undef VARX2_TYPED_EXPORTS

bool VnxDel_any_v1(const char* module, const char* variable, OBJHANDLE vessel) {
    if (module == nullptr || variable == nullptr) return false;
    return Shielded([&] {
        KeyBuffer key;
        return ClearKeyForType(module, MakeKey(module, variable, vessel, VesselTest::kCheck, &key).text, 0);
    });
}

bool VnxFind_v1(char* type, char* module, unsigned int* moduleSize, char* variable, unsigned int* variableSize,
                OBJHANDLE* vessel, int* index, const char* requester, const char* moduleFilter,
                const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn) {
    if (type == nullptr || vessel == nullptr || index == nullptr || requester == nullptr ||
        moduleFilter == nullptr || variableFilter == nullptr ||
        !UsableOutput(module, moduleSize) || !UsableOutput(variable, variableSize))
        return false;
    return Shielded([&] {
        const Capacities<2> capacities = ReadCapacities({moduleSize, variableSize});
        FoundVariable found;
        if (!FindVariable(*index, {requester, moduleFilter, variableFilter, vesselFilter, excludeOwn}, &found))
            return false;
        DeliverTexts({DeliveredText{found.module, module, moduleSize}, DeliveredText{found.variable, variable, variableSize}},
                     capacities);
        *type = found.type;
        *vessel = found.vessel;
        return true;
    });
}

bool VnxGet_log_v1(char* kind, char* requesterOut, unsigned int* requesterSize, char* module,
                   unsigned int* moduleSize, char* variable, unsigned int* variableSize, char* vessel,
                   unsigned int* vesselSize, bool* success, int* cursor, const char* requester,
                   bool excludeOwn) {
    if (kind == nullptr || success == nullptr || cursor == nullptr || requester == nullptr ||
        !UsableOutput(requesterOut, requesterSize) || !UsableOutput(module, moduleSize) ||
        !UsableOutput(variable, variableSize) || !UsableOutput(vessel, vesselSize))
        return false;
    return Shielded([&] {
        const Capacities<4> capacities = ReadCapacities({requesterSize, moduleSize, variableSize, vesselSize});
        ActivityFields entry;
        if (!ReadActivity(cursor, requester, excludeOwn, &entry)) return false;
        DeliverTexts({DeliveredText{entry.requester, requesterOut, requesterSize}, DeliveredText{entry.module, module, moduleSize},
                      DeliveredText{entry.variable, variable, variableSize}, DeliveredText{entry.vessel, vessel, vesselSize}},
                     capacities);
        *kind = entry.kind.empty() ? '\0' : entry.kind[0];
        *success = entry.result == "S";
        return true;
    });
}

bool VnxRst_log_v1(void) {
    return Shielded([] {
        ClearActivityLog();
        return true;
    });
}

bool VnxGet_ver_v1(const char* requester, char* buffer, unsigned int* size) {
    if (requester == nullptr || !UsableOutput(buffer, size)) return false;
    return Shielded([&] {
        DeliverText(kVersionText, buffer, size);
        return LogActivity(requester, "V", true, std::string_view());
    });
}

int VnxObj_typ_v1(const OBJHANDLE* handle) {
    // After the teardown the fault guard is removed too: no handle is read.
    if (CoreTornDown() || handle == nullptr || !OnSimulationThread()) return OBJTP_INVALID;
    CheckFaultGuardBeforeReadingAt(handle);
    return GuardedObjectType(handle);
}

}  // extern "C"
