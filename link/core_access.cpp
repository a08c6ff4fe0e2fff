// CoreAccess (core_access.h).
#include "core_access.h"

#include "fault_guard.h"
#include "host_abi.h"
#include "json_mapping.h"
#include "varx_value_types.h"

#include <array>
#include <cstring>
#include <vector>

namespace vlink {

namespace {

// DescribeVessel and Resolve compare the core's answer for a handle with this number before they
// treat the handle as a vessel.
constexpr int kVesselType = 10;   // the host's object type of a vessel

// Both results leave text that can be used. The callers take any other result as no entry, which
// ends their loops.
bool Delivered(varx::TextRead read) { return read == varx::TextRead::kDone || read == varx::TextRead::kGrown; }

// Keeps a value as its raw object bytes, so T must be trivially copyable. Load turns the bytes
// back into a value of the same type.
template <typename T>
void StoreBytes(Value* out, const T& value) {
    std::memcpy(out->Resize(sizeof value), &value, sizeof value);
}

// The inverse of StoreBytes. When the stored size is not that of T the result is a zero T, so a
// value of another width is neither read past its end nor half filled in.
template <typename T>
T Load(const Value& v) {
    T value{};
    if (v.size() == sizeof value) std::memcpy(&value, v.Bytes(), sizeof value);
    return value;
}

// The host's name of an object, under the fault guard; false when it has none.
bool ObjectName(OBJHANDLE handle, std::string* name) {
    // The buffer starts zeroed, so a call that writes nothing reads as "no name". The last byte is
    // set to zero again after the call, which bounds the text at 255 bytes whatever the host
    // wrote.
    char buffer[256] = {};
    const bool read = varx::GuardedAnswer(
        [&] {
            VlnkObjectName(handle, buffer, static_cast<int>(sizeof buffer));
            return true;
        },
        false);
    buffer[sizeof buffer - 1] = '\0';
    if (!read || buffer[0] == '\0') return false;
    name->assign(buffer);
    return true;
}

}  // namespace

// Forgets the log marker first: an entry remembered from an earlier binding would not be found in
// the newly bound core's log, and ReadNewLog would report a restart.
bool CoreAccess::Bind(const char* path, std::string* why) {
    logRead_ = false;
    if (core_.Bind(path, why)) return true;
    return core_.Loaded();   // an export missing: the rest is used
}

void CoreAccess::Release() { core_.Release(); }

std::string CoreAccess::Version() {
    std::string text;
    // Each export is tested for null before use, since Bind also accepts a core that lacks some of
    // them.
    if (core_.VnxGet_ver_v1 != nullptr)
        varx::ReadText(&text, [&](char* b, unsigned* s) { return core_.VnxGet_ver_v1(kRequester, b, s); });
    return text;
}

// Fills in the handle in every case and the name only when the host gives one, so a vessel that is
// gone still has an identity and can be told from others by its handle.
Vessel CoreAccess::DescribeVessel(OBJHANDLE handle) {
    Vessel v;
    v.handle = reinterpret_cast<std::uintptr_t>(handle);
    // A structure can outlive its vessel, and the host's queries fault on a
    // handle it no longer knows: the core's query, which never faults, first.
    if (core_.VnxObj_typ_v1 != nullptr && core_.VnxObj_typ_v1(&handle) != kVesselType) return v;
    // The guard turns a fault in the host's query into a null name, which leaves the vessel
    // unnamed.
    const char* name = varx::GuardedAnswer([handle] { return VlnkVesselName(handle); }, static_cast<const char*>(nullptr));
    if (name != nullptr) {
        v.named = true;
        v.name = name;
    }
    return v;
}

// Maps the type character to a row of the value type table and lets the row choose the getter and
// the storage: text goes to out->text, everything else to raw bytes. A type without a row keeps
// its character and gets no value.
void CoreAccess::ReadValue(char type, const char* m, const char* n, OBJHANDLE vessel, Value* out) {
    out->type = type;
    const auto valueType = varx::ValueTypeOf(type);
    if (!valueType) return;
    varx::VisitValueType(*valueType, [&](auto row) {
        using Row = decltype(row);
        const auto get = Row::Get(core_);
        if constexpr (Row::kind == varx::ValueKind::kText) {
            if (get != nullptr)
                varx::ReadText(&out->text, [&](char* b, unsigned* s) { return get(kRequester, m, n, b, s, vessel); });
        } else {
            // Starts at zero, so a missing getter, or one that writes nothing, stores a zero value
            // of the right size and not stray memory.
            typename Row::Held value{};
            if (get != nullptr) get(kRequester, m, n, &value, vessel);
            StoreBytes(out, value);
            if constexpr (Row::kind == varx::ValueKind::kObject) {
                OBJHANDLE h = value;
                // The name is asked for only when the core still knows the object. For a null or
                // forgotten handle named is left alone, and only the bytes tell what was stored.
                if (h != nullptr && core_.VnxObj_typ_v1 != nullptr && core_.VnxObj_typ_v1(&h) != 0)
                    out->named = ObjectName(h, &out->text);
            }
        }
    });
}

// Walks the core's enumeration by index until it answers false, adding one variable for each entry
// and a vessel the first time its handle turns up. Without the find export the snapshot stays as
// it was.
void CoreAccess::Read(Snapshot* into) {
    if (core_.VnxFind_v1 == nullptr) return;
    const varx::FaultGuardScope guard;
    // Names up to 255 bytes come in one call; a longer one is asked for again
    // with room of its reported size.
    char module[256], name[256];
    std::vector<char> longModule, longName;
    OBJHANDLE lastVessel = nullptr;
    std::uint32_t lastIndex = 0;
    for (int index = 0;; ++index) {
        char type = 0;
        OBJHANDLE vessel = nullptr;
        // The sizes go in as room and come back as the length with terminator, so they must be set
        // again for each call.
        unsigned ms = sizeof module, ns = sizeof name;
        if (!core_.VnxFind_v1(&type, module, &ms, name, &ns, &vessel, &index, kRequester, "*", "*", nullptr, false))
            break;
        const char* m = module;
        const char* n = name;
        // A module name of 300 bytes reports 301, more than the 256 here, so both texts are
        // fetched again at the same index, the module into 301 bytes. Both are repeated even if
        // only one was too long.
        if (ms > sizeof module || ns > sizeof name) {
            longModule.assign(ms, '\0');
            longName.assign(ns, '\0');
            unsigned ms2 = ms, ns2 = ns;
            if (!core_.VnxFind_v1(&type, longModule.data(), &ms2, longName.data(), &ns2, &vessel, &index, kRequester,
                                  "*", "*", nullptr, false) ||
                ms2 > ms || ns2 > ns)
                continue;   // changed between the calls: passed over this once
            m = longModule.data();
            n = longName.data();
            ms = ms2;
            ns = ns2;
        }
        // Neighbouring entries of one vessel reuse the last index, so the search runs only when
        // the vessel changes. The test for an empty list is needed because lastVessel starts as
        // null: a first entry with a null vessel would otherwise point at index 0 of an empty
        // list.
        if (into->vessels.empty() || vessel != lastVessel) {
            std::uint32_t i = 0;
            while (i < into->vessels.size() && into->vessels[i].handle != reinterpret_cast<std::uintptr_t>(vessel)) ++i;
            if (i == into->vessels.size()) into->vessels.push_back(DescribeVessel(vessel));
            lastVessel = vessel;
            lastIndex = i;
        }
        into->variables.emplace_back();
        Variable& v = into->variables.back();
        v.vessel = lastIndex;
        v.module.assign(m, ms - 1);   // a size counts the terminator
        v.name.assign(n, ns - 1);
        ReadValue(type, m, n, vessel, &v.value);
    }
}

// Reads the entry at the cursor, which the core moves on, and copies it into e. False means no
// entry was delivered, and then the texts of e are not touched.
bool CoreAccess::ReadLogEntry(LogEntry* e, int* cursor) {
    if (core_.VnxGet_log_v1 == nullptr) return false;
    const int start = *cursor;
    std::array<std::string_view, 4> t;
    const bool ok = Delivered(varx::ReadTexts(
        logRoom_, &t,
        [&](char** b, unsigned* s) {
            // The callback after this one sets the cursor back to where it started, so that a
            // repeated call with more room reads the same entry and not the following one.
            return core_.VnxGet_log_v1(&e->kind, b[0], &s[0], b[1], &s[1], b[2], &s[2], b[3], &s[3], &e->success,
                                       cursor, kRequester, false);
        },
        [&] { *cursor = start; }));
    if (!ok) return false;
    // The views do not own their text, and logRoom_ is used again by the next read, so the texts
    // are copied out here.
    e->requester.assign(t[0]);
    e->module.assign(t[1]);
    e->variable.assign(t[2]);
    e->vessel.assign(t[3]);
    return true;
}

namespace {
bool SameEntry(const LogEntry& a, const LogEntry& b) {
    return a.kind == b.kind && a.success == b.success && a.requester == b.requester && a.module == b.module &&
           a.variable == b.variable && a.vessel == b.vessel;
}
}  // namespace

// Entries never move and each is recorded once, so the new ones are those read
// (newest first) before the newest of the last read; when that one is not met,
// the log was emptied since.
void CoreAccess::ReadNewLog(std::vector<LogEntry>* into, bool* restarted) {
    *restarted = false;
    int cursor = 0;
    LogEntry e;
    // Until an entry has been marked there is nothing to compare with, so this branch hands out no
    // entries.
    if (!logRead_) {
        // The first read only marks where the log stands: what came before is
        // the whole log's to show.
        if (ReadLogEntry(&e, &cursor)) {
            logMarker_ = e;
            logRead_ = true;
        }
        return;
    }
    bool met = false;
    std::vector<LogEntry> read;
    // With E3 as marker and a log of E5, E4, E3, this collects E5 and E4 and stops at E3. E5 then
    // becomes the marker.
    while (ReadLogEntry(&e, &cursor)) {
        if (SameEntry(e, logMarker_)) {
            met = true;
            break;
        }
        read.push_back(e);
    }
    if (!read.empty()) logMarker_ = read.front();
    *restarted = !met;
    *into = std::move(read);
}

// Uses its own cursor and leaves the marker alone, so showing the whole log takes nothing away
// from the next ReadNewLog.
void CoreAccess::ReadLog(std::vector<LogEntry>* into) {
    int cursor = 0;
    LogEntry e;
    while (ReadLogEntry(&e, &cursor)) into->push_back(e);
}

void CoreAccess::WriteLog(const std::string& line) { VlnkWriteLog(line.c_str()); }

// Finds the vessel by handle or by name and describes it. Lookup, Put and Delete start here and
// pass on a status other than 200 unchanged; handle and vessel are written only on success.
Answer CoreAccess::Resolve(const Target& target, OBJHANDLE* handle, Vessel* vessel) {
    OBJHANDLE h = nullptr;
    if (target.byHandle) {
        h = reinterpret_cast<OBJHANDLE>(target.handle);
        // A handle in a target is just a number from the caller, so the core must confirm that it
        // is a vessel. When it cannot be asked, the handle counts as unknown.
        if (core_.VnxObj_typ_v1 == nullptr || core_.VnxObj_typ_v1(&h) != kVesselType) h = nullptr;
    } else {
        h = VlnkVesselByName(target.vessel.c_str());
    }
    if (h == nullptr) return {404, "no such vessel"};
    *handle = h;
    const varx::FaultGuardScope guard;
    *vessel = DescribeVessel(h);
    return {};
}

// The filters pass an exact name, but "*" passes all: a name that is "*"
// itself is matched among what its filter passes.
char CoreAccess::TypeUnder(const std::string& module, const std::string& name, OBJHANDLE vessel) {
    // Here 0 stands for "not found", so a missing export looks the same as a missing variable.
    if (core_.VnxFind_v1 == nullptr) return 0;
    varx::TextRoom<2> room;
    std::array<std::string_view, 2> names;
    for (int index = 0;; ++index) {
        char type = 0;
        OBJHANDLE where = nullptr;
        const bool found = Delivered(varx::ReadTexts(
            room, &names,
            [&](char** b, unsigned* s) {
                return core_.VnxFind_v1(&type, b[0], &s[0], b[1], &s[1], &where, &index, kRequester, module.c_str(),
                                        name.c_str(), vessel, false);
            },
            [] {}));
        if (!found) return 0;
        // For the name "*" the filter may deliver "a", "b" and "*". Only the last equals the
        // wanted name, so the loop goes on past the first two.
        if (names[0] == module && names[1] == name && where == vessel) return type;
    }
}

// Resolves the vessel, finds the type, then reads the value. The type has to come first because
// ReadValue picks its getter by it.
Answer CoreAccess::Lookup(const Target& target, Vessel* vessel, Variable* variable) {
    OBJHANDLE h = nullptr;
    Answer a = Resolve(target, &h, vessel);
    if (a.status != 200) return a;
    const char type = TypeUnder(target.module, target.name, h);
    if (type == 0) return {404, "no such variable"};
    variable->vessel = 0;
    variable->module = target.module;
    variable->name = target.name;
    // A fresh Value drops text, bytes and flags left from earlier use, which ReadValue does not
    // clear in every branch.
    variable->value = Value{};
    const varx::FaultGuardScope guard;
    ReadValue(type, target.module.c_str(), target.name.c_str(), h, &variable->value);
    return {};
}

// Checks the vessel, the type and the kind before it calls the core, so a refused edit changes
// nothing. A variable that does not exist yet has no type to clash with and may be created.
Answer CoreAccess::Put(const Target& target, const Value& value, Vessel* vessel, Variable* variable) {
    OBJHANDLE h = nullptr;
    Answer a = Resolve(target, &h, vessel);
    if (a.status != 200) return a;
    const char existing = TypeUnder(target.module, target.name, h);
    if (existing != 0 && existing != value.type)
        return {409, std::string("the variable is a ") + TypeWord(existing) + ", not a " + TypeWord(value.type)};
    const char* m = target.module.c_str();
    const char* n = target.name.c_str();
    const auto valueType = varx::ValueTypeOf(value.type);
    if (!valueType || varx::IsStructure(*valueType)) return {400, "structure addresses cannot be edited"};
    bool stored = false;
    Answer refused;
    varx::VisitValueType(*valueType, [&](auto row) {
        using Row = decltype(row);
        const auto put = Row::Put(core_);
        if constexpr (Row::kind == varx::ValueKind::kText) {
            if (put != nullptr) stored = put(m, n, value.text.c_str(), h);
        } else if constexpr (Row::kind == varx::ValueKind::kObject) {
            // An unnamed value stores a null object. A name the host does not know is an error, so
            // a mistyped name does not turn into null.
            OBJHANDLE object = nullptr;
            if (value.named) {
                object = VlnkObjectByName(value.text.c_str());
                if (object == nullptr) {
                    refused = {404, "no object is named so"};
                    // Leaves only the visitor; the refusal reaches the caller through the check
                    // after it.
                    return;
                }
            }
            if (put != nullptr) stored = put(m, n, &object, h);
        } else if constexpr (Row::kind == varx::ValueKind::kCopy) {
            const auto copy = Load<typename Row::Held>(value);
            if (put != nullptr) stored = put(m, n, &copy, h);
        }
    });
    if (refused.status != 200) return refused;
    // stored is still false when the setter is missing, so that case is answered like a refusal by
    // the core.
    if (!stored) return {409, "the core refused the edit"};
    // Answers with what the core now holds, read back, not with the value that was sent.
    return Lookup(target, vessel, variable);
}

Answer CoreAccess::Delete(const Target& target, Vessel* vessel) {
    OBJHANDLE h = nullptr;
    Answer a = Resolve(target, &h, vessel);
    if (a.status != 200) return a;
    const char type = TypeUnder(target.module, target.name, h);
    if (type == 0) return {404, "no such variable"};
    // Tested before the core is called, so structure addresses are turned away here whatever the
    // core would say.
    if (type == VNX_TYPE_STRUCT || type == VNX_TYPE_BASE) return {409, "structure addresses cannot be deleted"};
    if (core_.VnxDel_any_v1 == nullptr || !core_.VnxDel_any_v1(target.module.c_str(), target.name.c_str(), h))
        return {409, "the core refused the delete"};
    return {};
}

}  // namespace vlink
