// Our declaration of the host's vessel interface: VESSEL, which the host makes
// for every vessel and exports the members of, and VESSEL2 and VESSEL3, the bases
// of a vessel module's own class, whose callbacks the host calls.
//
// VESSEL has no virtual functions: a plug-in only holds the VESSEL* the host
// gives it and calls its members. VESSEL2 adds the callbacks (so its vtable
// pointer comes first, before the VESSEL part); its constructor marks the VESSEL
// part's version, which is how the host knows it may call them.
#ifndef VESSELAPI_H
#define VESSELAPI_H

#include "OrbiterAPI.h"

namespace oapi { class Sketchpad; }
class Vessel;   // the host's own record of a vessel

// The simulator's build includes windows.h, whose macro renames this member (the
// ANSI form); a module built for Windows must import it under that name.
#if defined(_WIN32) && !defined(GetClassName)
#  define GetClassName GetClassNameA
#endif

class OAPIFUNC VESSEL {
public:
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);

    // ---- Identity -------------------------------------------------------------------
    // The vessel's handle, as passed to the object queries.
    const OBJHANDLE GetHandle() const;
    // The vessel's name and class name, zero-terminated, owned by the host.
    char* GetName() const;
    char* GetClassName() const;
    bool GetEnableFocus() const;
    DWORD GetFlightStatus() const;
    bool Playback() const;
    void RecordEvent(const char* event_type, const char* event) const;

    // ---- Mass and size ----------------------------------------------------------------
    // Mass is the empty mass plus every tank's propellant.
    double GetMass() const;
    double GetEmptyMass() const;
    void SetEmptyMass(double m) const;
    double GetSize() const;
    void SetSize(double size) const;
    void SetPMI(const VECTOR3& pmi) const;
    void SetCrossSections(const VECTOR3& cs) const;
    void SetRotDrag(const VECTOR3& rd) const;
    void SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const;
    void SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const;
    void SetTouchdownPoints(const TOUCHDOWNVTX* tdvtx, DWORD ntdvtx) const;
    void SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const;

    // ---- Propellant -------------------------------------------------------------------
    // A tank of maxmass kg, holding mass kg (full when mass is negative).
    PROPELLANT_HANDLE CreatePropellantResource(double maxmass, double mass = -1.0, double efficiency = 1.0) const;
    DWORD GetPropellantCount() const;
    PROPELLANT_HANDLE GetPropellantHandleByIndex(DWORD idx) const;
    double GetPropellantMass(PROPELLANT_HANDLE ph) const;
    double GetPropellantMaxMass(PROPELLANT_HANDLE ph) const;
    void SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const;
    // The rate at which the tank is drained now [kg/s].
    double GetPropellantFlowrate(PROPELLANT_HANDLE ph) const;
    double GetTotalPropellantMass() const;
    // The first tank's mass and maximum mass.
    double GetFuelMass() const;
    double GetMaxFuelMass() const;

    // ---- Thrusters and thruster groups ------------------------------------------------
    // A thruster at pos pushing along dir with maxth0 N; isp0 of 0 or less takes the
    // vessel's default Isp. Without a tank it gives no thrust until one is linked.
    THRUSTER_HANDLE CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp = NULL,
                                   double isp0 = 0.0, double isp_ref = 0.0, double p_ref = 101.4e3) const;
    DWORD GetThrusterCount() const;
    THRUSTER_HANDLE GetThrusterHandleByIndex(DWORD idx) const;
    void SetThrusterLevel(THRUSTER_HANDLE th, double level) const;
    double GetThrusterLevel(THRUSTER_HANDLE th) const;
    void IncThrusterLevel_SingleStep(THRUSTER_HANDLE th, double dlevel) const;
    double GetThrusterMax(THRUSTER_HANDLE th) const;
    double GetThrusterMax(THRUSTER_HANDLE th, double p_ref) const;
    double GetThrusterMax0(THRUSTER_HANDLE th) const;
    double GetThrusterIsp0(THRUSTER_HANDLE th) const;
    void SetThrusterDir(THRUSTER_HANDLE th, const VECTOR3& dir) const;
    void SetMaxThrust(ENGINETYPE eng, double th) const;
    THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE thgt) const;
    bool DelThrusterGroup(THGROUP_HANDLE thg, bool delth = false) const;
    bool DelThrusterGroup(THGROUP_TYPE thgt, bool delth = false) const;
    bool DelThrusterGroup(THGROUP_HANDLE& thg, THGROUP_TYPE thgt, bool delth = false) const;
    void SetThrusterGroupLevel(THGROUP_HANDLE thg, double level) const;
    void SetThrusterGroupLevel(THGROUP_TYPE thgt, double level) const;
    double GetThrusterGroupLevel(THGROUP_HANDLE thg) const;
    double GetThrusterGroupLevel(THGROUP_TYPE thgt) const;
    void IncThrusterGroupLevel(THGROUP_HANDLE thg, double dlevel) const;
    void IncThrusterGroupLevel(THGROUP_TYPE thgt, double dlevel) const;
    void IncThrusterGroupLevel_SingleStep(THGROUP_HANDLE thg, double dlevel) const;
    void IncThrusterGroupLevel_SingleStep(THGROUP_TYPE thgt, double dlevel) const;
    THRUSTER_HANDLE GetGroupThruster(THGROUP_HANDLE thg, DWORD idx) const;
    THRUSTER_HANDLE GetGroupThruster(THGROUP_TYPE thgt, DWORD idx) const;
    DWORD GetGroupThrusterCount(THGROUP_HANDLE thg) const;
    DWORD GetGroupThrusterCount(THGROUP_TYPE thgt) const;
    double GetManualControlLevel(THGROUP_TYPE thgt, DWORD mode = MANCTRL_ATTMODE,
                                 DWORD device = MANCTRL_ANYDEVICE) const;
    int GetAttitudeMode() const;
    bool SetAttitudeMode(int mode) const;
    bool ToggleNavmode(int mode);
    bool GetNavmodeState(int mode);

    // ---- Position, velocity and orientation ---------------------------------------------
    const OBJHANDLE GetSurfaceRef() const;
    const OBJHANDLE GetGravityRef() const;
    void GetGlobalPos(VECTOR3& pos) const;
    void GetGlobalVel(VECTOR3& vel) const;
    void GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const;
    void GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const;
    void GetRotationMatrix(MATRIX3& R) const;
    void Global2Local(const VECTOR3& global, VECTOR3& local) const;
    void Local2Global(const VECTOR3& local, VECTOR3& global) const;
    void GlobalRot(const VECTOR3& rloc, VECTOR3& rglob) const;
    void GetAngularVel(VECTOR3& avel) const;
    void SetAngularVel(const VECTOR3& avel) const;
    // Above the surface reference's mean radius [m].
    double GetAltitude() const;
    double GetAltitude(AltitudeMode mode, int* reslvl = 0);
    double GetAirspeed() const;
    double GetGroundspeed() const;
    bool GetAirspeedVector(REFFRAME frame, VECTOR3& v) const;
    double GetPitch() const;
    double GetBank() const;
    double GetYaw() const;
    void GetStatus(VESSELSTATUS& status) const;
    OBJHANDLE GetElements(ELEMENTS& el, double& mjd_ref) const;
    bool GetElements(OBJHANDLE hRef, ELEMENTS& el, ORBITPARAM* prm = 0, double mjd_ref = 0,
                     int frame = FRAME_ECL) const;
    OBJHANDLE GetApDist(double& apdist) const;
    OBJHANDLE GetPeDist(double& pedist) const;
    double GetAtmPressure() const;
    double GetDynPressure() const;
    double GetDrag() const;
    double GetLift() const;
    void ParseScenarioLineEx(char* line, void* status) const;

    // ---- Meshes and animations --------------------------------------------------------
    // A vessel's meshes are slots by index: a deleted one leaves its slot empty,
    // and a new one takes the first empty slot. Its visual's meshes (GetDevMesh)
    // are the vessel's own copies of the templates, which edits and animations change.
    void ClearMeshes(bool retain_anim) const;
    UINT AddMesh(const char* meshname, const VECTOR3* ofs = 0) const;
    UINT AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs = 0) const;
    UINT InsertMesh(const char* meshname, UINT idx, const VECTOR3* ofs = 0) const;
    UINT InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs = 0) const;
    bool DelMesh(UINT idx, bool retain_anim = false) const;
    bool ShiftMesh(UINT idx, const VECTOR3& ofs) const;
    void ShiftMeshes(const VECTOR3& ofs) const;
    bool GetMeshOffset(UINT idx, VECTOR3& ofs) const;
    UINT GetMeshCount() const;
    MESHHANDLE GetMesh(VISHANDLE vis, UINT idx) const;
    DEVMESHHANDLE GetDevMesh(VISHANDLE vis, UINT idx) const;
    const MESHHANDLE GetMeshTemplate(UINT idx) const;
    const char* GetMeshName(UINT idx) const;
    MESHHANDLE CopyMeshFromTemplate(UINT idx) const;
    WORD GetMeshVisibilityMode(UINT idx) const;
    void SetMeshVisibilityMode(UINT idx, WORD mode) const;
    bool MeshgroupTransform(VISHANDLE vis, const MESHGROUP_TRANSFORM& mt) const;
    int MeshModified(MESHHANDLE hMesh, UINT grp, DWORD modflag);
    void RegisterAnimation() const;
    void UnregisterAnimation() const;
    UINT CreateAnimation(double initial_state) const;
    bool DelAnimation(UINT anim) const;
    ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(UINT anim, double state0, double state1, MGROUP_TRANSFORM* trans,
                                                    ANIMATIONCOMPONENT_HANDLE parent = NULL) const;
    bool DelAnimationComponent(UINT anim, ANIMATIONCOMPONENT_HANDLE hAC);
    bool SetAnimation(UINT anim, double state) const;
    double GetAnimation(UINT anim) const;
    UINT GetAnimPtr(ANIMATION** anim) const;
    // The older forms.
    void ClearMeshes() const;
    void SetMeshVisibleInternal(UINT idx, bool visible) const;
    UINT RegisterAnimSequence(double defmeshstate) const;
    bool AddAnimComp(UINT seq, ANIMCOMP* comp);
    bool SetAnimState(UINT seq, double state);

    // ---- Visuals, aerodynamics, docking and navigation: recorded, without effect here ----
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex = 0) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, double lofs, SURFHANDLE tex = 0) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3& pos, const VECTOR3& dir,
                    SURFHANDLE tex = 0) const;
    UINT AddExhaust(EXHAUSTSPEC* spec);
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, PARTICLESTREAMSPEC* pss = 0) const;
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3& pos, PARTICLESTREAMSPEC* pss = 0) const;
    void CreateAirfoil(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFunc cf, double c, double S,
                       double A) const;
    AIRFOILHANDLE CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFuncEx cf, void* context,
                                 double c, double S, double A) const;
    void ClearAirfoilDefinitions() const;
    void CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref,
                              int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
    void SetCameraOffset(const VECTOR3& co) const;
    void SetCameraDefaultDirection(const VECTOR3& cd) const;
    void SetCameraDefaultDirection(const VECTOR3& cd, double tilt) const;
    void SetDockParams(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    void SetDockParams(DOCKHANDLE hDock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    void GetDockParams(DOCKHANDLE hDock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    UINT DockCount() const;
    DOCKHANDLE GetDockHandle(UINT n) const;
    OBJHANDLE GetDockStatus(DOCKHANDLE hDock) const;
    int Dock(OBJHANDLE target, UINT n, UINT tgtn, UINT mode) const;
    int Dock(DOCKHANDLE hSrc, DOCKHANDLE hTgt, DWORD mode) const;
    bool Undock(UINT n, const OBJHANDLE exclude = 0) const;
    ATTACHMENTHANDLE CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                      const char* id, bool loose = false) const;
    OBJHANDLE GetAttachmentStatus(ATTACHMENTHANDLE attachment) const;
    void GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    void EnableTransponder(bool enable) const;
    NAVHANDLE GetNavSource(DWORD n) const;
    bool SetNavRecv(DWORD n, DWORD ch) const;

private:
    friend class VesselRecordAccess;   // the host's own access to the record and version
    Vessel* vessel;
    short flightmodel;
    short version;
};

// The base of a vessel module's class: the host calls these callbacks. The
// defaults do nothing (and consume nothing).
class OAPIFUNC VESSEL2 : public VESSEL {
public:
    VESSEL2(OBJHANDLE hVessel, int fmodel = 1);
    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    virtual void clbkSaveState(FILEHANDLE scn);
    virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);
    virtual void clbkSetStateEx(const void* status);
    virtual void clbkPostCreation();
    virtual void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual bool clbkPlaybackEvent(double simt, double event_t, const char* event_type, const char* event);
    virtual void clbkVisualCreated(VISHANDLE vis, int refcount);
    virtual void clbkVisualDestroyed(VISHANDLE vis, int refcount);
    virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC);
    virtual void clbkRCSMode(int mode);
    virtual void clbkADCtrlMode(DWORD mode);
    virtual void clbkHUDMode(int mode);
    virtual void clbkMFDMode(int mfd, int mode);
    virtual void clbkNavMode(int mode, bool active);
    virtual void clbkDockEvent(int dock, OBJHANDLE mate);
    virtual void clbkAnimate(double simt);
    virtual int clbkConsumeDirectKey(char* kstate);
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate);
    virtual bool clbkLoadGenericCockpit();
    virtual bool clbkLoadPanel(int id);
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    virtual bool clbkLoadVC(int id);
    virtual bool clbkVCMouseEvent(int id, int event, VECTOR3& p);
    virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};

class OAPIFUNC VESSEL3 : public VESSEL2 {
public:
    VESSEL3(OBJHANDLE hVessel, int fmodel = 1);
    // No using-declarations of VESSEL2's callbacks of the same names: Microsoft's
    // compiler puts a class's virtual functions of one name together in its
    // table, where the name first appears in the class, so one would move
    // clbkDrawHUD before clbkGeneric, off the simulator's slot.
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my, void* context);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf, void* context);
    virtual int clbkGeneric(int msgid = 0, int prm = 0, void* context = NULL);
    virtual bool clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH);
    virtual bool clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, oapi::Sketchpad* skp);
    virtual void clbkRenderHUD(int mode, const HUDPAINTSPEC* hps, SURFHANDLE hDefaultTex);
    virtual void clbkGetRadiationForce(const VECTOR3& mflux, VECTOR3& F, VECTOR3& pos);
};

#endif
