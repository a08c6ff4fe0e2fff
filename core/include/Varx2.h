/*
 * Varx2: the shared variable store of the Varnex data interface.
 *
 * Add-on modules publish typed values under (vessel, module, variable) and read
 * the values of other modules back; every request goes into an activity log.
 * Load the core at run time from the host's working directory:
 *     Windows:  LoadLibraryA(".\\Modules\\Varx2.dll")
 *     POSIX:    dlopen("./Modules/Varx2.dll", RTLD_NOW)
 * and bind each export by its name; a process loads the library once, so every
 * module shares one store. The VNX_*_FN typedefs below are the types to bind to.
 *
 * Common contract of every export:
 *   - [sim-thread] Call from the host's simulation thread only; nothing locks.
 *   - Results are true when the request was carried out; false otherwise. No
 *     export throws or reports errors in any other way.
 *   - Names and texts are zero-terminated byte strings, case-sensitive, taken as
 *     given. Module and variable names must be non-empty and must not contain the
 *     byte 0xBA (VNX_SEPARATOR). The vessel argument must be a live vessel.
 *   - A null pointer where a name, text, size or output is needed makes the call
 *     return false and record nothing.
 *   - Values are copied in on put and copied out on get; the core never keeps a
 *     pointer into the caller's memory, except for structure addresses (VxStruct,
 *     VxBase), which the publisher must keep alive at the same address.
 *   - Text outputs: the caller passes a buffer and the address of its capacity in
 *     bytes. The text and its terminator are copied only when the text's length is
 *     below the capacity; either way the capacity is set to length + 1 and the call
 *     succeeds. A returned size above the capacity passed means: call again with a
 *     buffer of that size. A null buffer is allowed with capacity 0.
 *
 * Include this header after Orbitersdk.h in C++; plain C gets layout-compatible
 * definitions of the host types below.
 */
#ifndef VARX2_H
#define VARX2_H

#ifdef __cplusplus
#  include "Orbitersdk.h"
#else
#  include <stdbool.h>
typedef void* OBJHANDLE;
typedef struct { double x, y, z; } VECTOR3;
typedef struct { double m11, m12, m13, m21, m22, m23, m31, m32, m33; } MATRIX3;
typedef struct { double m11, m12, m13, m14, m21, m22, m23, m24,
                        m31, m32, m33, m34, m41, m42, m43, m44; } MATRIX4;
#endif

#if defined(_WIN32)
#  define VNX_CALL __cdecl
#  ifdef VARX2_BUILD
#    define VNX_API __declspec(dllexport)
#  else
#    define VNX_API
#  endif
#else
#  define VNX_CALL
#  define VNX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Structures shared by address; their layout is agreed between publisher and readers. */
typedef struct VxStruct VxStruct;
typedef struct VxBase VxBase;

#define VNX_SEPARATOR ((char)0xBA)
#define VNX_CORE_PATH ".\\Modules\\Varx2.dll"

/* Type codes delivered by VnxFind_v1. */
#define VNX_TYPE_INT      'i'
#define VNX_TYPE_BOOL     'b'
#define VNX_TYPE_DOUBLE   'd'
#define VNX_TYPE_VECTOR3  'v'
#define VNX_TYPE_MATRIX3  '3'
#define VNX_TYPE_MATRIX4  '4'
#define VNX_TYPE_HANDLE   'o'
#define VNX_TYPE_TEXT     's'
#define VNX_TYPE_STRUCT   'x'
#define VNX_TYPE_BASE     'y'

/* ---- Put: store a value under (vessel, module, variable) ------------------------
 * Stores a copy of *value (of text up to its terminator). A variable of another
 * type under the key is removed first; a structure variable is never replaced
 * (false). Logged as "P" by `module`. OBJHANDLE values must name a live object of
 * any kind; a dead one is refused and removes the variable standing under the key. */
VNX_API bool VNX_CALL VnxPut_int_v1(const char* module, const char* variable, const int* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_bool_v1(const char* module, const char* variable, const bool* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_double_v1(const char* module, const char* variable, const double* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_VECTOR3_v1(const char* module, const char* variable, const VECTOR3* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_MATRIX3_v1(const char* module, const char* variable, const MATRIX3* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_MATRIX4_v1(const char* module, const char* variable, const MATRIX4* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_OBJHANDLE_v1(const char* module, const char* variable, const OBJHANDLE* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_c_str_v1(const char* module, const char* variable, const char* text, OBJHANDLE vessel);

/* ---- Get: read the value `module` stored under (vessel, module, variable) -------
 * On success copies the value to *out; otherwise *out is untouched. A variable of
 * another type counts as absent. Logged as "G" by `requester`. An OBJHANDLE whose
 * object has gone is removed and the get fails (though *out received it). */
VNX_API bool VNX_CALL VnxGet_int_v1(const char* requester, const char* module, const char* variable, int* out, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_bool_v1(const char* requester, const char* module, const char* variable, bool* out, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_double_v1(const char* requester, const char* module, const char* variable, double* out, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_VECTOR3_v1(const char* requester, const char* module, const char* variable, VECTOR3* out, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_MATRIX3_v1(const char* requester, const char* module, const char* variable, MATRIX3* out, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_MATRIX4_v1(const char* requester, const char* module, const char* variable, MATRIX4* out, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_OBJHANDLE_v1(const char* requester, const char* module, const char* variable, OBJHANDLE* out, OBJHANDLE vessel);
/* Text output convention (above): true whenever the text exists, even if it did not fit. */
VNX_API bool VNX_CALL VnxGet_c_str_v1(const char* requester, const char* module, const char* variable, char* buffer, unsigned int* size, OBJHANDLE vessel);

/* ---- Structures: share the address of a structure of the publisher's own -------
 * The core keeps the address (null included) and never reads through it. A key
 * that holds a structure is permanent while the core is loaded: a second put, a
 * put of another type or a delete fails with a failed "D" entry. */
VNX_API bool VNX_CALL VnxPut_VxStruct_v1(const char* module, const char* variable, VxStruct* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_VxStruct_v1(const char* requester, const char* module, const char* variable, VxStruct** out, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxPut_VxBase_v1(const char* module, const char* variable, VxBase* value, OBJHANDLE vessel);
VNX_API bool VNX_CALL VnxGet_VxBase_v1(const char* requester, const char* module, const char* variable, VxBase** out, OBJHANDLE vessel);

/* ---- Delete: remove a variable of any type but a structure ----------------------
 * True when the variable is gone afterwards, also when it never existed (then
 * nothing is logged). Logged as "D" by `module`. */
VNX_API bool VNX_CALL VnxDel_any_v1(const char* module, const char* variable, OBJHANDLE vessel);

/* ---- Enumeration: one stored variable per call ----------------------------------
 * Delivers the (*index)-th variable, counted from 0 in key order, that passes the
 * filters: module and variable filters "*" pass all, any other text passes that
 * exact name; a null vessel filter passes all vessels; excludeOwn passes over the
 * variables whose module is `requester`. The core never changes *index: add 1
 * after each true and stop at the first false. Outputs: *type (one code byte),
 * module and variable names by the text output convention, *vessel. Variables of
 * vessels that have left, and handle variables whose object has gone, are removed
 * on the way. The first call (index 0) that delivers is logged as "F". */
VNX_API bool VNX_CALL VnxFind_v1(char* type, char* module, unsigned int* moduleSize,
                                 char* variable, unsigned int* variableSize, OBJHANDLE* vessel,
                                 int* index, const char* requester, const char* moduleFilter,
                                 const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn);

/* ---- Activity log: each distinct activity once, read newest first ---------------
 * *cursor counts the entries already passed from the newest; start a reading with
 * 0 (which first logs an "L" entry for `requester`) and pass the same cursor on;
 * the core advances it. Outputs: *kind ('P' put, 'G' get, 'D' delete, 'F' find,
 * 'L' log reading, 'V' version), the entry's requester, module, variable and
 * vessel name ("*" when none) by the text output convention, *success. excludeOwn
 * passes over the entries whose requester is `requester`. False at the end. */
VNX_API bool VNX_CALL VnxGet_log_v1(char* kind, char* requesterOut, unsigned int* requesterSize,
                                    char* module, unsigned int* moduleSize,
                                    char* variable, unsigned int* variableSize,
                                    char* vessel, unsigned int* vesselSize, bool* success,
                                    int* cursor, const char* requester, bool excludeOwn);
/* Empties the activity log; records nothing. */
VNX_API bool VNX_CALL VnxRst_log_v1(void);

/* ---- Identity ------------------------------------------------------------------- */
/* The core's version text ("Varx v2.1 - Apr  8 2018") by the text output convention; logged as "V". */
VNX_API bool VNX_CALL VnxGet_ver_v1(const char* requester, char* buffer, unsigned int* size);
/* The host's object type of *handle (10 vessel, 4 planet, ...); 0 for an object the
 * host does not know and for an unreadable address. Never faults; logs nothing. */
VNX_API int VNX_CALL VnxObj_typ_v1(const OBJHANDLE* handle);

/* ---- Types of the exports, for binding by name at run time ---------------------- */
typedef bool (VNX_CALL *VnxPut_int_v1_fn)(const char*, const char*, const int*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_bool_v1_fn)(const char*, const char*, const bool*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_double_v1_fn)(const char*, const char*, const double*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_VECTOR3_v1_fn)(const char*, const char*, const VECTOR3*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_MATRIX3_v1_fn)(const char*, const char*, const MATRIX3*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_MATRIX4_v1_fn)(const char*, const char*, const MATRIX4*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_OBJHANDLE_v1_fn)(const char*, const char*, const OBJHANDLE*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_c_str_v1_fn)(const char*, const char*, const char*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_int_v1_fn)(const char*, const char*, const char*, int*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_bool_v1_fn)(const char*, const char*, const char*, bool*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_double_v1_fn)(const char*, const char*, const char*, double*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_VECTOR3_v1_fn)(const char*, const char*, const char*, VECTOR3*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_MATRIX3_v1_fn)(const char*, const char*, const char*, MATRIX3*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_MATRIX4_v1_fn)(const char*, const char*, const char*, MATRIX4*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_OBJHANDLE_v1_fn)(const char*, const char*, const char*, OBJHANDLE*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_c_str_v1_fn)(const char*, const char*, const char*, char*, unsigned int*, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_VxStruct_v1_fn)(const char*, const char*, VxStruct*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_VxStruct_v1_fn)(const char*, const char*, const char*, VxStruct**, OBJHANDLE);
typedef bool (VNX_CALL *VnxPut_VxBase_v1_fn)(const char*, const char*, VxBase*, OBJHANDLE);
typedef bool (VNX_CALL *VnxGet_VxBase_v1_fn)(const char*, const char*, const char*, VxBase**, OBJHANDLE);
typedef bool (VNX_CALL *VnxDel_any_v1_fn)(const char*, const char*, OBJHANDLE);
typedef bool (VNX_CALL *VnxFind_v1_fn)(char*, char*, unsigned int*, char*, unsigned int*, OBJHANDLE*,
                                       int*, const char*, const char*, const char*, OBJHANDLE, bool);
typedef bool (VNX_CALL *VnxGet_log_v1_fn)(char*, char*, unsigned int*, char*, unsigned int*, char*,
                                          unsigned int*, char*, unsigned int*, bool*, int*, const char*, bool);
typedef bool (VNX_CALL *VnxRst_log_v1_fn)(void);
typedef bool (VNX_CALL *VnxGet_ver_v1_fn)(const char*, char*, unsigned int*);
typedef int (VNX_CALL *VnxObj_typ_v1_fn)(const OBJHANDLE*);

#ifdef __cplusplus
}
#endif

#endif
