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
typedef void* SUPERVESSELHANDLE;   // (needed by vessel)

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

typedef union {
    double data[4];
    struct { double x, y, z, w; };
} VECTOR4;

// A colour's red, green, blue and alpha, 0 to 1.
typedef struct {
    float r, g, b, a;
} COLOUR4;

#ifdef __cplusplus
// A vector from its three components, as sources written for the simulator spell it.
inline VECTOR3 _V(double x, double y, double z) {
    VECTOR3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}
#endif

#ifdef __cplusplus
const double PI = 3.14159265358979323846;
const double PI05 = 1.57079632679489661923;   // PI / 2
const double PI2 = 6.28318530717958647693;    // 2 PI
const double RAD = PI / 180.0;                // degrees to radians
const double DEG = 180.0 / PI;                // radians to degrees
const double C0 = 299792458.0;                // speed of light in vacuum [m/s]
const double GGRAV = 6.67259e-11;             // gravitational constant [m^3 kg^-1 s^-2]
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
enum EXHAUSTTYPE { EXHAUST_MAIN, EXHAUST_RETRO, EXHAUST_HOVER, EXHAUST_CUSTOM };   // (needed by vessel)
enum ATTITUDEMODE { ATTMODE_DISABLED, ATTMODE_ROT, ATTMODE_LIN };   // (needed by vessel)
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
    struct FUELSPEC {
        DWORD idx;
        double level;
    } * fuel;
    DWORD nthruster;
    struct THRUSTSPEC {
        DWORD idx;
        double level;
    } * thruster;
    DWORD ndockinfo;
    struct DOCKINFOSPEC {
        DWORD idx;
        DWORD ridx;
        OBJHANDLE rvessel;
    } * dockinfo;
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

// A beacon light on a vessel.   (needed by vessel)
typedef struct {
    DWORD shape;
    VECTOR3* pos;
    VECTOR3* col;
    double size;
    double falloff;
    double period;
    double duration;
    double tofs;
    bool active;
} BEACONLIGHTSPEC;

// A mode as an MFD mode's registration gives it.   (needed by vessel)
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

#ifdef __cplusplus
const DWORD MAXTEX = 1;   // the further textures a group may blend in (MESHGROUPEX)
#endif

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
class LightEmitter;   // (needed by vessel)

// A lift coefficient at an angle of attack (VESSEL::SetLiftCoeffFunc).   (needed by vessel)
typedef double (*LiftCoeffFunc)(double aoa);

// Aerodynamic coefficients of an airfoil at angle of attack aoa, Mach number M
// and Reynolds number Re (VESSEL::CreateAirfoil, CreateAirfoil3).
typedef void (*AirfoilCoeffFunc)(double aoa, double M, double Re, double* cl, double* cm, double* cd);
typedef void (*AirfoilCoeffFuncEx)(VESSEL* v, double aoa, double M, double Re, void* context, double* cl,
                                   double* cm, double* cd);
// (needed by vessel)
typedef void (*AirfoilCoeffFuncEx2)(VESSEL* v, VECTOR3 refpos, double aoa, double beta, double M, double Re,
                                    double alt, void* context, double* cl, double* cm, double* cd, double* cs,
                                    double* cn, double* cr);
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

// A module built with ORBITER_MODULE gets its build date from the SDK, as the
// simulator's own header gives it.
#if defined(__cplusplus) && defined(ORBITER_MODULE)
DLLCLBK const char* ModuleDate() { return __DATE__; }
#endif

#endif
