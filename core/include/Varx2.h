/*
 * Varx2: the shared variable store of the Varnex data interface.
 *
 * Add-on modules publish typed values under (vessel, module, variable) and read
 * the values of other modules back; every request goes into an activity log.
 * Load the core at run time from the host's working directory:
 *     Windows:  LoadLibraryA(".\\Modules\\Varx2.dll")
 *     POSIX:    dlopen("./Modules/Varx2.dll", RTLD_NOW)
 * and bind each export by its name; a process loads the library once, so every
 * module shares one store. The Vnx*_v1_fn typedefs below are the types to bind to.
 *
 * Common contract of every export:
 *   - [sim-thread] Call from the host's simulation thread only. The thread that
 *     loads the core is the simulation thread (the simulator loads its modules
 *     on it). Nothing locks, so a call from any other thread is refused: it
 *     returns false (0 from VnxObj_typ_v1), records nothing in the log and
 *     changes nothing, neither the store nor any of the caller's outputs.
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
 *   - Aliased sizes: VnxFind_v1 and VnxGet_log_v1, which have several text
 *     outputs, read every capacity when they start, before they write any
 *     output (VnxGet_log_v1 before it advances *cursor). So the caller may pass
 *     one size for several outputs, or a size that lies in another output: each
 *     text and its terminator are copied only when the text's length is below
 *     the capacity its size held on entry, and no buffer is written past that
 *     capacity. The order of the writes: *cursor (VnxGet_log_v1), the texts,
 *     then the sizes, each in the order of the parameters (so a size passed for
 *     several outputs ends up holding the last one's length + 1), then *type
 *     and *vessel, or *kind and *success. Where outputs overlap, the later
 *     write is what the caller finds.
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
/* Where the core lies, relative to the host's working directory: as LoadLibraryA
 * takes it, and as dlopen does (which reads no backslashes). */
#define VNX_CORE_PATH ".\\Modules\\Varx2.dll"
#define VNX_CORE_PATH_POSIX "./Modules/Varx2.dll"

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

/* The exports, one line each: VNX_EXPORT(name, result type, (parameters)). This
 * list is the one source of the declarations below, of the function types to
 * bind to (name##_fn), of the linker's export list and of every binding by name;
 * adding an export is one line here and its implementation. The contracts:
 *
 * Put: store a value under (vessel, module, variable). Stores a copy of *value
 * (of text up to its terminator). A variable of another type under the key is
 * removed first; a structure variable is never replaced (false). Logged as "P" by
 * `module`. OBJHANDLE values must name a live object of any kind; a dead one is
 * refused and removes the variable standing under the key.
 *
 * Get: read the value `module` stored under (vessel, module, variable). On
 * success copies the value to *out; otherwise *out is untouched. A variable of
 * another type counts as absent. Logged as "G" by `requester`. An OBJHANDLE whose
 * object has gone is removed and the get fails (though *out received it).
 * VnxGet_c_str_v1 follows the text output convention (above): true whenever the
 * text exists, even if it did not fit.
 *
 * Structures: share the address of a structure of the publisher's own. The core
 * keeps the address (null included) and never reads through it. A key that holds
 * a structure is permanent while the core is loaded: a second put, a put of
 * another type or a delete fails with a failed "D" entry.
 *
 * Delete (VnxDel_any_v1): remove a variable of any type but a structure. True
 * when the variable is gone afterwards, also when it never existed (then nothing
 * is logged). Logged as "D" by `module`.
 *
 * Enumeration (VnxFind_v1): one stored variable per call. Delivers the
 * (*index)-th variable, counted from 0 in key order, that passes the filters:
 * module and variable filters "*" pass all, any other text passes that exact
 * name; a null vessel filter passes all vessels; excludeOwn passes over the
 * variables whose module is `requester`. The core never changes *index: add 1
 * after each true and stop at the first false. Outputs: *type (one code byte),
 * module and variable names by the text output convention, *vessel. Variables of
 * vessels that have left, and handle variables whose object has gone, are removed
 * on the way. The first call (index 0) that delivers is logged as "F". A negative
 * *index counts as 0, except that such a call is never logged.
 *
 * Activity log (VnxGet_log_v1): each distinct activity once, read newest first.
 * *cursor counts the entries already passed from the newest; start a reading with
 * 0 (which first logs an "L" entry for `requester`) and pass the same cursor on;
 * the core advances it. Outputs: *kind ('P' put, 'G' get, 'D' delete, 'F' find,
 * 'L' log reading, 'V' version), the entry's requester, module, variable and
 * vessel name ("*" when none) by the text output convention, *success. excludeOwn
 * passes over the entries whose requester is `requester`. False at the end.
 * VnxRst_log_v1 empties the activity log and records nothing.
 *
 * Identity: VnxGet_ver_v1 answers the core's version text ("Varx v2.1 - Apr  8
 * 2018") by the text output convention and is logged as "V". VnxObj_typ_v1
 * answers the host's object type of *handle (10 vessel, 4 planet, ...); 0 for an
 * object the host does not know and for an unreadable address. It never faults
 * and logs nothing. */
#define VNX_EXPORTS(VNX_EXPORT) \
    VNX_EXPORT(VnxPut_int_v1, bool, (const char* module, const char* variable, const int* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_bool_v1, bool, (const char* module, const char* variable, const bool* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_double_v1, bool, (const char* module, const char* variable, const double* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_VECTOR3_v1, bool, (const char* module, const char* variable, const VECTOR3* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_MATRIX3_v1, bool, (const char* module, const char* variable, const MATRIX3* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_MATRIX4_v1, bool, (const char* module, const char* variable, const MATRIX4* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_OBJHANDLE_v1, bool, (const char* module, const char* variable, const OBJHANDLE* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_c_str_v1, bool, (const char* module, const char* variable, const char* text, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_int_v1, bool, (const char* requester, const char* module, const char* variable, int* out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_bool_v1, bool, (const char* requester, const char* module, const char* variable, bool* out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_double_v1, bool, (const char* requester, const char* module, const char* variable, double* out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_VECTOR3_v1, bool, (const char* requester, const char* module, const char* variable, VECTOR3* out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_MATRIX3_v1, bool, (const char* requester, const char* module, const char* variable, MATRIX3* out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_MATRIX4_v1, bool, (const char* requester, const char* module, const char* variable, MATRIX4* out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_OBJHANDLE_v1, bool, (const char* requester, const char* module, const char* variable, OBJHANDLE* out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_c_str_v1, bool, (const char* requester, const char* module, const char* variable, char* buffer, unsigned int* size, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_VxStruct_v1, bool, (const char* module, const char* variable, VxStruct* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_VxStruct_v1, bool, (const char* requester, const char* module, const char* variable, VxStruct** out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxPut_VxBase_v1, bool, (const char* module, const char* variable, VxBase* value, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxGet_VxBase_v1, bool, (const char* requester, const char* module, const char* variable, VxBase** out, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxDel_any_v1, bool, (const char* module, const char* variable, OBJHANDLE vessel)) \
    VNX_EXPORT(VnxFind_v1, bool, (char* type, char* module, unsigned int* moduleSize, char* variable, unsigned int* variableSize, \
                                  OBJHANDLE* vessel, int* index, const char* requester, const char* moduleFilter, \
                                  const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn)) \
    VNX_EXPORT(VnxGet_log_v1, bool, (char* kind, char* requesterOut, unsigned int* requesterSize, char* module, \
                                     unsigned int* moduleSize, char* variable, unsigned int* variableSize, char* vessel, \
                                     unsigned int* vesselSize, bool* success, int* cursor, const char* requester, \
                                     bool excludeOwn)) \
    VNX_EXPORT(VnxRst_log_v1, bool, (void)) \
    VNX_EXPORT(VnxGet_ver_v1, bool, (const char* requester, char* buffer, unsigned int* size)) \
    VNX_EXPORT(VnxObj_typ_v1, int, (const OBJHANDLE* handle))

/* The declarations, and the types to bind each export to: name##_fn. */
#define VNX_DECLARE_EXPORT(name, result, parameters) \
    VNX_API result VNX_CALL name parameters;         \
    typedef result (VNX_CALL *name##_fn) parameters;
VNX_EXPORTS(VNX_DECLARE_EXPORT)
#undef VNX_DECLARE_EXPORT

#ifdef __cplusplus
}
#endif

#endif
