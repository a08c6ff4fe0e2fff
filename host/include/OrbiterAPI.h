// Our declarations of the simulator's SDK: basic types, object queries and the
// host services that add-on modules call. Written to the SDK's published names,
// forms and binary layout, so that module code written against these headers
// compiles unchanged against the simulator's own SDK, and so that code compiled
// from them in the simulator's C++ ABI (Microsoft's) links to orbiter.exe.
//
// What the published header brings in comes with it (add-on sources call sin,
// sprintf or std::vector with no include of their own): the C and C++ library
// headers below and Lua's C interface. Our own objects compiled in the
// simulator's ABI have no C++ library (clang's Microsoft target, freestanding):
// their build defines VARX_SDK_FREESTANDING, and they get none of these.
#ifndef ORBITERAPI_H
#define ORBITERAPI_H

// Microsoft's library without its warnings about the C string functions.
#ifndef _CRT_SECURE_NO_DEPRECATE
#  define _CRT_SECURE_NO_DEPRECATE
#endif

#include <stddef.h>
#include <stdint.h>
#include <float.h>
#if defined(__cplusplus) && !defined(VARX_SDK_FREESTANDING)
#  include <math.h>
#  include <stdio.h>
#  include <stdlib.h>
#  include <string.h>
#  include <fstream>
#  include <string>
#  include <vector>
#  include <algorithm>
#endif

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
struct HFONT__;
typedef HFONT__* HFONT;
struct HPEN__;
typedef HPEN__* HPEN;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
typedef unsigned long DWORD;
typedef unsigned short WORD;
typedef unsigned char BYTE;
typedef long LONG;
typedef unsigned int UINT;
typedef int BOOL;
typedef wchar_t* LPWSTR;
#    ifdef _WIN64
typedef __int64 INT_PTR;
#    else
typedef int INT_PTR;
#    endif
typedef struct tagRECT { LONG left, top, right, bottom; } RECT, *LPRECT;
typedef struct tagSIZE { LONG cx, cy; } SIZE, *LPSIZE;
typedef struct tagPOINT { LONG x, y; } POINT, *LPPOINT;
#    ifdef _WIN64
typedef unsigned __int64 WPARAM;
typedef unsigned __int64 UINT_PTR;
typedef __int64 LPARAM;
typedef __int64 LRESULT;
#    else
typedef unsigned int WPARAM;
typedef unsigned int UINT_PTR;
typedef long LPARAM;
typedef long LRESULT;
#    endif
typedef INT_PTR(__stdcall* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
#  endif
#  define DLLEXPORT __declspec(dllexport)
#  define DLLIMPORT __declspec(dllimport)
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
#  define DLLEXPORT __attribute__((visibility("default")))
#  define DLLIMPORT
#  define OAPIFUNC __attribute__((visibility("default")))
#  define DLLCLBK extern "C" __attribute__((visibility("default")))
#  include "posix/windows.h"
// A dialog's message procedure (oapiOpenDialog).
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
#endif

// The message procedures' result: an int in the simulator's 32-bit edition, a
// pointer-wide LRESULT in its 64-bit edition (and here outside Windows), so that
// it can carry the address of a new MFD.
#if defined(_WIN32) && !defined(_WIN64)
#  define OAPI_MSGTYPE int
#else
#  define OAPI_MSGTYPE LRESULT
#endif

// The simulator embeds Lua 5.1 and hands modules its interpreters (oapiGetLua,
// VMSG_LUAINTERPRETER): its C interface comes with this header where the
// machine has it (Debian's liblua5.1-0-dev), else only the interpreter's type.
#if defined(__cplusplus) && !defined(VARX_SDK_FREESTANDING) && __has_include(<lua5.1/lua.h>)
extern "C" {
#  include "lua/lua.h"
}
#else
typedef struct lua_State lua_State;
#endif

// Opaque handles: the addresses of the host's own records.
typedef void* OBJHANDLE;
typedef void* FILEHANDLE;
typedef void* SURFHANDLE;
typedef void* THRUSTER_HANDLE;
typedef void* THGROUP_HANDLE;
typedef void* PROPELLANT_HANDLE;
typedef void* DOCKHANDLE;
typedef void* ATTACHMENTHANDLE;
typedef void* ANIMATIONCOMPONENT_HANDLE;
typedef void* AIRFOILHANDLE;
typedef void* CTRLSURFHANDLE;
typedef void* PSTREAM_HANDLE;
typedef void* MESHHANDLE;
typedef int* DEVMESHHANDLE;   // a mesh of a vessel's visual, as the graphics client holds it
typedef void* VISHANDLE;
typedef void* NAVHANDLE;
typedef void* PANELHANDLE;
typedef void* LIGHTEMITTERHANDLE;
typedef void* SUPERVESSELHANDLE;
typedef void* INTERPRETERHANDLE;
typedef void* LAUNCHPADITEM_HANDLE;
typedef void* NOTEHANDLE;
typedef void* ELEVHANDLE;

typedef union VECTOR3 {
    double data[3];
    struct { double x, y, z; };
} VECTOR3;

typedef union VECTOR4 {
    double data[4];
    struct { double x, y, z, w; };
} VECTOR4;

typedef union MATRIX3 {
    double data[9];
    struct { double m11, m12, m13, m21, m22, m23, m31, m32, m33; };
} MATRIX3;

typedef union MATRIX4 {
    double data[16];
    struct { double m11, m12, m13, m14, m21, m22, m23, m24,
                    m31, m32, m33, m34, m41, m42, m43, m44; };
} MATRIX4;

#ifdef __cplusplus
const double PI = 3.14159265358979323846;
const double PI05 = 1.57079632679489661923;   // PI / 2
const double PI2 = 6.28318530717958647693;    // 2 PI
const double RAD = PI / 180.0;                // degrees to radians
const double DEG = 180.0 / PI;                // radians to degrees
const double C0 = 299792458.0;                // speed of light in vacuum [m/s]
const double TAUA = 499.004783806;            // light travel time for 1 AU [s]
const double AU = 1.49597870691e11;           // astronomical unit [m]
const double GGRAV = 6.67259e-11;             // gravitational constant [m^3 kg^-1 s^-2]
const double G = 9.81;                        // gravitational acceleration at Earth's surface [m/s^2]
const double ATMP = 101.4e3;                  // atmospheric pressure at Earth's sea level [Pa]
const double ATMD = 1.293;                    // atmospheric density at Earth's sea level [kg/m^3]
const DWORD MAXTEX = 1;                       // extra textures of a mesh group (MESHGROUPEX)
const UINT ALLDOCKS = (UINT)-1;               // every docking port (VESSEL::Undock)

// An angle brought into [-PI, PI), and into [0, 2 PI). The helpers' arithmetic
// is the compiler's own (__builtin_*), which needs no library header, so that
// they serve the freestanding builds as well.
inline double normangle(double angle) {
    double a = __builtin_fmod(angle, PI2);
    return a >= PI ? a - PI2 : a < -PI ? a + PI2 : a;
}
inline double posangle(double angle) {
    double a = __builtin_fmod(angle, PI2);
    return a >= 0.0 ? a : a + PI2;
}
#endif

// Object type codes answered by oapiGetObjectType.
#define OBJTP_INVALID   0
#define OBJTP_GENERIC   1
#define OBJTP_CBODY     2
#define OBJTP_STAR      3
#define OBJTP_PLANET    4
#define OBJTP_VESSEL   10
#define OBJTP_SURFBASE 20

// Manual control modes and devices (VESSEL::GetManualControlLevel).
#define MANCTRL_ATTMODE   0
#define MANCTRL_REVMODE   1
#define MANCTRL_ROTMODE   2
#define MANCTRL_LINMODE   3
#define MANCTRL_ANYMODE   4
#define MANCTRL_KEYBOARD  0
#define MANCTRL_JOYSTICK  1
#define MANCTRL_ANYDEVICE 2

// The axis a control surface acts on (VESSEL::CreateControlSurface).
#define AIRCTRL_AXIS_AUTO 0
#define AIRCTRL_AXIS_YPOS 1
#define AIRCTRL_AXIS_YNEG 2
#define AIRCTRL_AXIS_XPOS 3
#define AIRCTRL_AXIS_XNEG 4

// Attitude (RCS) modes and navigation modes.
#define RCS_NONE 0
#define RCS_ROT  1
#define RCS_LIN  2
#define NAVMODE_KILLROT    1
#define NAVMODE_HLEVEL     2
#define NAVMODE_PROGRADE   3
#define NAVMODE_RETROGRADE 4
#define NAVMODE_NORMAL     5
#define NAVMODE_ANTINORMAL 6
#define NAVMODE_HOLDALT    7

// When a mesh is shown (VESSEL::SetMeshVisibilityMode).
#define MESHVIS_NEVER    0x00
#define MESHVIS_EXTERNAL 0x01
#define MESHVIS_COCKPIT  0x02
#define MESHVIS_ALWAYS   (MESHVIS_EXTERNAL | MESHVIS_COCKPIT)
#define MESHVIS_VC       0x04
#define MESHVIS_EXTPASS  0x10

// ---- The interface's constants, in the published order -------------------------------
#define RENDERTGT_NONE ((SURFHANDLE)-1)
#define RENDERTGT_MAINWINDOW 0

#define OAPISURFACE_TEXTURE 0x0001
#define OAPISURFACE_RENDERTARGET 0x0002
#define OAPISURFACE_GDI 0x0004
#define OAPISURFACE_SKETCHPAD 0x0008
#define OAPISURFACE_MIPMAPS 0x0010
#define OAPISURFACE_NOMIPMAPS 0x0020
#define OAPISURFACE_ALPHA 0x0040
#define OAPISURFACE_NOALPHA 0x0080
#define OAPISURFACE_UNCOMPRESS 0x0100
#define OAPISURFACE_SYSMEM 0x0200
#define OAPISURFACE_RENDER3D 0x0400
#define OAPISURFACE_ANTIALIAS 0x0800
#define OAPISURFACE_SHARED 0x1000

#define OAPINOTIF_SUCCESS 0
#define OAPINOTIF_WARNING 1
#define OAPINOTIF_ERROR 2
#define OAPINOTIF_INFO 3

#define EXHAUST_CONSTANTLEVEL 0x0001
#define EXHAUST_CONSTANTPOS 0x0002
#define EXHAUST_CONSTANTDIR 0x0004

#define BEACONSHAPE_COMPACT 0
#define BEACONSHAPE_DIFFUSE 1
#define BEACONSHAPE_STAR 2

#define VS_FUELRESET 0x00000001
#define VS_FUELLIST 0x00000002
#define VS_THRUSTRESET 0x00000004
#define VS_THRUSTLIST 0x00000008
#define VS_DOCKINFOLIST 0x00000010

#define LISTENTRY_SUBITEM 0x01
#define LISTENTRY_INACTIVE 0x02
#define LISTENTRY_SEPARATOR 0x04

#define LIST_UPENTRY 0x01

#define LISTCLBK_CANCEL 0x00
#define LISTCLBK_SELECT 0x01
#define LISTCLBK_SUBITEM 0x02
#define LISTCLBK_UPLIST 0x03

#define MFD_SHOWMODELABELS 0x0001
#define MFD_TRANSPARENT_WHEN_OFF 0x0002

#define NAVBIT_KILLROT 0x01
#define NAVBIT_HLEVEL 0x02
#define NAVBIT_PROGRADE 0x04
#define NAVBIT_RETROGRADE 0x08
#define NAVBIT_NORMAL 0x10
#define NAVBIT_ANTINORMAL 0x20
#define NAVBIT_HOLDALT 0x40

#define COCKPIT_GENERIC 1
#define COCKPIT_PANELS 2
#define COCKPIT_VIRTUAL 3

#define CAM_COCKPIT 0
#define CAM_TARGETRELATIVE 1
#define CAM_ABSDIRECTION 2
#define CAM_GLOBALFRAME 3
#define CAM_TARGETTOOBJECT 4
#define CAM_TARGETFROMOBJECT 5
#define CAM_GROUNDOBSERVER 6

#define PROP_ORBITAL 0x0F
#define PROP_ORBITAL_ELEMENTS 0x00
#define PROP_ORBITAL_FIXEDSTATE 0x01
#define PROP_ORBITAL_FIXEDSURF 0x02
#define PROP_SORBITAL 0xF0
#define PROP_SORBITAL_ELEMENTS (0x0 << 4)
#define PROP_SORBITAL_FIXEDSTATE (0x1 << 4)
#define PROP_SORBITAL_FIXEDSURF (0x2 << 4)
#define PROP_SORBITAL_DESTROY (0x3 << 4)

#define USRINPUT_NEEDANSWER 1

#define HUD_NONE 0
#define HUD_ORBIT 1
#define HUD_SURFACE 2
#define HUD_DOCKING 3

#define MFD_REFRESHBUTTONS -1
#define MFD_NONE 0
#define MFD_ORBIT 1
#define MFD_SURFACE 2
#define MFD_MAP 3
#define MFD_HSI 4
#define MFD_LANDING 5
#define MFD_DOCKING 6
#define MFD_OPLANEALIGN 7
#define MFD_OSYNC 8
#define MFD_TRANSFER 9
#define MFD_COMMS 10
#define MFD_USERTYPE 64

#define BUILTIN_MFD_MODES 10

#define MAXMFD 12

#define MFD_LEFT 0
#define MFD_RIGHT 1
#define MFD_USER1 2
#define MFD_USER2 3
#define MFD_USER3 4
#define MFD_USER4 5
#define MFD_USER5 6
#define MFD_USER6 7
#define MFD_USER7 8
#define MFD_USER8 9
#define MFD_USER9 10
#define MFD_USER10 11

#define PANEL_LEFT 0
#define PANEL_RIGHT 1
#define PANEL_UP 2
#define PANEL_DOWN 3
#define PANEL_REDRAW_NEVER 0x0000
#define PANEL_REDRAW_ALWAYS 0x0001
#define PANEL_REDRAW_MOUSE 0x0002
#define PANEL_REDRAW_INIT 0x0003
#define PANEL_REDRAW_USER 0x0004
#define PANEL_REDRAW_GDI 0x1000
#define PANEL_REDRAW_SKETCHPAD 0x2000
#define PANEL_MOUSE_IGNORE 0x00
#define PANEL_MOUSE_LBDOWN 0x01
#define PANEL_MOUSE_RBDOWN 0x02
#define PANEL_MOUSE_LBUP 0x04
#define PANEL_MOUSE_RBUP 0x08
#define PANEL_MOUSE_LBPRESSED 0x10
#define PANEL_MOUSE_RBPRESSED 0x20
#define PANEL_MOUSE_DOWN 0x03
#define PANEL_MOUSE_UP 0x0C
#define PANEL_MOUSE_PRESSED 0x30
#define PANEL_MOUSE_ONREPLAY 0x40
#define PANEL_MAP_NONE 0x00
#define PANEL_MAP_BACKGROUND 0x01
#define PANEL_MAP_CURRENT 0x02
#define PANEL_MAP_BGONREQUEST 0x03
#define PANEL_MAP_DIRECT 0x04
#define PANEL_ATTACH_BOTTOM 0x0001
#define PANEL_ATTACH_TOP 0x0002
#define PANEL_ATTACH_LEFT 0x0004
#define PANEL_ATTACH_RIGHT 0x0008
#define PANEL_MOVEOUT_BOTTOM 0x0010
#define PANEL_MOVEOUT_TOP 0x0020
#define PANEL_MOVEOUT_LEFT 0x0040
#define PANEL_MOVEOUT_RIGHT 0x0080

#define SURF_NO_CK 0xFFFFFFFF
#define SURF_PREDEF_CK 0xFFFFFFFE
#define SURF_NO_ROTATION ((DWORD)-1)
#define SURF_HMIRROR ((DWORD)-2)
#define SURF_VMIRROR ((DWORD)-3)
#define SURF_ROTATE_90 ((DWORD)-4)
#define SURF_ROTATE_180 ((DWORD)-5)
#define SURF_ROTATE_270 ((DWORD)-6)

#define DLG_ALLOWMULTI 0x1
#define DLG_CAPTIONCLOSE 0x2
#define DLG_CAPTIONHELP 0x4
#define DLG_CB_TWOSTATE 0x1

// Messages to a mode's message procedure (UINT msg, UINT mfd, WPARAM, LPARAM).
// OPENEDEX comes first, with the MFDMODEOPENSPEC* in WPARAM and the VESSEL* in
// LPARAM; when the procedure answers 0, OPENED follows, with the width in the low
// and the height in the high 16 bits of WPARAM. Either answers the new MFD's
// address. CLOSED tells that the MFD at position mfd is about to go.
#define OAPI_MSG_MFD_OPENED 1
#define OAPI_MSG_MFD_CLOSED 2
#define OAPI_MSG_MFD_UPDATE 3
#define OAPI_MSG_MFD_OPENEDEX 4

#define VMSG_LUAINTERPRETER 0x0001
#define VMSG_LUAINSTANCE 0x0002
#define VMSG_USER 0x1000

#define TRANSMITTER_NONE 0
#define TRANSMITTER_VOR 1
#define TRANSMITTER_VTOL 2
#define TRANSMITTER_ILS 3
#define TRANSMITTER_IDS 4
#define TRANSMITTER_XPDR 5

#define OBJPRM_PLANET_SURFACEMAXLEVEL 0x0001
#define OBJPRM_PLANET_SURFACERIPPLE 0x0002
#define OBJPRM_PLANET_HAZEEXTENT 0x0003
#define OBJPRM_PLANET_HAZEDENSITY 0x0004
#define OBJPRM_PLANET_HAZESHIFT 0x0005
#define OBJPRM_PLANET_HAZECOLOUR 0x0006
#define OBJPRM_PLANET_FOGPARAM 0x0007
#define OBJPRM_PLANET_SHADOWCOLOUR 0x0008
#define OBJPRM_PLANET_HASCLOUDS 0x0009
#define OBJPRM_PLANET_CLOUDALT 0x000A
#define OBJPRM_PLANET_CLOUDROTATION 0x000B
#define OBJPRM_PLANET_CLOUDSHADOWCOL 0x000C
#define OBJPRM_PLANET_CLOUDMICROTEX 0x000D
#define OBJPRM_PLANET_CLOUDMICROALTMIN 0x000E
#define OBJPRM_PLANET_CLOUDMICROALTMAX 0x000F
#define OBJPRM_PLANET_HASRINGS 0x0010
#define OBJPRM_PLANET_RINGMINRAD 0x0011
#define OBJPRM_PLANET_RINGMAXRAD 0x0012
#define OBJPRM_PLANET_ATTENUATIONALT 0x0013
#define OBJPRM_PLANET_TILEENGINE 0x0014
#define OBJPRM_PLANET_CLOUDTILEENGINE 0x0015
#define OBJPRM_PLANET_ATMTINTCOLOUR 0x0016
#define OBJPRM_PLANET_CLOUDMAXLEVEL 0x0017
#define OBJPRM_PLANET_CLOUDOVERSATURATE 0x0018
#define OBJPRM_PLANET_HORIZONEXCESS 0x0019
#define OBJPRM_PLANET_TILEBBEXCESS 0x001A
#define OBJPRM_PLANET_MINELEVATION 0x001B
#define OBJPRM_PLANET_ELEVRESOLUTION 0x001D
#define OBJPRM_PLANET_LABELENGINE 0x001E
#define OBJPRM_PLANET_MAXELEVATION 0x001F

#define oapiWriteLogError(format, ...) __writeLogError(__FUNCTION__, __FILE__, __LINE__, format, __VA_ARGS__)

#define OPTCAT_CELSPHERE 0x0001
#define OPTCAT_PLANETARIUM 0x0002
#define OPTCAT_INSTRUMENT 0x0003
#define OPTCAT_VESSEL 0x0004
#define OPTCAT_JOYSTICK 0x0005

#define OPTITEM_CELSPHERE_ACTIVATESTARDOTS 0x0001
#define OPTITEM_CELSPHERE_STARDISPLAYPARAM 0x0002
#define OPTITEM_CELSPHERE_ACTIVATESTARIMAGE 0x0003
#define OPTITEM_CELSPHERE_STARIMAGECHANGED 0x0004
#define OPTITEM_CELSPHERE_ACTIVATEBGIMAGE 0x0005
#define OPTITEM_CELSPHERE_BGIMAGECHANGED 0x0006
#define OPTITEM_CELSPHERE_BGIMAGEBRIGHTNESS 0x0007
#define OPTITEM_PLANETARIUM_DISPFLAG 0x0001
#define OPTITEM_INSTRUMENT_MFDUPDATEINTERVAL 0x0001
#define OPTITEM_INSTRUMENT_MFDGENERICSIZE 0x0002
#define OPTITEM_INSTRUMENT_MFDGENERICTRANSP 0x0003
#define OPTITEM_INSTRUMENT_MFDVCSIZE 0x0004
#define OPTITEM_INSTRUMENT_PANELSCROLLSPEED 0x0005
#define OPTITEM_INSTRUMENT_PANELSCALE 0x0006
#define OPTITEM_VESSEL_LIMITEDFUEL 0x0001
#define OPTITEM_VESSEL_PADREFUEL 0x0002
#define OPTITEM_JOYSTICK_DEVICE 0x0001
#define OPTITEM_JOYSTICK_PARAM 0x0002

#define OAPI_LKEY_CockpitRotateLeft 0
#define OAPI_LKEY_CockpitRotateRight 1
#define OAPI_LKEY_CockpitRotateUp 2
#define OAPI_LKEY_CockpitRotateDown 3
#define OAPI_LKEY_CockpitDontLean 4
#define OAPI_LKEY_CockpitLeanForward 5
#define OAPI_LKEY_CockpitLeanLeft 6
#define OAPI_LKEY_CockpitLeanRight 7
#define OAPI_LKEY_CockpitResetCam 8
#define OAPI_LKEY_PanelShiftLeft 9
#define OAPI_LKEY_PanelShiftRight 10
#define OAPI_LKEY_PanelShiftUp 11
#define OAPI_LKEY_PanelShiftDown 12
#define OAPI_LKEY_PanelSwitchLeft 13
#define OAPI_LKEY_PanelSwitchRight 14
#define OAPI_LKEY_PanelSwitchUp 15
#define OAPI_LKEY_PanelSwitchDown 16
#define OAPI_LKEY_TrackRotateLeft 17
#define OAPI_LKEY_TrackRotateRight 18
#define OAPI_LKEY_TrackRotateUp 19
#define OAPI_LKEY_TrackRotateDown 20
#define OAPI_LKEY_TrackAdvance 21
#define OAPI_LKEY_TrackRetreat 22
#define OAPI_LKEY_GroundTiltLeft 23
#define OAPI_LKEY_GroundTiltRight 24
#define OAPI_LKEY_GroundTiltUp 25
#define OAPI_LKEY_GroundTiltDown 26
#define OAPI_LKEY_IncMainThrust 27
#define OAPI_LKEY_DecMainThrust 28
#define OAPI_LKEY_KillMainRetro 29
#define OAPI_LKEY_FullMainThrust 30
#define OAPI_LKEY_FullRetroThrust 31
#define OAPI_LKEY_IncHoverThrust 32
#define OAPI_LKEY_DecHoverThrust 33
#define OAPI_LKEY_RCSEnable 34
#define OAPI_LKEY_RCSMode 35
#define OAPI_LKEY_RCSPitchUp 36
#define OAPI_LKEY_RCSPitchDown 37
#define OAPI_LKEY_RCSYawLeft 38
#define OAPI_LKEY_RCSYawRight 39
#define OAPI_LKEY_RCSBankLeft 40
#define OAPI_LKEY_RCSBankRight 41
#define OAPI_LKEY_RCSUp 42
#define OAPI_LKEY_RCSDown 43
#define OAPI_LKEY_RCSLeft 44
#define OAPI_LKEY_RCSRight 45
#define OAPI_LKEY_RCSForward 46
#define OAPI_LKEY_RCSBack 47
#define OAPI_LKEY_LPRCSPitchUp 48
#define OAPI_LKEY_LPRCSPitchDown 49
#define OAPI_LKEY_LPRCSYawLeft 50
#define OAPI_LKEY_LPRCSYawRight 51
#define OAPI_LKEY_LPRCSBankLeft 52
#define OAPI_LKEY_LPRCSBankRight 53
#define OAPI_LKEY_LPRCSUp 54
#define OAPI_LKEY_LPRCSDown 55
#define OAPI_LKEY_LPRCSLeft 56
#define OAPI_LKEY_LPRCSRight 57
#define OAPI_LKEY_LPRCSForward 58
#define OAPI_LKEY_LPRCSBack 59
#define OAPI_LKEY_NMHoldAltitude 60
#define OAPI_LKEY_NMHLevel 61
#define OAPI_LKEY_NMPrograde 62
#define OAPI_LKEY_NMRetrograde 63
#define OAPI_LKEY_NMNormal 64
#define OAPI_LKEY_NMAntinormal 65
#define OAPI_LKEY_NMKillrot 66
#define OAPI_LKEY_Undock 67
#define OAPI_LKEY_IncElevatorTrim 68
#define OAPI_LKEY_DecElevatorTrim 69
#define OAPI_LKEY_WheelbrakeLeft 70
#define OAPI_LKEY_WheelbrakeRight 71
#define OAPI_LKEY_HUD 72
#define OAPI_LKEY_HUDMode 73
#define OAPI_LKEY_HUDReference 74
#define OAPI_LKEY_HUDTarget 75
#define OAPI_LKEY_HUDColour 76
#define OAPI_LKEY_IncSimSpeed 77
#define OAPI_LKEY_DecSimSpeed 78
#define OAPI_LKEY_IncFOV 79
#define OAPI_LKEY_DecFOV 80
#define OAPI_LKEY_StepIncFOV 81
#define OAPI_LKEY_StepDecFOV 82
#define OAPI_LKEY_MainMenu 83
#define OAPI_LKEY_DlgHelp 84
#define OAPI_LKEY_DlgCamera 85
#define OAPI_LKEY_DlgSimspeed 86
#define OAPI_LKEY_DlgCustomCmd 87
#define OAPI_LKEY_DlgVisHelper 88
#define OAPI_LKEY_DlgRecorder 89
#define OAPI_LKEY_DlgInfo 90
#define OAPI_LKEY_DlgMap 91
#define OAPI_LKEY_ToggleCamInternal 92
#define OAPI_LKEY_ToggleTrackMode 93
#define OAPI_LKEY_TogglePanelMode 94
#define OAPI_LKEY_TogglePlanetarium 95
#define OAPI_LKEY_ToggleLabels 96
#define OAPI_LKEY_ToggleRecPlay 97
#define OAPI_LKEY_Pause 98
#define OAPI_LKEY_Quicksave 99
#define OAPI_LKEY_Quit 100
#define OAPI_LKEY_DlgSelectVessel 101
#define OAPI_LKEY_SelectPrevVessel 102
#define OAPI_LKEY_DlgCapture 103
#define OAPI_LKEY_DlgOptions 104

#define LKEY_COUNT 105

enum THGROUP_TYPE {
    THGROUP_MAIN, THGROUP_RETRO, THGROUP_HOVER,
    THGROUP_ATT_PITCHUP, THGROUP_ATT_PITCHDOWN, THGROUP_ATT_YAWLEFT, THGROUP_ATT_YAWRIGHT,
    THGROUP_ATT_BANKLEFT, THGROUP_ATT_BANKRIGHT, THGROUP_ATT_RIGHT, THGROUP_ATT_LEFT,
    THGROUP_ATT_UP, THGROUP_ATT_DOWN, THGROUP_ATT_FORWARD, THGROUP_ATT_BACK,
    THGROUP_USER = 0x40, THGROUP_USER_LAST = 0xFF
};
enum ENGINETYPE { ENGINE_MAIN, ENGINE_RETRO, ENGINE_HOVER, ENGINE_ATTITUDE };
enum AIRCTRL_TYPE { AIRCTRL_ELEVATOR, AIRCTRL_RUDDER, AIRCTRL_AILERON, AIRCTRL_FLAP, AIRCTRL_ELEVATORTRIM,
                    AIRCTRL_RUDDERTRIM };
enum AIRFOIL_ORIENTATION { LIFT_VERTICAL, LIFT_HORIZONTAL, FORCE_AND_MOMENT };
enum REFFRAME { FRAME_GLOBAL, FRAME_LOCAL, FRAME_REFLOCAL, FRAME_HORIZON };
enum AltitudeMode { ALTMODE_MEANRAD, ALTMODE_GROUND };
enum FileAccessMode { FILE_IN, FILE_OUT, FILE_APP, FILE_IN_ZEROONFAIL };
enum PathRoot { ROOT, CONFIG, SCENARIOS, TEXTURES, TEXTURES2, MESHES, MODULES };

// A vessel's state as the older creation and status calls give it.
typedef struct {
    VECTOR3 rpos;       // position relative to rbody [m]
    VECTOR3 rvel;       // velocity relative to rbody [m/s]
    VECTOR3 vrot;       // angular velocity [rad/s]
    VECTOR3 arot;       // orientation (Euler angles) [rad]
    double fuel;        // fuel level, 0 to 1
    double eng_main;    // main (positive) or retro (negative) level
    double eng_hovr;    // hover level
    OBJHANDLE rbody;    // the body rpos and rvel are relative to
    OBJHANDLE base;     // the base landed at
    int port;           // the landing pad
    int status;         // 0 freeflight, 1 landed
    VECTOR3 vdata[10];
    double fdata[10];
    DWORD flag[10];
} VESSELSTATUS;

// A tank's level, a thruster's level and a docking port's partner in the newer
// form of the state (VESSELSTATUS2), which lists them (VS_FUELLIST and the rest).
struct FUELSPEC {
    DWORD idx;
    double level;
};
struct THRUSTSPEC {
    DWORD idx;
    double level;
};
struct DOCKINFOSPEC {
    DWORD idx;
    DWORD ridx;
    OBJHANDLE rvessel;
};

// The newer form (version 2), with per-tank and per-thruster levels.
typedef struct {
    DWORD version;
    DWORD flag;
    OBJHANDLE rbody;
    OBJHANDLE base;
    int port;
    int status;
    VECTOR3 rpos;
    VECTOR3 rvel;
    VECTOR3 vrot;
    VECTOR3 arot;
    double surf_lng;
    double surf_lat;
    double surf_hdg;
    DWORD nfuel;
    struct FUELSPEC* fuel;
    DWORD nthruster;
    struct THRUSTSPEC* thruster;
    DWORD ndockinfo;
    struct DOCKINFOSPEC* dockinfo;
    DWORD xpdr;
} VESSELSTATUS2;

// Osculating orbital elements.
typedef struct {
    double a;        // semi-major axis [m]
    double e;        // eccentricity
    double i;        // inclination [rad]
    double theta;    // longitude of the ascending node [rad]
    double omegab;   // longitude of periapsis [rad]
    double L;        // mean longitude at the epoch [rad]
} ELEMENTS;

// Parameters derived from the elements.
typedef struct {
    double SMi;   // semi-minor axis [m]
    double PeD;   // periapsis distance [m]
    double ApD;   // apoapsis distance [m]
    double MnA;   // mean anomaly [rad]
    double TrA;   // true anomaly [rad]
    double MnL;   // mean longitude [rad]
    double TrL;   // true longitude [rad]
    double EcA;   // eccentric anomaly [rad]
    double Lec;   // semi-latus rectum [m]
    double T;     // orbit period [s]
    double PeT;   // time to next periapsis [s]
    double ApT;   // time to next apoapsis [s]
} ORBITPARAM;

// A colour with its opacity, each part from 0 to 1.
typedef struct {
    float r, g, b, a;
} COLOUR4;

// An atmosphere's constants (oapiGetPlanetAtmConstants).
typedef struct {
    double p0;          // pressure at mean radius [Pa]
    double rho0;        // density at mean radius [kg/m^3]
    double R;           // specific gas constant [J/(K kg)]
    double gamma;       // ratio of specific heats
    double C;           // exponent of the pressure's decay with altitude [1/m]
    double O2pp;        // partial pressure of oxygen
    double altlimit;    // altitude above which there is no atmosphere [m]
    double radlimit;    // the same as a distance from the centre [m]
    double horizonalt;  // the horizon's haze altitude [m]
    VECTOR3 color0;     // the sky's colour at the surface
} ATMCONST;

// The atmosphere at a point (oapiGetAtm, oapiGetPlanetAtmParams).
typedef struct {
    double T;     // temperature [K]
    double p;     // pressure [Pa]
    double rho;   // density [kg/m^3]
} ATMPARAM;

// The main and hover engines' levels and the attitude mode (oapiGetEngineStatus).
typedef struct {
    double main;   // main (positive) or retro (negative) level, -1 to 1
    double hover;  // hover level, 0 to 1
    int attmode;   // RCS_NONE, RCS_ROT or RCS_LIN
} ENGINESTATUS;

enum EXHAUSTTYPE { EXHAUST_MAIN, EXHAUST_RETRO, EXHAUST_HOVER, EXHAUST_CUSTOM };
enum ATTITUDEMODE { ATTMODE_DISABLED, ATTMODE_ROT, ATTMODE_LIN };

// A navigation radio's data (oapiGetNavData): what the type says it is.
typedef struct {
    DWORD type;          // TRANSMITTER_*
    DWORD ch;            // channel
    double power;        // range parameter
    const char* descr;   // description
    union {
        struct { OBJHANDLE hPlanet; double lng, lat; } vor;
        struct { OBJHANDLE hBase; int npad; } vtol;
        struct { OBJHANDLE hBase; double appdir; } ils;
        struct { OBJHANDLE hVessel; DOCKHANDLE hDock; } ids;
        struct { OBJHANDLE hVessel; } xpdr;
    };
} NAVDATA;

// A beacon light on a vessel (VESSEL::AddBeacon).
typedef struct {
    DWORD shape;      // BEACONSHAPE_*
    VECTOR3* pos;     // position in the vessel's frame
    VECTOR3* col;     // colour
    double size;      // radius [m]
    double falloff;   // how the brightness falls off with distance
    double period;    // strobe period [s] (0 for a steady light)
    double duration;  // strobe duration [s]
    double tofs;      // strobe offset [s]
    bool active;
} BEACONLIGHTSPEC;

// An entry of a list and what its dialog's callback answers.
typedef struct {
    char name[64];
    DWORD flag;   // LISTENTRY_*
} LISTENTRY;
typedef bool (*Listentry_clbk)(char* name, DWORD idx, DWORD flag, void* context);

// A help page (oapiOpenHelp).
typedef struct {
    char* helpfile;
    char* topic;
    char* toc;
    char* index;
} HELPCONTEXT;

// An extra parameter's entry of the launchpad.
typedef struct {
    char* name;
    void* parent;
    char* desc;
    void (*clbkFunc)(HINSTANCE, HWND);
} LP_EXTRAPRM;

typedef struct {
    THRUSTER_HANDLE th;
    double* level;
    VECTOR3* lpos;
    VECTOR3* ldir;
    double lsize;
    double wsize;
    double lofs;
    double modulate;
    SURFHANDLE tex;
    DWORD flags;
    UINT id;
} EXHAUSTSPEC;

typedef struct {
    DWORD flags;
    double srcsize;
    double srcrate;
    double v0;
    double srcspread;
    double lifetime;
    double growthrate;
    double atmslowdown;
    enum LTYPE { EMISSIVE, DIFFUSE } ltype;
    enum LEVELMAP { LVL_FLAT, LVL_LIN, LVL_SQRT, LVL_PLIN, LVL_PSQRT } levelmap;
    double lmin, lmax;
    enum ATMSMAP { ATM_FLAT, ATM_PLIN, ATM_PLOG } atmsmap;
    double amin, amax;
    SURFHANDLE tex;
} PARTICLESTREAMSPEC;

#ifdef __cplusplus
#ifndef VARX_SDK_FREESTANDING
// A dialog drawn with Dear ImGui (oapiOpenDialog). The stand-in draws no
// dialogs: one opened stays inactive. Its std::string members have the C++
// library's layout, so the builds in the simulator's ABI, which have none, see
// only its name.
class OAPIFUNC ImGuiDialog {
public:
    struct ImGuiDefaultSize {
        float width, height;
    };
    ImGuiDialog(const char* n, ImGuiDefaultSize ds = {350.0, 280.0}) : active(false), name(n), defaultSize(ds) {}
    ~ImGuiDialog() = default;
    bool IsActive() { return active; }
    // Opens the dialog.
    void Activate();
    // Draws the dialog's window, its contents by OnDraw.
    virtual void Display();
    void SetHelp(const char* file, const char* topic = NULL) {
        helpfile = file ? file : "";
        helptopic = topic ? topic : "";
    }
    // Opens the help page SetHelp named, when the dialog's help button was pressed.
    bool HandleHelpButton();

protected:
    virtual void OnClose() {}
    virtual void OnDraw() = 0;
    bool active;
    const std::string name;
    ImGuiDefaultSize defaultSize;
    std::string helpfile;
    std::string helptopic;
};
#endif

// A light that an object carries (VESSEL::AddPointLight, AddSpotLight). Its
// position, direction and intensity are its own, or read through a pointer the
// module keeps (the ...Ref forms).
class OAPIFUNC LightEmitter {
public:
    enum TYPE { LT_NONE, LT_POINT, LT_SPOT, LT_DIRECTIONAL };
    enum VISIBILITY { VIS_EXTERNAL = 1, VIS_COCKPIT = 2, VIS_ALWAYS = 3 };

    // White diffuse and specular light, no ambient light.
    LightEmitter();
    LightEmitter(COLOUR4 diffuse, COLOUR4 specular, COLOUR4 ambient);
    TYPE GetType() const { return ltype; }
    VISIBILITY GetVisibility() const { return visibility; }
    void SetVisibility(VISIBILITY vis) { visibility = vis; }
    const COLOUR4& GetDiffuseColour() const { return col_diff; }
    const COLOUR4& GetSpecularColour() const { return col_spec; }
    const COLOUR4& GetAmbientColour() const { return col_ambi; }
    void Activate(bool act);
    bool IsActive() const;
    void SetPosition(const VECTOR3& p);
    VECTOR3 GetPosition() const { return *pos; }
    void SetPositionRef(const VECTOR3* p);
    const VECTOR3* GetPositionRef() const;
    // Moves the light's own position (not one read through a pointer).
    void ShiftExplicitPosition(const VECTOR3& ofs);
    void SetDirection(const VECTOR3& d);
    VECTOR3 GetDirection() const;
    void SetDirectionRef(const VECTOR3* d);
    const VECTOR3* GetDirectionRef() const;
    const OBJHANDLE GetObjectHandle() const { return hRef; }
    void SetIntensity(double in);
    double GetIntensity() const;
    void SetIntensityRef(double* pin);
    const double* GetIntensityRef() const;

protected:
    // Ties the light to an object, and frees it; each answers the object it had.
    OBJHANDLE Attach(OBJHANDLE hObj);
    OBJHANDLE Detach();
    TYPE ltype;
    VISIBILITY visibility;
    OBJHANDLE hRef;
    bool active;
    COLOUR4 col_diff;
    COLOUR4 col_spec;
    COLOUR4 col_ambi;
    const double* intens;
    double lintens;
    const VECTOR3* pos;
    const VECTOR3* dir;
    VECTOR3 lpos;
    VECTOR3 ldir;
};

// A light shining every way from a point, its intensity falling off with
// distance d as 1 / (att0 + att1 d + att2 d^2), out to its range [m].
class OAPIFUNC PointLight : public LightEmitter {
public:
    PointLight(OBJHANDLE hObj, const VECTOR3& _pos, double _range, double att0, double att1, double att2);
    PointLight(OBJHANDLE hObj, const VECTOR3& _pos, double _range, double att0, double att1, double att2,
               COLOUR4 diffuse, COLOUR4 specular, COLOUR4 ambient);
    double GetRange() const { return range; }
    void SetRange(double _range);
    const double* GetAttenuation() const { return att; }
    void SetAttenuation(double att0, double att1, double att2);

protected:
    double range;
    double att[3];
};

// A point light in a cone along its direction: full within the umbra's
// aperture, none beyond the penumbra's [rad].
class OAPIFUNC SpotLight : public PointLight {
public:
    SpotLight(OBJHANDLE hObj, const VECTOR3& _pos, const VECTOR3& _dir, double _range, double att0, double att1,
              double att2, double _umbra, double _penumbra);
    SpotLight(OBJHANDLE hObj, const VECTOR3& _pos, const VECTOR3& _dir, double _range, double att0, double att1,
              double att2, double _umbra, double _penumbra, COLOUR4 diffuse, COLOUR4 specular, COLOUR4 ambient);
    double GetUmbra() const { return umbra; }
    double GetPenumbra() const { return penumbra; }
    void SetAperture(double _umbra, double _penumbra);

protected:
    double umbra;
    double penumbra;
};

#endif  // __cplusplus

// A mode as the older registration gives it.
typedef struct {
    char* name;       // mode name
    DWORD key;        // selection key
    OAPI_MSGTYPE (*msgproc)(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);
} MFDMODESPEC;

// A mode as an MFD mode's registration gives it.
typedef struct {
    char* name;       // mode name
    DWORD key;        // selection key
    void* context;    // handed back to the mode, not used by the host
    OAPI_MSGTYPE (*msgproc)(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);
} MFDMODESPECEX;

typedef struct {
    int W, H;
    int CX, CY;
    double Scale;
    int Markersize;
} HUDPAINTSPEC;

// An MFD's place on a 2D panel and its buttons (oapiRegisterMFD).
typedef struct {
    RECT pos;
    int nbt_left, nbt_right;
    int bt_yofs, bt_ydist;
} MFDSPEC;

// An MFD in a virtual cockpit: the mesh group it is shown on.
typedef struct {
    DWORD nmesh, ngroup;
} VCMFDSPEC;

typedef struct {
    RECT pos;
    DWORD nmesh, ngroup;
    DWORD flag;   // MFD_*
    int nbt1, nbt2;
    int bt_yofs, bt_ydist;
} EXTMFDSPEC;

// The HUD in a virtual cockpit.
typedef struct {
    DWORD nmesh, ngroup;
    VECTOR3 hudcnt;
    double size;
} VCHUDSPEC;

// What a HUD mode needs besides its number (oapiSetHUDMode).
typedef union {
    struct { OBJHANDLE hRef; } HUDorbit;
    struct { DWORD NavIdx; } HUDdocking;
} HUDPARAM;

#ifdef __cplusplus
// An entry of the launchpad's list of extra parameters, which a plug-in
// registers (oapiRegisterLaunchpadItem). The stand-in has no launchpad: an item
// is never opened.
class OAPIFUNC LaunchpadItem {
public:
    LaunchpadItem();
    virtual ~LaunchpadItem();
    // The entry's name and its description (null: none).
    virtual char* Name();
    virtual char* Description();
    // Opens the item's dialog from the module's resources.
    virtual bool OpenDialog(HINSTANCE hInst, HWND hLaunchpad, int resId, DLGPROC pDlg);
    // The entry was selected: true when the item handled it.
    virtual bool clbkOpen(HWND hLaunchpad);
    // Asked to write its settings: 0 when it wrote none.
    virtual int clbkWriteConfig();
    LAUNCHPADITEM_HANDLE hItem;
};

// A camera mode, as oapiSetCameraMode takes it: a view from a cockpit, one
// tracking an object, or one from the ground.
class OAPIFUNC CameraMode {
public:
    enum Mode { CM_COCKPIT, CM_TRACK, CM_GROUND };
    CameraMode();
    // A mode from its description, as Store writes it; null when the text is
    // none (the stand-in has no camera to describe).
    static CameraMode* Create(char* str);
    virtual void Init(char* str) = 0;
    virtual void Store(char* str) = 0;
    OBJHANDLE GetTarget() const { return target; }
    virtual Mode GetMode() const = 0;
    virtual void GetDescr(char* str, int len) = 0;
    void SetTarget(OBJHANDLE hTgt);
    // The field of view [rad].
    void SetFOV(double FOV);
    double GetFOV() const { return fov; }

protected:
    OBJHANDLE target;
    double fov;
};

class OAPIFUNC CameraMode_Cockpit : public CameraMode {
public:
    enum CockpitMode { CM_GENERIC, CM_PANEL2D, CM_VC };
    CameraMode_Cockpit();
    virtual void Init(char* str = 0);
    virtual void Store(char* str);
    virtual Mode GetMode() const { return CM_COCKPIT; }
    virtual void GetDescr(char* str, int len);
    CockpitMode GetCockpitMode() const { return cmode; }
    int GetPosition() const { return pos; }
    int GetLeaning() const { return lean; }
    bool GetLeaningSmooth() const { return lean_smooth; }

protected:
    CockpitMode cmode;
    int pos;
    int lean;
    bool lean_smooth;
};

class OAPIFUNC CameraMode_Track : public CameraMode {
public:
    enum TrackMode { TM_RELATIVE, TM_ABSDIR, TM_GLOBAL, TM_TARGETTOREF, TM_TARGETFROMREF };
    CameraMode_Track();
    virtual void Init(char* str);
    virtual void Store(char* str);
    virtual Mode GetMode() const { return CM_TRACK; }
    virtual void GetDescr(char* str, int len);
    TrackMode GetTrackMode() const { return tmode; }
    void SetTrackMode(TrackMode trackmode, OBJHANDLE refobj = 0);
    OBJHANDLE GetRef() const { return ref; }
    // The camera's distance from the target and its two angles about it.
    void SetPosition(double rd, double ph, double th);
    void GetPosition(double* rd, double* ph, double* th) const;

protected:
    TrackMode tmode;
    double reldist;
    double phi;
    double theta;
    OBJHANDLE ref;
};

class OAPIFUNC CameraMode_Ground : public CameraMode {
public:
    CameraMode_Ground();
    virtual void Init(char* str);
    virtual void Store(char* str);
    virtual Mode GetMode() const { return CM_GROUND; }
    virtual void GetDescr(char* str, int len);
    // Where on a planet the camera stands (its altitude above the ground) and
    // where it looks.
    void SetPosition(double longitude, double latitude, double altitude, OBJHANDLE hRef = 0);
    void GetPosition(double* longitude, double* latitude, double* altitude, OBJHANDLE* hRef) const;
    void SetOrientation(double ph, double th);
    void GetOrientation(double* ph, double* th) const;
    bool GetTgtLock() const { return tgtlock; }
    bool GetAltMode() const { return alt_above_ground; }
    OBJHANDLE GetRef() const { return ref; }

protected:
    OBJHANDLE ref;
    double lng;
    double lat;
    double alt;
    double phi;
    double theta;
    bool alt_above_ground;
    bool tgtlock;
};

#endif  // __cplusplus

// ---- Meshes ---------------------------------------------------------------------------
// A vertex of a mesh group: position, normal and texture coordinates.
typedef struct {
    float x, y, z;
    float nx, ny, nz;
    float tu, tv;
} NTVERTEX;

// A group of a mesh: its vertices, its triangles (three indices each), its
// material and texture (indices into the mesh's lists; (DWORD)-1 for none), the
// module's own flag word and the group's flags.
typedef struct {
    NTVERTEX* Vtx;
    WORD* Idx;
    DWORD nVtx;
    DWORD nIdx;
    DWORD MtrlIdx;
    DWORD TexIdx;
    DWORD UsrFlag;
    WORD zBias;
    WORD Flags;
} MESHGROUP;

// A group with its further textures and their mixing weights.
typedef struct {
    NTVERTEX* Vtx;
    WORD* Idx;
    DWORD nVtx;
    DWORD nIdx;
    DWORD MtrlIdx;
    DWORD TexIdx;
    DWORD UsrFlag;
    WORD zBias;
    WORD Flags;
    DWORD TexIdxEx[1];
    float TexMixEx[1];
} MESHGROUPEX;

// An edit of a group (oapiEditMeshGroup): what to change (GRPEDIT_*), the user
// flag's operand, and nVtx vertices whose fields replace or add to those of the
// group's vertices vIdx[i] (the first nVtx when vIdx is null).
typedef struct {
    DWORD flags;
    DWORD UsrFlag;
    NTVERTEX* Vtx;
    DWORD nVtx;
    WORD* vIdx;
} GROUPEDITSPEC;

// A copy of a group asked for (oapiGetMeshGroup): nVtx vertices (those listed in
// VtxPerm, or the first nVtx) and nIdx indices into arrays the caller provides.
typedef struct {
    NTVERTEX* Vtx;
    DWORD nVtx;
    WORD* VtxPerm;
    WORD* Idx;
    DWORD nIdx;
    WORD* IdxPerm;
    DWORD MtrlIdx;
    DWORD TexIdx;
} GROUPREQUESTSPEC;

// A material of a mesh: its colours and the specular power.
typedef struct {
    COLOUR4 diffuse;
    COLOUR4 ambient;
    COLOUR4 specular;
    COLOUR4 emissive;
    float power;
} MATERIAL;

// A material's properties as the graphics clients name them (oapiMeshMaterialEx).
enum MatProp { Diffuse, Ambient, Specular, Light, Emission, Reflect, Smooth, Metal, Fresnel, SpecialFX };

// What oapiEditMeshGroup changes: the group's user flag (set, add bits, remove
// bits), and each field of the listed vertices, replaced or added to.
#define GRPEDIT_SETUSERFLAG 0x00001
#define GRPEDIT_ADDUSERFLAG 0x00002
#define GRPEDIT_DELUSERFLAG 0x00004
#define GRPEDIT_VTXCRDX     0x00008
#define GRPEDIT_VTXCRDY     0x00010
#define GRPEDIT_VTXCRDZ     0x00020
#define GRPEDIT_VTXCRD      (GRPEDIT_VTXCRDX | GRPEDIT_VTXCRDY | GRPEDIT_VTXCRDZ)
#define GRPEDIT_VTXNMLX     0x00040
#define GRPEDIT_VTXNMLY     0x00080
#define GRPEDIT_VTXNMLZ     0x00100
#define GRPEDIT_VTXNML      (GRPEDIT_VTXNMLX | GRPEDIT_VTXNMLY | GRPEDIT_VTXNMLZ)
#define GRPEDIT_VTXTEXU     0x00200
#define GRPEDIT_VTXTEXV     0x00400
#define GRPEDIT_VTXTEX      (GRPEDIT_VTXTEXU | GRPEDIT_VTXTEXV)
#define GRPEDIT_VTX         (GRPEDIT_VTXCRD | GRPEDIT_VTXNML | GRPEDIT_VTXTEX)
#define GRPEDIT_VTXCRDADDX  0x00800
#define GRPEDIT_VTXCRDADDY  0x01000
#define GRPEDIT_VTXCRDADDZ  0x02000
#define GRPEDIT_VTXCRDADD   (GRPEDIT_VTXCRDADDX | GRPEDIT_VTXCRDADDY | GRPEDIT_VTXCRDADDZ)
#define GRPEDIT_VTXNMLADDX  0x04000
#define GRPEDIT_VTXNMLADDY  0x08000
#define GRPEDIT_VTXNMLADDZ  0x10000
#define GRPEDIT_VTXNMLADD   (GRPEDIT_VTXNMLADDX | GRPEDIT_VTXNMLADDY | GRPEDIT_VTXNMLADDZ)
#define GRPEDIT_VTXTEXADDU  0x20000
#define GRPEDIT_VTXTEXADDV  0x40000
#define GRPEDIT_VTXTEXADD   (GRPEDIT_VTXTEXADDU | GRPEDIT_VTXTEXADDV)
#define GRPEDIT_VTXADD      (GRPEDIT_VTXCRDADD | GRPEDIT_VTXNMLADD | GRPEDIT_VTXTEXADD)
#define GRPEDIT_VTXMOD      (GRPEDIT_VTX | GRPEDIT_VTXADD)

// A vessel's mesh events, as a graphics client is told of them.
#define EVENT_VESSEL_INSMESH      0
#define EVENT_VESSEL_DELMESH      1
#define EVENT_VESSEL_MESHVISMODE  2
#define EVENT_VESSEL_RESETANIM    3
#define EVENT_VESSEL_CLEARANIM    4
#define EVENT_VESSEL_DELANIM      5
#define EVENT_VESSEL_NEWANIM      6
#define EVENT_VESSEL_MESHOFS      7
#define EVENT_VESSEL_MODMESHGROUP 8

// A mesh's properties (oapiSetMeshProperty).
#define MESHPROPERTY_MODULATEMATALPHA 1

// An animation component's "mesh" that is no mesh: its group list is an array of
// the module's own points (VECTOR3), which the animation moves.
#define LOCALVERTEXLIST ((UINT)(-1))
#define MAKEGROUPARRAY(x) ((UINT*)x)

// A transformation of mesh groups in the older animation interface.
typedef struct {
    union {
        struct { VECTOR3 ref, axis; float angle; } rotparam;
        struct { VECTOR3 shift; } transparam;
        struct { VECTOR3 scale; } scaleparam;
    } P;
    int nmesh;
    int ngrp;
    enum { TRANSLATE, ROTATE, SCALE } transform;
} MESHGROUP_TRANSFORM;

typedef struct {
    UINT* grp;
    UINT ngrp;
    double state0;
    double state1;
    MESHGROUP_TRANSFORM trans;
} ANIMCOMP;

#ifdef __cplusplus
// A transformation of mesh groups in an animation.
class MGROUP_TRANSFORM {
public:
    enum TYPE { NULLTRANSFORM, ROTATE, TRANSLATE, SCALE };
    MGROUP_TRANSFORM() : mesh(0), grp(0), ngrp(0) {}
    MGROUP_TRANSFORM(UINT _mesh, UINT* _grp, UINT _ngrp) : mesh(_mesh), grp(_grp), ngrp(_ngrp) {}
    virtual TYPE Type() const { return NULLTRANSFORM; }

    UINT mesh;
    UINT* grp;
    UINT ngrp;
};

class MGROUP_ROTATE : public MGROUP_TRANSFORM {
public:
    MGROUP_ROTATE(UINT _mesh, UINT* _grp, UINT _ngrp, const VECTOR3& _ref, const VECTOR3& _axis, float _angle)
        : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), ref(_ref), axis(_axis), angle(_angle) {}
    TYPE Type() const { return ROTATE; }

    VECTOR3 ref, axis;
    float angle;
};

class MGROUP_TRANSLATE : public MGROUP_TRANSFORM {
public:
    MGROUP_TRANSLATE(UINT _mesh, UINT* _grp, UINT _ngrp, const VECTOR3& _shift)
        : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), shift(_shift) {}
    TYPE Type() const { return TRANSLATE; }

    VECTOR3 shift;
};

class MGROUP_SCALE : public MGROUP_TRANSFORM {
public:
    MGROUP_SCALE(UINT _mesh, UINT* _grp, UINT _ngrp, const VECTOR3& _ref, const VECTOR3& _scale)
        : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), ref(_ref), scale(_scale) {}
    TYPE Type() const { return SCALE; }

    VECTOR3 ref, scale;
};

// An animation as the vessel keeps it (VESSEL::GetAnimPtr): its components, each
// with its range of the animation's state, its transform, and its place in the
// component tree.
struct ANIMATIONCOMP {
    double state0;
    double state1;
    MGROUP_TRANSFORM* trans;
    ANIMATIONCOMP* parent;
    ANIMATIONCOMP** children;
    UINT nchildren;
};

struct ANIMATION {
    double defstate;
    double state;
    UINT ncomp;
    ANIMATIONCOMP** comp;
};

// Told of a global mesh's load (oapiLoadMeshGlobal): the mesh, and whether this
// was its first load.
typedef void (*LoadMeshClbkFunc)(MESHHANDLE hMesh, bool firstload);

namespace oapi {
union FVECTOR4;
}

class VESSEL;
class CELBODY;
class ExternMFD;
class LaunchpadItem;
class CameraMode;
class ImGuiDialog;
struct ElevationTile;
namespace oapi {
class Module;
class Font;
enum ImageFileFormat { IMAGE_BMP, IMAGE_PNG, IMAGE_JPG, IMAGE_TIF, IMAGE_DDS };
}  // namespace oapi

// Aerodynamic coefficients of an airfoil at angle of attack aoa, Mach number M
// and Reynolds number Re (VESSEL::CreateAirfoil, CreateAirfoil3).
typedef void (*AirfoilCoeffFunc)(double aoa, double M, double Re, double* cl, double* cm, double* cd);
typedef void (*AirfoilCoeffFuncEx)(VESSEL* v, double aoa, double M, double Re, void* context, double* cl,
                                   double* cm, double* cd);
typedef void (*AirfoilCoeffFuncEx2)(VESSEL* v, VECTOR3 vfrm, double aoa, double beta, double M, double Re,
                                    double alt, void* context, double* cl, double* cy, double* cd, double* cml,
                                    double* cmn, double* cms);
// A lift coefficient as a function of the angle of attack (the older airfoils).
typedef double (*LiftCoeffFunc)(double aoa);
// A handler of a text (the older key interface).
typedef int (*KeyFunc)(const char* str);
// A custom command's handler (oapiRegisterCustomCmd).
typedef void (*CustomFunc)(void* context);

// ---- Time and the simulation ------------------------------------------------------------
// Simulation time: seconds since the simulation started; it stands still while paused.
OAPIFUNC double oapiGetSimTime();
// The length of the current frame in simulation time (0 while paused).
OAPIFUNC double oapiGetSimStep();
// System time: seconds since the simulation started, frame by frame, paused or not.
OAPIFUNC double oapiGetSysTime();
OAPIFUNC double oapiGetSysStep();
OAPIFUNC double oapiGetSimMJD();
OAPIFUNC double oapiGetSysMJD();
OAPIFUNC double oapiTime2MJD(double simt);
OAPIFUNC double oapiGetTimeAcceleration();
OAPIFUNC void oapiSetTimeAcceleration(double warp);
OAPIFUNC bool oapiGetPause();
OAPIFUNC void oapiSetPause(bool pause);
OAPIFUNC double oapiGetFrameRate();

// ---- Objects and vessels ----------------------------------------------------------------
OAPIFUNC OBJHANDLE oapiGetObjectByName(char* name);
OAPIFUNC OBJHANDLE oapiGetObjectByIndex(int index);
OAPIFUNC DWORD oapiGetObjectCount();
// Copies at most n - 1 characters of the object's name into name, terminated.
OAPIFUNC void oapiGetObjectName(OBJHANDLE hObj, char* name, int n);
// Object queries. oapiGetObjectType reads through the handle: a stale one faults.
OAPIFUNC int oapiGetObjectType(OBJHANDLE hObj);
OAPIFUNC OBJHANDLE oapiGetVesselByName(char* name);
OAPIFUNC OBJHANDLE oapiGetVesselByIndex(int index);
OAPIFUNC DWORD oapiGetVesselCount();
OAPIFUNC VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel);
OAPIFUNC bool oapiIsVessel(OBJHANDLE hVessel);
OAPIFUNC OBJHANDLE oapiGetFocusObject();
OAPIFUNC VESSEL* oapiGetFocusInterface();
// Gives the focus to a vessel; answers the vessel that had it.
OAPIFUNC OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel);
OAPIFUNC OBJHANDLE oapiGetGbodyByName(char* name);
OAPIFUNC OBJHANDLE oapiGetGbodyByIndex(int index);
OAPIFUNC DWORD oapiGetGbodyCount();
OAPIFUNC OBJHANDLE oapiGetBaseByName(OBJHANDLE hPlanet, char* name);
// A new vessel exists at once; a deleted one stays valid until the end of the frame.
OAPIFUNC OBJHANDLE oapiCreateVessel(const char* name, const char* classname, const VESSELSTATUS& status);
OAPIFUNC OBJHANDLE oapiCreateVesselEx(const char* name, const char* classname, const void* status);
OAPIFUNC bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget = 0);

// ---- An object's state ------------------------------------------------------------------
OAPIFUNC double oapiGetSize(OBJHANDLE hObj);
OAPIFUNC double oapiGetMass(OBJHANDLE hObj);
OAPIFUNC double oapiGetEmptyMass(OBJHANDLE hVessel);
OAPIFUNC double oapiGetFuelMass(OBJHANDLE hVessel);
OAPIFUNC double oapiGetMaxFuelMass(OBJHANDLE hVessel);
OAPIFUNC double oapiGetPropellantMass(PROPELLANT_HANDLE ph);
OAPIFUNC double oapiGetPropellantMaxMass(PROPELLANT_HANDLE ph);
OAPIFUNC void oapiGetGlobalPos(OBJHANDLE hObj, VECTOR3* pos);
OAPIFUNC void oapiGetGlobalVel(OBJHANDLE hObj, VECTOR3* vel);
OAPIFUNC void oapiGetRelativePos(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* pos);
OAPIFUNC void oapiGetRelativeVel(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* vel);
OAPIFUNC void oapiGetRotationMatrix(OBJHANDLE hObj, MATRIX3* mat);
OAPIFUNC double oapiGetPlanetPeriod(OBJHANDLE hPlanet);
OAPIFUNC void oapiGetFocusGlobalPos(VECTOR3* pos);
OAPIFUNC BOOL oapiGetAltitude(OBJHANDLE hVessel, double* alt);
OAPIFUNC BOOL oapiGetAltitude(OBJHANDLE hVessel, AltitudeMode mode, double* alt);
OAPIFUNC BOOL oapiGetFocusAltitude(double* alt);
OAPIFUNC BOOL oapiGetAirspeed(OBJHANDLE hVessel, double* airspeed);
OAPIFUNC BOOL oapiGetFocusAirspeed(double* airspeed);
OAPIFUNC double oapiGetInducedDrag(double cl, double A, double e);
OAPIFUNC double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax);

// ---- Scenario and configuration files ---------------------------------------------------
// The next line of the current scenario block; false at the block's END.
OAPIFUNC bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line);
OAPIFUNC void oapiWriteScenario_string(FILEHANDLE scn, char* item, char* string);
OAPIFUNC void oapiWriteScenario_int(FILEHANDLE scn, char* item, int i);
OAPIFUNC void oapiWriteScenario_float(FILEHANDLE scn, char* item, double d);
OAPIFUNC void oapiWriteScenario_vec(FILEHANDLE scn, char* item, const VECTOR3& vec);
OAPIFUNC bool oapiReadItem_string(FILEHANDLE f, char* item, char* string);
OAPIFUNC bool oapiReadItem_float(FILEHANDLE f, char* item, double& d);
OAPIFUNC bool oapiReadItem_int(FILEHANDLE f, char* item, int& i);
OAPIFUNC bool oapiReadItem_bool(FILEHANDLE f, char* item, bool& b);
OAPIFUNC bool oapiReadItem_vec(FILEHANDLE f, char* item, VECTOR3& vec);
OAPIFUNC void oapiWriteItem_string(FILEHANDLE f, char* item, char* string);
OAPIFUNC void oapiWriteItem_float(FILEHANDLE f, char* item, double d);
OAPIFUNC void oapiWriteItem_int(FILEHANDLE f, char* item, int i);
OAPIFUNC void oapiWriteItem_bool(FILEHANDLE f, char* item, bool b);
OAPIFUNC void oapiWriteItem_vec(FILEHANDLE f, char* item, const VECTOR3& vec);
OAPIFUNC FILEHANDLE oapiOpenFile(const char* fname, FileAccessMode mode, PathRoot root = ROOT);
OAPIFUNC void oapiCloseFile(FILEHANDLE file, FileAccessMode mode);
OAPIFUNC void oapiWriteLine(FILEHANDLE file, char* line);

// ---- Meshes ---------------------------------------------------------------------------
// The visual of an object, while it has one: the address the host keeps it in.
OAPIFUNC VISHANDLE* oapiObjectVisualPtr(OBJHANDLE hObject);
// A mesh read from Meshes/ (fname with or without .msh), the caller's own, which
// it deletes with oapiDeleteMesh; null when there is no such file.
OAPIFUNC MESHHANDLE oapiLoadMesh(const char* fname);
// A mesh shared by all: read once, the same handle for each later call; the host
// owns it. fClbk is told of the load.
OAPIFUNC const MESHHANDLE oapiLoadMeshGlobal(const char* fname);
OAPIFUNC const MESHHANDLE oapiLoadMeshGlobal(const char* fname, LoadMeshClbkFunc fClbk);
OAPIFUNC const char* oapiGetMeshFilename(MESHHANDLE hMesh);
// A mesh of ngrp groups, copied from grp.
OAPIFUNC MESHHANDLE oapiCreateMesh(DWORD ngrp, MESHGROUP* grp);
OAPIFUNC void oapiDeleteMesh(MESHHANDLE hMesh);
OAPIFUNC DWORD oapiGetMeshFlags(MESHHANDLE hMesh);
OAPIFUNC DWORD oapiMeshGroupCount(MESHHANDLE hMesh);
// A group of a mesh, or of a vessel's visual's mesh; the host's, changed in place.
OAPIFUNC MESHGROUP* oapiMeshGroup(MESHHANDLE hMesh, DWORD idx);
OAPIFUNC MESHGROUP* oapiMeshGroup(DEVMESHHANDLE hMesh, DWORD idx);
OAPIFUNC MESHGROUPEX* oapiMeshGroupEx(MESHHANDLE hMesh, DWORD idx);
// Adds a copy of the group; answers its index.
OAPIFUNC DWORD oapiAddMeshGroup(MESHHANDLE hMesh, MESHGROUP* grp);
// Appends vertices and triangles (indices counted from the block's first vertex).
OAPIFUNC bool oapiAddMeshGroupBlock(MESHHANDLE hMesh, DWORD grpidx, const NTVERTEX* vtx, DWORD nvtx, const WORD* idx,
                                    DWORD nidx);
// 0 when done; -1 for no such group.
OAPIFUNC int oapiGetMeshGroup(DEVMESHHANDLE hMesh, DWORD grpidx, GROUPREQUESTSPEC* grs);
OAPIFUNC int oapiEditMeshGroup(MESHHANDLE hMesh, DWORD grpidx, GROUPEDITSPEC* ges);
OAPIFUNC int oapiEditMeshGroup(DEVMESHHANDLE hMesh, DWORD grpidx, GROUPEDITSPEC* ges);
OAPIFUNC DWORD oapiMeshTextureCount(MESHHANDLE hMesh);
OAPIFUNC SURFHANDLE oapiGetTextureHandle(MESHHANDLE hMesh, DWORD texidx);
OAPIFUNC SURFHANDLE oapiLoadTexture(const char* fname, bool dynamic = false);
OAPIFUNC void oapiReleaseTexture(SURFHANDLE hTex);
OAPIFUNC bool oapiSetTexture(MESHHANDLE hMesh, DWORD texidx, SURFHANDLE tex);
OAPIFUNC bool oapiSetTexture(DEVMESHHANDLE hMesh, DWORD texidx, SURFHANDLE tex);
OAPIFUNC DWORD oapiMeshMaterialCount(MESHHANDLE hMesh);
OAPIFUNC MATERIAL* oapiMeshMaterial(MESHHANDLE hMesh, DWORD idx);
OAPIFUNC int oapiMeshMaterial(DEVMESHHANDLE hMesh, DWORD idx, MATERIAL* mat);
OAPIFUNC int oapiMeshMaterialEx(DEVMESHHANDLE hMesh, DWORD idx, MatProp prp, oapi::FVECTOR4* out);
OAPIFUNC DWORD oapiAddMaterial(MESHHANDLE hMesh, MATERIAL* mat);
OAPIFUNC bool oapiDeleteMaterial(MESHHANDLE hMesh, DWORD idx);
OAPIFUNC int oapiSetMaterial(DEVMESHHANDLE hMesh, DWORD matidx, const MATERIAL* mat);
OAPIFUNC int oapiSetMaterialEx(DEVMESHHANDLE hMesh, DWORD matidx, MatProp prp, const oapi::FVECTOR4* in);
OAPIFUNC bool oapiSetMeshProperty(MESHHANDLE hMesh, DWORD property, DWORD value);
OAPIFUNC bool oapiSetMeshProperty(DEVMESHHANDLE hMesh, DWORD property, DWORD value);
OAPIFUNC void oapiRenderHUD(MESHHANDLE hMesh, SURFHANDLE* hTex);

// ---- Log and debug line -----------------------------------------------------------------
// Appends one line to the host's log file.
OAPIFUNC void oapiWriteLog(char* line);
OAPIFUNC void oapiWriteLogV(const char* format, ...);
// The host's debug line: a writable buffer of 256 characters, shown by the host;
// the second form writes a text into it.
OAPIFUNC char* oapiDebugString();
OAPIFUNC void oapiDebugString(const char* str);

// ---- Input and commands -----------------------------------------------------------------
// Asks the user for a line of text; Clbk gets it (with usrdata) and answers
// whether it was accepted.
OAPIFUNC void oapiOpenInputBox(char* title, bool (*Clbk)(void*, char*, void*), char* buf = 0, int vislen = 20,
                               void* usrdata = 0);
OAPIFUNC DWORD oapiRegisterCustomCmd(char* label, char* desc, CustomFunc func, void* context);
OAPIFUNC bool oapiUnregisterCustomCmd(int cmdId);
OAPIFUNC bool oapiAcceptDelayedKey(char key, double interval);
// The keyboard as modules see it: a key pressed and released as the user
// types it, with the keys of `mod` (nmod of them) down with it; keys down for a
// frame; and the keyboard state (256 bytes, 0x80 for each key down).
OAPIFUNC bool oapiSimulateBufferedKey(DWORD key, DWORD* mod = 0, DWORD nmod = 0, bool onRunningOnly = false);
OAPIFUNC bool oapiSimulateImmediateKey(char kstate[256], bool onRunningOnly = false);
OAPIFUNC const char* oapiGetKeyState();

// A device context for drawing on a surface with the GDI, until
// oapiReleaseDC; null where the graphics client gives none (the stand-in
// host's surfaces are never drawn: it always answers null).
OAPIFUNC HDC oapiGetDC(SURFHANDLE surf);
OAPIFUNC void oapiReleaseDC(SURFHANDLE surf, HDC hDC);

// ---- The rest of the published interface, in its order -------------------------------
// Answered by the world where it has the thing asked about, else as the
// simulator answers when it has nothing to give (host/sdk/answered_api_calls.cpp).
OAPIFUNC void FormatValue(char* cbuf, int n, double f, int precision = 4);
OAPIFUNC int oapiGetOrbiterVersion();
// The SDK version a module is built against. The simulator's module library
// answers it inside the module (orbiter.exe exports no such name): here, the
// header does, with the version oapiGetOrbiterVersion answers.
inline int oapiGetModuleVersion() { return 240101; }
OAPIFUNC HINSTANCE oapiGetOrbiterInstance();
OAPIFUNC const char* oapiGetCmdLine();
OAPIFUNC void oapiGetViewportSize(DWORD* w, DWORD* h, DWORD* bpp = 0);
// Hands the host a module object whose notifications it then sends.
OAPIFUNC void oapiRegisterModule(oapi::Module* module);
OAPIFUNC const void* oapiGetObjectParam(OBJHANDLE hObj, DWORD paramtype);
OAPIFUNC OBJHANDLE oapiGetGbodyParent(OBJHANDLE hBody);
OAPIFUNC OBJHANDLE oapiGetGbodyChild(OBJHANDLE hBody, DWORD index);
OAPIFUNC OBJHANDLE oapiGetBaseByIndex(OBJHANDLE hPlanet, int index);
OAPIFUNC DWORD oapiGetBaseCount(OBJHANDLE hPlanet);
OAPIFUNC const char* oapiGetObjectFileName(OBJHANDLE hObj);
OAPIFUNC CELBODY* oapiGetCelbodyInterface(OBJHANDLE hBody);
OAPIFUNC void oapiGetBarycentre(OBJHANDLE hObj, VECTOR3* bary);
OAPIFUNC void oapiSetEmptyMass(OBJHANDLE hVessel, double mass);
OAPIFUNC PROPELLANT_HANDLE oapiGetPropellantHandle(OBJHANDLE hVessel, DWORD idx);
OAPIFUNC DOCKHANDLE oapiGetDockHandle(OBJHANDLE hVessel, UINT n);
OAPIFUNC OBJHANDLE oapiGetDockStatus(DOCKHANDLE dock);
OAPIFUNC void oapiSetAutoCapture(DOCKHANDLE hDock, bool enable);
OAPIFUNC OBJHANDLE oapiGetDockOwner(DOCKHANDLE hDock);
OAPIFUNC void oapiGetFocusGlobalVel(VECTOR3* vel);
OAPIFUNC void oapiGetFocusRelativePos(OBJHANDLE hRef, VECTOR3* pos);
OAPIFUNC void oapiGetFocusRelativeVel(OBJHANDLE hRef, VECTOR3* vel);
OAPIFUNC BOOL oapiGetPitch(OBJHANDLE hVessel, double* pitch);
OAPIFUNC BOOL oapiGetBank(OBJHANDLE hVessel, double* bank);
OAPIFUNC BOOL oapiGetHeading(OBJHANDLE hVessel, double* heading);
OAPIFUNC BOOL oapiGetFocusPitch(double* pitch);
OAPIFUNC BOOL oapiGetFocusBank(double* bank);
OAPIFUNC BOOL oapiGetFocusHeading(double* heading);
OAPIFUNC BOOL oapiGetGroundspeed(OBJHANDLE hVessel, double* groundspeed);
OAPIFUNC bool oapiGetGroundspeedVector(OBJHANDLE hVessel, REFFRAME frame, VECTOR3* vel);
OAPIFUNC bool oapiGetAirspeedVector(OBJHANDLE hVessel, REFFRAME frame, VECTOR3* v);
OAPIFUNC BOOL oapiGetEquPos(OBJHANDLE hVessel, double* longitude, double* latitude, double* radius);
OAPIFUNC BOOL oapiGetFocusEquPos(double* longitude, double* latitude, double* radius);
OAPIFUNC void oapiGetAtm(OBJHANDLE hVessel, ATMPARAM* prm, OBJHANDLE* hAtmRef = 0);
OAPIFUNC void oapiGetEngineStatus(OBJHANDLE hVessel, ENGINESTATUS* es);
OAPIFUNC void oapiGetFocusEngineStatus(ENGINESTATUS* es);
OAPIFUNC void oapiSetEngineLevel(OBJHANDLE hVessel, ENGINETYPE engine, double level);
OAPIFUNC int oapiGetAttitudeMode(OBJHANDLE hVessel);
OAPIFUNC int oapiToggleAttitudeMode(OBJHANDLE hVessel);
OAPIFUNC bool oapiSetAttitudeMode(OBJHANDLE hVessel, int mode);
OAPIFUNC int oapiGetFocusAttitudeMode();
OAPIFUNC int oapiToggleFocusAttitudeMode();
OAPIFUNC bool oapiSetFocusAttitudeMode(int mode);
OAPIFUNC void oapiGlobalToLocal(OBJHANDLE hObj, const VECTOR3* glob, VECTOR3* loc);
OAPIFUNC void oapiLocalToGlobal(OBJHANDLE hObj, const VECTOR3* loc, VECTOR3* glob);
OAPIFUNC void oapiEquToLocal(OBJHANDLE hObj, double lng, double lat, double rad, VECTOR3* loc);
OAPIFUNC void oapiLocalToEqu(OBJHANDLE hObj, const VECTOR3& loc, double* lng, double* lat, double* rad);
OAPIFUNC void oapiEquToGlobal(OBJHANDLE hObj, double lng, double lat, double rad, VECTOR3* glob);
OAPIFUNC void oapiGlobalToEqu(OBJHANDLE hObj, const VECTOR3& glob, double* lng, double* lat, double* rad);
OAPIFUNC double oapiOrthodome(double lng1, double lat1, double lng2, double lat2);
OAPIFUNC SURFHANDLE oapiRegisterExhaustTexture(char* name);
OAPIFUNC SURFHANDLE oapiRegisterReentryTexture(char* name);
OAPIFUNC SURFHANDLE oapiRegisterParticleTexture(char* name);
OAPIFUNC void oapiSetShowGrapplePoints(bool show);
OAPIFUNC bool oapiGetShowGrapplePoints();
OAPIFUNC bool oapiCameraInternal();
OAPIFUNC int oapiCameraMode();
OAPIFUNC int oapiCockpitMode();
OAPIFUNC OBJHANDLE oapiCameraTarget();
OAPIFUNC int oapiVCPosition();
OAPIFUNC OBJHANDLE oapiCameraProxyGbody();
OAPIFUNC void oapiCameraGlobalPos(VECTOR3* gpos);
OAPIFUNC void oapiCameraGlobalDir(VECTOR3* gdir);
OAPIFUNC void oapiCameraRotationMatrix(MATRIX3* rmat);
OAPIFUNC double oapiCameraTargetDist();
OAPIFUNC double oapiCameraAzimuth();
OAPIFUNC double oapiCameraPolar();
OAPIFUNC double oapiCameraAperture();
OAPIFUNC void oapiCameraSetAperture(double aperture);
OAPIFUNC void oapiCameraScaleDist(double dscale);
OAPIFUNC void oapiCameraRotAzimuth(double dazimuth);
OAPIFUNC void oapiCameraRotPolar(double dpolar);
OAPIFUNC void oapiCameraSetCockpitDir(double polar, double azimuth, bool transition = false);
OAPIFUNC void oapiCameraAttach(OBJHANDLE hObj, int mode);
OAPIFUNC bool oapiSetCameraMode(const CameraMode& mode);
OAPIFUNC bool oapiMoveGroundCamera(double forward, double right = 0, double up = 0);
OAPIFUNC double oapiGetPlanetObliquity(OBJHANDLE hPlanet);
OAPIFUNC double oapiGetPlanetTheta(OBJHANDLE hPlanet);
OAPIFUNC void oapiGetPlanetObliquityMatrix(OBJHANDLE hPlanet, MATRIX3* mat);
OAPIFUNC double oapiGetPlanetCurrentRotation(OBJHANDLE hPlanet);
OAPIFUNC bool oapiPlanetHasAtmosphere(OBJHANDLE hPlanet);
OAPIFUNC void oapiGetPlanetAtmParams(OBJHANDLE hPlanet, double rad, ATMPARAM* prm);
OAPIFUNC void oapiGetPlanetAtmParams(OBJHANDLE hPlanet, double alt, double lng, double lat, ATMPARAM* prm);
OAPIFUNC const ATMCONST* oapiGetPlanetAtmConstants(OBJHANDLE hPlanet);
OAPIFUNC VECTOR3 oapiGetGroundVector(OBJHANDLE hPlanet, double lng, double lat, int frame = 2);
OAPIFUNC VECTOR3 oapiGetWindVector(OBJHANDLE hPlanet, double lng, double lat, double alt, int frame = 0, double* windspeed = NULL);
OAPIFUNC DWORD oapiGetPlanetJCoeffCount(OBJHANDLE hPlanet);
OAPIFUNC double oapiGetPlanetJCoeff(OBJHANDLE hPlanet, DWORD n);
OAPIFUNC ELEVHANDLE oapiElevationManager(OBJHANDLE hPlanet);
OAPIFUNC double oapiSurfaceElevation(OBJHANDLE hPlanet, double lng, double lat);
#ifndef VARX_SDK_FREESTANDING
// The terrain tiles that elevation queries may cache (none here).
OAPIFUNC double oapiSurfaceElevationEx(OBJHANDLE hPlanet, double lng, double lat, int tgtlvl = 0, std::vector<ElevationTile>* tilecache = 0, VECTOR3* nml = 0, int* lvl = 0);
OAPIFUNC std::vector<ElevationTile>* InitTileCache(int size = 2);
OAPIFUNC void ReleaseTileCache(std::vector<ElevationTile>* tilecache);
#endif
OAPIFUNC OBJHANDLE oapiGetBasePlanet(OBJHANDLE hBase);
OAPIFUNC void oapiGetBaseEquPos(OBJHANDLE hBase, double* lng, double* lat, double* rad = 0);
OAPIFUNC DWORD oapiGetBasePadCount(OBJHANDLE hBase);
OAPIFUNC bool oapiGetBasePadEquPos(OBJHANDLE hBase, DWORD pad, double* lng, double* lat, double* rad = 0);
OAPIFUNC bool oapiGetBasePadStatus(OBJHANDLE hBase, DWORD pad, int* status);
OAPIFUNC NAVHANDLE oapiGetBasePadNav(OBJHANDLE hBase, DWORD pad);
OAPIFUNC bool oapiSetSimMJD(double mjd, int pmode = 0);
OAPIFUNC void oapiGetNavPos(NAVHANDLE hNav, VECTOR3* gpos);
OAPIFUNC DWORD oapiGetNavChannel(NAVHANDLE hNav);
OAPIFUNC float oapiGetNavFreq(NAVHANDLE hNav);
OAPIFUNC double oapiGetNavSignal(NAVHANDLE hNav, const VECTOR3& gpos);
OAPIFUNC float oapiGetNavRange(NAVHANDLE hNav);
OAPIFUNC DWORD oapiGetNavType(NAVHANDLE hNav);
OAPIFUNC int oapiGetNavData(NAVHANDLE hNav, NAVDATA* data);
OAPIFUNC int oapiGetNavDescr(NAVHANDLE hNav, char* descr, int maxlen);
OAPIFUNC bool oapiNavInRange(NAVHANDLE hNav, const VECTOR3& gpos);
OAPIFUNC INTERPRETERHANDLE oapiCreateInterpreter();
OAPIFUNC int oapiDelInterpreter(INTERPRETERHANDLE hInterp);
OAPIFUNC bool oapiExecScriptCmd(INTERPRETERHANDLE hInterp, const char* cmd);
OAPIFUNC bool oapiAsyncScriptCmd(INTERPRETERHANDLE hInterp, const char* cmd);
OAPIFUNC lua_State* oapiGetLua(INTERPRETERHANDLE hInterp);
OAPIFUNC void oapiParticleSetLevelRef(PSTREAM_HANDLE ph, double* lvl);
OAPIFUNC bool oapiSetHUDMode(int mode);
OAPIFUNC bool oapiSetHUDMode(int mode, const HUDPARAM* prm);
OAPIFUNC int oapiGetHUDMode();
OAPIFUNC int oapiGetHUDMode(HUDPARAM* prm);
OAPIFUNC void oapiToggleHUDColour();
OAPIFUNC double oapiGetHUDIntensity();
OAPIFUNC void oapiSetHUDIntensity(double val);
OAPIFUNC void oapiIncHUDIntensity();
OAPIFUNC void oapiDecHUDIntensity();
OAPIFUNC double oapiSetMFDRefreshIntervalMultiplier(int mfd, double multiplier = 1.0);
OAPIFUNC const char* oapiMFDButtonLabel(int mfd, int bt);
OAPIFUNC void oapiRegisterMFD(int mfd, const MFDSPEC& spec);
OAPIFUNC void oapiRegisterMFD(int mfd, const EXTMFDSPEC* spec);
OAPIFUNC void oapiRegisterExternMFD(ExternMFD* emfd, const MFDSPEC& spec);
OAPIFUNC bool oapiUnregisterExternMFD(ExternMFD* emfd);
OAPIFUNC void oapiRegisterPanelBackground(HBITMAP hBmp, DWORD flag = PANEL_ATTACH_BOTTOM | PANEL_MOVEOUT_BOTTOM, DWORD ck = (DWORD)-1);
OAPIFUNC void oapiRegisterPanelArea(int id, const RECT& pos, int draw_event = PANEL_REDRAW_NEVER, int mouse_event = PANEL_MOUSE_IGNORE, int bkmode = PANEL_MAP_NONE);
OAPIFUNC void oapiSetPanelNeighbours(int left, int right, int top, int bottom);
OAPIFUNC bool oapiBltPanelAreaBackground(int area_id, SURFHANDLE surf);
OAPIFUNC void oapiSetDefNavDisplay(int mode);
OAPIFUNC void oapiSetDefRCSDisplay(int mode);
OAPIFUNC int oapiSwitchPanel(int direction);
OAPIFUNC int oapiSetPanel(int panel_id);
OAPIFUNC double oapiGetPanelScale();
OAPIFUNC double oapiGetPanel2DScale();
OAPIFUNC void oapiSetPanelBlink(VECTOR3 v[4]);
OAPIFUNC SURFHANDLE oapiCreateSurface(int width, int height);
OAPIFUNC SURFHANDLE oapiCreateSurfaceEx(int width, int height, DWORD attrib);
OAPIFUNC SURFHANDLE oapiLoadSurfaceEx(const char* fname, DWORD attrib, bool bPath = false);
OAPIFUNC bool oapiSaveSurface(const char* fname, SURFHANDLE hSrf, oapi::ImageFileFormat fmt, float quality = 0.7f);
OAPIFUNC SURFHANDLE oapiCreateSurface(HBITMAP hBmp, bool release_bmp = true);
OAPIFUNC SURFHANDLE oapiCreateTextureSurface(int width, int height);
OAPIFUNC bool oapiGetSurfaceSize(SURFHANDLE hSrf, int* width, int* height);
OAPIFUNC void oapiDestroySurface(SURFHANDLE surf);
OAPIFUNC void oapiClearSurface(SURFHANDLE surf, DWORD col = 0);
OAPIFUNC void oapiSetSurfaceColourKey(SURFHANDLE surf, DWORD ck);
OAPIFUNC void oapiClearSurfaceColourKey(SURFHANDLE surf);
OAPIFUNC void oapiBlt(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck = SURF_NO_CK);
OAPIFUNC void oapiBlt(SURFHANDLE tgt, SURFHANDLE src, RECT* tgtr, RECT* srcr, DWORD ck = SURF_NO_CK, DWORD rotate = SURF_NO_ROTATION);
OAPIFUNC int oapiBeginBltGroup(SURFHANDLE tgt);
OAPIFUNC int oapiEndBltGroup();
OAPIFUNC void oapiColourFill(SURFHANDLE tgt, DWORD fillcolor, int tgtx = 0, int tgty = 0, int w = 0, int h = 0);
OAPIFUNC int oapiGetMFDModeSpecEx(char* name, MFDMODESPECEX** spec = 0);
OAPIFUNC void oapiVCRegisterMFD(int mfd, const VCMFDSPEC* spec);
OAPIFUNC void oapiVCRegisterArea(int id, const RECT& tgtrect, int draw_event, int mouse_event, int bkmode, SURFHANDLE tgt);
OAPIFUNC void oapiVCRegisterArea(int id, int draw_event, int mouse_event);
OAPIFUNC void oapiVCSetAreaClickmode_Spherical(int id, const VECTOR3& cnt, double rad);
OAPIFUNC void oapiVCSetAreaClickmode_Quadrilateral(int id, const VECTOR3& p1, const VECTOR3& p2, const VECTOR3& p3, const VECTOR3& p4);
OAPIFUNC void oapiVCSetNeighbours(int left, int right, int top, int bottom);
OAPIFUNC void oapiVCTriggerRedrawArea(int vc_id, int area_id);
OAPIFUNC void oapiVCRegisterHUD(const VCHUDSPEC* spec);
OAPIFUNC LAUNCHPADITEM_HANDLE oapiRegisterLaunchpadItem(LaunchpadItem* item, LAUNCHPADITEM_HANDLE parent = 0);
OAPIFUNC bool oapiUnregisterLaunchpadItem(LaunchpadItem* item);
OAPIFUNC LAUNCHPADITEM_HANDLE oapiFindLaunchpadItem(const char* name = 0, LAUNCHPADITEM_HANDLE parent = 0);
OAPIFUNC int oapiRegisterCustomMenuCmd(const char* label, const char* imagepath, CustomFunc func, void* context);
OAPIFUNC void oapiUnregisterCustomMenuCmd(int cmdId);
OAPIFUNC HWND oapiOpenDialog(HINSTANCE hDLLInst, int resourceId, DLGPROC msgProc, void* context = 0);
OAPIFUNC void oapiOpenDialog(ImGuiDialog* dlg);
OAPIFUNC HWND oapiOpenDialogEx(HINSTANCE hDLLInst, int resourceId, DLGPROC msgProc, DWORD flag = 0, void* context = 0);
OAPIFUNC HWND oapiFindDialog(HINSTANCE hDLLInst, int resourceId);
OAPIFUNC void oapiCloseDialog(HWND hDlg);
OAPIFUNC void oapiCloseDialog(ImGuiDialog* dlg);
OAPIFUNC void oapiAddNotification(int type, const char* title, const char* content = "");
OAPIFUNC void* oapiGetDialogContext(HWND hDlg);
OAPIFUNC bool oapiRegisterWindow(HINSTANCE hDLLInst, HWND hWnd, DWORD flag = 0);
OAPIFUNC bool oapiAddTitleButton(DWORD msgid, HBITMAP hBmp, DWORD flag);
OAPIFUNC DWORD oapiGetTitleButtonState(HWND hDlg, DWORD msgid);
OAPIFUNC bool oapiSetTitleButtonState(HWND hDlg, DWORD msgid, DWORD state);
OAPIFUNC INT_PTR oapiDefDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
OAPIFUNC bool oapiOpenHelp(HELPCONTEXT* hcontext);
OAPIFUNC bool oapiOpenLaunchpadHelp(HELPCONTEXT* hcontext);
OAPIFUNC DWORD oapiGetMainMenuVisibilityMode();
OAPIFUNC void oapiSetMainMenuVisibilityMode(DWORD mode);
OAPIFUNC DWORD oapiGetMainInfoVisibilityMode();
OAPIFUNC void oapiSetMainInfoVisibilityMode(DWORD mode);
OAPIFUNC bool oapiSaveScenario(const char* fname, const char* desc);
OAPIFUNC void __writeLogError(const char* func, const char* file, int line, const char* format, ...);
OAPIFUNC double oapiRand();
OAPIFUNC DWORD oapiDeflate(const BYTE* ebuf, DWORD nebuf, BYTE* zbuf, DWORD nzbuf);
OAPIFUNC DWORD oapiInflate(const BYTE* zbuf, DWORD nzbuf, BYTE* ebuf, DWORD nebuf);
OAPIFUNC DWORD oapiGetColour(DWORD red, DWORD green, DWORD blue);
OAPIFUNC void oapiOpenInputBoxEx(const char* title, bool (*Clbk_enter)(void*, char*, void*), bool (*Clbk_cancel)(void*, char*, void*), char* buf = 0, int vislen = 20, void* usrdata = 0, DWORD flags = 0);
OAPIFUNC NOTEHANDLE oapiCreateAnnotation(bool exclusive, double size, const VECTOR3& col);
OAPIFUNC bool oapiDelAnnotation(NOTEHANDLE hNote);
OAPIFUNC void oapiAnnotationSetPos(NOTEHANDLE hNote, double x1, double y1, double x2, double y2);
OAPIFUNC void oapiAnnotationSetSize(NOTEHANDLE hNote, double size);
OAPIFUNC void oapiAnnotationSetColour(NOTEHANDLE hNote, const VECTOR3& col);
OAPIFUNC void oapiAnnotationSetText(NOTEHANDLE hNote, char* note);
OAPIFUNC OBJHANDLE oapiGetStationByName(char* name);
OAPIFUNC OBJHANDLE oapiGetStationByIndex(int index);
OAPIFUNC DWORD oapiGetStationCount();
OAPIFUNC BOOL oapiGetAirspeedVector(OBJHANDLE hVessel, VECTOR3* speedvec);
OAPIFUNC BOOL oapiGetShipAirspeedVector(OBJHANDLE hVessel, VECTOR3* speedvec);
OAPIFUNC BOOL oapiGetFocusAirspeedVector(VECTOR3* speedvec);
OAPIFUNC BOOL oapiGetFocusShipAirspeedVector(VECTOR3* speedvec);
OAPIFUNC void oapiGetAtmPressureDensity(OBJHANDLE hVessel, double* pressure, double* density);
OAPIFUNC void oapiGetFocusAtmPressureDensity(double* pressure, double* density);
OAPIFUNC int oapiGetMFDModeSpec(char* name, MFDMODESPEC** spec = 0);
OAPIFUNC void oapiTriggerPanelRedrawArea(int panel_id, int area_id);
OAPIFUNC void oapiTriggerRedrawArea(int panel_id, int vc_id, int area_id);

// ---- Vector and matrix helpers ------------------------------------------------------------
// Defined here, as the published header defines them: orbiter.exe exports none
// of them. Vectors are columns; mul(A, b) is A b, tmul(A, b) is A's transpose
// times b, and mul(b, A) for a four-vector is the row vector b times A.

inline VECTOR3 _V(double x, double y, double z) {
    VECTOR3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}
inline void veccpy(VECTOR3& a, const VECTOR3& b) {
    a.x = b.x;
    a.y = b.y;
    a.z = b.z;
}
inline VECTOR3 operator+(const VECTOR3& a, const VECTOR3& b) { return _V(a.x + b.x, a.y + b.y, a.z + b.z); }
inline VECTOR3 operator-(const VECTOR3& a, const VECTOR3& b) { return _V(a.x - b.x, a.y - b.y, a.z - b.z); }
inline VECTOR3 operator*(const VECTOR3& a, const double f) { return _V(a.x * f, a.y * f, a.z * f); }
inline VECTOR3 operator/(const VECTOR3& a, const double f) { return _V(a.x / f, a.y / f, a.z / f); }
inline VECTOR3& operator+=(VECTOR3& a, const VECTOR3& b) {
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}
inline VECTOR3& operator-=(VECTOR3& a, const VECTOR3& b) {
    a.x -= b.x;
    a.y -= b.y;
    a.z -= b.z;
    return a;
}
inline VECTOR3& operator*=(VECTOR3& a, const double f) {
    a.x *= f;
    a.y *= f;
    a.z *= f;
    return a;
}
inline VECTOR3& operator/=(VECTOR3& a, const double f) {
    a.x /= f;
    a.y /= f;
    a.z /= f;
    return a;
}
inline VECTOR3 operator-(const VECTOR3& a) { return _V(-a.x, -a.y, -a.z); }
inline double dotp(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline VECTOR3 crossp(const VECTOR3& a, const VECTOR3& b) {
    return _V(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
}
inline double length(const VECTOR3& a) { return __builtin_sqrt(dotp(a, a)); }
inline double length2(const VECTOR3& a) { return dotp(a, a); }
inline double dist(const VECTOR3& a, const VECTOR3& b) { return length(a - b); }
inline void normalise(VECTOR3& a) { a /= length(a); }
inline VECTOR3 unit(const VECTOR3& a) { return a / length(a); }

inline MATRIX3 _M(double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32,
                  double m33) {
    MATRIX3 m;
    m.m11 = m11; m.m12 = m12; m.m13 = m13;
    m.m21 = m21; m.m22 = m22; m.m23 = m23;
    m.m31 = m31; m.m32 = m32; m.m33 = m33;
    return m;
}
inline MATRIX3 identity() { return _M(1, 0, 0, 0, 1, 0, 0, 0, 1); }
inline MATRIX3 transp(const MATRIX3& M) {
    return _M(M.m11, M.m21, M.m31, M.m12, M.m22, M.m32, M.m13, M.m23, M.m33);
}
// The outer product a b^T: element (i, j) is a_i b_j.
inline MATRIX3 outerp(const VECTOR3& a, const VECTOR3& b) {
    return _M(a.x * b.x, a.x * b.y, a.x * b.z, a.y * b.x, a.y * b.y, a.y * b.z, a.z * b.x, a.z * b.y, a.z * b.z);
}
// A matrix and a scalar: element by element.
inline MATRIX3 operator+(const MATRIX3& A, double s) {
    MATRIX3 m;
    for (int i = 0; i < 9; i++) m.data[i] = A.data[i] + s;
    return m;
}
inline MATRIX3 operator-(const MATRIX3& A, double s) {
    MATRIX3 m;
    for (int i = 0; i < 9; i++) m.data[i] = A.data[i] - s;
    return m;
}
inline MATRIX3 operator*(const MATRIX3& A, double s) {
    MATRIX3 m;
    for (int i = 0; i < 9; i++) m.data[i] = A.data[i] * s;
    return m;
}
inline MATRIX3 operator/(const MATRIX3& A, double s) {
    MATRIX3 m;
    for (int i = 0; i < 9; i++) m.data[i] = A.data[i] / s;
    return m;
}
inline MATRIX3& operator*=(MATRIX3& A, double s) {
    for (int i = 0; i < 9; i++) A.data[i] *= s;
    return A;
}
inline MATRIX3& operator/=(MATRIX3& A, double s) {
    for (int i = 0; i < 9; i++) A.data[i] /= s;
    return A;
}
inline VECTOR3 mul(const MATRIX3& A, const VECTOR3& b) {
    return _V(A.m11 * b.x + A.m12 * b.y + A.m13 * b.z, A.m21 * b.x + A.m22 * b.y + A.m23 * b.z,
              A.m31 * b.x + A.m32 * b.y + A.m33 * b.z);
}
inline VECTOR3 tmul(const MATRIX3& A, const VECTOR3& b) {
    return _V(A.m11 * b.x + A.m21 * b.y + A.m31 * b.z, A.m12 * b.x + A.m22 * b.y + A.m32 * b.z,
              A.m13 * b.x + A.m23 * b.y + A.m33 * b.z);
}
inline MATRIX3 mul(const MATRIX3& A, const MATRIX3& B) {
    MATRIX3 m;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m.data[i * 3 + j] =
                A.data[i * 3] * B.data[j] + A.data[i * 3 + 1] * B.data[3 + j] + A.data[i * 3 + 2] * B.data[6 + j];
    return m;
}
// The rotation by angle about the unit vector axis (Rodrigues): mul(rotm(axis,
// angle), v) turns v about axis by angle, anticlockwise seen from axis's tip in a
// right-handed frame.
inline MATRIX3 rotm(const VECTOR3& axis, double angle) {
    double c = __builtin_cos(angle), s = __builtin_sin(angle), t = 1.0 - c;
    double x = axis.x, y = axis.y, z = axis.z;
    return _M(t * x * x + c, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, t * y * y + c,
              t * y * z - s * x, t * x * z - s * y, t * y * z + s * x, t * z * z + c);
}

inline VECTOR4 _V(double x, double y, double z, double w) {
    VECTOR4 v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.w = w;
    return v;
}
// A point in homogeneous coordinates: w is 1.
inline VECTOR4 _V(const VECTOR3& v) { return _V(v.x, v.y, v.z, 1.0); }
inline VECTOR4 mul(const MATRIX4& A, const VECTOR4& b) {
    VECTOR4 r;
    for (int i = 0; i < 4; i++)
        r.data[i] = A.data[i * 4] * b.x + A.data[i * 4 + 1] * b.y + A.data[i * 4 + 2] * b.z + A.data[i * 4 + 3] * b.w;
    return r;
}
inline VECTOR4 mul(const VECTOR4& b, const MATRIX4& A) {
    VECTOR4 r;
    for (int j = 0; j < 4; j++)
        r.data[j] = b.x * A.data[j] + b.y * A.data[4 + j] + b.z * A.data[8 + j] + b.w * A.data[12 + j];
    return r;
}
inline MATRIX4 _M(double m11, double m12, double m13, double m14, double m21, double m22, double m23, double m24,
                  double m31, double m32, double m33, double m34, double m41, double m42, double m43, double m44) {
    MATRIX4 m;
    m.m11 = m11; m.m12 = m12; m.m13 = m13; m.m14 = m14;
    m.m21 = m21; m.m22 = m22; m.m23 = m23; m.m24 = m24;
    m.m31 = m31; m.m32 = m32; m.m33 = m33; m.m34 = m34;
    m.m41 = m41; m.m42 = m42; m.m43 = m43; m.m44 = m44;
    return m;
}
inline MATRIX4 identity4() { return _M(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }
inline MATRIX4 mul(const MATRIX4& A, const MATRIX4& B) {
    MATRIX4 m;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++) sum += A.data[i * 4 + k] * B.data[k * 4 + j];
            m.data[i * 4 + j] = sum;
        }
    return m;
}

inline RECT _R(int left, int top, int right, int bottom) {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}
// The vector a pointer points at, by value (for calls that take a reference).
inline VECTOR3 POINTERTOREF(VECTOR3* p) { return *p; }

#endif  // __cplusplus

// ---- The keyboard ------------------------------------------------------------------------
// Key codes (keyboard scan codes): the keys of ConsumeKeyBuffered, oapiSendMFDKey,
// the keyboard callbacks of modules and vessels, and the indices of a keyboard
// state (256 bytes, 0x80 set for each key that is down).
#define OAPI_KEY_ESCAPE        0x01
#define OAPI_KEY_1             0x02
#define OAPI_KEY_2             0x03
#define OAPI_KEY_3             0x04
#define OAPI_KEY_4             0x05
#define OAPI_KEY_5             0x06
#define OAPI_KEY_6             0x07
#define OAPI_KEY_7             0x08
#define OAPI_KEY_8             0x09
#define OAPI_KEY_9             0x0A
#define OAPI_KEY_0             0x0B
#define OAPI_KEY_MINUS         0x0C
#define OAPI_KEY_EQUALS        0x0D
#define OAPI_KEY_BACK          0x0E
#define OAPI_KEY_TAB           0x0F
#define OAPI_KEY_Q             0x10
#define OAPI_KEY_W             0x11
#define OAPI_KEY_E             0x12
#define OAPI_KEY_R             0x13
#define OAPI_KEY_T             0x14
#define OAPI_KEY_Y             0x15
#define OAPI_KEY_U             0x16
#define OAPI_KEY_I             0x17
#define OAPI_KEY_O             0x18
#define OAPI_KEY_P             0x19
#define OAPI_KEY_LBRACKET      0x1A
#define OAPI_KEY_RBRACKET      0x1B
#define OAPI_KEY_RETURN        0x1C
#define OAPI_KEY_LCONTROL      0x1D
#define OAPI_KEY_A             0x1E
#define OAPI_KEY_S             0x1F
#define OAPI_KEY_D             0x20
#define OAPI_KEY_F             0x21
#define OAPI_KEY_G             0x22
#define OAPI_KEY_H             0x23
#define OAPI_KEY_J             0x24
#define OAPI_KEY_K             0x25
#define OAPI_KEY_L             0x26
#define OAPI_KEY_SEMICOLON     0x27
#define OAPI_KEY_APOSTROPHE    0x28
#define OAPI_KEY_GRAVE         0x29
#define OAPI_KEY_LSHIFT        0x2A
#define OAPI_KEY_BACKSLASH     0x2B
#define OAPI_KEY_Z             0x2C
#define OAPI_KEY_X             0x2D
#define OAPI_KEY_C             0x2E
#define OAPI_KEY_V             0x2F
#define OAPI_KEY_B             0x30
#define OAPI_KEY_N             0x31
#define OAPI_KEY_M             0x32
#define OAPI_KEY_COMMA         0x33
#define OAPI_KEY_PERIOD        0x34
#define OAPI_KEY_SLASH         0x35
#define OAPI_KEY_RSHIFT        0x36
#define OAPI_KEY_MULTIPLY      0x37
#define OAPI_KEY_LALT          0x38
#define OAPI_KEY_SPACE         0x39
#define OAPI_KEY_CAPITAL       0x3A
#define OAPI_KEY_F1            0x3B
#define OAPI_KEY_F2            0x3C
#define OAPI_KEY_F3            0x3D
#define OAPI_KEY_F4            0x3E
#define OAPI_KEY_F5            0x3F
#define OAPI_KEY_F6            0x40
#define OAPI_KEY_F7            0x41
#define OAPI_KEY_F8            0x42
#define OAPI_KEY_F9            0x43
#define OAPI_KEY_F10           0x44
#define OAPI_KEY_NUMLOCK       0x45
#define OAPI_KEY_SCROLL        0x46
#define OAPI_KEY_NUMPAD7       0x47
#define OAPI_KEY_NUMPAD8       0x48
#define OAPI_KEY_NUMPAD9       0x49
#define OAPI_KEY_SUBTRACT      0x4A
#define OAPI_KEY_NUMPAD4       0x4B
#define OAPI_KEY_NUMPAD5       0x4C
#define OAPI_KEY_NUMPAD6       0x4D
#define OAPI_KEY_ADD           0x4E
#define OAPI_KEY_NUMPAD1       0x4F
#define OAPI_KEY_NUMPAD2       0x50
#define OAPI_KEY_NUMPAD3       0x51
#define OAPI_KEY_NUMPAD0       0x52
#define OAPI_KEY_DECIMAL       0x53
#define OAPI_KEY_OEM_102       0x56
#define OAPI_KEY_F11           0x57
#define OAPI_KEY_F12           0x58
#define OAPI_KEY_NUMPADENTER   0x9C
#define OAPI_KEY_RCONTROL      0x9D
#define OAPI_KEY_DIVIDE        0xB5
#define OAPI_KEY_SYSRQ         0xB7
#define OAPI_KEY_RALT          0xB8
#define OAPI_KEY_PAUSE         0xC5
#define OAPI_KEY_HOME          0xC7
#define OAPI_KEY_UP            0xC8
#define OAPI_KEY_PRIOR         0xC9
#define OAPI_KEY_LEFT          0xCB
#define OAPI_KEY_RIGHT         0xCD
#define OAPI_KEY_END           0xCF
#define OAPI_KEY_DOWN          0xD0
#define OAPI_KEY_NEXT          0xD1
#define OAPI_KEY_INSERT        0xD2
#define OAPI_KEY_DELETE        0xD3

// Reading a keyboard state: a key down, a key taken out of it, and the modifiers
// (either side's, or one side's).
#define KEYDOWN(buf, key) (buf[key] & 0x80)
#define RESETKEY(buf, key) (buf[key] = 0)
#define KEYMOD_LSHIFT(buf) (KEYDOWN(buf, OAPI_KEY_LSHIFT))
#define KEYMOD_RSHIFT(buf) (KEYDOWN(buf, OAPI_KEY_RSHIFT))
#define KEYMOD_SHIFT(buf) (KEYMOD_LSHIFT(buf) || KEYMOD_RSHIFT(buf))
#define KEYMOD_LCONTROL(buf) (KEYDOWN(buf, OAPI_KEY_LCONTROL))
#define KEYMOD_RCONTROL(buf) (KEYDOWN(buf, OAPI_KEY_RCONTROL))
#define KEYMOD_CONTROL(buf) (KEYMOD_LCONTROL(buf) || KEYMOD_RCONTROL(buf))
#define KEYMOD_LALT(buf) (KEYDOWN(buf, OAPI_KEY_LALT))
#define KEYMOD_RALT(buf) (KEYDOWN(buf, OAPI_KEY_RALT))
#define KEYMOD_ALT(buf) (KEYMOD_LALT(buf) || KEYMOD_RALT(buf))

#ifdef __cplusplus
// ---- MFD modes and the cockpit's MFDs, drawing tools and Sketchpads ----------------
namespace oapi {
class Sketchpad;
class Pen;
class Brush;
}  // namespace oapi

// A font's style bits (oapiCreateFont).
enum FontStyle {
    FONT_NORMAL = 0,
    FONT_BOLD = 1,
    FONT_ITALIC = 2,
    FONT_UNDERLINE = 4,
    FONT_STRIKEOUT = 8,
    FONT_CRISP = 16,
    FONT_ANTIALIAS = 32
};

typedef struct {
    int w, h;                 // display size in pixels
    MFDMODESPECEX* spec;      // the mode being opened
} MFDMODEOPENSPEC;

// One entry of an MFD's button menu, packed as the host reads it.
#pragma pack(push, 1)
typedef struct {
    const char* line1;
    const char* line2;   // may be null
    char selchar;
} MFDBUTTONMENU;
#pragma pack(pop)

// Registers an MFD mode; answers its identifier.
OAPIFUNC int oapiRegisterMFDMode(MFDMODESPECEX& spec);
OAPIFUNC int oapiRegisterMFDMode(MFDMODESPEC& spec);
OAPIFUNC bool oapiUnregisterMFDMode(int id);

// The MFDs of the focus vessel's cockpit, by position (mfd), and the modes.
// A buffered key to the MFD: 1 when it consumed the key, 0 otherwise.
OAPIFUNC int oapiSendMFDKey(int mfd, DWORD key);
// Hands msg and data to every open MFD of the mode; answers how many it reached.
OAPIFUNC int oapiBroadcastMFDMessage(int mode, int msg, void* data);
// Has the host read the MFD's button labels again (of hVessel's cockpit; 0: the focus vessel's).
OAPIFUNC void oapiRefreshMFDButtons(int mfd, OBJHANDLE hVessel = 0);
// A mouse event on button bt of the MFD; true when it consumed it.
OAPIFUNC bool oapiProcessMFDButton(int mfd, int bt, int event);
// The mode open at the position, or MFD_NONE.
OAPIFUNC int oapiGetMFDMode(int mfd);
// Opens the mode at the position, in place of what is open there.
OAPIFUNC void oapiOpenMFD(int mode, int mfd);
// Turns the MFD off, or on again in its last mode.
OAPIFUNC void oapiToggleMFD_on(int mfd);
// Takes the mode out of the selection for the focus vessel, until the focus changes.
OAPIFUNC void oapiDisableMFDMode(int mode);

// A font of `height` pixels; the caller releases it with oapiReleaseFont.
OAPIFUNC oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle style, int orientation);
// The older form, without the orientation.
OAPIFUNC oapi::Font* oapiCreateFont(int height, bool prop, char* face, FontStyle style = FONT_NORMAL);
// A font of `height` pixels, `width` (0: the face's own), GDI `weight`
// (400 normal, 700 bold) and character spacing.
OAPIFUNC oapi::Font* oapiCreateFontEx(int height, char* face, int width = 0, int weight = 400,
                                      FontStyle style = FONT_NORMAL, float spacing = 0.0f);
OAPIFUNC void oapiReleaseFont(oapi::Font* font);
// A pen (style 0 invisible, 1 solid, 2 dashed) and a brush; their caller
// releases them.
OAPIFUNC oapi::Pen* oapiCreatePen(int style, int width, DWORD col);
OAPIFUNC void oapiReleasePen(oapi::Pen* pen);
OAPIFUNC oapi::Brush* oapiCreateBrush(DWORD col);
OAPIFUNC void oapiReleaseBrush(oapi::Brush* brush);
// A Sketchpad on a surface, until oapiReleaseSketchpad.
OAPIFUNC oapi::Sketchpad* oapiGetSketchpad(SURFHANDLE surf);
OAPIFUNC void oapiReleaseSketchpad(oapi::Sketchpad* skp);
#endif

// A module built with ORBITER_MODULE gets its build date from the SDK, as the
// simulator's own header gives it.
#if defined(__cplusplus) && defined(ORBITER_MODULE)
DLLCLBK const char* ModuleDate() { return __DATE__; }
#endif

#endif
