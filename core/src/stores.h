// Storing, reading and removing typed values under variable keys.
#ifndef VARX2_STORES_H
#define VARX2_STORES_H

#include "core_state.h"

#include <string>
#include <string_view>

namespace Varx2 {

// Which store holds a value type, and under which type code.
template <typename T> struct TypeOf;
template <> struct TypeOf<int>       { static constexpr char code = 'i'; static Store<int>& store(CoreState& s) { return s.IntStore; } };
template <> struct TypeOf<bool>      { static constexpr char code = 'b'; static Store<bool>& store(CoreState& s) { return s.BoolStore; } };
template <> struct TypeOf<double>    { static constexpr char code = 'd'; static Store<double>& store(CoreState& s) { return s.DoubleStore; } };
template <> struct TypeOf<VECTOR3>   { static constexpr char code = 'v'; static Store<VECTOR3>& store(CoreState& s) { return s.Vector3Store; } };
template <> struct TypeOf<MATRIX3>   { static constexpr char code = '3'; static Store<MATRIX3>& store(CoreState& s) { return s.Matrix3Store; } };
template <> struct TypeOf<MATRIX4>   { static constexpr char code = '4'; static Store<MATRIX4>& store(CoreState& s) { return s.Matrix4Store; } };
template <> struct TypeOf<OBJHANDLE> { static constexpr char code = 'o'; static Store<OBJHANDLE>& store(CoreState& s) { return s.HandleStore; } };
template <> struct TypeOf<std::string> { static constexpr char code = 's'; static Store<std::string>& store(CoreState& s) { return s.TextStore; } };
template <> struct TypeOf<VxStruct*> { static constexpr char code = 'x'; static Store<VxStruct*>& store(CoreState& s) { return s.StructStore; } };
template <> struct TypeOf<VxBase*>   { static constexpr char code = 'y'; static Store<VxBase*>& store(CoreState& s) { return s.BaseStore; } };

inline bool IsStructureCode(char code) { return code == 'x' || code == 'y'; }

// Removes `key` from the store `code` names; true when it was there. Structure
// codes and unknown codes name no removable store: false.
bool EraseTyped(const std::string& key, char code);

// Makes `key` free for a value of `code` (0: removes a value of any type).
// False for an empty key, for a structure key (logged as a failed "D"), and when
// the stores disagree; a removal is logged as "D" by `requester`.
bool ClearKeyForType(std::string_view requester, const std::string& key, char code);

// True when `handle` names an object the host knows; otherwise removes the
// variable under `key` as "{core}" and answers false.
bool CheckHandleValue(const std::string& key, OBJHANDLE handle);

template <typename T>
bool PutTyped(std::string_view module, const std::string& key, const T& value) {
    if (!ClearKeyForType(module, key, TypeOf<T>::code)) return false;
    CoreState& s = State();
    auto [it, inserted] = s.TypeIndex.try_emplace(key, TypeOf<T>::code);
    if (inserted || it->second != TypeOf<T>::code) {
        it->second = TypeOf<T>::code;
        ++s.typeIndexChanges;
    }
    TypeOf<T>::store(s)[key] = value;
    return LogActivity(module, "P", true, key);
}

template <typename T>
bool GetTyped(std::string_view requester, const std::string& key, T* out) {
    if (key.empty()) return false;
    auto& store = TypeOf<T>::store(State());
    auto it = store.find(key);
    bool found = it != store.end();
    if (found) *out = it->second;
    return LogActivity(requester, "G", found, key);
}

}  // namespace Varx2

#endif
