#include "core_library.h"
#include "dynlib.h"

#include <ostream>

namespace testsupport {

std::string CorePath() { return std::string(VARX_HOST_TREE) + "/Modules/Varx2.dll"; }

template <typename F>
static bool Bind(void* lib, const char* name, F* slot) {
    *slot = reinterpret_cast<F>(FindSymbol(lib, name));
    EXPECT_NE(*slot, nullptr) << "export missing: " << name;
    return *slot != nullptr;
}

bool CoreLibrary::Load(const std::string& path) {
    handle = OpenLibrary(path);
    EXPECT_NE(handle, nullptr) << "cannot load " << path << ": " << LastLoaderError();
    if (handle == nullptr) return false;
    bool ok = true;
    ok &= Bind(handle, "VnxPut_int_v1", &PutInt);
    ok &= Bind(handle, "VnxPut_bool_v1", &PutBool);
    ok &= Bind(handle, "VnxPut_double_v1", &PutDouble);
    ok &= Bind(handle, "VnxPut_VECTOR3_v1", &PutVector);
    ok &= Bind(handle, "VnxPut_MATRIX3_v1", &PutMatrix3);
    ok &= Bind(handle, "VnxPut_MATRIX4_v1", &PutMatrix4);
    ok &= Bind(handle, "VnxPut_OBJHANDLE_v1", &PutHandle);
    ok &= Bind(handle, "VnxPut_c_str_v1", &PutText);
    ok &= Bind(handle, "VnxGet_int_v1", &GetInt);
    ok &= Bind(handle, "VnxGet_bool_v1", &GetBool);
    ok &= Bind(handle, "VnxGet_double_v1", &GetDouble);
    ok &= Bind(handle, "VnxGet_VECTOR3_v1", &GetVector);
    ok &= Bind(handle, "VnxGet_MATRIX3_v1", &GetMatrix3);
    ok &= Bind(handle, "VnxGet_MATRIX4_v1", &GetMatrix4);
    ok &= Bind(handle, "VnxGet_OBJHANDLE_v1", &GetHandle);
    ok &= Bind(handle, "VnxGet_c_str_v1", &GetText);
    ok &= Bind(handle, "VnxPut_VxStruct_v1", &PutStruct);
    ok &= Bind(handle, "VnxGet_VxStruct_v1", &GetStruct);
    ok &= Bind(handle, "VnxPut_VxBase_v1", &PutBase);
    ok &= Bind(handle, "VnxGet_VxBase_v1", &GetBase);
    ok &= Bind(handle, "VnxDel_any_v1", &Del);
    ok &= Bind(handle, "VnxFind_v1", &Find);
    ok &= Bind(handle, "VnxGet_log_v1", &GetLog);
    ok &= Bind(handle, "VnxRst_log_v1", &ResetLog);
    ok &= Bind(handle, "VnxGet_ver_v1", &GetVersion);
    ok &= Bind(handle, "VnxObj_typ_v1", &ObjectType);
    return ok;
}

void CoreLibrary::Unload() {
    if (handle != nullptr) CloseLibrary(handle);
    *this = CoreLibrary{};
}

std::ostream& operator<<(std::ostream& os, const Activity& a) {
    return os << "{" << a.requester << " " << a.kind << (a.success ? " S " : " F ") << a.vessel << " "
              << a.module << "::" << a.variable << "}";
}

std::ostream& operator<<(std::ostream& os, const Variable& v) {
    return os << "{" << v.type << " " << v.module << "::" << v.variable << " @" << v.vessel << "}";
}

void CoreTest::SetUp() {
    ASSERT_TRUE(core.Load());
    gl01 = simCreateVessel("GL-01");
    gl02 = simCreateVessel("GL-02");
    earth = simCreateObject(OBJTP_PLANET, "Earth");
}

void CoreTest::TearDown() {
    core.Unload();
    for (OBJHANDLE h : {gl01, gl02, earth}) simDeleteObject(h);
}

std::vector<Activity> CoreTest::Log() {
    std::vector<Activity> entries;
    int cursor = 0;
    for (;;) {
        char kind = 0;
        bool success = false;
        char req[512], mod[512], var[512], ves[512];
        unsigned rs = sizeof req, ms = sizeof mod, vs = sizeof var, ss = sizeof ves;
        if (!core.GetLog(&kind, req, &rs, mod, &ms, var, &vs, ves, &ss, &success, &cursor, "log-reader", true))
            break;
        entries.push_back({req, kind, success, ves, mod, var});
    }
    return entries;
}

std::vector<Variable> CoreTest::FindAll(const char* requester, const char* module, const char* variable,
                                        OBJHANDLE vessel, bool excludeOwn) {
    std::vector<Variable> found;
    for (int index = 0;; ++index) {
        char type = 0, mod[512], var[512];
        unsigned ms = sizeof mod, vs = sizeof var;
        OBJHANDLE where = nullptr;
        if (!core.Find(&type, mod, &ms, var, &vs, &where, &index, requester, module, variable, vessel, excludeOwn))
            break;
        found.push_back({type, mod, var, where});
    }
    return found;
}

}  // namespace testsupport
