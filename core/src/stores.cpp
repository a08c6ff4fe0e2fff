// Removing typed values and retyping keys (stores.h); the typed puts and gets
// are the header's templates.
#include "stores.h"
#include "keys.h"

namespace Varx2 {

bool EraseTyped(char code, std::uint32_t slot) {
    const auto type = varx::ValueTypeOf(code);
    if (!type) return false;   // 0 (and any other byte) names no store
    return VisitStore(*type, [slot](auto& store, auto row) {
        if constexpr (decltype(row)::kind == ValueKind::kAddress) {
            return false;   // structures are permanent
        } else {
            store.Remove(slot);
            return true;
        }
    });
}

std::size_t StoredValues(ValueType type) {
    return VisitStore(type, [](auto& store, auto) { return store.size(); });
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
