// The activity log and LogActivity (activity_log.h, where its invariants are).
#include "activity_log.h"
#include "core_state.h"
#include "keys.h"
#include "varx_bytes.h"

#include <cstring>
#include <functional>

namespace Varx2 {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// An entry hashes as its six fields: equal texts have equal fields (the fields
// are the pieces between the separators), so equal entries hash alike, and each
// field is hashed a word at a time.
std::size_t HashFields(const std::string_view (&fields)[6]) {
    std::size_t h = 0x9E3779B97F4A7C15ull & SIZE_MAX;
    for (const auto& field : fields) h = (h ^ std::hash<std::string_view>{}(field)) * 0x100000001B3ull + 0x7F4A7C15;
    return h ^ (h >> 29);
}

}  // namespace

std::string_view ActivityLog::Text(std::size_t i) const {
    const EntryRef& e = entries_[i];
    return {e.text, e.ends[5]};
}

std::string_view ActivityLog::Requester(std::size_t i) const {
    const EntryRef& e = entries_[i];
    return {e.text, e.ends[0]};
}

ActivityFields ActivityLog::Entry(std::size_t i) const {
    const EntryRef& e = entries_[i];
    const char* t = e.text;
    const std::uint32_t* end = e.ends;
    // Field k runs from after the separator that ends field k - 1 to ends[k].
    auto field = [t, end](int k) { return std::string_view(t + end[k - 1] + 1, end[k] - end[k - 1] - 1); };
    return {std::string_view(t, end[0]), field(1), field(2), field(3), field(4), field(5)};
}

char* ActivityLog::Reserve(std::size_t bytes) {
    if (bytes > kBlockBytes / 4) {   // a long entry gets a block of its own
        blocks_.emplace_back(new char[bytes]);
        char* own = blocks_.back().get();
        if (blocks_.size() >= 2) std::swap(blocks_[blocks_.size() - 1], blocks_[blocks_.size() - 2]);
        return own;
    }
    if (blocks_.empty() || blockSize_ - blockUsed_ < bytes) {
        blocks_.emplace_back(new char[kBlockBytes]);
        blockUsed_ = 0;
        blockSize_ = kBlockBytes;
    }
    char* p = blocks_.back().get() + blockUsed_;
    blockUsed_ += bytes;
    return p;
}

template <typename Equal>
std::size_t ActivityLog::FindSlot(std::size_t hash, Equal equal) const {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        std::uint32_t n = slots_[s];
        if (n == 0 || equal(n - 1)) return s;
    }
}

void ActivityLog::Grow() {
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    for (std::uint32_t n : old)
        if (n != 0) {
            ActivityFields f = Entry(n - 1);
            const std::string_view fields[6] = {f.requester, f.kind, f.result, f.vessel, f.module, f.variable};
            slots_[FindSlot(HashFields(fields), [](std::size_t) { return false; })] = n;
        }
}

void ActivityLog::Record(const ActivityFields& fields, std::uint32_t* hint) {
    const std::string_view parts[6] = {fields.requester, fields.kind, fields.result,
                                       fields.vessel, fields.module, fields.variable};
    // The entry's text is the parts joined by the separator; it is hashed and
    // compared piece by piece, and only built when it is new.
    std::size_t length = 5;
    for (const auto& part : parts) length += part.size();
    // The hint's module and variable are the activity's (its contract).
    if (hint != nullptr && *hint != 0 && *hint <= entries_.size() && EntryIs<4>(*hint - 1, parts, length)) return;
    const std::size_t hash = HashFields(parts);

    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    std::size_t slot = FindSlot(hash, [&](std::size_t n) { return EntryIs(n, parts, length); });
    if (slots_[slot] != 0) {   // an equal activity is already logged
        if (hint != nullptr) *hint = slots_[slot];
        return;
    }

    char* text = Reserve(length);
    EntryRef ref{};
    ref.text = text;
    std::size_t at = 0;
    for (int k = 0; k < 6; ++k) {
        if (k > 0) text[at++] = KeySeparator;
        at += parts[k].copy(text + at, parts[k].size());
        ref.ends[k] = static_cast<std::uint32_t>(at);
    }
    entries_.push_back(ref);
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    if (hint != nullptr) *hint = slots_[slot];
}

template <int fields>
bool ActivityLog::EntryIs(std::size_t n, const std::string_view (&parts)[6], std::size_t length) const {
    const EntryRef& e = entries_[n];
    if (e.ends[5] != length) return false;
    // Field by field, each by its length from the entry's own record first.
    std::uint32_t begin = 0;
    for (int k = 0; k < fields; ++k) {
        const std::string_view part = parts[k];
        if (e.ends[k] - begin != part.size() || !varx::SameBytes(e.text + begin, part.data(), part.size()))
            return false;
        begin = e.ends[k] + 1;
    }
    return true;
}

void ActivityLog::Clear() {
    entries_.clear();
    std::vector<std::uint32_t>().swap(slots_);
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    blockUsed_ = blockSize_ = 0;
}

bool LogActivity(std::string_view requester, std::string_view kind, bool result, const VariableKey& key,
                 std::uint32_t* hint) {
    std::string_view vesselField = "*";
    if (key.vessel != nullptr) {
        const char* name;
        if (!CheckedVesselName(key.vessel, &name)) return false;
        vesselField = name != nullptr ? std::string_view(name) : std::string_view();
    }
    const std::string_view resultField = result ? std::string_view("S") : std::string_view("F");
    State().log.Record({requester, kind, resultField, vesselField, key.parts.module, key.parts.variable}, hint);
    return result;
}

void ClearActivityLog() {
    CoreState& s = State();
    s.log.Clear();
    // A hint names an entry number, which the next entries take again.
    for (auto& node : s.TypeIndex) node.second.lastActivity = 0;
}

namespace {
// What an activity that names no variable logs: no vessel, "*" for the module and
// the variable. A constant, not a function's static string: a static's destructor
// runs at exit before the core's teardown, and an export may still run then.
constexpr VariableKey kNoVariable{{}, {{}, "*", "*"}, nullptr};
}  // namespace

bool LogActivity(std::string_view requester, std::string_view kind, bool result, std::string_view key,
                 std::uint32_t* hint) {
    if (key.empty()) return LogActivity(requester, kind, result, kNoVariable, hint);
    VariableKey read;
    if (!ReadKey(key, &read)) return false;
    return LogActivity(requester, kind, result, read, hint);
}

}  // namespace Varx2

namespace Varx2 {

bool ReadActivity(int* cursor, std::string_view requester, bool excludeOwn, ActivityFields* entry) {
    if (*cursor < 0) return false;   // no reading leaves a cursor there
    if (*cursor == 0) LogActivity(requester, "L", true, std::string_view());
    const ActivityLog& log = State().log;
    for (;;) {
        auto passed = static_cast<std::size_t>(*cursor);
        if (passed >= log.Size()) return false;
        const std::size_t n = log.Size() - passed - 1;
        ++*cursor;
        if (excludeOwn && log.Requester(n) == requester) continue;
        *entry = log.Entry(n);
        return true;
    }
}

}  // namespace Varx2
