// A stand-in core for the monitor's tests: it delivers the variables and log
// entries a test scripts, so the monitor can be shown what the real core never
// delivers. Built twice: with the version export, and without it.
#include "Varx2.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Variable {
    char type;
    std::string module, variable;
    OBJHANDLE vessel;
};
struct Entry {
    char kind;
    std::string requester, module, variable, vessel;
    bool success;
};
// The stand-in host's own answer of an object's type, which never faults
// (simObjectType), found in the host process at run time: the fake links
// nothing of the host.
int LiveObjectType(OBJHANDLE handle) {
    using TypeFn = int (*)(OBJHANDLE);
#ifdef _WIN32
    static auto fn = reinterpret_cast<TypeFn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "simObjectType")));
#else
    static auto fn = reinterpret_cast<TypeFn>(dlsym(RTLD_DEFAULT, "simObjectType"));
#endif
    return fn != nullptr ? fn(handle) : OBJTP_INVALID;
}

std::vector<Variable> g_variables;
std::vector<Entry> g_log;

void Out(const std::string& text, char* buffer, unsigned* size) {
    if (text.size() < *size && buffer != nullptr) std::memcpy(buffer, text.c_str(), text.size() + 1);
    *size = static_cast<unsigned>(text.size() + 1);
}

}  // namespace

extern "C" {

VNX_API void FakeCore_AddVariable(char type, const char* module, const char* variable, OBJHANDLE vessel) {
    g_variables.push_back({type, module, variable, vessel});
}

VNX_API void FakeCore_AddLog(char kind, const char* requester, const char* module, const char* variable,
                             const char* vessel, bool success) {
    g_log.push_back({kind, requester, module, variable, vessel, success});
}

VNX_API void FakeCore_Clear() {
    g_variables.clear();
    g_log.clear();
}

VNX_API bool VnxFind_v1(char* type, char* module, unsigned* moduleSize, char* variable, unsigned* variableSize,
                        OBJHANDLE* vessel, int* index, const char*, const char*, const char*, OBJHANDLE, bool) {
    if (*index < 0 || static_cast<std::size_t>(*index) >= g_variables.size()) return false;
    const Variable& v = g_variables[static_cast<std::size_t>(*index)];
    *type = v.type;
    Out(v.module, module, moduleSize);
    Out(v.variable, variable, variableSize);
    *vessel = v.vessel;
    return true;
}

VNX_API bool VnxGet_log_v1(char* kind, char* requester, unsigned* requesterSize, char* module, unsigned* moduleSize,
                           char* variable, unsigned* variableSize, char* vessel, unsigned* vesselSize, bool* success,
                           int* cursor, const char*, bool) {
    if (*cursor < 0 || static_cast<std::size_t>(*cursor) >= g_log.size()) return false;
    const Entry& e = g_log[static_cast<std::size_t>((*cursor)++)];
    *kind = e.kind;
    Out(e.requester, requester, requesterSize);
    Out(e.module, module, moduleSize);
    Out(e.variable, variable, variableSize);
    Out(e.vessel, vessel, vesselSize);
    *success = e.success;
    return true;
}

VNX_API bool VnxRst_log_v1(void) {
    g_log.clear();
    return true;
}

// Never faults: a handle the host no longer knows is not read.
VNX_API int VnxObj_typ_v1(const OBJHANDLE* handle) {
    return LiveObjectType(*handle);
}

#ifdef FAKE_CORE_HAS_VERSION
VNX_API bool VnxGet_ver_v1(const char*, char* buffer, unsigned* size) {
    Out("fake core", buffer, size);
    return true;
}
#endif

}  // extern "C"
