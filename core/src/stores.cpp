#include "stores.h"
#include "keys.h"

namespace Varx2 {
namespace {

template <typename T>
bool EraseFrom(std::uint32_t slot) {
    TypeOf<T>::store(State()).Remove(slot);
    return true;
}

}  // namespace

bool EraseTyped(char code, std::uint32_t slot) {
    switch (code) {
    case 'i': return EraseFrom<int>(slot);
    case 'b': return EraseFrom<bool>(slot);
    case 'd': return EraseFrom<double>(slot);
    case 'v': return EraseFrom<VECTOR3>(slot);
    case '3': return EraseFrom<MATRIX3>(slot);
    case '4': return EraseFrom<MATRIX4>(slot);
    case 'o': return EraseFrom<OBJHANDLE>(slot);
    case 's': return EraseFrom<std::string>(slot);
    default:  return false;   // structures are permanent; 0 names no store
    }
}

bool ClearKeyForType(std::string_view requester, std::string_view key, char code, TypeIndexMap::iterator* kept) {
    if (key.empty()) return false;
    CoreState& s = State();
    auto it = s.TypeIndex.find(key);
    if (kept != nullptr) *kept = it;
    if (it == s.TypeIndex.end()) return true;
    const VariableEntry old = it->second;
    if (IsStructureCode(old.code)) return LogActivity(requester, "D", false, key);
    if (old.code == code) return true;
    if (!EraseTyped(old.code, old.slot)) return false;
    // Logged before the index entry goes, since `key` may be that entry's own text.
    bool logged = LogActivity(requester, "D", true, key);
    s.TypeIndex.erase(it);
    ++s.typeIndexChanges;
    if (kept != nullptr) *kept = s.TypeIndex.end();
    return logged;
}

bool CheckHandleValue(std::string_view key, OBJHANDLE handle) {
    if (SafeObjectType(handle) != OBJTP_INVALID) return true;
    ClearKeyForType("{core}", key, 0);
    return false;
}

}  // namespace Varx2
