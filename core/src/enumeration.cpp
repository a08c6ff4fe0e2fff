// Each call walks TypeIndex from its first key; the caller's index is the only
// state of an enumeration, so several may run side by side.
//
// The walk is also where stale variables go: a variable whose vessel has left is
// removed when the walk meets it, and so is an object-handle variable whose
// object has gone when it would be the result. A removal changes the store, so
// the walk starts again. Structure values are never removed; one whose vessel has
// left is passed over without being counted.
#include "enumeration.h"
#include "core_state.h"
#include "keys.h"
#include "stores.h"

#include <cstring>

namespace Varx2 {
namespace {

bool FilterPasses(const char* filter, std::string_view name) {
    return std::strcmp(filter, "*") == 0 || name == filter;
}

enum class Walk { Found, End, BadKey, Restart };

Walk WalkOnce(int index, const FindFilters& f, std::string* resultKey) {
    auto& typeIndex = State().TypeIndex;
    int matches = 0;
    for (auto it = typeIndex.begin(); it != typeIndex.end(); ++it) {
        KeyParts parts = SplitKey(it->first);
        OBJHANDLE vessel;
        if (!ParseVesselText(parts.vesselText, &vessel)) return Walk::BadKey;
        if (SafeObjectType(vessel) == OBJTP_INVALID) {
            // The vessel has left: remove its variable as the core's own deletion
            // (unloggable, since the vessel has no name any more).
            std::string key = it->first;   // the removal takes the node away
            ClearKeyForType("{core}", key, 0);
            if (typeIndex.count(key) == 0) return Walk::Restart;
            continue;   // a structure value: it stays, and is not counted
        }
        if (!FilterPasses(f.module, parts.module) || !FilterPasses(f.variable, parts.variable)) continue;
        if (f.vessel != nullptr && f.vessel != vessel) continue;
        if (f.excludeOwn && parts.module == f.requester) continue;
        if (matches >= index) {
            *resultKey = it->first;
            return Walk::Found;
        }
        ++matches;
    }
    return Walk::End;
}

}  // namespace

bool FindVariable(int index, const FindFilters& f, FoundVariable* found) {
    for (;;) {
        std::string key;
        Walk walk = WalkOnce(index, f, &key);
        if (walk == Walk::Restart) continue;
        if (walk != Walk::Found) return false;

        char type = State().TypeIndex.at(key);
        if (type == 'o') {
            OBJHANDLE value = nullptr;
            GetTyped(f.requester, key, &value);
            if (!CheckHandleValue(key, value) && State().TypeIndex.count(key) == 0) continue;
        }
        if (index == 0) LogActivity(f.requester, "F", true, MakeKey(f.module, f.variable, f.vessel, true));

        KeyParts parts = SplitKey(key);
        found->type = type;
        found->module.assign(parts.module);
        found->variable.assign(parts.variable);
        ParseVesselText(parts.vesselText, &found->vessel);
        return true;
    }
}

}  // namespace Varx2
