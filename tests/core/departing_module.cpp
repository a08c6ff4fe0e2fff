// A plug-in that calls every export of the core from its ExitModule, while the
// process exits with both still loaded (exit_calls.cpp loads it). By then the
// core's state is gone: each call must answer its refusal and leave its
// outputs as they were, which the lines printed here show.
//
// The host program starts it by DepartingStart, after its load (Windows loads no
// library from an entry point, where InitModule runs): it binds the core, puts
// one value, so that the store had something in it, and asks for the version
// (whose log entry names no variable), as a module checking the core would. Its
// binding is never released: a Client held by value would give the core back
// from a static destructor, before ExitModule runs. It calls nothing of the SDK,
// so all of it is in the C library's ABI on Windows too.
#include "Orbitersdk.h"
#include "varx_client.h"

#include <cstdio>
#include <cstring>

namespace {

varx::Client* g_core = nullptr;
OBJHANDLE g_vessel = nullptr;

void Print(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// What one export answered, with what it left in its outputs (each was filled
// with a mark first: a refusal writes none of them).
struct Answer {
    const char* name;
    int result;
    const char* outputs;   // "kept" when every output still holds its mark
};

// Every export once, with arguments it would serve in a live core.
void CallEveryExport(const varx::Client& c) {
    OBJHANDLE v = g_vessel;
    const char* m = "Departing";
    const int i = 1;
    const bool b = true;
    const double d = 2.5;
    const VECTOR3 v3 = _V(1, 2, 3);
    const MATRIX3 m3 = {};
    const MATRIX4 m4 = {};
    static char structure[16];
    VxStruct* const s = reinterpret_cast<VxStruct*>(structure);
    VxBase* const base = reinterpret_cast<VxBase*>(structure);

    int gi = 7;
    bool gb = false;
    double gd = 7;
    VECTOR3 gv3 = _V(7, 7, 7);
    MATRIX3 gm3 = {};
    gm3.m11 = 7;
    MATRIX4 gm4 = {};
    gm4.m11 = 7;
    OBJHANDLE gh = reinterpret_cast<OBJHANDLE>(structure);
    char text[8] = "mark";
    unsigned size = sizeof text;
    VxStruct* gs = nullptr;
    VxBase* gbase = nullptr;
    char type = 'm';
    char module[8] = "mark", variable[8] = "mark", vessel[8] = "mark", requester[8] = "mark";
    unsigned ms = sizeof module, vs = sizeof variable, ss = sizeof vessel, rs = sizeof requester;
    OBJHANDLE found = gh;
    int index = 0, cursor = 0;
    bool success = false;
    char version[32] = "mark";
    unsigned versionSize = sizeof version;

    const Answer answers[] = {
        {"VnxPut_int_v1", c.VnxPut_int_v1(m, "i", &i, v), ""},
        {"VnxPut_bool_v1", c.VnxPut_bool_v1(m, "b", &b, v), ""},
        {"VnxPut_double_v1", c.VnxPut_double_v1(m, "d", &d, v), ""},
        {"VnxPut_VECTOR3_v1", c.VnxPut_VECTOR3_v1(m, "v3", &v3, v), ""},
        {"VnxPut_MATRIX3_v1", c.VnxPut_MATRIX3_v1(m, "m3", &m3, v), ""},
        {"VnxPut_MATRIX4_v1", c.VnxPut_MATRIX4_v1(m, "m4", &m4, v), ""},
        {"VnxPut_OBJHANDLE_v1", c.VnxPut_OBJHANDLE_v1(m, "h", &v, v), ""},
        {"VnxPut_c_str_v1", c.VnxPut_c_str_v1(m, "t", "text", v), ""},
        {"VnxPut_VxStruct_v1", c.VnxPut_VxStruct_v1(m, "s", s, v), ""},
        {"VnxPut_VxBase_v1", c.VnxPut_VxBase_v1(m, "base", base, v), ""},
        {"VnxGet_int_v1", c.VnxGet_int_v1(m, m, "kg", &gi, v), gi == 7 ? "kept" : "written"},
        {"VnxGet_bool_v1", c.VnxGet_bool_v1(m, m, "b", &gb, v), !gb ? "kept" : "written"},
        {"VnxGet_double_v1", c.VnxGet_double_v1(m, m, "d", &gd, v), gd == 7 ? "kept" : "written"},
        {"VnxGet_VECTOR3_v1", c.VnxGet_VECTOR3_v1(m, m, "v3", &gv3, v), gv3.x == 7 ? "kept" : "written"},
        {"VnxGet_MATRIX3_v1", c.VnxGet_MATRIX3_v1(m, m, "m3", &gm3, v), gm3.m11 == 7 ? "kept" : "written"},
        {"VnxGet_MATRIX4_v1", c.VnxGet_MATRIX4_v1(m, m, "m4", &gm4, v), gm4.m11 == 7 ? "kept" : "written"},
        {"VnxGet_OBJHANDLE_v1", c.VnxGet_OBJHANDLE_v1(m, m, "h", &gh, v),
         gh == reinterpret_cast<OBJHANDLE>(structure) ? "kept" : "written"},
        {"VnxGet_c_str_v1", c.VnxGet_c_str_v1(m, m, "t", text, &size, v),
         size == sizeof text && std::strcmp(text, "mark") == 0 ? "kept" : "written"},
        {"VnxGet_VxStruct_v1", c.VnxGet_VxStruct_v1(m, m, "s", &gs, v), gs == nullptr ? "kept" : "written"},
        {"VnxGet_VxBase_v1", c.VnxGet_VxBase_v1(m, m, "base", &gbase, v), gbase == nullptr ? "kept" : "written"},
        {"VnxDel_any_v1", c.VnxDel_any_v1(m, "kg", v), ""},
        {"VnxFind_v1", c.VnxFind_v1(&type, module, &ms, variable, &vs, &found, &index, m, "*", "*", nullptr, false),
         type == 'm' && index == 0 && ms == sizeof module && vs == sizeof variable && std::strcmp(module, "mark") == 0
             ? "kept" : "written"},
        {"VnxGet_log_v1", c.VnxGet_log_v1(&type, requester, &rs, module, &ms, variable, &vs, vessel, &ss, &success,
                                          &cursor, m, false),
         cursor == 0 && rs == sizeof requester && ss == sizeof vessel && std::strcmp(vessel, "mark") == 0
             ? "kept" : "written"},
        {"VnxRst_log_v1", c.VnxRst_log_v1(), ""},
        {"VnxGet_ver_v1", c.VnxGet_ver_v1(m, version, &versionSize),
         versionSize == sizeof version && std::strcmp(version, "mark") == 0 ? "kept" : "written"},
        {"VnxObj_typ_v1", c.VnxObj_typ_v1(&v), ""},
    };
    for (const Answer& a : answers) {
        char line[96];
        std::snprintf(line, sizeof line, "%s %d%s%s", a.name, a.result, *a.outputs ? " " : "", a.outputs);
        Print(line);
    }
}

}  // namespace

DLLCLBK void DepartingStart(OBJHANDLE vessel) {
    g_core = new varx::Client;
    g_vessel = vessel;
    std::string why;
    if (!g_core->Bind(VARX_CORE_FOR_TESTS, &why)) return Print(("no core: " + why).c_str());
    const int kg = 42;
    int back = 0;
    const bool put = g_core->VnxPut_int_v1("Departing", "kg", &kg, vessel);
    const bool got = g_core->VnxGet_int_v1("Departing", "Departing", "kg", &back, vessel);
    char text[64];
    unsigned size = sizeof text;
    const bool ver = g_core->VnxGet_ver_v1("Departing", text, &size);
    Print(put && got && back == 42 && ver ? "running: put, get and version answer" : "running: the core refused");
}

DLLCLBK void InitModule(HINSTANCE) {}

DLLCLBK void ExitModule(HINSTANCE) {
    Print("ExitModule");
    if (g_core != nullptr && g_core->Loaded()) CallEveryExport(*g_core);
}
