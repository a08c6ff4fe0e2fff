#include "monitor_data.h"
#include "value_text.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

const char kClientName[] = "VarxMFD";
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

// Pieces joined into one text, in one allocation: the listing is rebuilt for
// thousands of entries.
std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (std::string_view p : pieces) length += p.size();
    std::string text;
    text.reserve(length);
    for (std::string_view p : pieces) text.append(p.data(), p.size());
    return text;
}

std::string KindText(char kind) {
    switch (kind) {
    case 'P': return "Put";
    case 'G': return "Get";
    case 'D': return "Del";
    case 'L': return "Log";
    case 'V': return "Ver";
    case 'F': return "Fnd";
    default: return std::string(1, kind);
    }
}

// The vessel's name for a header. A structure value can outlive its vessel (the
// core keeps structures for good), and the host's queries fault on a handle it no
// longer knows; so for structures the core, whose query never faults, is asked
// first whether the handle is still a vessel.
std::string VesselName(CoreClient& core, char type, OBJHANDLE vessel) {
    bool structure = type == VNX_TYPE_STRUCT || type == VNX_TYPE_BASE;
    if (structure && core.ObjectType(vessel) != OBJTP_VESSEL) return kGoneVessel;
    VESSEL* v = oapiGetVesselInterface(vessel);
    return v != nullptr ? v->GetName() : kGoneVessel;
}

}  // namespace

VariableTexts DescribeVariable(CoreClient& core, char type, const std::string& module, const std::string& variable,
                               OBJHANDLE vessel) {
    // The reads' results are not examined: the core has just listed the variable.
    // A read that fails leaves the zero the value started with.
    const char* m = module.c_str();
    const char* n = variable.c_str();
    std::string typeText(1, type);
    std::string value;
    switch (type) {
    case VNX_TYPE_INT: {
        int v = 0;
        core.Get(m, n, &v, vessel);
        value = IntText(v);
        break;
    }
    case VNX_TYPE_BOOL: {
        bool v = false;
        core.Get(m, n, &v, vessel);
        value = BoolText(v);
        break;
    }
    case VNX_TYPE_DOUBLE: {
        double v = 0;
        core.Get(m, n, &v, vessel);
        value = FixedText(v);
        break;
    }
    case VNX_TYPE_VECTOR3: {
        VECTOR3 v{};
        core.Get(m, n, &v, vessel);
        value = VectorText(v);
        break;
    }
    case VNX_TYPE_MATRIX3: {
        MATRIX3 v{};
        core.Get(m, n, &v, vessel);
        value = Matrix3Text(v);
        break;
    }
    case VNX_TYPE_MATRIX4: {
        MATRIX4 v{};
        core.Get(m, n, &v, vessel);
        value = Matrix4Text(v);
        break;
    }
    case VNX_TYPE_HANDLE: {
        OBJHANDLE v = nullptr;
        core.Get(m, n, &v, vessel);
        typeText = ObjectTypeText(core.ObjectType(v));
        value = HandleText(v);
        break;
    }
    case VNX_TYPE_TEXT:
        core.GetText(m, n, &value, vessel);
        break;
    case VNX_TYPE_STRUCT:
        typeText = "struct";
        break;
    case VNX_TYPE_BASE:
        typeText = "old struct";
        break;
    default:
        break;
    }
    return {Joined({VesselName(core, type, vessel), " (", typeText, ")"}), Joined({module, "::", variable}),
            std::move(value)};
}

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

void MonitorData::RebuildVariables() {
    std::vector<std::string> headers, keys, values;
    int index = 0;
    char type = 0;
    std::string module, variable;
    OBJHANDLE vessel = nullptr;
    while (core.Find(&type, &module, &variable, &vessel, &index, "*", "*", nullptr, false)) {
        VariableTexts t = DescribeVariable(core, type, module, variable, vessel);
        headers.push_back(std::move(t.header));
        keys.push_back(std::move(t.key));
        values.push_back(std::move(t.value));
    }
    varHeaders = std::move(headers);
    varKeys = std::move(keys);
    varValues = std::move(values);
}

void MonitorData::RebuildActivity() {
    actLines.clear();
    actKeys.clear();
    int cursor = 0;
    char kind = 0;
    bool success = false;
    std::string requester, module, variable, vesselName;
    while (core.GetLog(&kind, &requester, &module, &variable, &vesselName, &success, &cursor, true)) {
        actLines.push_back(Joined({requester, " ", KindText(kind), " ", vesselName, success ? "" : " (f)"}));
        actKeys.push_back(Joined({module, "::", variable}));
    }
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
