// Variable keys.
//
// A key is the vessel part, the separator byte 0xBA, the module name, 0xBA, the
// variable name. The vessel part is the vessel text (the handle in upper-case
// hexadecimal digits, zero-padded to the width of a pointer) and, from the
// handle's second generation on (below), the mark 'g' and the generation in
// eight upper-case hexadecimal digits. Names are non-empty and free of the
// separator, so a key splits back into its three pieces unambiguously; the
// fixed-width vessel text makes byte order sort keys by handle value, then
// module, then variable (of one handle, only one generation is ever delivered).
// The empty text is no key at all.
//
// Generations: the simulator frees a destroyed vessel's memory, and a later
// vessel may be given the same address, so a handle alone does not name a vessel
// for good. So the core notes the name of the vessel it finds live at each handle
// (VesselNotes), and a vessel a request finds there under another name is a new
// vessel: the handle's next generation, whose keys never meet the departed
// vessel's. The departed vessel's variables keep their keys, the earlier
// generation's, which no request can make again: to the enumeration they are a
// departed vessel's. The first generation's keys are the plain ones. The name is what the
// host offers to tell two vessels apart; a successor at the same address under
// the same name is taken for the same vessel.
#ifndef VARX2_KEYS_H
#define VARX2_KEYS_H

#include "Orbitersdk.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Varx2 {

constexpr char KeySeparator = static_cast<char>(0xBA);
constexpr std::size_t kVesselTextWidth = 2 * sizeof(void*);
constexpr char kGenerationMark = 'g';
// The mark and the eight digits.
constexpr std::size_t kGenerationTextWidth = 1 + 8;
constexpr std::size_t kVesselPartMaxWidth = kVesselTextWidth + kGenerationTextWidth;

using Generation = std::uint32_t;

// The pieces of a key, as views into it. vesselText is the vessel part: the
// vessel text, followed by the generation from the handle's second on.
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
// has none). A vessel found live under another name than the one noted at its
// handle starts the handle's next generation (VesselNotes::Sight).
void ForgetCheckedVessel();
bool CheckVessel(OBJHANDLE handle);
bool CheckedVesselName(OBJHANDLE handle, const char** name);

// The vessel noted at each handle the core has found a live vessel at: the name
// it had then, and the generation of the handle it is. Noted when a request first
// finds it live, so before its first key is stored; never forgotten while the
// state lives (a handle's generation must outlast the departed vessel's
// structures, which stay for good).
class VesselNotes {
public:
    // The generation of `handle` for the live vessel called `name` found there
    // now. The first vessel found at a handle is noted as its generation 0; one
    // under another name than the noted starts the next generation, noted under
    // its name. A null name (the host has none) tells nothing: the generation
    // stays, and nothing is noted.
    Generation Sight(OBJHANDLE handle, const char* name);
    // The generation of `handle` now: 0 for a handle never noted.
    Generation Current(OBJHANDLE handle) const;
    // How many generations have started, over all handles: what an enumeration's
    // resumption depends on, besides TypeIndex.
    std::uint64_t GenerationsStarted() const { return generationsStarted_; }

private:
    struct Note {
        OBJHANDLE handle = nullptr;   // null: a free slot (no live vessel has it)
        Generation generation = 0;
        std::string name;
    };
    // Open addressing over a power-of-two table, at most half full: a request's
    // look-up is a multiplication and, mostly, one slot.
    std::size_t SlotOf(OBJHANDLE handle) const;
    // The slot of handle's note, or the free slot where it would go.
    std::size_t Probe(OBJHANDLE handle) const;
    const Note* Find(OBJHANDLE handle) const;
    void Add(OBJHANDLE handle, const char* name);

    std::vector<Note> slots_;
    std::size_t used_ = 0;
    OBJHANDLE lastHandle_ = nullptr;   // found at lastSlot_ last (null: none)
    std::size_t lastSlot_ = 0;
    std::uint64_t generationsStarted_ = 0;
};

std::string VesselText(OBJHANDLE handle);
// The handle a vessel text stands for; false when the text is not one.
bool ParseVesselText(std::string_view text, OBJHANDLE* handle);
// The handle and generation a key's vessel part stands for; false when it is
// not one.
bool ParseVesselPart(std::string_view part, OBJHANDLE* handle, Generation* generation);
KeyParts SplitKey(std::string_view key);
// SplitKey and ParseVesselPart of a key; false when its vessel part is not one.
bool ReadKey(std::string_view text, VariableKey* key);

}  // namespace Varx2

#endif
