// Our declaration of the host's vessel interface: VESSEL, which the host makes
// for every vessel and exports the members of, and VESSEL2, VESSEL3 and VESSEL4,
// the bases of a vessel module's own class, whose callbacks the host calls.
// Members and virtual functions stand in the simulator's published order.
//
// VESSEL has no virtual functions: a plug-in only holds the VESSEL* the host
// gives it and calls its members. VESSEL2 adds the callbacks (so its vtable
// pointer comes first, before the VESSEL part); its constructor marks the VESSEL
// part's version, which is how the host knows it may call them. VESSEL3 and
// VESSEL4 append their callbacks to VESSEL2's table.
#ifndef VESSELAPI_H
#define VESSELAPI_H

#include "OrbiterAPI.h"

namespace oapi {
// A forward declaration suffices because the class appears here only as a pointer parameter of
// VESSEL3's HUD callback. A module that draws through it needs the full definition.
class Sketchpad;
}
// Incomplete on purpose of the interface: modules can carry the pointer but can't look inside, so
// the host may change the record's layout without modules being rebuilt.
class Vessel;  // the host's own record of a vessel

// A point the vessel touches the ground with, and how it gives.
typedef struct {
    // In the vessel's own frame [m]. Host and modules both read this structure in memory, so the
    // order and types of its members are part of the binary contract.
    VECTOR3 pos;
    double stiffness;
    double damping;
    // Friction sideways, with the lengthwise value after it. SetSurfaceFrictionCoeff takes the two
    // in the opposite order, and since both are doubles a swap compiles silently.
    double mu;
    double mu_lng;
} TOUCHDOWNVTX;

// The reference frames of orbital elements (VESSEL::GetElements).
#define FRAME_ECL 0
// GetElements and SetElements default to FRAME_ECL, so the equatorial frame must be asked for.
// Elements read in one frame must be written back in the same one, or inclination and node are
// measured from the wrong plane.
#define FRAME_EQU 1

// The simulator's build includes windows.h, whose macro renames this member (the
// ANSI form); a module built for Windows must import it under that name.
#if defined(_WIN32) && !defined(GetClassName)
#  define GetClassName GetClassNameA
#endif

// The members are linked by decorated name, so changing a parameter type or even a trailing const
// changes the name a built module imports. Default arguments are filled in at the call instead, so
// a new default reaches a module only when it is rebuilt. A virtual function here would add a
// table pointer and shift the three fields.
class OAPIFUNC VESSEL {
public:
    // Not explicit, and the second argument has a default, so a bare OBJHANDLE converts silently
    // to a temporary VESSEL where one is expected.
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);
    // Inline, so a module reads the field at a fixed offset rather than calling the host. Test it
    // before treating a VESSEL* as a VESSEL2*, and convert with static_cast: it adjusts for the
    // table pointer in front, which reinterpret_cast doesn't, and dynamic_cast needs a class with
    // virtual functions.
    int Version() const { return version; }

    // ---- Identity and flight model -----------------------------------------------------------
    // The vessel's handle, as passed to the object queries.
    const OBJHANDLE GetHandle() const;
    // No buffer length is passed, so the caller must supply enough room for the name. Use the text
    // only when the answer is true.
    bool GetEditorModule(char* fname) const;
    // The vessel's name and class name, zero-terminated, owned by the host.
    char* GetName() const;
    // On Windows the macro above rewrites this name both here and at each call, so declaration,
    // call and import agree. The macro's guard leaves an earlier definition from windows.h
    // standing, and that one is the ANSI form only when UNICODE is not defined.
    char* GetClassName() const;
    int GetFlightModel() const;
    int GetDamageModel() const;
    bool GetEnableFocus() const;
    // Const although it sets something: the VESSEL object holds just a pointer, the flight model
    // and the version, and the setting lives in the record behind the pointer. The same holds for
    // the other const setters.
    void SetEnableFocus(bool enable) const;

    // ---- Size, mass and physical properties --------------------------------------------------
    double GetSize() const;
    // A radius [m], not a full length.
    void SetSize(double size) const;
    // The -1 is a marker for "no separate limit given", not a usable limit.
    void SetVisibilityLimit(double vislimit, double spotlimit = -1) const;
    double GetClipRadius() const;
    void SetAlbedoRGB(const VECTOR3& albedo) const;
    void SetClipRadius(double rad) const;
    double GetEmptyMass() const;
    // Without propellant. With 1000 kg here and one tank holding 500 kg, GetMass gives 1500 kg, so
    // fuel must not be counted in this figure as well.
    void SetEmptyMass(double m) const;
    double GetCOG_elev() const;
    // Valid indices run from 0 to GetTouchdownPointCount() - 1. Read tdvtx only when the answer is
    // true.
    bool GetTouchdownPoint(TOUCHDOWNVTX& tdvtx, DWORD idx) const;
    // The pointer carries no length, so ntdvtx must not exceed the number of elements in the
    // array.
    void SetTouchdownPoints(const TOUCHDOWNVTX* tdvtx, DWORD ntdvtx) const;
    DWORD GetTouchdownPointCount() const;
    void SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const;
    void GetCrossSections(VECTOR3& cs) const;
    // One area per axis [m²], each being the vessel's outline seen along that axis.
    void SetCrossSections(const VECTOR3& cs) const;
    void GetPMI(VECTOR3& pmi) const;
    // Moments of inertia divided by mass, hence in m². A uniform sphere of radius 5 m has 0.4 * 25
    // = 10 on each axis whatever it weighs. Passing kg m² values would make the vessel far too
    // sluggish.
    void SetPMI(const VECTOR3& pmi) const;
    double GetGravityGradientDamping() const;
    bool SetGravityGradientDamping(double damp) const;

    // ---- Status ------------------------------------------------------------------------------
    void GetStatus(VESSELSTATUS& status) const;
    // The untyped pointer must lead to one of the versioned VESSELSTATUS structures, with its
    // version field set before the call, since that field tells the host which layout to fill in.
    void GetStatusEx(void* status) const;
    void DefSetState(const VESSELSTATUS* status) const;
    // The call with which a module's own clbkSetStateEx hands the status on to be applied. The
    // structure's version field must be right, as the compiler can't check a void pointer.
    void DefSetStateEx(const void* status) const;
    DWORD GetFlightStatus() const;
    // The empty mass plus every tank's propellant.
    double GetMass() const;

    // ---- Position, velocity and orientation --------------------------------------------------
    void GetGlobalPos(VECTOR3& pos) const;
    void GetGlobalVel(VECTOR3& vel) const;
    // From hRef to the vessel, along the global axes. With the vessel at (10,0,0) and hRef at
    // (4,0,0), pos is (6,0,0). It is not turned into the vessel's frame; Global2Local does that
    // for a global point.
    void GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const;
    void GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const;
    void GetAngularVel(VECTOR3& avel) const;
    void GetAngularAcc(VECTOR3& aacc) const;
    void GetLinearMoment(VECTOR3& F) const;
    void GetAngularMoment(VECTOR3& amom) const;
    // In radians per second about the vessel's own axes, unlike the velocities above, which use
    // the global ones.
    void SetAngularVel(const VECTOR3& avel) const;
    void GetGlobalOrientation(VECTOR3& arot) const;
    void SetGlobalOrientation(const VECTOR3& arot) const;
    bool GroundContact() const;
    bool OrbitStabilised() const;
    bool NonsphericalGravityEnabled() const;

    // ---- Control modes and navigation modes --------------------------------------------------
    DWORD GetADCtrlMode() const;
    // The mode is a set of bits, one for each kind of control surface, so combine values with |
    // and test them with &.
    void SetADCtrlMode(DWORD mode) const;
    bool ActivateNavmode(int mode);
    bool DeactivateNavmode(int mode);
    // Changes the mode whichever way it stood. Code that needs a known result should use the
    // activate or deactivate call.
    bool ToggleNavmode(int mode);
    bool GetNavmodeState(int mode);
    bool GetHoverHoldAltitude(double& alt, bool& terrainalt);
    // The flag decides what alt is measured from. Over ground 200 m above the mean radius, 500
    // with terrainalt true means 700 m above the mean radius. With it false it means 500 m, just
    // 300 m above that ground. Keep the two values from GetHoverHoldAltitude together.
    void SetHoverHoldAltitude(double alt, bool terrainalt);

    // ---- Orbits and the surface --------------------------------------------------------------
    const OBJHANDLE GetGravityRef() const;
    // Here mjd_ref is an output, the date the elements hold for, and the answer is the body they
    // refer to. In the form below the caller chooses both.
    OBJHANDLE GetElements(ELEMENTS& el, double& mjd_ref) const;
    // A zero mjd_ref stands for the current time, and prm may be null when the derived parameters
    // aren't wanted.
    bool GetElements(OBJHANDLE hRef, ELEMENTS& el, ORBITPARAM* prm = 0, double mjd_ref = 0,
                     int frame = FRAME_ECL) const;
    // This moves the vessel. Elements taken from GetElements reproduce the orbit only with the
    // same hRef, mjd_ref and frame.
    bool SetElements(OBJHANDLE hRef, const ELEMENTS& el, ORBITPARAM* prm = 0, double mjd_ref = 0,
                     int frame = FRAME_ECL) const;
    // This and the next three give the number through the reference and the body it refers to as
    // the result. Check the handle before using the number.
    OBJHANDLE GetSMi(double& smi) const;
    OBJHANDLE GetArgPer(double& arg) const;
    // From the body's centre, not its surface. Around a body of mean radius 6371 km, a periapsis
    // distance of 6571 km is an altitude of 200 km.
    OBJHANDLE GetPeDist(double& pedist) const;
    OBJHANDLE GetApDist(double& apdist) const;
    const OBJHANDLE GetSurfaceRef() const;
    // Above the surface reference's mean radius [m].
    double GetAltitude() const;
    // No default for mode, so that a call without arguments still means the form above. Height
    // above ground is the mean-radius altitude less the surface elevation: 1500 m over terrain at
    // 400 m gives 1100 m. It is not const, so it can't be called through a const VESSEL.
    double GetAltitude(AltitudeMode mode, int* reslvl = 0);
    // Pitch, bank and yaw are measured against the local horizon, in radians.
    double GetPitch() const;
    double GetBank() const;
    double GetYaw() const;
    double GetSurfaceElevation() const;
    VECTOR3 GetSurfaceNormal() const;
    // The angles are in radians and the radius runs from the body's centre, so subtract the body's
    // mean radius to get an altitude.
    OBJHANDLE GetEquPos(double& longitude, double& latitude, double& radius) const;

    // ---- Atmosphere and airspeed -------------------------------------------------------------
    const OBJHANDLE GetAtmRef() const;
    double GetAtmTemperature() const;
    double GetAtmDensity() const;
    double GetAtmPressure() const;
    // Half the density times the airspeed squared [Pa]: 1.2 kg/m³ at 100 m/s gives 0.5 * 1.2 *
    // 10000 = 6000.
    double GetDynPressure() const;
    double GetMachNumber() const;
    // Relative to the turning surface, whereas airspeed is relative to the surrounding air, so
    // wind makes the two differ.
    double GetGroundspeed() const;
    // The components depend on the frame asked for, but the vector's length doesn't.
    bool GetGroundspeedVector(REFFRAME frame, VECTOR3& v) const;
    double GetAirspeed() const;
    bool GetAirspeedVector(REFFRAME frame, VECTOR3& v) const;
    bool GetHorizonAirspeedVector(VECTOR3& v) const;
    bool GetShipAirspeedVector(VECTOR3& v) const;
    double GetAOA() const;
    double GetSlipAngle() const;

    // ---- Meshes and animations --------------------------------------------------------
    // A vessel's meshes are slots by index: a deleted one leaves its slot empty,
    // and a new one takes the first empty slot. Its visual's meshes (GetDevMesh)
    // are the vessel's own copies of the templates, which edits and animations change.
    void ClearMeshes(bool retain_anim) const;
    // Keep the index returned: mesh edits, offsets and animation parts refer to the mesh by it. A
    // null ofs means no displacement.
    UINT AddMesh(const char* meshname, const VECTOR3* ofs = 0) const;
    UINT AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs = 0) const;
    // The caller picks the slot, and a mesh already there is replaced. Use it where other code
    // relies on a fixed index, as AddMesh takes whichever slot is free.
    UINT InsertMesh(const char* meshname, UINT idx, const VECTOR3* ofs = 0) const;
    UINT InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs = 0) const;
    // With retain_anim true the animation parts that refer to the slot are kept, ready for a mesh
    // put into the same slot afterwards.
    bool DelMesh(UINT idx, bool retain_anim = false) const;
    // The offset is added to the present one: two calls with (0,0,1) move the mesh by 2 m in all.
    bool ShiftMesh(UINT idx, const VECTOR3& ofs) const;
    void ShiftMeshes(const VECTOR3& ofs) const;
    bool GetMeshOffset(UINT idx, VECTOR3& ofs) const;
    UINT GetMeshCount() const;
    MESHHANDLE GetMesh(VISHANDLE vis, UINT idx) const;
    // Usable only while the visual exists. Fetch it in clbkVisualCreated and drop it in
    // clbkVisualDestroyed, or a stored handle outlives the mesh.
    DEVMESHHANDLE GetDevMesh(VISHANDLE vis, UINT idx) const;
    // The template may be shared by several vessels, so treat it as read-only and edit a copy or
    // the visual's mesh.
    const MESHHANDLE GetMeshTemplate(UINT idx) const;
    const char* GetMeshName(UINT idx) const;
    // The copy belongs to the caller, who must delete it when finished.
    MESHHANDLE CopyMeshFromTemplate(UINT idx) const;
    WORD GetMeshVisibilityMode(UINT idx) const;
    void SetMeshVisibilityMode(UINT idx, WORD mode) const;
    bool MeshgroupTransform(VISHANDLE vis, const MESHGROUP_TRANSFORM& mt) const;
    int MeshModified(MESHHANDLE hMesh, UINT grp, DWORD modflag);
    // Asks for clbkAnimate to be called each frame. Pair it with UnregisterAnimation when the
    // movement ends.
    void RegisterAnimation() const;
    void UnregisterAnimation() const;
    // The state, from 0 to 1, in which the mesh was modelled. Gear drawn extended in an animation
    // where 1 is extended needs 1 here, or the parts are turned from the wrong starting place.
    UINT CreateAnimation(double initial_state) const;
    bool DelAnimation(UINT anim) const;
    // The part moves only while the animation runs from state0 to state1. With 0.5 and 1, an
    // animation state of 0.75 puts the part at (0.75 - 0.5) / (1 - 0.5) = half its travel. The
    // host goes on using trans, so it must live as long as the part does. A part with a parent is
    // carried along by the parent's movement.
    ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(UINT anim, double state0, double state1, MGROUP_TRANSFORM* trans,
                                                    ANIMATIONCOMPONENT_HANDLE parent = NULL) const;
    bool DelAnimationComponent(UINT anim, ANIMATIONCOMPONENT_HANDLE hAC);
    // Takes a position from 0 to 1, the range AnimState keeps in pos, so that value can be passed
    // straight in after each Move.
    bool SetAnimation(UINT anim, double state) const;
    double GetAnimation(UINT anim) const;
    UINT GetAnimPtr(ANIMATION** anim) const;
    // The older forms.
    void ClearMeshes() const;
    void SetMeshVisibleInternal(UINT idx, bool visible) const;
    UINT RegisterAnimSequence(double defmeshstate) const;
    bool AddAnimComp(UINT seq, ANIMCOMP* comp);
    bool SetAnimState(UINT seq, double state);

    // ---- Airfoils, control surfaces and drag -------------------------------------------------
    void CreateAirfoil(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFunc cf, double c, double S,
                       double A) const;
    // The same arguments as CreateAirfoil, which returns nothing. The handle is what allows the
    // airfoil to be queried, edited or deleted later.
    AIRFOILHANDLE CreateAirfoil2(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFunc cf, double c, double S,
                                 double A) const;
    // The host hands context back to cf at each call, so what it points to must outlive the
    // airfoil.
    AIRFOILHANDLE CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFuncEx cf, void* context,
                                 double c, double S, double A) const;
    // No align argument: this callback type isn't tied to a lift direction chosen in advance.
    AIRFOILHANDLE CreateAirfoil4(const VECTOR3& ref, AirfoilCoeffFuncEx2 cf, void* context, double c, double S,
                                 double A) const;
    // Outputs that aren't wanted can be passed as null.
    bool GetAirfoilParam(AIRFOILHANDLE hAirfoil, VECTOR3* ref, AirfoilCoeffFunc* cf, void** context, double* c,
                         double* S, double* A) const;
    // The flag says which of the values after it are applied. The rest must still be passed but
    // are ignored.
    void EditAirfoil(AIRFOILHANDLE hAirfoil, DWORD flag, const VECTOR3& ref, AirfoilCoeffFunc cf, double c, double S,
                     double A) const;
    bool DelAirfoil(AIRFOILHANDLE hAirfoil) const;
    void ClearAirfoilDefinitions() const;
    // The anim default is the largest UINT, 4294967295, because 0 is a valid animation index and
    // can't mean "none".
    void CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref,
                              int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
    CTRLSURFHANDLE CreateControlSurface2(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref,
                                         int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
    // The delay sits before anim, so a call copied from CreateControlSurface2 changes meaning
    // without an error: a sixth argument of 3, an animation index there, becomes a delay of 3.0
    // here and no animation is linked.
    CTRLSURFHANDLE CreateControlSurface3(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref,
                                         int axis = AIRCTRL_AXIS_AUTO, double delay = 1.0, UINT anim = (UINT)-1) const;
    bool DelControlSurface(CTRLSURFHANDLE hCtrlSurf) const;
    void ClearControlSurfaceDefinitions() const;
    void SetControlSurfaceLevel(AIRCTRL_TYPE type, double level) const;
    // With direct true the surface goes to the level at once, without the delay given at creation.
    void SetControlSurfaceLevel(AIRCTRL_TYPE type, double level, bool direct) const;
    double GetControlSurfaceLevel(AIRCTRL_TYPE type) const;
    // The host keeps the pointer and reads the value as the flight goes on, so it must point to
    // something lasting, such as a member of the vessel's class, and not to a local. With *drag at
    // 0.5, factor 2 m² and a dynamic pressure of 6000 Pa, the drag is 0.5 * 2 * 6000 = 6000 N.
    void CreateVariableDragElement(const double* drag, double factor, const VECTOR3& ref) const;
    void ClearVariableDragElements() const;
    void GetCW(double& cw_z_pos, double& cw_z_neg, double& cw_x, double& cw_y) const;
    // The order is forward, backward, sideways, vertical, not x, y, z, and the compiler can't
    // catch a mix-up among four doubles.
    void SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const;
    double GetWingAspect() const;
    void SetWingAspect(double aspect) const;
    double GetWingEffectiveness() const;
    void SetWingEffectiveness(double eff) const;
    void GetRotDrag(VECTOR3& rd) const;
    void SetRotDrag(const VECTOR3& rd) const;
    double GetPitchMomentScale() const;
    void SetPitchMomentScale(double scale) const;
    double GetYawMomentScale() const;
    void SetYawMomentScale(double scale) const;
    double GetTrimScale() const;
    void SetTrimScale(double scale) const;
    void SetLiftCoeffFunc(LiftCoeffFunc lcf) const;
    double GetLift() const;
    double GetDrag() const;
    double GetSideForce() const;

    // ---- Forces ------------------------------------------------------------------------------
    bool GetWeightVector(VECTOR3& G) const;
    // This and its neighbours give components in the vessel's frame. False means there is no such
    // force at present.
    bool GetThrustVector(VECTOR3& T) const;
    bool GetLiftVector(VECTOR3& L) const;
    bool GetDragVector(VECTOR3& D) const;
    bool GetSideForceVector(VECTOR3& SF) const;
    bool GetForceVector(VECTOR3& F) const;
    bool GetTorqueVector(VECTOR3& M) const;
    // A force F [N] at r, both in the vessel's frame, for the next update only.
    void AddForce(const VECTOR3& F, const VECTOR3& r) const;

    // ---- Propellant --------------------------------------------------------------------------
    // A tank of maxmass kg, holding mass kg (full when mass is negative).
    PROPELLANT_HANDLE CreatePropellantResource(double maxmass, double mass = -1.0, double efficiency = 1.0) const;
    // Taken by reference so that the caller's handle can be cleared. Other copies of the handle
    // are left as they were and must not be used again.
    void DelPropellantResource(PROPELLANT_HANDLE& ph) const;
    void ClearPropellantResources() const;
    DWORD GetPropellantCount() const;
    // Indices serve for looping up to GetPropellantCount() and can shift when a tank is deleted.
    // Store the handle instead.
    PROPELLANT_HANDLE GetPropellantHandleByIndex(DWORD idx) const;
    double GetPropellantMaxMass(PROPELLANT_HANDLE ph) const;
    void SetPropellantMaxMass(PROPELLANT_HANDLE ph, double maxmass) const;
    double GetPropellantMass(PROPELLANT_HANDLE ph) const;
    void SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const;
    double GetTotalPropellantMass() const;
    double GetPropellantEfficiency(PROPELLANT_HANDLE ph) const;
    void SetPropellantEfficiency(PROPELLANT_HANDLE ph, double efficiency) const;
    double GetPropellantFlowrate(PROPELLANT_HANDLE ph) const;
    double GetTotalPropellantFlowrate() const;
    // The default tank is the one that the calls without a handle, such as GetFuelMass, refer to.
    void SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const;
    PROPELLANT_HANDLE GetDefaultPropellantResource() const;
    double GetMaxFuelMass() const;
    void SetMaxFuelMass(double mass) const;
    double GetFuelMass() const;
    void SetFuelMass(double mass) const;
    double GetFuelRate() const;

    // ---- Thrusters ---------------------------------------------------------------------------
    // A thruster at pos pushing along dir with maxth0 N; isp0 of 0 or less takes the
    // vessel's default Isp. Without a tank it gives no thrust until one is linked.
    THRUSTER_HANDLE CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp = NULL,
                                   double isp0 = 0.0, double isp_ref = 0.0, double p_ref = 101.4e3) const;
    // By reference, like DelPropellantResource, to clear the caller's handle. Handles copied
    // elsewhere go stale.
    bool DelThruster(THRUSTER_HANDLE& th) const;
    void ClearThrusterDefinitions() const;
    DWORD GetThrusterCount() const;
    THRUSTER_HANDLE GetThrusterHandleByIndex(DWORD idx) const;
    PROPELLANT_HANDLE GetThrusterResource(THRUSTER_HANDLE th) const;
    // A null tank unlinks the thruster, which then gives no thrust. Several thrusters may share
    // one tank.
    void SetThrusterResource(THRUSTER_HANDLE th, PROPELLANT_HANDLE ph) const;
    void GetThrusterRef(THRUSTER_HANDLE th, VECTOR3& pos) const;
    void SetThrusterRef(THRUSTER_HANDLE th, const VECTOR3& pos) const;
    void GetThrusterDir(THRUSTER_HANDLE th, VECTOR3& dir) const;
    // The direction of the push on the vessel, opposite to the exhaust. Give a unit vector: a main
    // engine pushing forward has (0,0,1).
    void SetThrusterDir(THRUSTER_HANDLE th, const VECTOR3& dir) const;
    double GetThrusterMax0(THRUSTER_HANDLE th) const;
    void SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const;
    // At the pressure around the vessel now, so it can fall below the vacuum value of
    // GetThrusterMax0. The form below answers for a pressure of the caller's choice.
    double GetThrusterMax(THRUSTER_HANDLE th) const;
    double GetThrusterMax(THRUSTER_HANDLE th, double p_ref) const;
    double GetThrusterIsp0(THRUSTER_HANDLE th) const;
    double GetThrusterIsp(THRUSTER_HANDLE th) const;
    double GetThrusterIsp(THRUSTER_HANDLE th, double p_ref) const;
    // One value for all pressures, so thrust no longer falls off in an atmosphere.
    void SetThrusterIsp(THRUSTER_HANDLE th, double isp) const;
    // Isp, in m/s, falls linearly with pressure, and maximum thrust with it. With 4000 in vacuum
    // and 3000 at 101.4 kPa, 50.7 kPa gives 3500, and thrust is 3500 / 4000 = 0.875 of the vacuum
    // figure.
    void SetThrusterIsp(THRUSTER_HANDLE th, double isp0, double isp_ref, double p_ref = 101.4e3) const;
    double GetThrusterLevel(THRUSTER_HANDLE th) const;
    void SetThrusterLevel(THRUSTER_HANDLE th, double level) const;
    void IncThrusterLevel(THRUSTER_HANDLE th, double dlevel) const;
    // Holds for the current step only, so a controller must repeat it each step, for instance from
    // clbkPreStep. It leaves the lasting level set by SetThrusterLevel alone.
    void SetThrusterLevel_SingleStep(THRUSTER_HANDLE th, double level) const;
    void IncThrusterLevel_SingleStep(THRUSTER_HANDLE th, double dlevel) const;
    void GetThrusterMoment(THRUSTER_HANDLE th, VECTOR3& F, VECTOR3& T) const;
    double GetISP() const;
    // The default for thrusters created without an Isp of their own. As an exhaust speed in m/s it
    // gives the fuel use directly: 30000 N at 3000 m/s burns 10 kg/s.
    void SetISP(double isp) const;

    // ---- Thruster groups ---------------------------------------------------------------------
    THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE thgt) const;
    // The thrusters survive unless delth is true. The handle is passed by value, so the caller's
    // copy isn't cleared and must be dropped by hand.
    bool DelThrusterGroup(THGROUP_HANDLE thg, bool delth = false) const;
    bool DelThrusterGroup(THGROUP_TYPE thgt, bool delth = false) const;
    THGROUP_HANDLE GetThrusterGroupHandle(THGROUP_TYPE thgt) const;
    // For groups of the user type, which can occur many times and so can't be found by type alone.
    THGROUP_HANDLE GetUserThrusterGroupHandleByIndex(DWORD idx) const;
    DWORD GetGroupThrusterCount(THGROUP_HANDLE thg) const;
    DWORD GetGroupThrusterCount(THGROUP_TYPE thgt) const;
    THRUSTER_HANDLE GetGroupThruster(THGROUP_HANDLE thg, DWORD idx) const;
    THRUSTER_HANDLE GetGroupThruster(THGROUP_TYPE thgt, DWORD idx) const;
    DWORD GetUserThrusterGroupCount() const;
    bool ThrusterGroupDefined(THGROUP_TYPE thgt) const;
    void SetThrusterGroupLevel(THGROUP_HANDLE thg, double level) const;
    // By type, for the standard groups. Setting a group's level sets its members', overwriting
    // levels given to single thrusters.
    void SetThrusterGroupLevel(THGROUP_TYPE thgt, double level) const;
    void IncThrusterGroupLevel(THGROUP_HANDLE thg, double dlevel) const;
    void IncThrusterGroupLevel(THGROUP_TYPE thgt, double dlevel) const;
    void IncThrusterGroupLevel_SingleStep(THGROUP_HANDLE thg, double dlevel) const;
    void IncThrusterGroupLevel_SingleStep(THGROUP_TYPE thgt, double dlevel) const;
    double GetThrusterGroupLevel(THGROUP_HANDLE thg) const;
    double GetThrusterGroupLevel(THGROUP_TYPE thgt) const;
    // Reads what the user is commanding, which can differ from the group's actual level when an
    // autopilot is also firing it.
    double GetManualControlLevel(THGROUP_TYPE thgt, DWORD mode = MANCTRL_ATTMODE,
                                 DWORD device = MANCTRL_ANYDEVICE) const;

    // ---- Attitude modes ----------------------------------------------------------------------
    int GetAttitudeMode() const;
    bool SetAttitudeMode(int mode) const;
    int ToggleAttitudeMode() const;
    void GetAttitudeRotLevel(VECTOR3& th) const;
    void SetAttitudeRotLevel(const VECTOR3& th) const;
    // One axis by index, 0, 1 or 2 for x, y and z, leaving the others as they are. The sign of th
    // gives the direction.
    void SetAttitudeRotLevel(int axis, double th) const;
    void GetAttitudeLinLevel(VECTOR3& th) const;
    void SetAttitudeLinLevel(const VECTOR3& th) const;
    void SetAttitudeLinLevel(int axis, double th) const;

    // ---- Keys --------------------------------------------------------------------------------
    // The key handed to the vessel's module as if pressed (or released); answers
    // whether it was consumed.
    int SendBufferedKey(DWORD key, bool down = true, char* kstate = 0);

    // ---- Navigation radios -------------------------------------------------------------------
    void InitNavRadios(DWORD nnav) const;
    DWORD GetNavCount() const;
    // Needs a receiver numbered n, from 0, set up by InitNavRadios. Channels are 0.05 MHz apart
    // from 108.00, so channel 100 is 113.00 MHz, the value GetNavRecvFreq reports.
    bool SetNavChannel(DWORD n, DWORD ch) const;
    DWORD GetNavChannel(DWORD n) const;
    float GetNavRecvFreq(DWORD n) const;
    void EnableTransponder(bool enable) const;
    bool SetTransponderChannel(DWORD ch) const;
    void EnableIDS(DOCKHANDLE hDock, bool bEnable) const;
    // Enable the port's transmitter with EnableIDS first, as the channel belongs to that
    // transmitter.
    bool SetIDSChannel(DOCKHANDLE hDock, DWORD ch) const;
    NAVHANDLE GetTransponder() const;
    NAVHANDLE GetIDS(DOCKHANDLE hDock) const;
    // Null when the receiver picks up nothing on its channel, so check before querying the source.
    NAVHANDLE GetNavSource(DWORD n) const;

    // ---- Camera ------------------------------------------------------------------------------
    void SetCameraOffset(const VECTOR3& co) const;
    void GetCameraOffset(VECTOR3& co) const;
    void SetCameraDefaultDirection(const VECTOR3& cd) const;
    void SetCameraDefaultDirection(const VECTOR3& cd, double tilt) const;
    void GetCameraDefaultDirection(VECTOR3& cd) const;
    void SetCameraCatchAngle(double cangle) const;
    // Angles in radians, measured from the default direction.
    void SetCameraRotationRange(double left, double right, double up, double down) const;
    void SetCameraShiftRange(const VECTOR3& fpos, const VECTOR3& lpos, const VECTOR3& rpos) const;
    // Three leaning positions, forward, left and right, each with an offset from the normal eye
    // point and its own pair of view angles.
    void SetCameraMovement(const VECTOR3& fpos, double fphi, double ftht, const VECTOR3& lpos, double lphi, double ltht,
                           const VECTOR3& rpos, double rphi, double rtht) const;

    // ---- Panels ------------------------------------------------------------------------------
    void TriggerPanelRedrawArea(int panel_id, int area_id);
    // Leads to a call of the matching redraw callback with this area's id, so drawing code belongs
    // there and not beside the trigger.
    void TriggerRedrawArea(int panel_id, int vc_id, int area_id);

    // ---- Superstructures, recording and the centre of mass -----------------------------------
    SUPERVESSELHANDLE GetSupervessel() const;
    VECTOR3 GetSupervesselCG() const;
    bool Recording() const;
    bool Playback() const;
    // Both strings come back through clbkPlaybackEvent when the recording is played, so the module
    // must understand there what it writes here.
    void RecordEvent(const char* event_type, const char* event) const;
    void ShiftCentreOfMass(const VECTOR3& shift);
    // Also moves the vessel's meshes, thrusters, docks and other points by -shift, so that it
    // seems to stay put. After a shift of (0,0,1) a thruster at z = -5 stands at z = -6.
    // ShiftCentreOfMass does not adjust those definitions.
    void ShiftCG(const VECTOR3& shift);
    bool GetSuperstructureCG(VECTOR3& cg) const;

    // ---- Frames ------------------------------------------------------------------------------
    void GetRotationMatrix(MATRIX3& R) const;
    void SetRotationMatrix(const MATRIX3& R) const;
    // Turns a direction without adding the vessel's position. For an unrotated vessel at
    // (100,0,0), (0,0,2) stays (0,0,2) here but becomes (100,0,2) in Local2Global. Use this for
    // directions and that for points.
    void GlobalRot(const VECTOR3& rloc, VECTOR3& rglob) const;
    void HorizonRot(const VECTOR3& rloc, VECTOR3& rhorizon) const;
    // Undoes HorizonRot: a vector sent through both comes back unchanged, up to rounding.
    void HorizonInvRot(const VECTOR3& rhorizon, VECTOR3& rloc) const;
    void Local2Global(const VECTOR3& local, VECTOR3& global) const;
    void Global2Local(const VECTOR3& global, VECTOR3& local) const;
    void Local2Rel(const VECTOR3& local, VECTOR3& rel) const;

    // ---- Docking ports -----------------------------------------------------------------------
    DOCKHANDLE CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    bool DelDock(DOCKHANDLE hDock) const;
    void ClearDockDefinitions() const;
    // Without a handle, this applies to the vessel's first port.
    void SetDockParams(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    // Here dir points outward along the approach and rot fixes the roll of the two vessels. Both
    // should be unit vectors at right angles to each other.
    void SetDockParams(DOCKHANDLE hDock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    void GetDockParams(DOCKHANDLE hDock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    UINT DockCount() const;
    DOCKHANDLE GetDockHandle(UINT n) const;
    // The vessel docked there, or null for a free port. DockingStatus answers by port number
    // instead.
    OBJHANDLE GetDockStatus(DOCKHANDLE hDock) const;
    UINT DockingStatus(UINT port) const;
    void MoveDock(DOCKHANDLE hDock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot);
    DOCKHANDLE GetProxyDock(DOCKHANDLE hDock) const;
    int GetDockIndex(DOCKHANDLE hDock) const;
    bool GetTargetDockAlignment(DOCKHANDLE hDock, DOCKHANDLE hTgt, VECTOR3* ref, VECTOR3* dir, VECTOR3* rot,
                                VECTOR3* vel = nullptr) const;
    // By port numbers, n on this vessel and tgtn on the target. The next form names both ports by
    // handle, so it needs no target.
    int Dock(OBJHANDLE target, UINT n, UINT tgtn, UINT mode) const;
    int Dock(DOCKHANDLE hSrc, DOCKHANDLE hTgt, DWORD mode) const;
    // A vessel given as exclude stays docked, which matters when several ports are released in one
    // call.
    bool Undock(UINT n, const OBJHANDLE exclude = 0) const;
    void SetDockMode(int mode) const;

    // ---- Attachments -------------------------------------------------------------------------
    ATTACHMENTHANDLE CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                      const char* id, bool loose = false) const;
    bool DelAttachment(ATTACHMENTHANDLE attachment) const;
    void ClearAttachments() const;
    // As with docks, dir and rot should be perpendicular unit vectors, or the attached vessel is
    // misaligned.
    void SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                             const VECTOR3& rot) const;
    void GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    const char* GetAttachmentId(ATTACHMENTHANDLE attachment) const;
    OBJHANDLE GetAttachmentStatus(ATTACHMENTHANDLE attachment) const;
    DWORD AttachmentCount(bool toparent) const;
    DWORD GetAttachmentIndex(ATTACHMENTHANDLE attachment) const;
    // Attachments to a parent and those to children are numbered separately, each from 0, so an
    // index means something only together with the same toparent value.
    ATTACHMENTHANDLE GetAttachmentHandle(bool toparent, DWORD i) const;
    // Called on the parent. The first attachment is the parent's own, made with toparent false,
    // and the second is the child's, made with toparent true.
    bool AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment, ATTACHMENTHANDLE child_attachment) const;
    // A positive vel [m/s] pushes the two apart. At 0 they part with no relative speed and stay
    // close together.
    bool DetachChild(ATTACHMENTHANDLE attachment, double vel = 0.0) const;

    // ---- Exhausts and particle streams -------------------------------------------------------
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex = 0) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, double lofs, SURFHANDLE tex = 0) const;
    // Position and direction are given here, so the flame need not follow the thruster's own, and
    // dir is the way the exhaust goes, opposite to the thrust.
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3& pos, const VECTOR3& dir,
                    SURFHANDLE tex = 0) const;
    UINT AddExhaust(EXHAUSTSPEC* spec);
    bool DelExhaust(UINT idx) const;
    DWORD GetExhaustCount() const;
    bool GetExhaustSpec(UINT idx, double* lscale, double* wscale, VECTOR3* pos, VECTOR3* dir, SURFHANDLE* tex) const;
    bool GetExhaustSpec(UINT idx, EXHAUSTSPEC* spec);
    double GetExhaustLevel(UINT idx) const;
    void SetReentryTexture(SURFHANDLE tex, double plimit = 6e7, double lscale = 1.0, double wscale = 1.0) const;
    // The host reads *lvl for as long as the stream exists, so it must not point to a local
    // variable. AddExhaustStream takes its level from the thruster instead.
    PSTREAM_HANDLE AddParticleStream(PARTICLESTREAMSPEC* pss, const VECTOR3& pos, const VECTOR3& dir,
                                     double* lvl) const;
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, PARTICLESTREAMSPEC* pss = 0) const;
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3& pos, PARTICLESTREAMSPEC* pss = 0) const;
    PSTREAM_HANDLE AddReentryStream(PARTICLESTREAMSPEC* pss) const;
    bool DelExhaustStream(PSTREAM_HANDLE ch) const;

    // ---- Wheels ------------------------------------------------------------------------------
    void SetNosewheelSteering(bool activate) const;
    bool GetNosewheelSteering() const;
    void SetMaxWheelbrakeForce(double f) const;
    // A share of the force set by SetMaxWheelbrakeForce: 0.5 of 20000 N brakes with 10000 N. The
    // default which of 0 covers both sides.
    void SetWheelbrakeLevel(double level, int which = 0, bool permanent = true) const;
    double GetWheelbrakeLevel(int which) const;

    // ---- Beacons and lights ------------------------------------------------------------------
    void AddBeacon(BEACONLIGHTSPEC* bs);
    // The beacon is found by the pointer given to AddBeacon. The host uses the caller's structure
    // rather than a copy, so keep it alive until this call.
    bool DelBeacon(BEACONLIGHTSPEC* bs);
    void ClearBeacons();
    const BEACONLIGHTSPEC* GetBeacon(DWORD idx) const;
    // Brightness falls as 1 / (att0 + att1 * d + att2 * d * d). With 1, 0 and 0.01 it is halved at
    // 10 m. The emitter belongs to the vessel: remove it with DelLightEmitter, not delete.
    LightEmitter* AddPointLight(const VECTOR3& pos, double range, double att0, double att1, double att2,
                                COLOUR4 diffuse, COLOUR4 specular, COLOUR4 ambient) const;
    // The two cone angles are in radians, full brightness inside umbra and fading out to penumbra,
    // which should be the wider.
    LightEmitter* AddSpotLight(const VECTOR3& pos, const VECTOR3& dir, double range, double att0, double att1,
                               double att2, double umbra, double penumbra, COLOUR4 diffuse, COLOUR4 specular,
                               COLOUR4 ambient) const;
    DWORD LightEmitterCount() const;
    const LightEmitter* GetLightEmitter(DWORD i) const;
    bool DelLightEmitter(LightEmitter* le) const;
    void ClearLightEmitters() const;

    // ---- Scenario lines ----------------------------------------------------------------------
    void ParseScenarioLineEx(char* line, void* status) const;

    // ---- The older interface -----------------------------------------------------------------
    void SetEngineLevel(ENGINETYPE eng, double level) const;
    void IncEngineLevel(ENGINETYPE eng, double dlevel) const;
    double GetMaxThrust(ENGINETYPE eng) const;
    void SetMaxThrust(ENGINETYPE eng, double th) const;
    double GetEngineLevel(ENGINETYPE eng) const;
    double* GetMainThrustModPtr() const;
    void SetExhaustScales(EXHAUSTTYPE exh, WORD id, double lscale, double wscale) const;
    // Unlike the two forms above, this one takes the handle by reference, so the caller's variable
    // can be cleared.
    bool DelThrusterGroup(THGROUP_HANDLE& thg, THGROUP_TYPE thgt, bool delth = false) const;
    UINT AddExhaustRef(EXHAUSTTYPE exh, VECTOR3& pos, double lscale = -1.0, double wscale = -1.0,
                       VECTOR3* dir = 0) const;
    void DelExhaustRef(EXHAUSTTYPE exh, WORD id) const;
    void ClearExhaustRefs() const;
    UINT AddAttExhaustRef(const VECTOR3& pos, const VECTOR3& dir, double wscale = 1.0, double lscale = 1.0) const;
    void AddAttExhaustMode(UINT idx, ATTITUDEMODE mode, int axis, int dir) const;
    void ClearAttExhaustRefs() const;
    // Just three points, with no stiffness, damping or friction of their own. Their order matters,
    // since it decides which way the plane through them faces.
    void SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const;
    void GetTouchdownPoints(VECTOR3& pt1, VECTOR3& pt2, VECTOR3& pt3) const;
    double GetBankMomentScale() const;
    void SetBankMomentScale(double scale) const;
    bool SetNavRecv(DWORD n, DWORD ch) const;
    DWORD GetNavRecv(DWORD n) const;
    void SetCOG_elev(double h) const;
    void SaveDefaultState(FILEHANDLE scn) const;
    void ParseScenarioLine(char* line, VESSELSTATUS* status) const;
    // A non-const double* matches this form exactly, so such a call picks it over the const one.
    // The pointer must last just as long.
    void CreateVariableDragElement(double* drag, double factor, const VECTOR3& ref) const;
    // Static, so no vessel is needed to call it. The result is an object handle, not a VESSEL*.
    static OBJHANDLE Create(const char* name, const char* classname, const VESSELSTATUS& status);

protected:
    friend class VesselRecordAccess;  // the host's own access to the record and version
    // Refers to the host's record without owning it, so a module must not delete it.
    Vessel* vessel;
    short flightmodel;
    // Set by the constructors and read inline by Version(), so its type and its place after
    // flightmodel can't change without breaking built modules.
    short version;
};

// The base of a vessel module's class: the host calls these callbacks. The
// defaults do nothing (and consume nothing).
class OAPIFUNC VESSEL2 : public VESSEL {
public:
    // A derived class passes on the handle the host gave it. The version mark set here promises a
    // callback table, so the object must really be a VESSEL2.
    VESSEL2(OBJHANDLE hVessel, int fmodel = 1);
    // The place to define tanks, thrusters, docks and meshes: it comes before the saved state is
    // loaded, which refers to them. Being first in the table, it also fixes the slots of the
    // callbacks after it, so a new one can't go in between.
    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    virtual void clbkSaveState(FILEHANDLE scn);
    // An override reads the scenario block line by line, and should pass lines it doesn't know to
    // ParseScenarioLineEx. Otherwise the standard state in them is lost.
    virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);
    virtual void clbkSetStateEx(const void* status);
    virtual void clbkPostCreation();
    virtual void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
    // Before the host advances the vessel's state, so forces and thruster levels set here act in
    // this step. clbkPostStep comes after, when the new state can be read.
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual bool clbkPlaybackEvent(double simt, double event_t, const char* event_type, const char* event);
    // The first moment at which GetDevMesh can be used for this visual. Edits to visual meshes
    // must be repeated here, as a new visual starts from the templates.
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
    // Called with the state of the whole keyboard rather than for one key press, so held keys can
    // be followed. A nonzero answer keeps the host from acting on the keys too.
    virtual int clbkConsumeDirectKey(char* kstate);
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate);
    virtual bool clbkLoadGenericCockpit();
    virtual bool clbkLoadPanel(int id);
    // The position is relative to the registered area, not the whole panel.
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    virtual bool clbkLoadVC(int id);
    virtual bool clbkVCMouseEvent(int id, int event, VECTOR3& p);
    virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};

// Adds callbacks and calls but no data, so a VESSEL3 is as large as a VESSEL2. New callbacks may
// only go at the end, or the slots that VESSEL4 continues from would move.
class OAPIFUNC VESSEL3 : public VESSEL2 {
public:
    VESSEL3(OBJHANDLE hVessel, int fmodel = 1);
    // The 2D panels' set-up: there are no panels here, so these are recorded and
    // answer 0 (success).
    int SetPanelBackground(PANELHANDLE hPanel, SURFHANDLE* hSurf, DWORD nsurf, MESHHANDLE hMesh, DWORD width,
                           DWORD height, DWORD baseline = 0, DWORD scrollflag = 0);
    int SetPanelScaling(PANELHANDLE hPanel, double defscale, double extscale);
    int RegisterPanelMFDGeometry(PANELHANDLE hPanel, int MFD_id, int nmesh, int ngroup);
    int RegisterPanelArea(PANELHANDLE hPanel, int id, const RECT& pos, const RECT& texpos, int draw_event,
                          int mouse_event, int bkmode);
    // Differs from the form above by having no texture rectangle or background mode. The context
    // is returned in the mouse and redraw callbacks, so it must stay valid.
    int RegisterPanelArea(PANELHANDLE hPanel, int id, const RECT& pos, int draw_event, int mouse_event,
                          SURFHANDLE surf = NULL, void* context = NULL);
    // No using-declarations of VESSEL2's callbacks of the same names: Microsoft's
    // compiler puts a class's virtual functions of one name together in its
    // table, where the name first appears in the class, so one would move
    // clbkDrawHUD before clbkGeneric, off the simulator's slot.
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my, void* context);
    // The extra context makes this a new function, not an override, and its name hides VESSEL2's.
    // Calling the shorter form on a VESSEL3 needs the VESSEL2:: prefix, and an override must match
    // the right parameter list.
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf, void* context);
    virtual int clbkGeneric(int msgid = 0, int prm = 0, void* context = NULL);
    virtual bool clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH);
    // Answers bool where VESSEL2's version, which takes an HDC, returns nothing. The differing
    // parameter gives it a slot of its own.
    virtual bool clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, oapi::Sketchpad* skp);
    virtual void clbkRenderHUD(int mode, const HUDPAINTSPEC* hps, SURFHANDLE hDefaultTex);
    // F and pos are outputs: the force from the radiation flux mflux and the point it acts on,
    // both in the vessel's frame.
    virtual void clbkGetRadiationForce(const VECTOR3& mflux, VECTOR3& F, VECTOR3& pos);
};

class OAPIFUNC VESSEL4 : public VESSEL3 {
public:
    VESSEL4(OBJHANDLE hVessel, int fmodel = 1);
    // VESSEL3's forms stay in reach beside this one (a non-virtual name: the
    // table is not touched).
    using VESSEL3::RegisterPanelArea;
    // Tells itself apart from VESSEL3's forms by the texture index before texpos. Without the
    // using-declaration this name would hide them.
    int RegisterPanelArea(PANELHANDLE hPanel, int id, const RECT& pos, int texidx, const RECT& texpos, int draw_event,
                          int mouse_event, int bkmode);
    // An MFD mode of this vessel's alone: registered as a mode of the host's
    // (oapiRegisterMFDMode) and taken out again.
    int RegisterMFDMode(const MFDMODESPECEX& spec);
    // Takes the number that RegisterMFDMode returned.
    bool UnregisterMFDMode(int mode);
    // Each frame, with the navigation modes that are active (NAVBIT_*); answers
    // the modes the host is still to process. The default leaves them all.
    virtual int clbkNavProcess(int mode);
};

// The state of a part that moves between closed (0) and open (1): doors,
// hatches, gear.
class AnimState {
public:
    // The order matters: Moving() and Static() compare with CLOSING, so resting states must stay
    // before it and moving ones from it onward. There is no constructor, so call Set before the
    // first use.
    enum Action { STOPPED, CLOSED, OPEN, CLOSING, OPENING } action;
    double pos;
    // Sets both together and checks neither, so the caller must keep them in step: CLOSED with 0,
    // OPEN with 1. To start a movement from where the part is, pass the present pos.
    void Set(AnimState::Action a, double p) {
        action = a;
        pos = p;
    }
    // Moves the part by dp towards where it is going; true while it moves. It
    // stops (CLOSED or OPEN) at either end.
    bool Move(double dp) {
        // A part at rest is left untouched whatever dp is, so Move can be called each step without
        // a test first.
        if (!Moving()) return false;
        // The action gives the direction, so dp is a positive amount. For a 10 s movement pass
        // simdt / 10: a step of 0.02 s moves the part by 0.002.
        if (Closing()) {
            // Overshoot is cut off: from 0.05 with dp 0.1, pos becomes -0.05 and is then set to
            // exactly 0.
            if ((pos -= dp) <= 0) Set(CLOSED, 0);
        } else if ((pos += dp) >= 1) {
            Set(OPEN, 1);
        }
        // Also true for the step that reaches the end, so a caller that updates its animation on
        // true still shows the final position. The next call gives false.
        return true;
    }
    bool Moving() const { return action >= CLOSING; }
    bool Static() const { return action < CLOSING; }
    // Halted by the caller, perhaps partway. Move doesn't set this state, so neither Closed() nor
    // Open() can be inferred from a part being Static().
    bool Stopped() const { return action == STOPPED; }
    bool Closed() const { return action == CLOSED; }
    bool Open() const { return action == OPEN; }
    bool Closing() const { return action == CLOSING; }
    bool Opening() const { return action == OPENING; }
};

#endif
