#include "core_client.h"
#include "library_loader.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr unsigned kFirstBufferSize = 64;

template <typename Fn>
void Bind(void* library, const char* name, Fn* entry) {
    *entry = reinterpret_cast<Fn>(FindExport(library, name));
}

// The length of the text in a buffer of `capacity` bytes, never reading past it,
// even when the core left the buffer without a terminator.
std::size_t TextLength(const char* buffer, unsigned capacity) { return strnlen(buffer, capacity); }

// The two-call protocol for N text outputs. `call(buffers, sizes)` makes one call
// of the export; `beforeSecond()` restores whatever the first call moved on. The
// texts are assigned to *texts[i] only when the whole read succeeds; assigning
// keeps the strings' memory, so a caller that reads into the same strings again
// and again allocates nothing once they are large enough.
template <std::size_t N, typename Call, typename BeforeSecond>
bool ReadTexts(const std::array<std::string*, N>& texts, Call call, BeforeSecond beforeSecond) {
    char first[N][kFirstBufferSize];
    std::array<char*, N> buffers;
    std::array<unsigned, N> sizes;
    for (std::size_t i = 0; i < N; ++i) {
        first[i][0] = '\0';
        buffers[i] = first[i];
        sizes[i] = kFirstBufferSize;
    }
    if (!call(buffers.data(), sizes.data())) return false;

    bool fitted = true;
    for (unsigned size : sizes) fitted = fitted && size <= kFirstBufferSize;
    if (fitted) {
        for (std::size_t i = 0; i < N; ++i) texts[i]->assign(first[i], TextLength(first[i], kFirstBufferSize));
        return true;
    }

    std::array<std::vector<char>, N> second;
    std::array<unsigned, N> capacities;
    try {
        for (std::size_t i = 0; i < N; ++i) {
            capacities[i] = sizes[i] > 0 ? sizes[i] : 1;
            second[i].assign(capacities[i], '\0');
            buffers[i] = second[i].data();
            sizes[i] = capacities[i];
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    beforeSecond();
    if (!call(buffers.data(), sizes.data())) return false;
    for (std::size_t i = 0; i < N; ++i) texts[i]->assign(second[i].data(), TextLength(second[i].data(), capacities[i]));
    return true;
}

// The vessel a read names: the given one, else the focus vessel, else none.
OBJHANDLE VesselOrFocus(OBJHANDLE vessel) {
    if (vessel != nullptr) return vessel;
    VESSEL* focus = oapiGetFocusInterface();
    return focus != nullptr ? focus->GetHandle() : nullptr;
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
    bool ok = ReadTexts<1>(
        {out},
        [&](char** buffers, unsigned* sizes) {
            return getText_(clientName_.c_str(), module, variable, buffers[0], &sizes[0], VesselOrFocus(vessel));
        },
        [] {});
    return ok;
}

bool CoreClient::Find(char* type, std::string* module, std::string* variable, OBJHANDLE* vessel, int* index,
                      const char* moduleFilter, const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn) {
    module->clear();
    variable->clear();
    *vessel = nullptr;
    if (find_ == nullptr) return false;
    bool ok = ReadTexts<2>(
        {module, variable},
        [&](char** buffers, unsigned* sizes) {
            return find_(type, buffers[0], &sizes[0], buffers[1], &sizes[1], vessel, index, clientName_.c_str(),
                         moduleFilter, variableFilter, vesselFilter, excludeOwn);
        },
        [] {});
    if (!ok) return false;
    ++*index;
    return true;
}

bool CoreClient::GetLog(char* kind, std::string* requester, std::string* module, std::string* variable,
                        std::string* vesselName, bool* success, int* cursor, bool excludeOwn) {
    if (getLog_ == nullptr) return false;
    const int start = *cursor;
    bool ok = ReadTexts<4>(
        {requester, module, variable, vesselName},
        [&](char** b, unsigned* s) {
            return getLog_(kind, b[0], &s[0], b[1], &s[1], b[2], &s[2], b[3], &s[3], success, cursor,
                           clientName_.c_str(), excludeOwn);
        },
        [&] { *cursor = start; });   // the same entry again, into the larger buffers
    return ok;
}

bool CoreClient::GetVersion(std::string* out) {
    if (getVersion_ == nullptr) return false;
    return ReadTexts<1>(
        {out}, [&](char** b, unsigned* s) { return getVersion_(clientName_.c_str(), b[0], &s[0]); }, [] {});
}

int CoreClient::ObjectType(OBJHANDLE handle) {
    if (objectType_ == nullptr) return -1;
    return objectType_(&handle);
}

void CoreClient::ResetLog() {
    if (resetLog_ != nullptr) resetLog_();
}
