// Variable keys.
//
// A key is the vessel text (the handle in upper-case hexadecimal digits, zero-
// padded to the width of a pointer), the separator byte 0xBA, the module name,
// 0xBA, the variable name. Names are non-empty and free of the separator, so a key
// splits back into its three pieces unambiguously; the fixed-width vessel text
// makes byte order sort keys by handle value, then module, then variable. The
// empty text is no key at all.
#ifndef VARX2_KEYS_H
#define VARX2_KEYS_H

#include "Orbitersdk.h"

#include <string>
#include <string_view>

namespace Varx2 {

constexpr char KeySeparator = static_cast<char>(0xBA);
constexpr std::size_t kVesselTextWidth = 2 * sizeof(void*);

// The pieces of a key, as views into it.
struct KeyParts {
    std::string_view vesselText;
    std::string_view module;
    std::string_view variable;
};

// A key with its pieces read back, as MakeKey built it or as a stored key reads.
// An empty text is no key.
struct VariableKey {
    std::string_view text;
    KeyParts parts;
    OBJHANDLE vessel = nullptr;
};

// The host's object type of a handle; 0 when the host does not know it, faults
// included.
int SafeObjectType(OBJHANDLE handle);

// Whether the fault guard's handler is still the one installed (another may have
// been installed over it since the core loaded: a host's, a crash reporter's) is
// a system call or two, too dear for every guarded read. So it is asked before
// the guarded read of a handle not read since the last time it was asked (here,
// in SafeObjectType and CheckVessel), at the start of every enumeration (which
// CheckFaultGuardAfresh, forgetting the handles read) and by VnxObj_typ_v1 (whose
// handle may lie at an unreadable address: CheckFaultGuardBeforeReadingAt); where it finds another handler, the
// guard's goes back on top of it (varx::EnsureFaultGuard).
void CheckFaultGuardAfresh();
// VnxObj_typ_v1's own ask, before it reads through the address of a handle:
// asked when that address was not read at since the last time it was asked,
// as for a handle (the monitor asks about every variable's value through one
// address of its own; a system call each time doubled its rebuild).
void CheckFaultGuardBeforeReadingAt(const OBJHANDLE* address);

// Room for building one key: on the stack for keys of ordinary length, so that
// an export allocates nothing to name its variable.
class KeyBuffer {
public:
    KeyBuffer() = default;
    KeyBuffer(const KeyBuffer&) = delete;
    KeyBuffer& operator=(const KeyBuffer&) = delete;
    // Room for `length` bytes, valid until the next call.
    char* Room(std::size_t length);

private:
    char inline_[128];
    std::string long_;
};

// Whether MakeKey asks the host that the vessel is a live vessel: every request
// does; the keys the core makes of its own (the log's wildcard, an enumeration's
// filters) do not.
enum class VesselTest { kCheck, kSkip };

// The key of (module, variable, vessel), or "" when refused: a vessel that is not a
// live vessel (under VesselTest::kCheck), an empty name, a name holding
// KeySeparator. The key is built in *buffer, which its text lives in.
VariableKey MakeKey(const char* module, const char* variable, OBJHANDLE vessel, VesselTest test, KeyBuffer* buffer);
std::string MakeKey(const char* module, const char* variable, OBJHANDLE vessel, VesselTest test);

// Whether the host knows `handle` as a live vessel: asked once per export call
// (under the fault guard, with the vessel's name) and remembered for the rest of
// it. Within one call the host's world cannot change (the core only asks it
// questions), so the answer still holds; each export starts with
// ForgetCheckedVessel. CheckedVesselName gives the name too (null when the host
// has none).
void ForgetCheckedVessel();
bool CheckVessel(OBJHANDLE handle);
bool CheckedVesselName(OBJHANDLE handle, const char** name);

std::string VesselText(OBJHANDLE handle);
// The handle a vessel text stands for; false when the text is not one.
bool ParseVesselText(std::string_view text, OBJHANDLE* handle);
KeyParts SplitKey(std::string_view key);
// SplitKey and ParseVesselText of a key; false when its vessel text is not one.
bool ReadKey(std::string_view text, VariableKey* key);

}  // namespace Varx2

#endif
