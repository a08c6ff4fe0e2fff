#include "stores.h"
#include "keys.h"

namespace Varx2 {
namespace {

template <typename T>
bool EraseFrom(const std::string& key) {
    return TypeOf<T>::store(State()).erase(key) != 0;
}

}  // namespace

bool EraseTyped(const std::string& key, char code) {
    switch (code) {
    case 'i': return EraseFrom<int>(key);
    case 'b': return EraseFrom<bool>(key);
    case 'd': return EraseFrom<double>(key);
    case 'v': return EraseFrom<VECTOR3>(key);
    case '3': return EraseFrom<MATRIX3>(key);
    case '4': return EraseFrom<MATRIX4>(key);
    case 'o': return EraseFrom<OBJHANDLE>(key);
    case 's': return EraseFrom<std::string>(key);
    default:  return false;   // structures are permanent; 0 names no store
    }
}

bool ClearKeyForType(std::string_view requester, const std::string& key, char code) {
    if (key.empty()) return false;
    auto& index = State().TypeIndex;
    auto it = index.find(key);
    if (it == index.end()) return true;
    char old = it->second;
    if (IsStructureCode(old)) return LogActivity(requester, "D", false, key);
    if (old == code) return true;
    if (!EraseTyped(key, old)) return false;
    // Logged before the index entry goes, since `key` may be that entry's own text.
    bool logged = LogActivity(requester, "D", true, key);
    index.erase(it);
    ++State().typeIndexChanges;
    return logged;
}

bool CheckHandleValue(const std::string& key, OBJHANDLE handle) {
    if (SafeObjectType(handle) != OBJTP_INVALID) return true;
    ClearKeyForType("{core}", key, 0);
    return false;
}

}  // namespace Varx2
