// The core's guarded host queries (guarded_queries.h).
#include "guarded_queries.h"
#include "fault_guard.h"
#include "host_queries.h"

namespace Varx2 {

void GuardedObjectTypes(const OBJHANDLE* handles, int* types, std::size_t n) {
    auto ask = [&](std::size_t i) {
        try {
            types[i] = VarxHostObjectType(ReadHandleAt(&handles[i]));
        } catch (...) {
            types[i] = OBJTP_INVALID;
        }
    };
    auto faulted = [&](std::size_t i) { types[i] = OBJTP_INVALID; };
    varx::RunGuarded(n, ask, faulted);
}

// One handle is a batch of one: the guard is armed in one place only.
int GuardedObjectType(const OBJHANDLE* where) {
    int type;
    GuardedObjectTypes(where, &type, 1);
    return type;
}

GuardedVessel GuardedVesselQuery(OBJHANDLE handle) {
    return varx::GuardedAnswer(
        [handle] {
            GuardedVessel answer{VarxHostObjectType(handle), nullptr};
            if (answer.type == OBJTP_VESSEL) answer.name = VarxHostVesselName(handle);
            return answer;
        },
        GuardedVessel{OBJTP_INVALID, nullptr});
}

}  // namespace Varx2
