#include "core_client.h"
#include "host_abi.h"
#include "library_loader.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

template <typename Fn>
void Bind(void* library, const char* name, Fn* entry) {
    *entry = reinterpret_cast<Fn>(FindExport(library, name));
}

// The two-call protocol for N text outputs. `call(buffers, sizes)` makes one call
// of the export; `beforeSecond()` restores whatever the first call moved on. The
// texts are handed out, as views into `room`, only when the whole read succeeds.
// A text never reaches past its buffer, even when the core left the buffer
// without a terminator, and is always followed by one.
template <std::size_t N, typename Call, typename BeforeSecond>
bool ReadTexts(CoreClient::TextRoom<N>& room, std::array<std::string_view, N>* views, Call call,
               BeforeSecond beforeSecond) {
    constexpr unsigned kFirst = CoreClient::kFirstBufferSize;
    std::array<char*, N> buffers;
    std::array<unsigned, N> sizes;
    for (std::size_t i = 0; i < N; ++i) {
        room.first[i][0] = '\0';
        room.first[i][kFirst] = '\0';
        buffers[i] = room.first[i];
        sizes[i] = kFirst;
    }
    if (!call(buffers.data(), sizes.data())) return false;

    bool fitted = true;
    for (unsigned size : sizes) fitted = fitted && size <= kFirst;
    if (fitted) {
        for (std::size_t i = 0; i < N; ++i) (*views)[i] = std::string_view(room.first[i], strnlen(room.first[i], kFirst));
        return true;
    }

    std::array<unsigned, N> capacities;
    try {
        for (std::size_t i = 0; i < N; ++i) {
            capacities[i] = sizes[i] > 0 ? sizes[i] : 1;
            room.second[i].assign(capacities[i] + 1, '\0');
            buffers[i] = room.second[i].data();
            sizes[i] = capacities[i];
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    beforeSecond();
    if (!call(buffers.data(), sizes.data())) return false;
    for (std::size_t i = 0; i < N; ++i)
        (*views)[i] = std::string_view(room.second[i].data(), strnlen(room.second[i].data(), capacities[i]));
    return true;
}

void Assign(std::string* to, std::string_view from) { to->assign(from.data(), from.size()); }

// The vessel a read names: the given one, else the focus vessel, else none.
OBJHANDLE VesselOrFocus(OBJHANDLE vessel) {
    return vessel != nullptr ? vessel : VmfdFocusVessel();
}

}  // namespace

CoreClient::CoreClient(const char* moduleName) : clientName_(moduleName) {
    library_ = LoadLibraryAt(".\\Modules\\Varx2.dll");
    if (library_ == nullptr) return;
    Bind(library_, "VnxPut_int_v1", &putInt_);
    Bind(library_, "VnxPut_bool_v1", &putBool_);
    Bind(library_, "VnxPut_double_v1", &putDouble_);
    Bind(library_, "VnxPut_VECTOR3_v1", &putVector_);
    Bind(library_, "VnxPut_MATRIX3_v1", &putMatrix3_);
    Bind(library_, "VnxPut_MATRIX4_v1", &putMatrix4_);
    Bind(library_, "VnxPut_OBJHANDLE_v1", &putHandle_);
    Bind(library_, "VnxPut_c_str_v1", &putText_);
    Bind(library_, "VnxGet_int_v1", &getInt_);
    Bind(library_, "VnxGet_bool_v1", &getBool_);
    Bind(library_, "VnxGet_double_v1", &getDouble_);
    Bind(library_, "VnxGet_VECTOR3_v1", &getVector_);
    Bind(library_, "VnxGet_MATRIX3_v1", &getMatrix3_);
    Bind(library_, "VnxGet_MATRIX4_v1", &getMatrix4_);
    Bind(library_, "VnxGet_OBJHANDLE_v1", &getHandle_);
    Bind(library_, "VnxGet_c_str_v1", &getText_);
    Bind(library_, "VnxDel_any_v1", &del_);
    Bind(library_, "VnxGet_ver_v1", &getVersion_);
    Bind(library_, "VnxGet_log_v1", &getLog_);
    Bind(library_, "VnxFind_v1", &find_);
    Bind(library_, "VnxPut_VxStruct_v1", &putStruct_);
    Bind(library_, "VnxGet_VxStruct_v1", &getStruct_);
    Bind(library_, "VnxRst_log_v1", &resetLog_);
    Bind(library_, "VnxObj_typ_v1", &objectType_);
}

CoreClient::~CoreClient() {
    if (library_ != nullptr) ReleaseLibrary(library_);
}

template <typename T, typename Fn>
bool CoreClient::GetValue(Fn fn, const char* module, const char* variable, T* out, OBJHANDLE vessel) {
    if (fn == nullptr) return false;
    return fn(clientName_.c_str(), module, variable, out, VesselOrFocus(vessel));
}

bool CoreClient::Get(const char* module, const char* variable, int* out, OBJHANDLE vessel) {
    return GetValue(getInt_, module, variable, out, vessel);
}
bool CoreClient::Get(const char* module, const char* variable, bool* out, OBJHANDLE vessel) {
    return GetValue(getBool_, module, variable, out, vessel);
}
bool CoreClient::Get(const char* module, const char* variable, double* out, OBJHANDLE vessel) {
    return GetValue(getDouble_, module, variable, out, vessel);
}
bool CoreClient::Get(const char* module, const char* variable, VECTOR3* out, OBJHANDLE vessel) {
    return GetValue(getVector_, module, variable, out, vessel);
}
bool CoreClient::Get(const char* module, const char* variable, MATRIX3* out, OBJHANDLE vessel) {
    return GetValue(getMatrix3_, module, variable, out, vessel);
}
bool CoreClient::Get(const char* module, const char* variable, MATRIX4* out, OBJHANDLE vessel) {
    return GetValue(getMatrix4_, module, variable, out, vessel);
}
bool CoreClient::Get(const char* module, const char* variable, OBJHANDLE* out, OBJHANDLE vessel) {
    return GetValue(getHandle_, module, variable, out, vessel);
}

bool CoreClient::GetText(const char* module, const char* variable, std::string* out, OBJHANDLE vessel) {
    out->clear();
    if (getText_ == nullptr) return false;
    TextRoom<1> room;
    std::array<std::string_view, 1> text;
    bool ok = ReadTexts(
        room, &text,
        [&](char** buffers, unsigned* sizes) {
            return getText_(clientName_.c_str(), module, variable, buffers[0], &sizes[0], VesselOrFocus(vessel));
        },
        [] {});
    if (ok) Assign(out, text[0]);
    return ok;
}

bool CoreClient::Find(char* type, std::string_view* module, std::string_view* variable, OBJHANDLE* vessel,
                      int* index, const char* moduleFilter, const char* variableFilter, OBJHANDLE vesselFilter,
                      bool excludeOwn) {
    *module = *variable = std::string_view();
    *vessel = nullptr;
    if (find_ == nullptr) return false;
    std::array<std::string_view, 2> names;
    bool ok = ReadTexts(
        findRoom_, &names,
        [&](char** buffers, unsigned* sizes) {
            return find_(type, buffers[0], &sizes[0], buffers[1], &sizes[1], vessel, index, clientName_.c_str(),
                         moduleFilter, variableFilter, vesselFilter, excludeOwn);
        },
        [] {});
    if (!ok) return false;
    *module = names[0];
    *variable = names[1];
    ++*index;
    return true;
}

bool CoreClient::Find(char* type, std::string* module, std::string* variable, OBJHANDLE* vessel, int* index,
                      const char* moduleFilter, const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn) {
    std::string_view m, v;
    bool ok = Find(type, &m, &v, vessel, index, moduleFilter, variableFilter, vesselFilter, excludeOwn);
    Assign(module, m);
    Assign(variable, v);
    return ok;
}

bool CoreClient::GetLog(char* kind, std::string_view* requester, std::string_view* module,
                        std::string_view* variable, std::string_view* vesselName, bool* success, int* cursor,
                        bool excludeOwn) {
    if (getLog_ == nullptr) return false;
    const int start = *cursor;
    std::array<std::string_view, 4> texts;
    bool ok = ReadTexts(
        logRoom_, &texts,
        [&](char** b, unsigned* s) {
            return getLog_(kind, b[0], &s[0], b[1], &s[1], b[2], &s[2], b[3], &s[3], success, cursor,
                           clientName_.c_str(), excludeOwn);
        },
        [&] { *cursor = start; });   // the same entry again, into the larger buffers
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
    if (!GetLog(kind, &r, &m, &v, &n, success, cursor, excludeOwn)) return false;
    Assign(requester, r);
    Assign(module, m);
    Assign(variable, v);
    Assign(vesselName, n);
    return true;
}

bool CoreClient::GetVersion(std::string* out) {
    if (getVersion_ == nullptr) return false;
    TextRoom<1> room;
    std::array<std::string_view, 1> text;
    bool ok = ReadTexts(
        room, &text, [&](char** b, unsigned* s) { return getVersion_(clientName_.c_str(), b[0], &s[0]); }, [] {});
    if (ok) Assign(out, text[0]);
    return ok;
}

int CoreClient::ObjectType(OBJHANDLE handle) {
    if (objectType_ == nullptr) return -1;
    return objectType_(&handle);
}

void CoreClient::ResetLog() {
    if (resetLog_ != nullptr) resetLog_();
}
