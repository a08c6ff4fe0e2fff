// CoreClient: the monitor's binding of the core, loaded at run time by path.
//
// The library and each export are looked up once, at construction; an export that
// is missing leaves only its own entry null, and no operation ever calls through a
// null entry. Texts come out of the core through the two-call protocol: a first
// call with 64-byte buffers, and, when a text did not fit, one more call with
// buffers of exactly the reported sizes. All calls on the simulation thread.
#ifndef VARNEX_MFD_CORE_CLIENT_H
#define VARNEX_MFD_CORE_CLIENT_H

#include "Orbitersdk.h"
#include "Varx2.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CoreClient {
public:
    explicit CoreClient(const char* moduleName);
    ~CoreClient();
    CoreClient(const CoreClient&) = delete;
    CoreClient& operator=(const CoreClient&) = delete;

    bool Loaded() const { return library_ != nullptr; }

    // Reads a variable. A null vessel means the focus vessel (or null when none
    // has the focus, which the core refuses). False, with *out untouched, when
    // the export is missing or the core refuses.
    bool Get(const char* module, const char* variable, int* out, OBJHANDLE vessel);
    bool Get(const char* module, const char* variable, bool* out, OBJHANDLE vessel);
    bool Get(const char* module, const char* variable, double* out, OBJHANDLE vessel);
    bool Get(const char* module, const char* variable, VECTOR3* out, OBJHANDLE vessel);
    bool Get(const char* module, const char* variable, MATRIX3* out, OBJHANDLE vessel);
    bool Get(const char* module, const char* variable, MATRIX4* out, OBJHANDLE vessel);
    bool Get(const char* module, const char* variable, OBJHANDLE* out, OBJHANDLE vessel);
    // Reads a text variable; *out is empty unless the read succeeds.
    bool GetText(const char* module, const char* variable, std::string* out, OBJHANDLE vessel);

    // One step of the enumeration: the *index-th variable passing the filters.
    // On success *index is advanced by one; on failure the outputs are cleared.
    // The forms with views hand out the client's own copies of the texts, valid
    // until its next read of the same kind, each followed by a terminator (so
    // data() is also a C string); they spare a rebuild of the listing a copy of
    // every text.
    bool Find(char* type, std::string_view* module, std::string_view* variable, OBJHANDLE* vessel, int* index,
              const char* moduleFilter, const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn);
    bool Find(char* type, std::string* module, std::string* variable, OBJHANDLE* vessel, int* index,
              const char* moduleFilter, const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn);
    // One step of reading the activity log from *cursor, which the core advances.
    // The text outputs change only on success.
    bool GetLog(char* kind, std::string_view* requester, std::string_view* module, std::string_view* variable,
                std::string_view* vesselName, bool* success, int* cursor, bool excludeOwn);
    bool GetLog(char* kind, std::string* requester, std::string* module, std::string* variable,
                std::string* vesselName, bool* success, int* cursor, bool excludeOwn);
    // The core's version text; *out unchanged on failure.
    bool GetVersion(std::string* out);
    // The host's object type of a handle, as the core answers it; -1 without the export.
    int ObjectType(OBJHANDLE handle);
    void ResetLog();

    // The size of the buffers of a first call of the two-call protocol.
    static constexpr unsigned kFirstBufferSize = 64;
    // Room for the N texts of one read: first-call buffers, each with a last byte
    // that stays 0, and the buffers of a second call.
    template <std::size_t N>
    struct TextRoom {
        char first[N][kFirstBufferSize + 1];
        std::array<std::vector<char>, N> second;
    };

private:
    template <typename T, typename Fn>
    bool GetValue(Fn fn, const char* module, const char* variable, T* out, OBJHANDLE vessel);

    VnxPut_int_v1_fn putInt_ = nullptr;
    VnxPut_bool_v1_fn putBool_ = nullptr;
    VnxPut_double_v1_fn putDouble_ = nullptr;
    VnxPut_VECTOR3_v1_fn putVector_ = nullptr;
    VnxPut_MATRIX3_v1_fn putMatrix3_ = nullptr;
    VnxPut_MATRIX4_v1_fn putMatrix4_ = nullptr;
    VnxPut_OBJHANDLE_v1_fn putHandle_ = nullptr;
    VnxPut_c_str_v1_fn putText_ = nullptr;
    VnxGet_int_v1_fn getInt_ = nullptr;
    VnxGet_bool_v1_fn getBool_ = nullptr;
    VnxGet_double_v1_fn getDouble_ = nullptr;
    VnxGet_VECTOR3_v1_fn getVector_ = nullptr;
    VnxGet_MATRIX3_v1_fn getMatrix3_ = nullptr;
    VnxGet_MATRIX4_v1_fn getMatrix4_ = nullptr;
    VnxGet_OBJHANDLE_v1_fn getHandle_ = nullptr;
    VnxGet_c_str_v1_fn getText_ = nullptr;
    VnxDel_any_v1_fn del_ = nullptr;
    VnxGet_ver_v1_fn getVersion_ = nullptr;
    VnxGet_log_v1_fn getLog_ = nullptr;
    VnxFind_v1_fn find_ = nullptr;
    VnxPut_VxStruct_v1_fn putStruct_ = nullptr;
    VnxGet_VxStruct_v1_fn getStruct_ = nullptr;
    VnxRst_log_v1_fn resetLog_ = nullptr;
    VnxObj_typ_v1_fn objectType_ = nullptr;
    void* library_ = nullptr;
    std::string clientName_;
    TextRoom<2> findRoom_;
    TextRoom<4> logRoom_;
};

#endif
