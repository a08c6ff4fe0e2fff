// VarxBinding: a client's run-time binding of the core, as an add-on module makes
// it. The core is never linked: it is loaded by path from the host's working
// directory and each export is looked up by its name, with the types of the
// public client header. The fields carry the exports' own names, so a call reads
// like a call of the export itself: core.VnxPut_int_v1(...).
//
// An export the loaded core lacks leaves its field null; Bind reports the first
// such name, and a client that goes on must test a field before calling it.
// [sim-thread] like the core itself.
#ifndef VARX_EXAMPLES_VARX_BINDING_H
#define VARX_EXAMPLES_VARX_BINDING_H

#include "Orbitersdk.h"
#include "Varx2.h"

#include <string>

// Every export of the core, by name.
#define VARX_EACH_EXPORT(X)                                                                                       \
    X(VnxPut_int_v1) X(VnxPut_bool_v1) X(VnxPut_double_v1) X(VnxPut_VECTOR3_v1) X(VnxPut_MATRIX3_v1)              \
    X(VnxPut_MATRIX4_v1) X(VnxPut_OBJHANDLE_v1) X(VnxPut_c_str_v1) X(VnxGet_int_v1) X(VnxGet_bool_v1)             \
    X(VnxGet_double_v1) X(VnxGet_VECTOR3_v1) X(VnxGet_MATRIX3_v1) X(VnxGet_MATRIX4_v1) X(VnxGet_OBJHANDLE_v1)     \
    X(VnxGet_c_str_v1) X(VnxPut_VxStruct_v1) X(VnxGet_VxStruct_v1) X(VnxPut_VxBase_v1) X(VnxGet_VxBase_v1)        \
    X(VnxDel_any_v1) X(VnxFind_v1) X(VnxGet_log_v1) X(VnxRst_log_v1) X(VnxGet_ver_v1) X(VnxObj_typ_v1)

class VarxBinding {
public:
    VarxBinding() = default;
    ~VarxBinding() { Release(); }
    VarxBinding(const VarxBinding&) = delete;
    VarxBinding& operator=(const VarxBinding&) = delete;

    // Loads the core at `path` and binds every export. False when the library
    // cannot be loaded (*why says why) or lacks an export (*why names the first
    // missing one; the others stay bound).
    bool Bind(const char* path = VNX_CORE_PATH, std::string* why = nullptr);
    // Gives the library back and clears every field.
    void Release();
    bool Loaded() const { return library_ != nullptr; }

#define VARX_BINDING_FIELD(name) name##_fn name = nullptr;
    VARX_EACH_EXPORT(VARX_BINDING_FIELD)
#undef VARX_BINDING_FIELD

private:
    void* library_ = nullptr;
};

#endif
