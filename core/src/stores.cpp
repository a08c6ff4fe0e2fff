// Removing typed values and retyping keys (stores.h); the typed puts and gets
// are the header's templates.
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
    const auto type = varx::ValueTypeOf(code);
    if (!type) return false;   // 0 (and any other byte) names no store
    switch (*type) {
    case ValueType::kInt: return EraseFrom<int>(slot);
    case ValueType::kBool: return EraseFrom<bool>(slot);
    case ValueType::kDouble: return EraseFrom<double>(slot);
    case ValueType::kVector3: return EraseFrom<VECTOR3>(slot);
    case ValueType::kMatrix3: return EraseFrom<MATRIX3>(slot);
    case ValueType::kMatrix4: return EraseFrom<MATRIX4>(slot);
    case ValueType::kHandle: return EraseFrom<OBJHANDLE>(slot);
    case ValueType::kText: return EraseFrom<std::string>(slot);
    case ValueType::kStruct: case ValueType::kBase: return false;   // structures are permanent
    }
    return false;
}

std::size_t StoredValues(ValueType type) {
    CoreState& s = State();
    switch (type) {
    case ValueType::kInt: return TypeOf<int>::store(s).size();
    case ValueType::kBool: return TypeOf<bool>::store(s).size();
    case ValueType::kDouble: return TypeOf<double>::store(s).size();
    case ValueType::kVector3: return TypeOf<VECTOR3>::store(s).size();
    case ValueType::kMatrix3: return TypeOf<MATRIX3>::store(s).size();
    case ValueType::kMatrix4: return TypeOf<MATRIX4>::store(s).size();
    case ValueType::kHandle: return TypeOf<OBJHANDLE>::store(s).size();
    case ValueType::kText: return TypeOf<std::string>::store(s).size();
    case ValueType::kStruct: return TypeOf<VxStruct*>::store(s).size();
    case ValueType::kBase: return TypeOf<VxBase*>::store(s).size();
    }
    return 0;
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
    s.TypeIndex.Remove(it);
    if (kept != nullptr) *kept = s.TypeIndex.end();
    return logged;
}

bool RemoveUnlogged(TypeIndexMap::iterator it, TypeIndexMap::iterator* next) {
    CoreState& s = State();
    if (IsStructureCode(it->second.code) || !EraseTyped(it->second.code, it->second.slot)) return false;
    *next = s.TypeIndex.Remove(it);
    return true;
}

bool CheckHandleValue(std::string_view key, OBJHANDLE handle) {
    if (SafeObjectType(handle) != OBJTP_INVALID) return true;
    ClearKeyForType("{core}", key, 0);
    return false;
}

}  // namespace Varx2
