// The kit's windows.h, for add-on sources written for the simulator and built on
// Linux against the stand-in host. Such sources begin with #include <windows.h>
// and use a few of its types and macros; this gives them exactly those, with the
// widths Windows gives them, and turns the calling-convention decorations into
// nothing. It is only ever on the include path of builds for Linux: the Windows
// builds see Windows' own header.
#ifndef VARX_KIT_WINDOWS_H
#define VARX_KIT_WINDOWS_H

#ifdef _WIN32
#  error "the kit's windows.h is for builds on Linux; on Windows use the system's own"
#endif

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <wchar.h>

#ifndef STRICT
#  define STRICT 1
#endif

// Calling conventions and decorations: one convention here, so none of them means anything.
#ifndef __stdcall
#  define __stdcall
#endif
#ifndef __cdecl
#  define __cdecl
#endif
#define WINAPI
#define APIENTRY
#define CALLBACK
#define PASCAL
#define FAR
#define NEAR
#define CONST const

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// On 64-bit Linux a long has 64 bits, while Windows keeps it at 32, so DWORD, LONG and ULONG are
// spelled by fixed width. Spelled as long, they would widen RECT, POINT and LOGFONTA and move the
// point where their arithmetic wraps.
typedef uint32_t DWORD;
typedef int INT;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int64_t __int64;
// The _PTR types and the message parameters are as wide as a pointer, so a handle cast to one and
// back survives. A DWORD would lose its upper half on a 64-bit build.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* PVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef wchar_t WCHAR;
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCWSTR;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef DWORD COLORREF;

// Handles: opaque pointers, one type for all (STRICT's distinct types would only
// matter to overloads, and none of the SDK's overloads tells handles apart).
typedef void* HANDLE;
// As each handle is a void*, an HPEN or HFONT passes as an HGDIOBJ without a cast, and the
// compiler does not notice a pen given where a brush belongs.
typedef HANDLE HINSTANCE;
typedef HINSTANCE HMODULE;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HBITMAP;
typedef HANDLE HFONT;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HICON;
typedef HANDLE HMENU;
typedef HANDLE HGDIOBJ;
typedef HANDLE HRGN;

typedef struct tagRECT {
    LONG left, top, right, bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;
typedef struct tagPOINT {
    LONG x, y;
} POINT, *LPPOINT;
typedef struct tagSIZE {
    LONG cx, cy;
} SIZE, *LPSIZE;

#ifndef TRUE
#  define TRUE 1
#endif
#ifndef FALSE
#  define FALSE 0
#endif
#ifndef MAX_PATH
#  define MAX_PATH 260
#endif

#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// The shift binds tighter than the |, so b alone moves up: MAKEWORD(0x34, 0x12) is 0x1200 | 0x34 =
// 0x1234. Each argument is cut to a byte first, so stray upper bits cannot spill into the other
// half.
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | ((WORD)((BYTE)(b))) << 8))
// The high word becomes a DWORD before the shift, since 0x8000 shifted by 16 as an int would reach
// the sign bit. The result is signed: MAKELONG(1, 0x8000) has the bits 0x80000001 and is negative.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))
// The DWORD step drops the sign before widening. MAKEWPARAM(0, 0x8000) gives 0x80000000; straight
// from LONG it would extend to 0xFFFFFFFF80000000 on a 64-bit build.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// Red sits in the lowest byte: RGB(255, 128, 0) is 0xFF | 0x8000 | 0 = 0x0080FF. Arguments are cut
// to a byte, not clamped, so 256 becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// ---- The GDI that MFDs draw with ----------------------------------------------
// The stand-in host implements these on the device context it hands an MFD's
// Update(HDC), into the record of the redraw that `mfd show` and `mfd png` read;
// a device context of any other making draws nothing. Colours are 0x00BBGGRR.
#ifdef __cplusplus
#  define VARX_KIT_EXTERN_C extern "C"
#else
#  define VARX_KIT_EXTERN_C
#endif
// C linkage gives caller and host the same unmangled name, and default visibility keeps the symbol
// exported even where the build hides symbols by default, so a separately built library can bind
// to it.
#define VARX_KIT_GDI VARX_KIT_EXTERN_C __attribute__((visibility("default")))

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// The alignments are fields, not single flags: TA_CENTER (6) contains TA_RIGHT's bit (2), and
// TA_BASELINE (24) contains TA_BOTTOM's (8). Mask with the widest value and compare for equality;
// testing align & TA_RIGHT would also accept centred text.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TRANSPARENT 1
#define OPAQUE 2
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
#define HGDI_ERROR ((HANDLE)(intptr_t)-1)

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// Families are multiples of 16, which leaves the low bits to the pitch, so both share one byte:
// FIXED_PITCH | FF_MODERN is 49.
#define FF_DONTCARE 0
#define FF_ROMAN 16
#define FF_SWISS 32
#define FF_MODERN 48
#define FF_SCRIPT 64
#define FF_DECORATIVE 80
#define LF_FACESIZE 32

typedef struct tagLOGFONTA {
    LONG lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    BYTE lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision, lfQuality,
        lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, LOGFONT, *LPLOGFONTA, *LPLOGFONT;

VARX_KIT_GDI HGDIOBJ GetStockObject(int object);
VARX_KIT_GDI HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
VARX_KIT_GDI BOOL DeleteObject(HGDIOBJ object);
VARX_KIT_GDI HPEN CreatePen(int style, int width, COLORREF colour);
VARX_KIT_GDI HBRUSH CreateSolidBrush(COLORREF colour);
VARX_KIT_GDI HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                               DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                               DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
VARX_KIT_GDI HFONT CreateFontIndirectA(const LOGFONTA* font);
VARX_KIT_GDI COLORREF SetTextColor(HDC hdc, COLORREF colour);
VARX_KIT_GDI COLORREF GetTextColor(HDC hdc);
VARX_KIT_GDI COLORREF SetBkColor(HDC hdc, COLORREF colour);
VARX_KIT_GDI int SetBkMode(HDC hdc, int mode);
VARX_KIT_GDI UINT SetTextAlign(HDC hdc, UINT align);
VARX_KIT_GDI BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
VARX_KIT_GDI BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size);
VARX_KIT_GDI BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
VARX_KIT_GDI BOOL LineTo(HDC hdc, int x, int y);
VARX_KIT_GDI BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
VARX_KIT_GDI BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
VARX_KIT_GDI BOOL Polygon(HDC hdc, const POINT* points, int count);
VARX_KIT_GDI BOOL Polyline(HDC hdc, const POINT* points, int count);
VARX_KIT_GDI BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
// The points of all lines lie end to end in one array, and counts says how many belong to each:
// counts {2, 3} draws points 0 to 1, then 2 to 4.
VARX_KIT_GDI BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD lines);
VARX_KIT_GDI BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
VARX_KIT_GDI COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
VARX_KIT_GDI int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
VARX_KIT_GDI BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
// These rename the bare word wherever it appears after this header, a class's own method called
// TextOut included, so its declaration and its callers must both see the macro or neither.
#define TextOut TextOutA
#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
#define GetTextExtentPoint32 GetTextExtentPoint32A

// ---- Memory and strings, as Microsoft's library spells them ---------------------
#define ZeroMemory(d, n) memset((d), 0, (n))
#define SecureZeroMemory(d, n) memset((d), 0, (n))
// The size comes before the value here, the reverse of memset, so the macro swaps them.
#define FillMemory(d, n, v) memset((d), (v), (n))
#define CopyMemory(d, s, n) memcpy((d), (s), (n))
#define MoveMemory(d, s, n) memmove((d), (s), (n))
#ifndef _countof
// Right for true arrays only. A pointer compiles too, but yields the pointer's size divided by the
// element's, whatever it points to.
#  define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif
typedef int errno_t;

// The C library's Microsoft spellings that such sources use.
#define _stricmp strcasecmp
#define _strnicmp strncasecmp
#define stricmp strcasecmp
#define strnicmp strncasecmp
// When snprintf cuts, it still terminates the text and returns the length the whole would have
// had, so a cut shows as a result of at least the size.
#define _snprintf snprintf
#define _vsnprintf vsnprintf
#define _strdup strdup

// The bounded forms: they cut what does not fit (and answer -1, or the
// error number), where Microsoft's would call its invalid-parameter handler.
static inline int vsprintf_s(char* buffer, size_t size, const char* format, va_list args) {
    if (buffer == NULL || size == 0) return -1;
    // n is the length of the whole text, even when less was written. With size 4, "abc" gives 3
    // and is returned; "abcd" gives 4, leaves "abc" in the buffer and returns -1.
    const int n = vsnprintf(buffer, size, format, args);
    return n >= 0 && (size_t)n < size ? n : -1;
}
static inline int sprintf_s(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Variable arguments cannot be passed on to another variadic function, so the formatting lives
    // in the va_list form and the variadic ones call that.
    const int n = vsprintf_s(buffer, size, format, args);
    va_end(args);
    return n;
}
static inline int _snprintf_s(char* buffer, size_t size, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The bound is count characters plus the terminator: count 3 in a buffer of 10 writes at most
    // 4 bytes. Comparing before adding keeps a count of (size_t)-1 from wrapping to 0; it falls
    // back to size.
    const int n = vsprintf_s(buffer, count < size ? count + 1 : size, format, args);
    va_end(args);
    return n;
}
static inline errno_t strncpy_s(char* dest, size_t size, const char* src, size_t count) {
    if (dest == NULL || size == 0) return 22;
    if (src == NULL) {
        dest[0] = '\0';
        return 22;
    }
    size_t n = 0;
    // The count is tested before src[n] is read, so a source without a terminator is fine if it
    // holds count characters. Testing n + 1 leaves one byte for the terminator.
    while (n < count && n + 1 < size && src[n] != '\0') {
        dest[n] = src[n];
        ++n;
    }
    dest[n] = '\0';
    // Characters left over within count mean that the size ended the loop. "abcdef" into 4 bytes
    // with count 10 stores "abc" and returns 34; with count 3 it stores the same and returns 0.
    return n < count && src[n] != '\0' ? 34 : 0;
}
static inline errno_t strcpy_s(char* dest, size_t size, const char* src) {
    return strncpy_s(dest, size, src, (size_t)-1);
}
static inline errno_t strcat_s(char* dest, size_t size, const char* src) {
    if (dest == NULL || size == 0) return 22;
    // strnlen stops at size, so a dest without a terminator is detected, not read past, and is
    // left as it was.
    const size_t used = strnlen(dest, size);
    if (used == size) return 22;
    // Copying starts on the old terminator with the room that is left. In 8 bytes holding "abc", 5
    // remain, so "defgh" is cut to "defg" and 34 comes back. A null src rewrites the terminator
    // and keeps the old text.
    return strncpy_s(dest + used, size - used, src, (size_t)-1);
}
static inline errno_t strncat_s(char* dest, size_t size, const char* src, size_t count) {
    if (dest == NULL || size == 0) return 22;
    const size_t used = strnlen(dest, size);
    if (used == size) return 22;
    // count limits what is taken from src, not the length of the joined text.
    return strncpy_s(dest + used, size - used, src, count);
}
#ifdef __cplusplus
// The forms that take the size from the array, as Microsoft's C++ library gives them.
template <size_t N>
inline int sprintf_s(char (&buffer)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Four arguments select the sized form above. N comes from the array's type, so a plain
    // pointer does not match this template and has to bring its size.
    const int n = vsprintf_s(buffer, N, format, args);
    va_end(args);
    return n;
}
template <size_t N>
inline int vsprintf_s(char (&buffer)[N], const char* format, va_list args) {
    return vsprintf_s(buffer, N, format, args);
}
template <size_t N>
inline errno_t strcpy_s(char (&dest)[N], const char* src) {
    return strcpy_s(dest, N, src);
}
template <size_t N>
inline errno_t strcat_s(char (&dest)[N], const char* src) {
    return strcat_s(dest, N, src);
}
template <size_t N>
inline errno_t strncpy_s(char (&dest)[N], const char* src, size_t count) {
    return strncpy_s(dest, N, src, count);
}
#endif

#endif
