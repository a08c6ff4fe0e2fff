/*
 * Requests turn vessel, module and variable into one text key, which typeIndex_ maps to a type
 * code naming the store that holds the value. A put first clears a value of another type, then
 * writes index and store, and reports through LogActivity, whose return value becomes the
 * request's own. Gets look only in the store of the type asked for. Checking a request's vessel
 * and naming one in the log both go through SightVessel, so either can move a handle to its next
 * generation and make older keys unreachable. Enumeration is also where variables of departed
 * vessels are removed.
 */
#include "reference_core.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reference {
namespace {

// Joins the pieces of a key and the fields of a log entry. MakeKey refuses names that contain it,
// so splitting a key gives exactly three pieces.
const char kSep = static_cast<char>(0xBA);
// Two hexadecimal digits for each byte of a pointer: 16 in a 64-bit build, 8 in a 32-bit one.
const int kWidth = 2 * sizeof(void*);

bool Null(const void* p) { return p == nullptr; }

// On entry *size is the buffer's capacity, on return the size needed with the terminator. "Fuel"
// with a capacity of 4 copies nothing and reports 5; a capacity of 5 copies it. A null buffer is
// fine with capacity 0, since nothing is then copied.
void Deliver(const std::string& text, char* buffer, unsigned* size) {
    if (text.size() < *size) std::memcpy(buffer, text.c_str(), text.size() + 1);
    *size = static_cast<unsigned>(text.size() + 1);
}

// The handle and generation of a key's first piece; false when it is not one.
bool ParseVesselPart(const std::string& part, OBJHANDLE* handle, unsigned* generation) {
    const std::string text = part.substr(0, kWidth);
    // Only the form MakeKey prints is accepted: full width, upper-case digits.
    if (text.size() != static_cast<std::size_t>(kWidth) || text.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return false;
    *generation = 0;
    // A longer part has at least one character after the handle, so the substr below starts within
    // it or at its end.
    if (part.size() != text.size()) {
        const std::string digits = part.substr(kWidth + 1);
        if (part[kWidth] != 'g' || digits.size() != 8 || digits.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            return false;
        *generation = static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 16));
    }
    *handle = reinterpret_cast<OBJHANDLE>(static_cast<std::uintptr_t>(std::strtoull(text.c_str(), nullptr, 16)));
    return true;
}

// Empty pieces are kept, and even an empty text gives one piece, so element 0 can be read without
// a check.
std::vector<std::string> SplitAll(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == kSep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

ReferenceCore::ReferenceCore(std::function<int(OBJHANDLE)> objectType) : objectType_(std::move(objectType)) {}

// A request or log entry has just found this vessel alive, so its gone mark is lifted first. If
// the handle was noted as "A" in generation 0 and now answers to "B", the note becomes "B" and 1
// is returned; keys made from then on carry g00000001 and no longer match the old ones. A handle
// without a note has no keys to tell apart and stays at 0.
unsigned ReferenceCore::SightVessel(OBJHANDLE vessel) {
    gone_.erase(vessel);
    auto it = notes_.find(vessel);
    if (it == notes_.end()) return 0;
    const std::string name = oapiGetVesselInterface(vessel)->GetName();
    if (name != it->second.name) {
        it->second.name = name;
        ++it->second.generation;
    }
    return it->second.generation;
}

// Reads the note without asking the host, so a walk compares keys with what requests and log
// entries last saw. The 0 for an unnoted handle agrees with a key that has no generation piece.
unsigned ReferenceCore::CurrentGeneration(OBJHANDLE vessel) const {
    auto it = notes_.find(vessel);
    return it == notes_.end() ? 0 : it->second.generation;
}

// Runs after each typed put, but only the first key of a handle makes a note; later name changes
// are left to SightVessel.
void ReferenceCore::NoteFirstKey(const std::string& key) {
    OBJHANDLE handle;
    unsigned generation;
    if (ParseVesselPart(SplitAll(key)[0], &handle, &generation) && notes_.count(handle) == 0)
        notes_[handle] = {oapiGetVesselInterface(handle)->GetName(), generation};
}

// An empty result means the request is invalid. The vessel is sighted before the names are tested
// for emptiness or separators, so even a request refused for its names can start a new generation.
// With skipVesselTest the handle is taken as it is, without a generation, which suits filters and
// the "*" entries.
std::string ReferenceCore::MakeKey(const char* module, const char* variable, OBJHANDLE vessel,
                                   bool skipVesselTest) {
    if (Null(module) || Null(variable)) return "";
    std::string m = module, v = variable;
    if (!skipVesselTest && objectType_(vessel) != 10) return "";
    const unsigned generation = skipVesselTest ? 0 : SightVessel(vessel);
    char text[48];
    std::snprintf(text, sizeof text, "%0*" PRIXPTR, kWidth, reinterpret_cast<std::uintptr_t>(vessel));
    if (generation != 0) std::snprintf(text + kWidth, sizeof text - kWidth, "g%08X", generation);
    if (m.empty() || v.empty()) return "";
    if (m.find(kSep) != std::string::npos) return "";
    if (v.find(kSep) != std::string::npos) return "";
    return std::string(text) + kSep + m + kSep + v;
}

// An empty key stands for a request about no variable and is logged with "*" for module, variable
// and vessel. The return value is the result passed in, except that a handle that is not a live
// vessel gives false and leaves no entry.
bool ReferenceCore::LogActivity(const std::string& requester, const char* kind, bool result, std::string key) {
    if (key.empty()) key = MakeKey("*", "*", nullptr, true);
    std::vector<std::string> parts = SplitAll(key);   // a key has three pieces
    OBJHANDLE handle;
    unsigned generation;
    if (!ParseVesselPart(parts[0], &handle, &generation)) return false;
    std::string vessel;
    if (handle == nullptr) {
        vessel = "*";
    } else {
        if (objectType_(handle) != 10) return false;
        SightVessel(handle);
        vessel = oapiGetVesselInterface(handle)->GetName();
    }
    Entry e;
    e.fields = {requester, kind, result ? "S" : "F", vessel, parts[1], parts[2]};
    for (std::size_t i = 0; i < e.fields.size(); ++i) e.text += (i ? std::string(1, kSep) : "") + e.fields[i];
    // An entry equal in all six fields is not added again and keeps its old place, so repeating
    // the same put leaves the log unchanged. The outcome returned is the same either way.
    bool present = false;
    for (const Entry& old : log_)
        if (old.text.size() == e.text.size() && std::memcmp(old.text.data(), e.text.data(), e.text.size()) == 0)
            present = true;
    if (!present) log_.push_back(e);
    return result;
}

// Structures ('x' and 'y') have no case here, so their stored pointers stay.
bool ReferenceCore::EraseTyped(const std::string& key, char code) {
    switch (code) {
    case 'i': return ints_.erase(key) > 0;
    case 'b': return bools_.erase(key) > 0;
    case 'd': return doubles_.erase(key) > 0;
    case 'v': return vectors_.erase(key) > 0;
    case '3': return matrices3_.erase(key) > 0;
    case '4': return matrices4_.erase(key) > 0;
    case 'o': return handles_.erase(key) > 0;
    case 's': return texts_.erase(key) > 0;
    default: return false;
    }
}

// Makes the key free for a value of type `code`; a key with no variable is free already, and that
// is not logged. Code 0 equals no stored code, so it deletes whatever type is there. An int put
// over a double erases the double and logs a "D" before the put's own "P".
bool ReferenceCore::ClearKeyForType(const std::string& requester, const std::string& key, char code) {
    if (key.empty()) return false;
    auto it = typeIndex_.find(key);
    if (it == typeIndex_.end()) return true;
    char old = it->second;
    // Tested before the comparison with `code`, so a second put of a structure under the same key
    // is refused too, with a failed "D" in the log.
    if (old == 'x' || old == 'y') return LogActivity(requester, "D", false, key);
    if (old == code) return true;
    if (!EraseTyped(key, old)) return false;
    typeIndex_.erase(key);
    return LogActivity(requester, "D", true, key);
}

// A handle value the host no longer knows (type 0) takes its variable with it, logged under
// "{core}" and not under the requester. Any other object type passes; it need not be a vessel.
bool ReferenceCore::CheckHandleValue(const std::string& key, OBJHANDLE handle) {
    int t = objectType_(handle);
    if (t == 0) ClearKeyForType("{core}", key, 0);
    return t != 0;
}

bool ReferenceCore::VnxPut_OBJHANDLE_v1(const char* m, const char* v, const OBJHANDLE* x, OBJHANDLE h) {
    if (Null(m) || Null(v) || Null(x)) return false;
    std::string key = MakeKey(m, v, h, false);
    // The value is checked before anything is stored, so putting a dead handle fails and also
    // deletes a variable already under this key, unless that is a structure.
    if (!CheckHandleValue(key, *x)) return false;
    return PutTyped(m, key, 'o', *x, handles_);
}

bool ReferenceCore::VnxPut_c_str_v1(const char* m, const char* v, const char* text, OBJHANDLE h) {
    if (Null(m) || Null(v) || Null(text)) return false;
    return PutTyped(m, MakeKey(m, v, h, false), 's', std::string(text), texts_);
}

bool ReferenceCore::VnxGet_OBJHANDLE_v1(const char* r, const char* m, const char* v, OBJHANDLE* o, OBJHANDLE h) {
    if (Null(r) || Null(m) || Null(v) || Null(o)) return false;
    std::string key = MakeKey(m, v, h, false);
    // The value is written to *o and the successful "G" logged before the handle is checked. For a
    // dead handle the caller gets false, with that entry followed by the "D" of "{core}".
    if (!GetTyped(r, key, o, handles_)) return false;
    return CheckHandleValue(key, *o);
}

bool ReferenceCore::VnxGet_c_str_v1(const char* r, const char* m, const char* v, char* buffer, unsigned* size, OBJHANDLE h) {
    if (Null(r) || Null(m) || Null(v) || Null(size) || (Null(buffer) && *size != 0)) return false;
    std::string text;
    if (!GetTyped(r, MakeKey(m, v, h, false), &text, texts_)) return false;
    // A buffer that is too small still gives true; the caller sees it from *size, which is then
    // larger than the capacity passed in.
    Deliver(text, buffer, size);
    return true;
}

bool ReferenceCore::VnxDel_any_v1(const char* m, const char* v, OBJHANDLE h) {
    if (Null(m) || Null(v)) return false;
    // Deleting a variable that does not exist succeeds without a log entry.
    return ClearKeyForType(m, MakeKey(m, v, h, false), 0);
}

// *index counts matches from 0 and is not advanced here; the caller raises it for the next one.
bool ReferenceCore::VnxFind_v1(char* type, char* module, unsigned* moduleSize, char* variable, unsigned* variableSize,
                         OBJHANDLE* vessel, int* index, const char* requester, const char* moduleFilter,
                         const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn) {
    if (Null(type) || Null(vessel) || Null(index) || Null(requester) || Null(moduleFilter) ||
        Null(variableFilter) || Null(moduleSize) || Null(variableSize) || (Null(module) && *moduleSize) ||
        (Null(variable) && *variableSize))
        return false;
// Every removal leads back here, because it invalidates the iterator and may take away a match
// already counted; counting begins again at 0.
restart:
    int count = 0;
    for (auto it = typeIndex_.begin(); it != typeIndex_.end(); ++it) {
        std::string key = it->first;
        std::vector<std::string> parts = SplitAll(key);
        OBJHANDLE handle;
        unsigned generation;
        if (!ParseVesselPart(parts[0], &handle, &generation)) return false;
        // The key's vessel has gone: another vessel has been found there (a
        // later generation), the walks know it gone, or the host does not know
        // the handle.
        const bool earlier = generation != CurrentGeneration(handle);
        // The gone_ test comes before objectType_, so the host is not asked again about a vessel
        // already marked.
        if (earlier || gone_.count(handle) != 0 || objectType_(handle) == 0) {
            if (it->second == 'x' || it->second == 'y') {   // stays; passed over uncounted
                // A key of an earlier generation says nothing about the vessel now at that handle,
                // so it must not mark the handle gone.
                if (!earlier) gone_.insert(handle);
                continue;
            }
            // Removed with no entry: no entry can name a vessel that has gone.
            EraseTyped(key, it->second);
            typeIndex_.erase(it);
            goto restart;
        }
        bool match = (std::strcmp(moduleFilter, "*") == 0 || parts[1] == moduleFilter) &&
                     (std::strcmp(variableFilter, "*") == 0 || parts[2] == variableFilter) &&
                     (vesselFilter == nullptr || vesselFilter == handle) &&
                     !(excludeOwn && parts[1] == requester);
        if (!match) continue;
        if (count < *index) {
            ++count;
            continue;
        }
        *type = it->second;
        *vessel = handle;
        // A handle variable is read on the requester's behalf, which logs a "G". If its value is
        // dead the variable is deleted and the search starts again, so it is not reported.
        if (it->second == 'o') {
            OBJHANDLE stored = nullptr;
            GetTyped(requester, key, &stored, handles_);
            if (!CheckHandleValue(key, stored)) goto restart;
        }
        // Only the first step of an enumeration is logged, with the filters as its names, and only
        // when it finds something.
        if (*index == 0) LogActivity(requester, "F", true, MakeKey(moduleFilter, variableFilter, vesselFilter, true));
        Deliver(parts[1], module, moduleSize);
        Deliver(parts[2], variable, variableSize);
        return true;
    }
    return false;
}

bool ReferenceCore::VnxGet_log_v1(char* kind, char* requesterOut, unsigned* requesterSize, char* module,
                           unsigned* moduleSize, char* variable, unsigned* variableSize, char* vessel,
                           unsigned* vesselSize, bool* success, int* cursor, const char* requester,
                           bool excludeOwn) {
    if (Null(kind) || Null(success) || Null(cursor) || Null(requester) || Null(requesterSize) ||
        Null(moduleSize) || Null(variableSize) || Null(vesselSize) || (Null(requesterOut) && *requesterSize) ||
        (Null(module) && *moduleSize) || (Null(variable) && *variableSize) || (Null(vessel) && *vesselSize))
        return false;
    if (*cursor < 0) return false;
    // Logged before reading, so a new "L" entry is itself the newest and comes out first unless
    // excludeOwn hides it.
    if (*cursor == 0) LogActivity(requester, "L", true, "");
    for (;;) {
        long long n = static_cast<long long>(log_.size());
        if (n - *cursor <= 0) return false;
        // The cursor counts back from the newest entry: with three entries, 0 reads element 2, 2
        // reads element 0, and 3 ends the listing. An entry added between two calls shifts the
        // count, and the entry read last comes up again.
        const Entry& e = log_[static_cast<std::size_t>(n - *cursor - 1)];
        *kind = e.fields[1][0];
        *success = e.fields[2] == "S";
        // Advanced before the own-entry test, so skipped entries are passed for good and the loop
        // ends.
        ++*cursor;
        if (excludeOwn && e.fields[0] == requester) continue;
        Deliver(e.fields[0], requesterOut, requesterSize);
        Deliver(e.fields[4], module, moduleSize);
        Deliver(e.fields[5], variable, variableSize);
        Deliver(e.fields[3], vessel, vesselSize);
        return true;
    }
}

bool ReferenceCore::VnxRst_log_v1() {
    // This also forgets what the duplicate test compares with, so activity logged earlier can be
    // entered again.
    log_.clear();
    return true;
}

bool ReferenceCore::VnxGet_ver_v1(const char* requester, char* buffer, unsigned* size) {
    if (Null(requester) || Null(size) || (Null(buffer) && *size)) return false;
    Deliver("Varx v2.1 - Apr  8 2018", buffer, size);
    return LogActivity(requester, "V", true, "");
}

std::vector<std::vector<std::string>> ReferenceCore::LogEntries() const {
    std::vector<std::vector<std::string>> out;
    for (const Entry& e : log_) out.push_back(e.fields);
    return out;
}

}  // namespace reference
