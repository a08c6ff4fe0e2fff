// CoreClient (core_client.h): the monitor's reads of the core through the client
// kit's binding and its two-call text reader.
#include "core_client.h"
#include "host_abi.h"

#include <array>

namespace {

// A read of the two-call protocol that handed out its texts. A core that
// reported larger texts again on its second call has them cut at the sizes it
// first reported.
bool Delivered(varx::TextRead read) { return read == varx::TextRead::kDone || read == varx::TextRead::kGrown; }

// Copies by length rather than up to a terminator; an empty view empties the target.
void Assign(std::string* to, std::string_view from) { to->assign(from.data(), from.size()); }

}  // namespace

CoreClient::CoreClient(const char* moduleName) : clientName_(moduleName) {
    // A core without every export is still used: only what it lacks is not called.
    core_.Bind(VNX_CORE_PATH);
}

CoreClient::~CoreClient() = default;

OBJHANDLE CoreClient::VesselOrFocus(OBJHANDLE vessel) {
    // The focus is asked for at each read, so a null vessel follows it when it moves to another
    // vessel.
    return vessel != nullptr ? vessel : VmfdFocusVessel();
}

bool CoreClient::GetText(const char* module, const char* variable, std::string* out, OBJHANDLE vessel) {
    // Cleared before the export is checked, so no text of an earlier read survives a failure.
    out->clear();
    if (core_.VnxGet_c_str_v1 == nullptr) return false;
    return Delivered(varx::ReadText(out, [&](char* buffer, unsigned* size) {
        return core_.VnxGet_c_str_v1(clientName_.c_str(), module, variable, buffer, size, VesselOrFocus(vessel));
    }));
}

bool CoreClient::Find(char* type, std::string_view* module, std::string_view* variable, OBJHANDLE* vessel,
                      int* index, const char* moduleFilter, const char* variableFilter, OBJHANDLE vesselFilter,
                      bool excludeOwn) {
    *module = *variable = std::string_view();
    *vessel = nullptr;
    // The outputs are already cleared here, so a missing export looks to the caller like the end
    // of the listing, with *index unmoved.
    if (core_.VnxFind_v1 == nullptr) return false;
    std::array<std::string_view, 2> names;
    // The last argument, run before a second call, is empty: *index moves only after the reading
    // is done, so there is nothing to rewind.
    bool ok = Delivered(varx::ReadTexts(
        findRoom_, &names,
        [&](char** buffers, unsigned* sizes) {
            return core_.VnxFind_v1(type, buffers[0], &sizes[0], buffers[1], &sizes[1], vessel, index, clientName_.c_str(),
                         moduleFilter, variableFilter, vesselFilter, excludeOwn);
        },
        [] {}));
    if (!ok) return false;
    *module = names[0];
    *variable = names[1];
    // Lets a caller loop until false with the same variable: a read at index 3 leaves 4, a failed
    // one leaves the position to the caller.
    ++*index;
    return true;
}

bool CoreClient::Find(char* type, std::string* module, std::string* variable, OBJHANDLE* vessel, int* index,
                      const char* moduleFilter, const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn) {
    std::string_view m, v;
    bool ok = Find(type, &m, &v, vessel, index, moduleFilter, variableFilter, vesselFilter, excludeOwn);
    // Copied on failure too: the views are then empty, which clears both strings as the other form
    // does.
    Assign(module, m);
    Assign(variable, v);
    return ok;
}

bool CoreClient::GetLog(char* kind, std::string_view* requester, std::string_view* module,
                        std::string_view* variable, std::string_view* vesselName, bool* success, int* cursor,
                        bool excludeOwn) {
    if (core_.VnxGet_log_v1 == nullptr) return false;
    // The core moves *cursor during the call, so a second call for larger buffers would otherwise
    // read the entry after this one. If the first call takes it from 5 to 6, the reset puts 5 back
    // before the retry.
    const int start = *cursor;
    std::array<std::string_view, 4> texts;
    bool ok = Delivered(varx::ReadTexts(
        logRoom_, &texts,
        [&](char** b, unsigned* s) {
            return core_.VnxGet_log_v1(kind, b[0], &s[0], b[1], &s[1], b[2], &s[2], b[3], &s[3], success, cursor,
                           clientName_.c_str(), excludeOwn);
        },
        [&] { *cursor = start; }));   // the same entry again, into the larger buffers
    // Only the four texts are held back until success; kind, success and cursor go straight to the
    // core and may have changed by now.
    if (!ok) return false;
    *requester = texts[0];
    *module = texts[1];
    *variable = texts[2];
    *vesselName = texts[3];
    return true;
}

bool CoreClient::GetLog(char* kind, std::string* requester, std::string* module, std::string* variable,
                        std::string* vesselName, bool* success, int* cursor, bool excludeOwn) {
    std::string_view r, m, v, n;
    // Unlike the string form of Find, this returns before any copy, so the caller's strings keep
    // their former contents on failure.
    if (!GetLog(kind, &r, &m, &v, &n, success, cursor, excludeOwn)) return false;
    Assign(requester, r);
    Assign(module, m);
    Assign(variable, v);
    Assign(vesselName, n);
    return true;
}

bool CoreClient::GetVersion(std::string* out) {
    if (core_.VnxGet_ver_v1 == nullptr) return false;
    return Delivered(varx::ReadText(
        out, [&](char* buffer, unsigned* size) { return core_.VnxGet_ver_v1(clientName_.c_str(), buffer, size); }));
}

int CoreClient::ObjectType(OBJHANDLE handle) {
    if (core_.VnxObj_typ_v1 == nullptr) return -1;
    // The core gets the address of this function's own copy, so the caller's handle cannot change.
    return core_.VnxObj_typ_v1(&handle);
}

void CoreClient::ResetLog() {
    // Without the export the request is dropped silently.
    if (core_.VnxRst_log_v1 != nullptr) core_.VnxRst_log_v1();
}
