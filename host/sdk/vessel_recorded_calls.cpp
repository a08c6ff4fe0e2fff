// VESSEL's calls about exhausts, aerodynamics, docking, the camera and navigation
// radios: accepted and recorded, without effect, since the stand-in draws
// nothing, has no atmosphere and docks nothing. (Meshes and animations are
// sdk/mesh_calls.cpp's.)
//
// Each call that makes something records one part on the vessel (its state's
// `recorded`, read back by host_records.h's RecordedItems) and answers what the
// simulator would: an index counting from 0 per kind (meshes, exhausts,
// animations, sequences) or the part's address as its handle, so that handles
// are distinct and never null. A setting changes the part it names (or the
// vessel's one part of that kind, made on first use), so a module that sets an
// animation every frame records one part, not one per frame. A question whose
// answer needs the missing physics or visuals answers none: no mesh, nothing
// docked or attached, no navigation source.
#include "abi/plugin_abi.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace simhost;

namespace {

// Formats with six significant digits, as %g does: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06". The longest result is far shorter than the 32-byte buffer. The text is for
// descriptions only; a value that a getter must return exactly is kept as a number beside it.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Joins the components with commas and no spaces, so (1, 0.5, -2) becomes "1,0.5,-2". Callers put
// a space between vectors, which keeps a list of points readable.
std::string Vector(const VECTOR3& v) { return Number(v.x) + "," + Number(v.y) + "," + Number(v.z); }

// The state to write to. Helpers that add or take out parts, and setters that keep a value, go
// through this one.
ObjectState& Own(const VESSEL* v) { return StateOf(v->GetHandle()); }
// The state for lookups. Its list cannot be changed through this reference, but the parts can: the
// list holds smart pointers to non-const parts, which is why Nth and Named can return a part that
// their callers then edit.
const ObjectState& Read(const VESSEL* v) { return StateOrDefault(v->GetHandle()); }

// Appends a part and returns its address. The vessel's list owns the part, so the caller must not
// free it. Each part is its own heap object, so the address does not change when the list grows,
// and it can serve as the handle given to the module.
RecordedPart* Record(const VESSEL* v, const std::string& kind, const std::string& made) {
    auto& parts = Own(v).recorded;
    auto part = std::make_unique<RecordedPart>();
    part->kind = kind;
    part->made = made;
    parts.push_back(std::move(part));
    // The address is read back from the list because `part` is empty after the move.
    return parts.back().get();
}

// The n-th part of a kind, in the order made; null when there are fewer.
RecordedPart* Nth(const VESSEL* v, const std::string& kind, unsigned n) {
    // The kind is tested first, so `n` only counts down on parts that match. With dock, exhaust,
    // dock in the list, asking for dock 1 skips the first dock (n goes from 1 to 0), passes over
    // the exhaust without counting it and returns the second dock.
    for (const auto& part : Read(v).recorded)
        if (part->kind == kind && n-- == 0) return part.get();
    return nullptr;
}

// The part a handle names, if it is this vessel's and of that kind.
RecordedPart* Named(const VESSEL* v, const std::string& kind, const void* handle) {
    // The handle is only compared as an address and never dereferenced, so null, a handle of
    // another vessel or one of another kind simply finds nothing. Calls that take a handle rely on
    // this to check it.
    for (const auto& part : Read(v).recorded)
        if (part.get() == handle && part->kind == kind) return part.get();
    return nullptr;
}

// The vessel's one part of a kind (and of that `made`), made on first use.
RecordedPart* Single(const VESSEL* v, const std::string& kind, const std::string& made = "") {
    // Kind and `made` together are the key. Most callers leave `made` empty and so share one part
    // per kind, while SetNavRecv and SetExhaustScales put a number in it to keep one part per
    // receiver or per exhaust.
    for (const auto& part : Own(v).recorded)
        if (part->kind == kind && part->made == made) return part.get();
    return Record(v, kind, made);
}

// Counts the parts now in the list, so it gives the upper bound for the indices Nth accepts: a
// count of 3 means 0 to 2.
unsigned Count(const VESSEL* v, const std::string& kind) {
    const auto& parts = Read(v).recorded;
    return static_cast<unsigned>(
        std::count_if(parts.begin(), parts.end(), [&](const auto& part) { return part->kind == kind; }));
}

// Takes every part of a kind out of use, passing each to Retire as Delete does for a single one.
void Drop(const VESSEL* v, const std::string& kind) {
    ObjectState& s = Own(v);
    // The parts are gathered first and retired afterwards, because Retire is handed the same list
    // this loop walks, and changing it during the walk would invalidate the iteration.
    std::vector<const RecordedPart*> dropped;
    for (const auto& part : s.recorded)
        if (part->kind == kind) dropped.push_back(part.get());
    for (const RecordedPart* part : dropped) Retire(s.recorded, s.deletedParts, part);
}

// A thruster as a part's description names it: its index on the vessel.
std::string ThrusterName(const VESSEL* v, THRUSTER_HANDLE th) {
    // The index is the thruster's position at the moment of the call. It goes into the description
    // as text and is not updated afterwards. A handle that matches no thruster of this vessel,
    // such as null, yields "no thruster" instead of failing.
    const auto& thrusters = Read(v).thrusters;
    for (std::size_t i = 0; i < thrusters.size(); ++i)
        if (thrusters[i].get() == th) return "thruster " + std::to_string(i);
    return "no thruster";
}

// Shared end of the AddExhaust overloads, which differ only in the text they pass as `more`. That
// text is appended directly, so it must bring its own leading space.
UINT Exhaust(const VESSEL* v, THRUSTER_HANDLE th, double lscale, double wscale, const std::string& more) {
    Record(v, "exhaust", ThrusterName(v, th) + " length " + Number(lscale) + " width " + Number(wscale) + more);
    // The index comes from the vessel's own counter, read before it is raised: the first exhaust
    // answers 0, the second 1.
    return Own(v).exhausts++;
}

// Keeps the geometry twice: as numbers in a fixed order (0 position, 1 direction, 2 rotation) for
// GetParams, and as text for the record. The text replaces the whole setting, including anything
// EnableIDS or SetIDSChannel appended earlier.
void SetParams(RecordedPart* part, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) {
    part->params[0] = pos;
    part->params[1] = dir;
    part->params[2] = rot;
    part->setting = "pos " + Vector(pos) + " dir " + Vector(dir) + " rot " + Vector(rot);
}

// Reads the slots in the order SetParams fills them. A null part gives three zero vectors, so the
// caller's variables are written in either case and callers can pass the result of Named
// unchecked.
void GetParams(const RecordedPart* part, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) {
    pos = part != nullptr ? part->params[0] : VECTOR3{};
    dir = part != nullptr ? part->params[1] : VECTOR3{};
    rot = part != nullptr ? part->params[2] : VECTOR3{};
}

const char* AirfoilName(AIRFOIL_ORIENTATION align) {
    switch (align) {
    case LIFT_VERTICAL: return "vertical";
    case LIFT_HORIZONTAL: return "horizontal";
    case FORCE_AND_MOMENT: return "force and moment";
    }
    // Reached only for a value outside the cases above, since the switch has no default.
    return "unknown";
}

// Builds the description only. The overload further down that takes a vessel makes the part, and
// the first argument decides which one a call means.
std::string Airfoil(AIRFOIL_ORIENTATION align, const VECTOR3& ref, double c, double S, double A) {
    return std::string(AirfoilName(align)) + " at " + Vector(ref) + " chord " + Number(c) + " area " + Number(S) +
           " aspect " + Number(A);
}

// Turns the type into a word for the description; a value outside the cases gives "unknown" and
// the surface is still recorded.
const char* ControlSurfaceName(AIRCTRL_TYPE type) {
    switch (type) {
    case AIRCTRL_ELEVATOR: return "elevator";
    case AIRCTRL_RUDDER: return "rudder";
    case AIRCTRL_AILERON: return "aileron";
    case AIRCTRL_FLAP: return "flap";
    case AIRCTRL_ELEVATORTRIM: return "elevator trim";
    case AIRCTRL_RUDDERTRIM: return "rudder trim";
    }
    return "unknown";
}

// Stores the direction at unit length: (0, 3, 4) has length 5 and is kept as (0, 0.6, 0.8).
void KeepCameraDirection(const VESSEL* v, const VECTOR3& cd) {
    const double length = std::sqrt(cd.x * cd.x + cd.y * cd.y + cd.z * cd.z);
    // A zero vector has no direction and would divide by zero, so the direction kept before stays
    // in place.
    if (length > 0) Own(v).cameraDirection = _V(cd.x / length, cd.y / length, cd.z / length);
}

// Records an airfoil and also keeps its reference point as a number in slot 0, the slot
// GetAirfoilParam reads and EditAirfoil changes.
RecordedPart* Airfoil(const VESSEL* v, const std::string& made, const VECTOR3& ref) {
    RecordedPart* part = Record(v, "airfoil", made);
    part->params[0] = ref;
    return part;
}

// Shared by the three CreateControlSurface calls. A typical description is "elevator area 2 dCl
// 1.5 at 0,0,-5 axis 1 animation 3"; the delay of CreateControlSurface3 arrives through `more` and
// stands before the animation.
RecordedPart* ControlSurface(const VESSEL* v, AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref, int axis,
                             UINT anim, const std::string& more) {
    std::string made = std::string(ControlSurfaceName(type)) + " area " + Number(area) + " dCl " + Number(dCl) +
                       " at " + Vector(ref) + " axis " + std::to_string(axis) + more;
    // The largest UINT, which is what -1 becomes on conversion, means no animation, so the
    // description leaves it out. Animation 0 is a real index and is written.
    if (anim != static_cast<UINT>(-1)) made += " animation " + std::to_string(anim);
    return Record(v, "control surface", made);
}

// Takes a part of that kind out of use; false when the handle names none.
bool Delete(const VESSEL* v, const std::string& kind, const void* handle) {
    // The lookup comes first so that Retire is only given a part that is in this vessel's list and
    // of the kind the caller deals in.
    RecordedPart* part = Named(v, kind, handle);
    if (part == nullptr) return false;
    ObjectState& s = Own(v);
    Retire(s.recorded, s.deletedParts, part);
    return true;
}

// The index of a part among those of its kind; -1 when the handle names none.
int IndexOf(const VESSEL* v, const std::string& kind, const void* handle) {
    // Counts the parts of the kind that stand before the one sought, the reverse of Nth: for a
    // handle found at index 2, Nth with 2 returns the same part.
    int i = 0;
    for (const auto& part : Read(v).recorded) {
        if (part->kind != kind) continue;
        if (part.get() == handle) return i;
        ++i;
    }
    return -1;
}

// The attachment of a vessel that faces `toParent`'s way, by handle.
RecordedPart* AttachmentOf(OBJHANDLE vessel, const void* handle, bool toParent) {
    // Takes a vessel handle instead of a VESSEL because AttachChild and DetachChild must look at
    // the other vessel too. Asking for the wrong side returns null, so a parent attachment cannot
    // be used where a child attachment is needed.
    for (const auto& part : StateOrDefault(vessel).recorded)
        if (part.get() == handle && part->kind == "attachment" && part->toParent == toParent) return part.get();
    return nullptr;
}

}  // namespace

// ---- Physical properties the missing dynamics would use ------------------------------------

// Each also kept in the vessel's state, where its getter reads it.
void VESSEL::SetPMI(const VECTOR3& pmi) const {
    // The setters here write two places: the part's text, which shows in the record, and the state
    // field, which holds the exact numbers. A change to one must be made to the other or the two
    // will disagree.
    Single(this, "principal moments")->setting = Vector(pmi);
    Own(this).pmi = pmi;
}

void VESSEL::SetCrossSections(const VECTOR3& cs) const {
    Single(this, "cross sections")->setting = Vector(cs);
    Own(this).crossSections = cs;
}

void VESSEL::SetRotDrag(const VECTOR3& rd) const {
    Single(this, "rotation drag")->setting = Vector(rd);
    Own(this).rotDrag = rd;
}

void VESSEL::SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const {
    Single(this, "drag coefficients")->setting =
        Number(cw_z_pos) + "," + Number(cw_z_neg) + "," + Number(cw_x) + "," + Number(cw_y);
    // The array keeps the parameter order: z positive, z negative, x, y.
    double* cw = Own(this).cw;
    cw[0] = cw_z_pos;
    cw[1] = cw_z_neg;
    cw[2] = cw_x;
    cw[3] = cw_y;
}

void VESSEL::SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const {
    // Only the description is kept for this one; no state field is written.
    Single(this, "surface friction")->setting = Number(mu_lng) + "," + Number(mu_lat);
}

// Replaces all the touchdown points at once. A null array counts as no points, whatever `ntdvtx`
// says.
void VESSEL::SetTouchdownPoints(const TOUCHDOWNVTX* tdvtx, DWORD ntdvtx) const {
    std::string points;
    // The separator goes before each point except the first, so two points read "0,-1,5 2,-1,-3".
    for (DWORD i = 0; tdvtx != nullptr && i < ntdvtx; ++i) points += (i ? " " : "") + Vector(tdvtx[i].pos);
    Single(this, "touchdown points")->setting = points;
    // With a null array both ends of the range are null, which is an empty range, so the stored
    // points are cleared and no pointer arithmetic is done on null.
    Own(this).touchdown.assign(tdvtx, tdvtx != nullptr ? tdvtx + ntdvtx : tdvtx);
}

void VESSEL::SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const {
    Single(this, "touchdown points")->setting = Vector(pt1) + " " + Vector(pt2) + " " + Vector(pt3);
    auto& points = Own(this).touchdown;
    // The older three-point form replaces the former set as the array form does, hence the clear
    // before the points are added.
    points.clear();
    // The vertex fields other than the position are not given by this form and are set to zero.
    for (const VECTOR3* pt : {&pt1, &pt2, &pt3}) points.push_back(TOUCHDOWNVTX{*pt, 0, 0, 0, 0});
}

// ---- Exhausts ----------------------------------------------------------------------------------

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE) const {
    return Exhaust(this, th, lscale, wscale, "");
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, double lofs, SURFHANDLE) const {
    return Exhaust(this, th, lscale, wscale, " offset " + Number(lofs));
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3& pos, const VECTOR3& dir,
                        SURFHANDLE) const {
    return Exhaust(this, th, lscale, wscale, " at " + Vector(pos) + " towards " + Vector(dir));
}

UINT VESSEL::AddExhaust(EXHAUSTSPEC* exhaust) {
    // A null specification is still recorded, as "no thruster length 0 width 0", and uses up an
    // index like any other exhaust.
    if (exhaust == nullptr) return Exhaust(this, nullptr, 0, 0, "");
    return Exhaust(this, exhaust->th, exhaust->lsize, exhaust->wsize, " offset " + Number(exhaust->lofs));
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, PARTICLESTREAMSPEC*) const {
    // The stream specification is not read, so it may be null. The part's address is the handle
    // that DelExhaustStream accepts.
    return Record(this, "exhaust stream", ThrusterName(this, th));
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3& pos, PARTICLESTREAMSPEC*) const {
    return Record(this, "exhaust stream", ThrusterName(this, th) + " at " + Vector(pos));
}

// ---- Airfoils and control surfaces ------------------------------------------------------------------

void VESSEL::CreateAirfoil(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFunc, double c, double S,
                           double A) const {
    Record(this, "airfoil", Airfoil(align, ref, c, S, A));
}

AIRFOILHANDLE VESSEL::CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFuncEx, void*,
                                     double c, double S, double A) const {
    // The coefficient function and its context are not kept and never called from here.
    return Record(this, "airfoil", Airfoil(align, ref, c, S, A));
}

// Takes out the airfoils made by any of the CreateAirfoil calls, since they share one kind.
void VESSEL::ClearAirfoilDefinitions() const { Drop(this, "airfoil"); }

AIRFOILHANDLE VESSEL::CreateAirfoil2(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFunc, double c,
                                     double S, double A) const {
    return Airfoil(this, Airfoil(align, ref, c, S, A), ref);
}

AIRFOILHANDLE VESSEL::CreateAirfoil4(const VECTOR3& ref, AirfoilCoeffFuncEx2, void*, double c, double S,
                                     double A) const {
    // This form has no orientation argument; it is described as "force and moment".
    return Airfoil(this, Airfoil(FORCE_AND_MOMENT, ref, c, S, A), ref);
}

// Only the reference point is kept: the rest answers none.
bool VESSEL::GetAirfoilParam(AIRFOILHANDLE hAirfoil, VECTOR3* ref, AirfoilCoeffFunc* cf, void** context, double* c,
                             double* S, double* A) const {
    const RecordedPart* part = Named(this, "airfoil", hAirfoil);
    // With an unknown handle the caller's variables are left untouched, unlike GetDockParams,
    // which zeroes them.
    if (part == nullptr) return false;
    // Each output pointer may be null when the caller does not want that value, so each is tested
    // before it is written.
    if (ref != nullptr) *ref = part->params[0];
    if (cf != nullptr) *cf = nullptr;
    if (context != nullptr) *context = nullptr;
    for (double* value : {c, S, A})
        if (value != nullptr) *value = 0;
    return true;
}

void VESSEL::EditAirfoil(AIRFOILHANDLE hAirfoil, DWORD flag, const VECTOR3& ref, AirfoilCoeffFunc, double c, double S,
                         double A) const {
    RecordedPart* part = Named(this, "airfoil", hAirfoil);
    if (part == nullptr) return;
    // The edit goes into the setting with the raw flag and all the values passed, whichever bits
    // are set; the description from creation stays as it was.
    part->setting = "edit " + std::to_string(flag) + " at " + Vector(ref) + " chord " + Number(c) + " area " +
                    Number(S) + " aspect " + Number(A);
    // Only the lowest bit has an effect on kept numbers: flag 3 (bits 1 and 2) replaces the
    // reference point, flag 2 leaves it.
    if (flag & 0x01) part->params[0] = ref;
}

bool VESSEL::DelAirfoil(AIRFOILHANDLE hAirfoil) const { return Delete(this, "airfoil", hAirfoil); }

CTRLSURFHANDLE VESSEL::CreateControlSurface2(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref, int axis,
                                             UINT anim) const {
    return ControlSurface(this, type, area, dCl, ref, axis, anim, "");
}

CTRLSURFHANDLE VESSEL::CreateControlSurface3(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref, int axis,
                                             double delay, UINT anim) const {
    // The delay is kept only as text at the end of the description.
    return ControlSurface(this, type, area, dCl, ref, axis, anim, " delay " + Number(delay));
}

bool VESSEL::DelControlSurface(CTRLSURFHANDLE hCtrlSurf) const { return Delete(this, "control surface", hCtrlSurf); }
void VESSEL::ClearControlSurfaceDefinitions() const { Drop(this, "control surface"); }

void VESSEL::CreateVariableDragElement(const double*, double factor, const VECTOR3& ref) const {
    // The drag pointer is not kept, so the module's variable may go away without harm to the
    // record.
    Record(this, "drag element", "factor " + Number(factor) + " at " + Vector(ref));
}

void VESSEL::CreateVariableDragElement(double* drag, double factor, const VECTOR3& ref) const {
    // The cast selects the const overload above. Without it the call would resolve to this same
    // function and recurse without end.
    CreateVariableDragElement(static_cast<const double*>(drag), factor, ref);
}

void VESSEL::ClearVariableDragElements() const { Drop(this, "drag element"); }
void VESSEL::SetLiftCoeffFunc(LiftCoeffFunc) const { Single(this, "lift coefficients")->setting = "set"; }

void VESSEL::CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref, int axis,
                                  UINT anim) const {
    // Same record as CreateControlSurface2, but the handle is dropped since this form returns
    // nothing. The surface can still be removed through ClearControlSurfaceDefinitions.
    ControlSurface(this, type, area, dCl, ref, axis, anim, "");
}

// ---- Camera ---------------------------------------------------------------------------------------

// The offset and direction are kept too (GetCameraOffset, GetCameraDefaultDirection).
void VESSEL::SetCameraOffset(const VECTOR3& co) const {
    Single(this, "camera offset")->setting = Vector(co);
    Own(this).cameraOffset = co;
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd) const {
    // The text shows the vector as the module passed it, while the state gets it at unit length,
    // so the two may differ: "0,3,4" in the record against (0, 0.6, 0.8) in the state.
    Single(this, "camera direction")->setting = Vector(cd);
    KeepCameraDirection(this, cd);
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd, double tilt) const {
    // The tilt is kept only in this text.
    Single(this, "camera direction")->setting = Vector(cd) + " tilt " + Number(tilt);
    KeepCameraDirection(this, cd);
}

// ---- Docking ports and attachments: records; nothing docks, and an attached
// child is noted on both attachments but not moved with its parent ---------------------------------

// The primary port, port 0, made when the vessel has none.
void VESSEL::SetDockParams(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    // Port 0 is the earliest dock in the list, even if CreateDock made it. A new part is recorded
    // only when there is none, so repeated calls move the same port.
    RecordedPart* dock = Nth(this, "dock", 0);
    SetParams(dock != nullptr ? dock : Record(this, "dock", "port 0"), pos, dir, rot);
}

void VESSEL::SetDockParams(DOCKHANDLE hDock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    // An unknown handle is ignored; this form never makes a port.
    if (RecordedPart* dock = Named(this, "dock", hDock)) SetParams(dock, pos, dir, rot);
}

void VESSEL::GetDockParams(DOCKHANDLE hDock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    GetParams(Named(this, "dock", hDock), pos, dir, rot);
}

UINT VESSEL::DockCount() const { return Count(this, "dock"); }
// Answers null once `n` reaches DockCount, so a module can walk the ports until it gets null.
DOCKHANDLE VESSEL::GetDockHandle(UINT n) const { return Nth(this, "dock", n); }
OBJHANDLE VESSEL::GetDockStatus(DOCKHANDLE) const { return nullptr; }
// Not docked: the port is never free to dock here.
int VESSEL::Dock(OBJHANDLE, UINT, UINT, UINT) const { return 1; }
int VESSEL::Dock(DOCKHANDLE, DOCKHANDLE, DWORD) const { return 1; }
bool VESSEL::Undock(UINT, const OBJHANDLE) const { return false; }

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                          const char* id, bool loose) const {
    // The description reads for example "to child XS loose". A null id is treated as an empty one
    // both here and below, since building a string from a null pointer is undefined.
    RecordedPart* part = Record(this, "attachment", std::string(toparent ? "to parent " : "to child ") +
                                                        (id != nullptr ? id : "") + (loose ? " loose" : ""));
    // Sets the geometry and the setting text. The id and the side are separate fields because
    // lookups compare them, and a description could not be compared reliably.
    SetParams(part, pos, dir, rot);
    part->id = id != nullptr ? id : "";
    part->toParent = toparent;
    return part;
}

// The vessel at the attachment's other end, while attached (AttachChild).
OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const {
    const RecordedPart* part = Named(this, "attachment", attachment);
    // Null has two meanings here: the handle is not an attachment of this vessel, or the
    // attachment is free.
    return part != nullptr ? part->attached : nullptr;
}

void VESSEL::GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    GetParams(Named(this, "attachment", attachment), pos, dir, rot);
}

// ---- Navigation radios: no transmitters here ---------------------------------------------------------

void VESSEL::EnableTransponder(bool enable) const { Single(this, "transponder")->setting = enable ? "on" : "off"; }
NAVHANDLE VESSEL::GetNavSource(DWORD) const { return nullptr; }

// The older form of SetNavChannel; a receiver the vessel has gets the channel too.
bool VESSEL::SetNavRecv(DWORD n, DWORD ch) const {
    // The receiver number is the key, so tuning receiver 1 twice changes one part, while receivers
    // 0 and 1 have a part each.
    Single(this, "nav receiver", std::to_string(n))->setting = "channel " + std::to_string(ch);
    // The record is made before this call and its result is not looked at, so the answer is true
    // even for a number the vessel has no receiver for.
    SetNavChannel(n, ch);
    return true;
}

// ---- Visibility ------------------------------------------------------------------------------------

void VESSEL::SetVisibilityLimit(double vislimit, double spotlimit) const {
    Single(this, "visibility limit")->setting = Number(vislimit) + "," + Number(spotlimit);
}

void VESSEL::SetAlbedoRGB(const VECTOR3& albedo) const { Single(this, "albedo")->setting = Vector(albedo); }

// ---- The camera's movement in the cockpit --------------------------------------------------------------

void VESSEL::SetCameraCatchAngle(double cangle) const { Single(this, "camera catch angle")->setting = Number(cangle); }

void VESSEL::SetCameraRotationRange(double left, double right, double up, double down) const {
    // The order in the text is left, right, up, down.
    Single(this, "camera rotation range")->setting =
        Number(left) + "," + Number(right) + "," + Number(up) + "," + Number(down);
}

void VESSEL::SetCameraShiftRange(const VECTOR3& fpos, const VECTOR3& lpos, const VECTOR3& rpos) const {
    Single(this, "camera shift range")->setting = Vector(fpos) + " " + Vector(lpos) + " " + Vector(rpos);
}

void VESSEL::SetCameraMovement(const VECTOR3& fpos, double fphi, double ftht, const VECTOR3& lpos, double lphi,
                               double ltht, const VECTOR3& rpos, double rphi, double rtht) const {
    Single(this, "camera movement")->setting = Vector(fpos) + " " + Number(fphi) + "," + Number(ftht) + " " +
                                               Vector(lpos) + " " + Number(lphi) + "," + Number(ltht) + " " +
                                               Vector(rpos) + " " + Number(rphi) + "," + Number(rtht);
}

// ---- Docking ports' radios and the centre of mass ---------------------------------------------------------

void VESSEL::EnableIDS(DOCKHANDLE hDock, bool bEnable) const {
    // Appends to the setting instead of replacing it, so the geometry text written by SetParams
    // stays readable in front.
    if (RecordedPart* dock = Named(this, "dock", hDock)) dock->setting += bEnable ? " ids on" : " ids off";
}

bool VESSEL::SetIDSChannel(DOCKHANDLE hDock, DWORD ch) const {
    RecordedPart* dock = Named(this, "dock", hDock);
    // Channels 0 to 639 are accepted. 640 and above are refused before anything is written, so the
    // setting keeps its earlier text.
    if (dock == nullptr || ch >= 640) return false;
    dock->setting += " ids channel " + std::to_string(ch);
    return true;
}

// Each shift is a new part rather than a change to a single one, so successive shifts stay in the
// record in the order they were made.
void VESSEL::ShiftCentreOfMass(const VECTOR3& shift) { Record(this, "centre of mass shift", Vector(shift)); }
void VESSEL::ShiftCG(const VECTOR3& shift) { Record(this, "centre of mass shift", Vector(shift)); }

// ---- Docking ports ------------------------------------------------------------------------------------------

DOCKHANDLE VESSEL::CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    // DockCount is evaluated before the part is added, so the first dock is "port 0" and the next
    // "port 1". The number is only a label; the index used by GetDockHandle and GetDockIndex comes
    // from the position in the list.
    RecordedPart* dock = Record(this, "dock", "port " + std::to_string(DockCount()));
    SetParams(dock, pos, dir, rot);
    return dock;
}

bool VESSEL::DelDock(DOCKHANDLE hDock) const { return Delete(this, "dock", hDock); }
void VESSEL::ClearDockDefinitions() const { Drop(this, "dock"); }
UINT VESSEL::DockingStatus(UINT) const { return 0; }   // nothing docked

void VESSEL::MoveDock(DOCKHANDLE hDock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) {
    if (RecordedPart* dock = Named(this, "dock", hDock)) SetParams(dock, pos, dir, rot);
}

DOCKHANDLE VESSEL::GetProxyDock(DOCKHANDLE) const { return nullptr; }
// Inverse of GetDockHandle; -1 for a handle that is not one of this vessel's docks.
int VESSEL::GetDockIndex(DOCKHANDLE hDock) const { return IndexOf(this, "dock", hDock); }

bool VESSEL::GetTargetDockAlignment(DOCKHANDLE, DOCKHANDLE, VECTOR3*, VECTOR3*, VECTOR3*, VECTOR3*) const {
    return false;
}

void VESSEL::SetDockMode(int mode) const { Single(this, "dock mode")->setting = std::to_string(mode); }

// ---- Attachments ---------------------------------------------------------------------------------------------

bool VESSEL::DelAttachment(ATTACHMENTHANDLE attachment) const {
    const RecordedPart* part = Named(this, "attachment", attachment);
    // An attachment in use cannot be deleted, because the part on the other vessel still names
    // this one as its partner. DetachChild must clear both ends first.
    if (part == nullptr || part->attached != nullptr) return false;
    return Delete(this, "attachment", attachment);
}

void VESSEL::ClearAttachments() const {
    // Handles are collected before any deletion, since Delete changes the list being walked.
    // Attachments in use are passed over, for the same reason DelAttachment refuses them, so some
    // may remain after this call.
    std::vector<const void*> handles;
    for (const auto& part : Read(this).recorded)
        if (part->kind == "attachment" && part->attached == nullptr) handles.push_back(part.get());
    for (const void* handle : handles) Delete(this, "attachment", handle);
}

void VESSEL::SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                                 const VECTOR3& rot) const {
    // Moves the attachment only; its id, its side and whatever is attached stay as they are.
    if (RecordedPart* part = Named(this, "attachment", attachment)) SetParams(part, pos, dir, rot);
}

const char* VESSEL::GetAttachmentId(ATTACHMENTHANDLE attachment) const {
    const RecordedPart* part = Named(this, "attachment", attachment);
    // The pointer leads into the part's own string, so it must not be freed or kept beyond the
    // part's life. An attachment made with a null id gives an empty string; null means the handle
    // is unknown.
    return part != nullptr ? part->id.c_str() : nullptr;
}

DWORD VESSEL::AttachmentCount(bool toparent) const {
    DWORD n = 0;
    // The condition adds 1 when it holds and 0 when not. Parent and child attachments are counted
    // apart, as they are numbered apart.
    for (const auto& part : Read(this).recorded) n += part->kind == "attachment" && part->toParent == toparent;
    return n;
}

DWORD VESSEL::GetAttachmentIndex(ATTACHMENTHANDLE attachment) const {
    const RecordedPart* part = Named(this, "attachment", attachment);
    // The return type is unsigned, so -1 comes out as the largest DWORD and callers must compare
    // against that, not test for a negative value.
    if (part == nullptr) return static_cast<DWORD>(-1);
    DWORD i = 0;
    for (const auto& p : Read(this).recorded) {
        if (p.get() == part) return i;
        // Only attachments on the same side as the one sought raise the index. With child A,
        // parent B, child C in the list, C has index 1 among the child attachments and B has index
        // 0 among the parent ones.
        i += p->kind == "attachment" && p->toParent == part->toParent;
    }
    return static_cast<DWORD>(-1);
}

ATTACHMENTHANDLE VESSEL::GetAttachmentHandle(bool toparent, DWORD i) const {
    // The side and kind are tested before `i` is lowered, so other parts do not use up the count.
    // An index past the last attachment ends in null.
    for (const auto& part : Read(this).recorded)
        if (part->kind == "attachment" && part->toParent == toparent && i-- == 0) return part.get();
    return nullptr;
}

// A child on one of this vessel's child attachments, by one of its parent
// attachments; both must be free. The child keeps its own motion here.
bool VESSEL::AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment, ATTACHMENTHANDLE child_attachment) const {
    RecordedPart* mine = AttachmentOf(GetHandle(), attachment, false);
    // A vessel cannot be its own child, and the handle must be a vessel's before its attachments
    // are looked up on the next line.
    if (mine == nullptr || mine->attached != nullptr || child == GetHandle() || !oapiIsVessel(child)) return false;
    RecordedPart* theirs = AttachmentOf(child, child_attachment, true);
    if (theirs == nullptr || theirs->attached != nullptr) return false;
    // Both ends are written only after every check has passed, so a refused call leaves neither
    // side changed. Each end names the other vessel, not the other attachment.
    mine->attached = child;
    theirs->attached = GetHandle();
    return true;
}

bool VESSEL::DetachChild(ATTACHMENTHANDLE attachment, double) const {
    RecordedPart* mine = AttachmentOf(GetHandle(), attachment, false);
    if (mine == nullptr || mine->attached == nullptr) return false;
    // The child is found through `mine->attached`, so its side has to be freed before that field
    // is cleared below. Since an attachment holds only a vessel, the child's end is recognised by
    // its naming this vessel.
    for (const auto& part : StateOrDefault(mine->attached).recorded)
        if (part->kind == "attachment" && part->attached == GetHandle()) part->attached = nullptr;
    mine->attached = nullptr;
    return true;
}

// ---- Exhausts and particle streams -------------------------------------------------------------------------

bool VESSEL::DelExhaust(UINT idx) const {
    // The index is turned into the part it stands for, counting the exhausts now in the list, and
    // the part is then deleted by address. An index past the end answers false.
    const RecordedPart* part = Nth(this, "exhaust", idx);
    return part != nullptr && Delete(this, "exhaust", part);
}

DWORD VESSEL::GetExhaustCount() const { return Count(this, "exhaust"); }

// The exhausts' geometry is kept only as their description.
bool VESSEL::GetExhaustSpec(UINT, double*, double*, VECTOR3*, VECTOR3*, SURFHANDLE*) const { return false; }
bool VESSEL::GetExhaustSpec(UINT, EXHAUSTSPEC*) { return false; }
double VESSEL::GetExhaustLevel(UINT) const { return 0; }

void VESSEL::SetReentryTexture(SURFHANDLE, double plimit, double lscale, double wscale) const {
    Single(this, "reentry texture")->setting = Number(plimit) + "," + Number(lscale) + "," + Number(wscale);
}

PSTREAM_HANDLE VESSEL::AddParticleStream(PARTICLESTREAMSPEC*, const VECTOR3& pos, const VECTOR3& dir, double*) const {
    // The specification and the level pointer are not read or kept; only where the stream starts
    // and points is recorded.
    return Record(this, "particle stream", "at " + Vector(pos) + " towards " + Vector(dir));
}

PSTREAM_HANDLE VESSEL::AddReentryStream(PARTICLESTREAMSPEC*) const { return Record(this, "reentry stream", ""); }

bool VESSEL::DelExhaustStream(PSTREAM_HANDLE ch) const {
    // The three stream kinds share one handle type, so the handle does not tell its kind and each
    // is tried in turn. Delete changes nothing when the kind does not match, which makes the
    // failed tries harmless.
    for (const char* kind : {"exhaust stream", "particle stream", "reentry stream"})
        if (Delete(this, kind, ch)) return true;
    return false;
}

void VESSEL::SetMaxWheelbrakeForce(double f) const { Single(this, "wheel brake force")->setting = Number(f); }

// ---- Lights: recorded; the stand-in makes no light emitters ---------------------------------------------------

LightEmitter* VESSEL::AddPointLight(const VECTOR3& pos, double range, double, double, double, COLOUR4, COLOUR4,
                                    COLOUR4) const {
    // The part is recorded, but its address is not given out: the null answer means there is no
    // emitter object for the module to work with.
    Record(this, "point light", "at " + Vector(pos) + " range " + Number(range));
    return nullptr;
}

LightEmitter* VESSEL::AddSpotLight(const VECTOR3& pos, const VECTOR3& dir, double range, double, double, double,
                                   double umbra, double penumbra, COLOUR4, COLOUR4, COLOUR4) const {
    Record(this, "spot light", "at " + Vector(pos) + " towards " + Vector(dir) + " range " + Number(range) +
                                   " umbra " + Number(umbra) + " penumbra " + Number(penumbra));
    return nullptr;
}

// ---- The older exhaust interface ---------------------------------------------------------------------------

void VESSEL::SetExhaustScales(EXHAUSTTYPE exh, WORD id, double lscale, double wscale) const {
    // Type and id together form the key, so type 2 with id 1 is kept under "2 1" and setting its
    // scales again changes that same part.
    Single(this, "exhaust scales", std::to_string(exh) + " " + std::to_string(id))->setting =
        Number(lscale) + "," + Number(wscale);
}

UINT VESSEL::AddExhaustRef(EXHAUSTTYPE exh, VECTOR3& pos, double lscale, double wscale, VECTOR3* dir) const {
    // The direction is optional: with a null pointer the description ends after the width.
    Record(this, "exhaust reference", std::to_string(exh) + " at " + Vector(pos) + " length " + Number(lscale) +
                                          " width " + Number(wscale) + (dir ? " towards " + Vector(*dir) : ""));
    // The new part is already counted, so the count less one is its index: the third reference
    // answers 2, the number DelExhaustRef takes.
    return Count(this, "exhaust reference") - 1;
}

void VESSEL::DelExhaustRef(EXHAUSTTYPE, WORD id) const {
    // The exhaust type is not used in the search, so `id` counts the references of all types
    // together, as AddExhaustRef numbers them.
    if (const RecordedPart* part = Nth(this, "exhaust reference", id)) Delete(this, "exhaust reference", part);
}

void VESSEL::ClearExhaustRefs() const { Drop(this, "exhaust reference"); }

// The width comes before the length in this call, the reverse of AddExhaustRef, and both are plain
// doubles, so swapped arguments would compile unnoticed.
UINT VESSEL::AddAttExhaustRef(const VECTOR3& pos, const VECTOR3& dir, double wscale, double lscale) const {
    Record(this, "attitude exhaust", "at " + Vector(pos) + " towards " + Vector(dir) + " width " + Number(wscale) +
                                         " length " + Number(lscale));
    return Count(this, "attitude exhaust") - 1;
}

void VESSEL::AddAttExhaustMode(UINT idx, ATTITUDEMODE mode, int axis, int dir) const {
    // Modes are appended, so one exhaust can serve several: after two calls its setting lists
    // both. An index with no exhaust behind it is ignored.
    if (RecordedPart* part = Nth(this, "attitude exhaust", idx))
        part->setting += " mode " + std::to_string(mode) + " axis " + std::to_string(axis) + " dir " +
                         std::to_string(dir);
}

void VESSEL::ClearAttExhaustRefs() const { Drop(this, "attitude exhaust"); }
