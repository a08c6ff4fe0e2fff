// Our declarations of the simulator's SDK: basic types, object queries and the
// host services that add-on modules call. Written to the SDK's published names and
// forms, so that module code written against these headers compiles unchanged
// against the simulator's own SDK.
#ifndef ORBITERAPI_H
#define ORBITERAPI_H

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#  ifdef ORBITER_HOST_BUILD
#    define OAPIFUNC __declspec(dllexport)
#  else
#    define OAPIFUNC __declspec(dllimport)
#  endif
#  define DLLCLBK extern "C" __declspec(dllexport)
#else
// Outside Windows the host's entry points are plain default-visibility symbols,
// and the few Windows types the SDK speaks in are given their usual widths.
#  define OAPIFUNC __attribute__((visibility("default")))
#  define DLLCLBK extern "C" __attribute__((visibility("default")))
typedef void* HINSTANCE;
typedef void* HDC;
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef int BOOL;
#endif

// Opaque handle of a simulation object: the address of the host's own record.
typedef void* OBJHANDLE;
typedef void* FILEHANDLE;

typedef union {
    double data[3];
    struct { double x, y, z; };
} VECTOR3;

typedef union {
    double data[9];
    struct { double m11, m12, m13, m21, m22, m23, m31, m32, m33; };
} MATRIX3;

typedef union {
    double data[16];
    struct { double m11, m12, m13, m14, m21, m22, m23, m24,
                    m31, m32, m33, m34, m41, m42, m43, m44; };
} MATRIX4;

// Object type codes answered by oapiGetObjectType.
#define OBJTP_INVALID   0
#define OBJTP_GENERIC   1
#define OBJTP_CBODY     2
#define OBJTP_STAR      3
#define OBJTP_PLANET    4
#define OBJTP_VESSEL   10
#define OBJTP_SURFBASE 20

class VESSEL;

// Object queries.
OAPIFUNC int oapiGetObjectType(OBJHANDLE hObj);
OAPIFUNC VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel);
OAPIFUNC VESSEL* oapiGetFocusInterface();

#endif
