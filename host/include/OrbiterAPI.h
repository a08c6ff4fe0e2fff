// Our declarations of the simulator's SDK: basic types, object queries and the
// host services that add-on modules call. Written to the SDK's published names,
// forms and binary layout, so that module code written against these headers
// compiles unchanged against the simulator's own SDK, and so that code compiled
// from them in the simulator's C++ ABI (Microsoft's) links to orbiter.exe.
#ifndef ORBITERAPI_H
#define ORBITERAPI_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#  if defined(__has_include)
#    if __has_include(<windows.h>)
#      define VARX_SDK_HAS_WINDOWS_H 1
#    endif
#  endif
#  ifdef VARX_SDK_HAS_WINDOWS_H
#    ifndef WIN32_LEAN_AND_MEAN
#      define WIN32_LEAN_AND_MEAN
#    endif
#    include <windows.h>
#  else
// Where no Windows headers are at hand (code compiled in the simulator's ABI on
// its own), the few Windows types the SDK speaks in, exactly as windows.h
// declares them (STRICT handles), so that they decorate the same way.
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HDC__;
typedef HDC__* HDC;
struct HWND__;
typedef HWND__* HWND;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
typedef unsigned long DWORD;
typedef unsigned short WORD;
typedef unsigned char BYTE;
typedef long LONG;
typedef unsigned int UINT;
typedef int BOOL;
typedef wchar_t* LPWSTR;
typedef struct tagRECT { LONG left, top, right, bottom; } RECT, *LPRECT;
typedef struct tagSIZE { LONG cx, cy; } SIZE, *LPSIZE;
#    ifdef _WIN64
typedef unsigned __int64 WPARAM;
typedef __int64 LPARAM;
typedef __int64 LRESULT;
#    else
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef long LRESULT;
#    endif
#  endif
// The host's side (the simulator, or our stand-in) defines what plug-ins import.
#  ifdef ORBITER_HOST_BUILD
#    define OAPIFUNC
#  else
#    define OAPIFUNC __declspec(dllimport)
#  endif
// A plug-in's entry points. A plug-in compiled in the simulator's ABI but linked
// by MinGW's linker, which misreads that compiler's export directives, lists
// them in a .def instead (VARX_EXPORTS_BY_DEF).
#  ifdef VARX_EXPORTS_BY_DEF
#    define DLLCLBK extern "C"
#  else
#    define DLLCLBK extern "C" __declspec(dllexport)
#  endif
#else
// Outside Windows the host's entry points are plain default-visibility symbols,
// and the Windows types the SDK speaks in come from the kit's own windows.h
// (posix/), with the widths Windows gives them.
#  define OAPIFUNC __attribute__((visibility("default")))
#  define DLLCLBK extern "C" __attribute__((visibility("default")))
#  include "posix/windows.h"
#endif

// The message procedures' result: an int in the simulator's 32-bit edition, a
// pointer-wide LRESULT in its 64-bit edition (and here outside Windows), so that
// it can carry the address of a new MFD.
#if defined(_WIN32) && !defined(_WIN64)
#  define OAPI_MSGTYPE int
#else
#  define OAPI_MSGTYPE LRESULT
#endif

// Opaque handles: the addresses of the host's own records.
typedef void* OBJHANDLE;
typedef void* FILEHANDLE;
typedef void* SURFHANDLE;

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

// Object queries. oapiGetObjectType reads through the handle: a stale one faults.
OAPIFUNC int oapiGetObjectType(OBJHANDLE hObj);
OAPIFUNC VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel);
OAPIFUNC VESSEL* oapiGetFocusInterface();

// Appends one line to the host's log file.
OAPIFUNC void oapiWriteLog(char* line);
// The host's debug line: a writable buffer of 256 characters, shown by the host;
// the second form writes a text into it.
OAPIFUNC char* oapiDebugString();
OAPIFUNC void oapiDebugString(const char* str);

#endif
