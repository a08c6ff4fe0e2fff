// MonitorData (monitor_data.h): the rebuild of the listing texts and the
// registry of the per-MFD records.
#include "monitor_data.h"
#include "fault_guard.h"
#include "host_abi.h"
#include "value_text.h"
#include "varx_bytes.h"
#include "varx_value_types.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

using varx::ValueKind;

const char kClientName[] = "VarxMFD";
// The exclude-own flag of the enumeration and the log reading: the listing shows
// every variable, the monitor's own included, but none of its own reads.
constexpr bool kWithOwn = false;
constexpr bool kLeavingOutOwn = true;
// Header name of a structure whose vessel the host no longer knows.
const char kGoneVessel[] = "<gone>";

const char* ObjectTypeText(int type) {
    switch (type) {
    case -1: return "o-err";
    case OBJTP_INVALID: return "o-inv";
    case OBJTP_GENERIC: return "o-gen";
    case OBJTP_CBODY: return "o-cel";
    case OBJTP_STAR: return "o-star";
    case OBJTP_PLANET: return "o-planet";
    case OBJTP_VESSEL: return "o-ves";
    case OBJTP_SURFBASE: return "o-base";
    default: return "o";
    }
}

// A piece of a joined text: a literal by its size, a name by its length.
template <std::size_t N>
constexpr std::size_t PieceSize(const char (&)[N]) {
    return N - 1;
}
inline std::size_t PieceSize(std::string_view text) { return text.size(); }

// Writes a piece at `at`; gives the end. A literal's copy is of a fixed size,
// which the compiler makes a move or two.
template <std::size_t N>
char* PutPiece(char* at, const char (&literal)[N]) {
    std::memcpy(at, literal, N - 1);
    return at + (N - 1);
}
inline char* PutPiece(char* at, std::string_view text) {
    varx::CopyBytes(at, text.data(), text.size());
    return at + text.size();
}

// Sets *text to the pieces joined, in its own memory when that is large enough:
// the listing is rebuilt for thousands of entries, into the texts of the last
// rebuild. A template, so that the copies of the fixed pieces are fixed too.
template <typename... Pieces>
void Join(std::string* text, const Pieces&... given) {
    const std::size_t length = (PieceSize(given) + ...);
    if (text->size() != length) text->resize(length);   // mostly the length of the last rebuild
    char* at = &(*text)[0];
    ((at = PutPiece(at, given)), ...);
}

std::string_view KindText(const char& kind) {
    switch (kind) {
    case 'P': return "Put";
    case 'G': return "Get";
    case 'D': return "Del";
    case 'L': return "Log";
    case 'V': return "Ver";
    case 'F': return "Fnd";
    default: return std::string_view(&kind, 1);
    }
}

// The host's name of a vessel, read under the fault guard: the handle is the one
// some module stored the variable under, and a record that only looks alive
// (a newer object at a stale address) faults when its interface is read. Null
// when the host has none or the read faults.
const char* GuardedVesselName(OBJHANDLE vessel) {
    return varx::GuardedAnswer([vessel] { return VmfdVesselName(vessel); }, static_cast<const char*>(nullptr));
}

// What one rebuild asks the host, through the core or itself. A structure value
// can outlive its vessel (the core keeps structures for good), and the host's
// queries fault on a handle it no longer knows; so for structures the core,
// whose query never faults, is asked first whether the handle is still a
// vessel. The answers about the vessel asked about last, and about the handle
// value asked about last, are kept for the rest of the rebuild: the listing comes
// in key order, a vessel's variables side by side, handle values often name the
// same object, and within one rebuild the host's world stands still (the
// monitor only asks).
class HostAnswers {
public:
    explicit HostAnswers(CoreClient& core) : core_(core) {}

    // The vessel's name for the header of a variable of `type`.
    const char* VesselName(char type, OBJHANDLE vessel) {
        if (vessel != vessel_) {
            vessel_ = vessel;
            name_ = nullptr;
            nameRead_ = askedCore_ = false;
        }
        const auto known = varx::ValueTypeOf(type);
        if (known && varx::IsStructure(*known)) {
            if (!askedCore_) {
                isVessel_ = core_.ObjectType(vessel) == OBJTP_VESSEL;
                askedCore_ = true;
            }
            if (!isVessel_) return kGoneVessel;
        }
        if (!nameRead_) {
            name_ = GuardedVesselName(vessel);
            nameRead_ = true;
        }
        return name_ != nullptr ? name_ : kGoneVessel;
    }

    // The object type of a handle value.
    int ObjectType(OBJHANDLE value) {
        if (!valueAsked_ || value != value_) {
            value_ = value;
            valueType_ = core_.ObjectType(value);
            valueAsked_ = true;
        }
        return valueType_;
    }

private:
    CoreClient& core_;
    OBJHANDLE vessel_ = nullptr;
    const char* name_ = nullptr;
    bool nameRead_ = false, isVessel_ = false, askedCore_ = false;
    OBJHANDLE value_ = nullptr;
    int valueType_ = 0;
    bool valueAsked_ = false;
};

// The value a row showed last, as its type code and bytes: a value read again
// unchanged keeps its text. Texts and structures keep none.
template <typename T>
void NoteShown(std::string* shown, char type, const T& value) {
    shown->resize(sizeof value + 1);
    (*shown)[0] = type;
    varx::CopyBytes(&(*shown)[1], reinterpret_cast<const char*>(&value), sizeof value);
}
template <typename T>
bool SameShown(const std::string& shown, char type, const T& value) {
    return shown.size() == sizeof value + 1 && shown[0] == type &&
           varx::SameBytes(shown.data() + 1, reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads the value of a variable the core has just listed and writes its texts.
// The read's result is not examined: a read that fails leaves the zero the value
// started with.
// The names are the client's views, whose data() are C strings.
void DescribeVariable(CoreClient& core, HostAnswers& host, char type, std::string_view module,
                      std::string_view variable, OBJHANDLE vessel, std::string* header, std::string* key,
                      std::string* value, std::string* shown) {
    const char* m = module.data();
    const char* n = variable.data();
    std::string_view typeText(&type, 1);
    bool noted = false;   // *shown holds the value the text is written from
    // A code the table does not know (a core newer than the monitor) shows no value.
    if (const auto known = varx::ValueTypeOf(type)) {
        varx::VisitValueType(*known, [&](auto row) {
            using Row = decltype(row);
            if constexpr (Row::kind == ValueKind::kText) {
                core.GetText(m, n, value, vessel);   // which clears it first
            } else if constexpr (Row::kind == ValueKind::kAddress) {
                typeText = Row::text;   // the structure itself is its publisher's
                value->clear();
            } else {
                typename Row::Held v{};
                core.Get(m, n, &v, vessel);
                if constexpr (Row::kind == ValueKind::kObject) typeText = ObjectTypeText(host.ObjectType(v));
                if (!SameShown(*shown, type, v)) {
                    value->clear();
                    Row::text(value, v);
                    NoteShown(shown, type, v);
                }
                noted = true;
            }
        });
    } else {
        value->clear();
    }
    if (!noted) shown->clear();
    Join(header, host.VesselName(type, vessel), " (", typeText, ")");
    Join(key, module, "::", variable);
}

// Makes row `count` exist in listings of one length (a rebuild keeps them so),
// keeping the texts already there.
template <std::size_t N>
void Extend(std::vector<std::string>* const (&lists)[N], std::size_t count) {
    if (lists[0]->size() > count) return;
    for (auto* list : lists) list->resize(count + 1);
}

}  // namespace

MonitorData::MonitorData() : core(kClientName) {
    std::string version;
    if (core.GetVersion(&version)) coreVersion = "Core: " + version;
}

void MonitorData::Refresh(double simt) {
    if (lastRefresh == 0) lastRefresh = -3;
    if (!(simt - lastRefresh > 2) && !(simt < lastRefresh)) return;
    lastRefresh = simt;
    RebuildVariables();
    RebuildActivity();
}

void MonitorData::SimulationEnded() {
    for (auto* list : {&varHeaders, &varKeys, &varValues, &varShown, &actLines, &actKeys}) list->clear();
    lastRefresh = 0;
}

// The rebuilds write into the texts of the last rebuild, so that a listing of
// the same shape is rebuilt without allocating, and cut the listings to length
// at the end.
void MonitorData::RebuildVariables() {
    // The guard of the vessel-name reads is installed for the rebuild only, so
    // that the monitor leaves no fault handling behind whatever unloads first.
    const varx::FaultGuardScope guard;
    HostAnswers host(core);
    std::size_t count = 0;
    int index = 0;
    char type = 0;
    std::string_view module, variable;
    OBJHANDLE vessel = nullptr;
    std::vector<std::string>* const lists[] = {&varHeaders, &varKeys, &varValues, &varShown};
    while (core.Find(&type, &module, &variable, &vessel, &index, "*", "*", nullptr, kWithOwn)) {
        Extend(lists, count);
        DescribeVariable(core, host, type, module, variable, vessel, &varHeaders[count], &varKeys[count],
                         &varValues[count], &varShown[count]);
        ++count;
    }
    for (auto* list : lists) list->resize(count);
}

void MonitorData::RebuildActivity() {
    std::size_t count = 0;
    int cursor = 0;
    char kind = 0;
    bool success = false;
    std::string_view requester, module, variable, vesselName;
    std::vector<std::string>* const lists[] = {&actLines, &actKeys};
    while (core.GetLog(&kind, &requester, &module, &variable, &vesselName, &success, &cursor, kLeavingOutOwn)) {
        Extend(lists, count);
        Join(&actLines[count], requester, " ", KindText(kind), " ", vesselName,
             success ? std::string_view() : std::string_view(" (f)"));
        Join(&actKeys[count], module, "::", variable);
        ++count;
    }
    for (auto* list : lists) list->resize(count);
}

std::shared_ptr<MfdState> MonitorData::FindState(const VESSEL* vessel, UINT position) const {
    for (const MfdStateEntry& e : mfdStates)
        if (e.vessel == vessel && e.position == position) return e.state;
    return nullptr;
}

void MonitorData::AddState(VESSEL* vessel, UINT position, std::shared_ptr<MfdState> state) {
    mfdStates.push_back({vessel, position, std::move(state)});
}

void MonitorData::RemoveStates(const VESSEL* vessel) {
    std::vector<MfdStateEntry> kept;
    for (MfdStateEntry& e : mfdStates)
        if (e.vessel != vessel) kept.push_back(std::move(e));
    mfdStates = std::move(kept);
}

void MonitorData::RemoveAllStates() { mfdStates.clear(); }
