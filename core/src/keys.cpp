// Variable keys: making, checking and reading them back (keys.h).
#include "keys.h"
#include "enumeration.h"
#include "fault_guard.h"
#include "guarded_queries.h"
#include "varx_bytes.h"

#include <cstdint>

namespace Varx2 {

namespace {
// The vessel the current export call found live, and its name then.
OBJHANDLE g_checkedVessel = nullptr;
const char* g_checkedName = nullptr;

bool VesselCheckedInThisCall(OBJHANDLE handle) { return handle != nullptr && handle == g_checkedVessel; }

// The handles read under the guard since its handler was last found installed,
// one per slot (a handle that meets another in its slot is checked again). Plain
// data: zero before any code of the library runs.
constexpr unsigned kReadSinceCheckBits = 6;
OBJHANDLE g_readSinceCheck[1u << kReadSinceCheckBits];

OBJHANDLE& ReadSinceCheckSlot(OBJHANDLE handle) {
    const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle) >> 4);
    return g_readSinceCheck[(h * 0x9E3779B97F4A7C15ull) >> (64 - kReadSinceCheckBits)];
}

// See BeforeGuardedRead (keys.h).
void BeforeGuardedRead(OBJHANDLE handle) {
    OBJHANDLE& slot = ReadSinceCheckSlot(handle);
    if (slot == handle && handle != nullptr) return;
    varx::EnsureFaultGuard();
    slot = handle;
}
}  // namespace

void CheckFaultGuardBeforeReadingAt(const OBJHANDLE* address) {
    BeforeGuardedRead(reinterpret_cast<OBJHANDLE>(const_cast<OBJHANDLE*>(address)));
}

void CheckFaultGuardAfresh() {
    varx::EnsureFaultGuard();
    for (OBJHANDLE& slot : g_readSinceCheck) slot = nullptr;
}

int SafeObjectType(OBJHANDLE handle) {
    BeforeGuardedRead(handle);
    return GuardedObjectType(&handle);
}

void ForgetCheckedVessel() {
    g_checkedVessel = nullptr;
    g_checkedName = nullptr;
}

bool CheckVessel(OBJHANDLE handle) {
    if (VesselCheckedInThisCall(handle)) return true;
    BeforeGuardedRead(handle);
    const GuardedVessel answer = GuardedVesselQuery(handle);
    if (answer.type != OBJTP_VESSEL) return false;
    g_checkedVessel = handle;
    g_checkedName = answer.name;
    VesselSeenLive(handle);
    return true;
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

}  // namespace

std::string VesselText(OBJHANDLE handle) {
    std::string text(kVesselTextWidth, '0');
    WriteVesselText(handle, text.data());
    return text;
}

bool ParseVesselText(std::string_view text, OBJHANDLE* handle) {
    if (text.size() != kVesselTextWidth) return false;
    std::uintptr_t value = 0;
    for (char c : text) {
        unsigned digit;
        if (static_cast<unsigned>(c - '0') <= 9) digit = static_cast<unsigned>(c - '0');
        else if (static_cast<unsigned>(c - 'A') <= 5) digit = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        value = value << 4 | digit;
    }
    *handle = reinterpret_cast<OBJHANDLE>(value);
    return true;
}

bool ReadKey(std::string_view text, VariableKey* key) {
    key->text = text;
    key->parts = SplitKey(text);
    return ParseVesselText(key->parts.vesselText, &key->vessel);
}

char* KeyBuffer::Room(std::size_t length) {
    if (length <= sizeof inline_) return inline_;
    long_.resize(length);
    return long_.data();
}

VariableKey MakeKey(const char* module, const char* variable, OBJHANDLE vessel, VesselTest test,
                    KeyBuffer* buffer) {
    if (module == nullptr || variable == nullptr) return {};
    if (test == VesselTest::kCheck && !CheckVessel(vessel)) return {};
    const std::size_t moduleLen = UsableNameLength(module), variableLen = UsableNameLength(variable);
    if (moduleLen == 0 || variableLen == 0) return {};

    const std::size_t length = kVesselTextWidth + 2 + moduleLen + variableLen;
    char* key = buffer->Room(length);
    WriteVesselText(vessel, key);
    char* at = key + kVesselTextWidth;
    *at++ = KeySeparator;
    varx::CopyBytes(at, module, moduleLen);
    const char* moduleAt = at;
    at += moduleLen;
    *at++ = KeySeparator;
    varx::CopyBytes(at, variable, variableLen);
    return {{key, length}, {{key, kVesselTextWidth}, {moduleAt, moduleLen}, {at, variableLen}}, vessel};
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
