// CoreClient: the monitor's binding of the core, loaded at run time by path.
//
// The library and each export are looked up once, at construction; an export that
// is missing leaves only its own entry null, and no operation ever calls through a
// null entry. Texts come out of the core through the two-call protocol: a first
// call with 64-byte buffers, and, when a text did not fit, one more call with
// buffers of exactly the reported sizes. All calls on the simulation thread.
#ifndef VARNEX_MFD_CORE_CLIENT_H
#define VARNEX_MFD_CORE_CLIENT_H

#include "varx_client.h"
#include "varx_value_types.h"

#include <string>
#include <string_view>

class CoreClient {
public:
    explicit CoreClient(const char* moduleName);
    ~CoreClient();
    CoreClient(const CoreClient&) = delete;
    CoreClient& operator=(const CoreClient&) = delete;

    bool Loaded() const { return core_.Loaded(); }

    // Reads a variable of any type of the table but text (varx_value_types.h),
    // by the type's get. A null vessel means the focus vessel (or null when none
    // has the focus, which the core refuses). False, with *out untouched, when
    // the export is missing or the core refuses.
    template <typename T>
    bool Get(const char* module, const char* variable, T* out, OBJHANDLE vessel) {
        using Row = varx::RowOf<T>;
        static_assert(Row::kind != varx::ValueKind::kText, "texts are read by GetText");
        const auto get = Row::Get(core_);
        if (get == nullptr) return false;
        return get(clientName_.c_str(), module, variable, out, VesselOrFocus(vessel));
    }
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

private:
    // The vessel a read names: the given one, else the focus vessel, else none.
    static OBJHANDLE VesselOrFocus(OBJHANDLE vessel);

    varx::Client core_;
    std::string clientName_;
    varx::TextRoom<2> findRoom_;
    varx::TextRoom<4> logRoom_;
};

#endif
