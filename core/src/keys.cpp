// Variable keys: making, checking and reading them back (keys.h).
#include "keys.h"
#include "core_state.h"
#include "fault_guard.h"
#include "guarded_queries.h"
#include "varx_bytes.h"

#include <cstdint>

namespace Varx2 {

namespace {
// The vessel the current export call found live, its name then and the
// generation of its handle.
OBJHANDLE g_checkedVessel = nullptr;
const char* g_checkedName = nullptr;
Generation g_checkedGeneration = 0;

bool VesselCheckedInThisCall(OBJHANDLE handle) { return handle != nullptr && handle == g_checkedVessel; }

// The handles read under the guard since its handler was last found installed:
// an open-addressed set, at most half full, emptied when the handler is asked
// about afresh (and when it fills, after asking). A set rather than one handle a
// slot: two handles read by turns that shared a slot had the handler asked about
// (two system calls on Linux) at every read, which is what a rebuild does with
// the vessels and the handles their variables hold. Plain data: zero before any
// code of the library runs.
constexpr unsigned kReadSinceCheckBits = 7;
constexpr std::size_t kReadSinceCheckSlots = std::size_t{1} << kReadSinceCheckBits;
OBJHANDLE g_readSinceCheck[kReadSinceCheckSlots];
std::size_t g_readSinceCheckCount;

std::size_t ReadSinceCheckHome(OBJHANDLE handle) {
    const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle) >> 4);
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - kReadSinceCheckBits));
}

void ForgetReadSinceCheck() {
    for (OBJHANDLE& slot : g_readSinceCheck) slot = nullptr;
    g_readSinceCheckCount = 0;
}

// See CheckFaultGuardAfresh (keys.h). A null handle is never noted: it is asked
// about every time, as no read through it is ever the same read.
void BeforeGuardedRead(OBJHANDLE handle) {
    constexpr std::size_t mask = kReadSinceCheckSlots - 1;
    std::size_t s = ReadSinceCheckHome(handle);
    if (handle != nullptr)
        for (; g_readSinceCheck[s] != nullptr; s = (s + 1) & mask)
            if (g_readSinceCheck[s] == handle) return;
    varx::EnsureFaultGuard();
    if (handle == nullptr) return;
    if (g_readSinceCheckCount + 1 > kReadSinceCheckSlots / 2) {
        ForgetReadSinceCheck();   // just asked: no handle has been read since
        s = ReadSinceCheckHome(handle);
    }
    g_readSinceCheck[s] = handle;
    ++g_readSinceCheckCount;
}
}  // namespace

void CheckFaultGuardBeforeReadingAt(const OBJHANDLE* address) {
    BeforeGuardedRead(reinterpret_cast<OBJHANDLE>(const_cast<OBJHANDLE*>(address)));
}

void CheckFaultGuardAfresh() {
    varx::EnsureFaultGuard();
    ForgetReadSinceCheck();
}

int SafeObjectType(OBJHANDLE handle) {
    BeforeGuardedRead(handle);
    return GuardedObjectType(&handle);
}

void ForgetCheckedVessel() {
    g_checkedVessel = nullptr;
    g_checkedName = nullptr;
    g_checkedGeneration = 0;
}

bool CheckVessel(OBJHANDLE handle) {
    if (VesselCheckedInThisCall(handle)) return true;
    BeforeGuardedRead(handle);
    const GuardedVessel answer = GuardedVesselQuery(handle);
    if (answer.type != OBJTP_VESSEL) return false;
    g_checkedVessel = handle;
    g_checkedName = answer.name;
    g_checkedGeneration = State().vesselNotes.Sight(handle, answer.name);
    State().enumeration.OnVesselLive(handle);
    return true;
}

namespace {

// name == noted, inline: vessel names are short. name is read no further than
// its terminator (noted holds none of its own).
bool SameName(const std::string& noted, const char* name) {
    const std::size_t n = noted.size();
    const char* p = noted.data();
    for (std::size_t i = 0; i < n; ++i)
        if (name[i] != p[i]) return false;
    return name[n] == '\0';
}

}  // namespace

std::size_t VesselNotes::SlotOf(OBJHANDLE handle) const {
    // Fibonacci hashing of the address without its low bits, which allocators keep zero.
    const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle) >> 4);
    const std::size_t mask = slots_.size() - 1;
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

std::size_t VesselNotes::Probe(OBJHANDLE handle) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = SlotOf(handle);
    while (slots_[s].handle != handle && slots_[s].handle != nullptr) s = (s + 1) & mask;
    return s;
}

const VesselNotes::Note* VesselNotes::Find(OBJHANDLE handle) const {
    if (slots_.empty()) return nullptr;
    const Note& note = slots_[Probe(handle)];
    return note.handle == handle ? &note : nullptr;
}

void VesselNotes::Add(OBJHANDLE handle, const char* name) {
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<Note> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        lastHandle_ = nullptr;
        for (Note& note : old)
            if (note.handle != nullptr) slots_[Probe(note.handle)] = std::move(note);
    }
    Note& note = slots_[Probe(handle)];
    note.handle = handle;
    note.generation = 0;
    note.name = name;
    ++used_;
}

Generation VesselNotes::Sight(OBJHANDLE handle, const char* name) {
    // After the slot of the vessel checked last: requests come in runs for one
    // vessel, and every request's check runs this.
    Note* note = nullptr;
    if (handle != nullptr && handle == lastHandle_) {
        note = &slots_[lastSlot_];
    } else if (!slots_.empty()) {
        const std::size_t s = Probe(handle);
        if (slots_[s].handle == handle) {
            note = &slots_[s];
            lastHandle_ = handle;
            lastSlot_ = s;
        }
    }
    if (note == nullptr) {
        if (name != nullptr) Add(handle, name);
        return 0;
    }
    if (name == nullptr || SameName(note->name, name)) return note->generation;
    note->name = name;
    ++generationsStarted_;
    return ++note->generation;
}

Generation VesselNotes::Current(OBJHANDLE handle) const {
    const Note* note = Find(handle);
    return note != nullptr ? note->generation : 0;
}

bool CheckedVesselName(OBJHANDLE handle, const char** name) {
    if (!CheckVessel(handle)) return false;
    *name = g_checkedName;
    return true;
}

namespace {

// The two upper-case hexadecimal digits of every byte value.
struct HexPairs {
    char text[512];
    constexpr HexPairs() : text() {
        const char digits[] = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            text[2 * b] = digits[b >> 4];
            text[2 * b + 1] = digits[b & 0xF];
        }
    }
};
constexpr HexPairs kHexPairs;

// Writes the vessel text of handle into kVesselTextWidth bytes at out. Built by
// hand: the C library's "%p" has a prefix and a null spelling of its own on some
// platforms, and keys must be the same everywhere.
void WriteVesselText(OBJHANDLE handle, char* out) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    for (std::size_t i = kVesselTextWidth; i > 0; i -= 2, value >>= 8) {
        const char* pair = kHexPairs.text + 2 * (value & 0xFF);
        out[i - 2] = pair[0];
        out[i - 1] = pair[1];
    }
}

// The length of a name, or 0 when it holds the separator (an empty name is
// refused as well, so one answer serves both).
std::size_t UsableNameLength(const char* name) {
    std::size_t n = 0;
    for (char c; (c = name[n]) != '\0'; ++n)
        if (c == KeySeparator) return 0;
    return n;
}

// The vessel text written last, and its handle: requests come in runs for one
// vessel, and a copy of sixteen bytes is two moves where the digits are sixteen
// table reads. Plain data (a null handle's text is written, never copied).
OBJHANDLE g_textHandle;
char g_text[kVesselTextWidth];

// Writes the vessel part of keys of `generation` at `handle` at out; gives its length.
std::size_t WriteVesselPart(OBJHANDLE handle, Generation generation, char* out) {
    if (handle == nullptr || handle != g_textHandle) {
        WriteVesselText(handle, g_text);
        g_textHandle = handle;
    }
    varx::CopyBytes(out, g_text, kVesselTextWidth);
    if (generation == 0) return kVesselTextWidth;
    out[kVesselTextWidth] = kGenerationMark;
    char* digits = out + kVesselTextWidth + 1;
    for (std::size_t i = 8; i > 0; i -= 2, generation >>= 8) {
        const char* pair = kHexPairs.text + 2 * (generation & 0xFF);
        digits[i - 2] = pair[0];
        digits[i - 1] = pair[1];
    }
    return kVesselPartMaxWidth;
}

// The value of upper-case hexadecimal digits; false for any other text.
template <typename T>
bool ParseHex(std::string_view text, T* value) {
    T read = 0;
    for (char c : text) {
        unsigned digit;
        if (static_cast<unsigned>(c - '0') <= 9) digit = static_cast<unsigned>(c - '0');
        else if (static_cast<unsigned>(c - 'A') <= 5) digit = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        read = static_cast<T>(read << 4 | digit);
    }
    *value = read;
    return true;
}

}  // namespace

std::string VesselText(OBJHANDLE handle) {
    std::string text(kVesselTextWidth, '0');
    WriteVesselText(handle, text.data());
    return text;
}

bool ParseVesselText(std::string_view text, OBJHANDLE* handle) {
    std::uintptr_t value;
    if (text.size() != kVesselTextWidth || !ParseHex(text, &value)) return false;
    *handle = reinterpret_cast<OBJHANDLE>(value);
    return true;
}

bool ParseVesselPart(std::string_view part, OBJHANDLE* handle, Generation* generation) {
    Generation read = 0;
    if (part.size() == kVesselPartMaxWidth) {
        // A generation's digits follow the mark; the first generation has none.
        if (part[kVesselTextWidth] != kGenerationMark || !ParseHex(part.substr(kVesselTextWidth + 1), &read) ||
            read == 0)
            return false;
    } else if (part.size() != kVesselTextWidth) {
        return false;
    }
    if (!ParseVesselText(part.substr(0, kVesselTextWidth), handle)) return false;
    *generation = read;
    return true;
}

bool ReadKey(std::string_view text, VariableKey* key) {
    key->text = text;
    key->parts = SplitKey(text);
    Generation generation;
    return ParseVesselPart(key->parts.vesselText, &key->vessel, &generation);
}

char* KeyBuffer::Room(std::size_t length) {
    if (length <= sizeof inline_) return inline_;
    long_.resize(length);
    return long_.data();
}

namespace {

// The key of a vessel part `partLen` long (written by WriteVesselPart) and two
// usable names. A template of the length, so that the first generation's keys,
// which nearly every request makes, are built with constant offsets.
template <std::size_t partLen>
VariableKey BuildKey(OBJHANDLE vessel, Generation generation, const char* module, std::size_t moduleLen,
                     const char* variable, std::size_t variableLen, KeyBuffer* buffer) {
    const std::size_t length = partLen + 2 + moduleLen + variableLen;
    char* key = buffer->Room(length);
    WriteVesselPart(vessel, generation, key);
    char* at = key + partLen;
    *at++ = KeySeparator;
    varx::CopyBytes(at, module, moduleLen);
    const char* moduleAt = at;
    at += moduleLen;
    *at++ = KeySeparator;
    varx::CopyBytes(at, variable, variableLen);
    return {{key, length}, {{key, partLen}, {moduleAt, moduleLen}, {at, variableLen}}, vessel};
}

}  // namespace

VariableKey MakeKey(const char* module, const char* variable, OBJHANDLE vessel, VesselTest test,
                    KeyBuffer* buffer) {
    if (module == nullptr || variable == nullptr) return {};
    if (test == VesselTest::kCheck && !CheckVessel(vessel)) return {};
    const std::size_t moduleLen = UsableNameLength(module), variableLen = UsableNameLength(variable);
    if (moduleLen == 0 || variableLen == 0) return {};
    // Keys the core makes of its own name no stored variable: no generation.
    const Generation generation = test == VesselTest::kCheck ? g_checkedGeneration : 0;
    if (generation != 0)
        return BuildKey<kVesselPartMaxWidth>(vessel, generation, module, moduleLen, variable, variableLen, buffer);
    return BuildKey<kVesselTextWidth>(vessel, 0, module, moduleLen, variable, variableLen, buffer);
}

std::string MakeKey(const char* module, const char* variable, OBJHANDLE vessel, VesselTest test) {
    KeyBuffer buffer;
    return std::string(MakeKey(module, variable, vessel, test, &buffer).text);
}

KeyParts SplitKey(std::string_view key) {
    KeyParts parts;
    // Every stored key has its first separator right after the fixed-width vessel text.
    std::size_t first = key.size() > kVesselTextWidth && key[kVesselTextWidth] == KeySeparator
                            ? kVesselTextWidth
                            : key.find(KeySeparator);
    parts.vesselText = key.substr(0, first);
    if (first == std::string_view::npos) return parts;
    std::size_t second = key.find(KeySeparator, first + 1);
    parts.module = key.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (second == std::string_view::npos) return parts;
    std::size_t third = key.find(KeySeparator, second + 1);
    parts.variable = key.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
    return parts;
}

}  // namespace Varx2
