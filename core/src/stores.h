// Storing, reading and removing typed values under variable keys.
#ifndef VARX2_STORES_H
#define VARX2_STORES_H

#include "core_state.h"
#include "varx_value_types.h"

#include <string>
#include <string_view>
#include <utility>

namespace Varx2 {

using varx::ValueType;

using varx::ValueKind;

// The store of a value type (StoreOf<type>::In), and the row of the type whose
// values are of C type T (TypeOf<T>).
template <ValueType type>
struct StoreOf;
#define VARX2_STORE_OF(Name, Held, ...)                                     \
    template <>                                                             \
    struct StoreOf<ValueType::k##Name> {                                    \
        static Store<Held>& In(CoreState& s) { return s.Name##Store; }     \
    };
VARX_VALUE_TYPES(VARX2_STORE_OF)
#undef VARX2_STORE_OF

template <typename T>
using TypeOf = varx::RowOf<T>;

template <typename T>
Store<T>& StoreOfHeld(CoreState& s) {
    return StoreOf<TypeOf<T>::type>::In(s);
}

// Calls visit(store, row) with the store of `type` and the type's row (the
// visitor of varx::VisitValueType).
template <typename Visit>
decltype(auto) VisitStore(ValueType type, Visit&& visit) {
    return varx::VisitValueType(type, [&visit](auto row) -> decltype(auto) {
        return visit(StoreOf<decltype(row)::type>::In(State()), row);
    });
}

inline bool IsStructureCode(char code) {
    const auto type = varx::ValueTypeOf(code);
    return type && varx::IsStructure(*type);
}

// How many values the store of a type holds.
std::size_t StoredValues(ValueType type);

// Frees the value in slot `slot` of the store `code` names; false for the codes
// that name no removable store (structures, 0, anything unknown).
bool EraseTyped(char code, std::uint32_t slot);

// Makes `key` free for a value of `code` (0: removes a value of any type).
// False for an empty key, for a structure key (logged as a failed "D"), and when
// the stores disagree; a removal is logged as "D" by `requester`. `kept`, when
// given, receives the key's entry in TypeIndex afterwards (end when there is none).
bool ClearKeyForType(std::string_view requester, std::string_view key, char code,
                     TypeIndexMap::iterator* kept = nullptr);

// Removes the variable at `it` without logging it (the core's own removal of a
// variable whose vessel has gone, which no entry could name), and gives the key
// after it. False, with nothing changed, for a structure (which stays) and when
// the stores disagree.
bool RemoveUnlogged(TypeIndexMap::iterator it, TypeIndexMap::iterator* next);

// True when `handle` names an object the host knows; otherwise removes the
// variable under `key` as "{core}" and answers false.
bool CheckHandleValue(std::string_view key, OBJHANDLE handle);

template <typename T>
bool PutTyped(std::string_view module, const VariableKey& key, const T& value) {
    TypeIndexMap::iterator it;
    if (!ClearKeyForType(module, key.text, varx::CodeOf(TypeOf<T>::type), &it)) return false;
    CoreState& s = State();
    auto& store = StoreOfHeld<T>(s);
    if (it != s.TypeIndex.end()) {
        store.Set(it->second.slot, value);   // same type: overwritten in place
    } else {
        it = s.TypeIndex.Add(key.text, VariableEntry{varx::CodeOf(TypeOf<T>::type), store.Add(value)});
    }
    return LogActivity(module, "P", true, key, &it->second.lastActivity);
}

// The entry of `key` in TypeIndex, or null (found by hash; variable_index.h).
inline VariableEntry* FindEntry(std::string_view key) { return State().TypeIndex.Entry(key); }

// A read of the variable of `key`, whose entry in TypeIndex is `entry` (null when
// there is none), as `requester`.
template <typename T>
bool GetTypedAt(std::string_view requester, const VariableKey& key, VariableEntry* entry, T* out) {
    // The type code names the one store that can hold the key.
    bool found = entry != nullptr && entry->code == varx::CodeOf(TypeOf<T>::type);
    if (found) StoreOfHeld<T>(State()).Load(entry->slot, out);
    return LogActivity(requester, "G", found, key, entry != nullptr ? &entry->lastActivity : nullptr);
}

template <typename T>
bool GetTyped(std::string_view requester, const VariableKey& key, T* out) {
    if (key.text.empty()) return false;
    return GetTypedAt(requester, key, FindEntry(key.text), out);
}

}  // namespace Varx2

#endif
