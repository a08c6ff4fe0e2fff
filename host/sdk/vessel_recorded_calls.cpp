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
#include <cstdio>

using namespace simhost;

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Vector(const VECTOR3& v) { return Number(v.x) + "," + Number(v.y) + "," + Number(v.z); }

ObjectState& Own(const VESSEL* v) { return StateOf(v->GetHandle()); }
const ObjectState& Read(const VESSEL* v) { return StateOrDefault(v->GetHandle()); }

RecordedPart* Record(const VESSEL* v, const std::string& kind, const std::string& made) {
    auto& parts = Own(v).recorded;
    parts.push_back(std::make_unique<RecordedPart>(RecordedPart{kind, made, ""}));
    return parts.back().get();
}

// The n-th part of a kind, in the order made; null when there are fewer.
RecordedPart* Nth(const VESSEL* v, const std::string& kind, unsigned n) {
    for (const auto& part : Read(v).recorded)
        if (part->kind == kind && n-- == 0) return part.get();
    return nullptr;
}

// The part a handle names, if it is this vessel's and of that kind.
RecordedPart* Named(const VESSEL* v, const std::string& kind, const void* handle) {
    for (const auto& part : Read(v).recorded)
        if (part.get() == handle && part->kind == kind) return part.get();
    return nullptr;
}

// The vessel's one part of a kind (and of that `made`), made on first use.
RecordedPart* Single(const VESSEL* v, const std::string& kind, const std::string& made = "") {
    for (const auto& part : Own(v).recorded)
        if (part->kind == kind && part->made == made) return part.get();
    return Record(v, kind, made);
}

unsigned Count(const VESSEL* v, const std::string& kind) {
    const auto& parts = Read(v).recorded;
    return static_cast<unsigned>(
        std::count_if(parts.begin(), parts.end(), [&](const auto& part) { return part->kind == kind; }));
}

void Drop(const VESSEL* v, const std::string& kind) {
    ObjectState& s = Own(v);
    std::vector<const RecordedPart*> dropped;
    for (const auto& part : s.recorded)
        if (part->kind == kind) dropped.push_back(part.get());
    for (const RecordedPart* part : dropped) Retire(s.recorded, s.deletedParts, part);
}

// A thruster as a part's description names it: its index on the vessel.
std::string ThrusterName(const VESSEL* v, THRUSTER_HANDLE th) {
    const auto& thrusters = Read(v).thrusters;
    for (std::size_t i = 0; i < thrusters.size(); ++i)
        if (thrusters[i].get() == th) return "thruster " + std::to_string(i);
    return "no thruster";
}

UINT Exhaust(const VESSEL* v, THRUSTER_HANDLE th, double lscale, double wscale, const std::string& more) {
    Record(v, "exhaust", ThrusterName(v, th) + " length " + Number(lscale) + " width " + Number(wscale) + more);
    return Own(v).exhausts++;
}

void SetParams(RecordedPart* part, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) {
    part->params[0] = pos;
    part->params[1] = dir;
    part->params[2] = rot;
    part->setting = "pos " + Vector(pos) + " dir " + Vector(dir) + " rot " + Vector(rot);
}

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
    return "unknown";
}

std::string Airfoil(AIRFOIL_ORIENTATION align, const VECTOR3& ref, double c, double S, double A) {
    return std::string(AirfoilName(align)) + " at " + Vector(ref) + " chord " + Number(c) + " area " + Number(S) +
           " aspect " + Number(A);
}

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

}  // namespace

// ---- Physical properties the missing dynamics would use ------------------------------------

void VESSEL::SetPMI(const VECTOR3& pmi) const { Single(this, "principal moments")->setting = Vector(pmi); }
void VESSEL::SetCrossSections(const VECTOR3& cs) const { Single(this, "cross sections")->setting = Vector(cs); }
void VESSEL::SetRotDrag(const VECTOR3& rd) const { Single(this, "rotation drag")->setting = Vector(rd); }

void VESSEL::SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const {
    Single(this, "drag coefficients")->setting =
        Number(cw_z_pos) + "," + Number(cw_z_neg) + "," + Number(cw_x) + "," + Number(cw_y);
}

void VESSEL::SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const {
    Single(this, "surface friction")->setting = Number(mu_lng) + "," + Number(mu_lat);
}

void VESSEL::SetTouchdownPoints(const TOUCHDOWNVTX* tdvtx, DWORD ntdvtx) const {
    std::string points;
    for (DWORD i = 0; tdvtx != nullptr && i < ntdvtx; ++i) points += (i ? " " : "") + Vector(tdvtx[i].pos);
    Single(this, "touchdown points")->setting = points;
}

void VESSEL::SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const {
    Single(this, "touchdown points")->setting = Vector(pt1) + " " + Vector(pt2) + " " + Vector(pt3);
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
    if (exhaust == nullptr) return Exhaust(this, nullptr, 0, 0, "");
    return Exhaust(this, exhaust->th, exhaust->lsize, exhaust->wsize, " offset " + Number(exhaust->lofs));
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, PARTICLESTREAMSPEC*) const {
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
    return Record(this, "airfoil", Airfoil(align, ref, c, S, A));
}

void VESSEL::ClearAirfoilDefinitions() const { Drop(this, "airfoil"); }

void VESSEL::CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref, int axis,
                                  UINT anim) const {
    std::string made = std::string(ControlSurfaceName(type)) + " area " + Number(area) + " dCl " + Number(dCl) +
                       " at " + Vector(ref) + " axis " + std::to_string(axis);
    if (anim != static_cast<UINT>(-1)) made += " animation " + std::to_string(anim);
    Record(this, "control surface", made);
}

// ---- Camera ---------------------------------------------------------------------------------------

void VESSEL::SetCameraOffset(const VECTOR3& co) const { Single(this, "camera offset")->setting = Vector(co); }

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd) const {
    Single(this, "camera direction")->setting = Vector(cd);
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd, double tilt) const {
    Single(this, "camera direction")->setting = Vector(cd) + " tilt " + Number(tilt);
}

// ---- Docking ports and attachments: nothing ever docks or attaches here ----------------------------------

// The primary port, port 0, made when the vessel has none.
void VESSEL::SetDockParams(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    RecordedPart* dock = Nth(this, "dock", 0);
    SetParams(dock != nullptr ? dock : Record(this, "dock", "port 0"), pos, dir, rot);
}

void VESSEL::SetDockParams(DOCKHANDLE hDock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    if (RecordedPart* dock = Named(this, "dock", hDock)) SetParams(dock, pos, dir, rot);
}

void VESSEL::GetDockParams(DOCKHANDLE hDock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    GetParams(Named(this, "dock", hDock), pos, dir, rot);
}

UINT VESSEL::DockCount() const { return Count(this, "dock"); }
DOCKHANDLE VESSEL::GetDockHandle(UINT n) const { return Nth(this, "dock", n); }
OBJHANDLE VESSEL::GetDockStatus(DOCKHANDLE) const { return nullptr; }
// Not docked: the port is never free to dock here.
int VESSEL::Dock(OBJHANDLE, UINT, UINT, UINT) const { return 1; }
int VESSEL::Dock(DOCKHANDLE, DOCKHANDLE, DWORD) const { return 1; }
bool VESSEL::Undock(UINT, const OBJHANDLE) const { return false; }

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                          const char* id, bool loose) const {
    RecordedPart* part = Record(this, "attachment", std::string(toparent ? "to parent " : "to child ") +
                                                        (id != nullptr ? id : "") + (loose ? " loose" : ""));
    SetParams(part, pos, dir, rot);
    return part;
}

OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE) const { return nullptr; }

void VESSEL::GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    GetParams(Named(this, "attachment", attachment), pos, dir, rot);
}

// ---- Navigation radios: no transmitters here ---------------------------------------------------------

void VESSEL::EnableTransponder(bool enable) const { Single(this, "transponder")->setting = enable ? "on" : "off"; }
NAVHANDLE VESSEL::GetNavSource(DWORD) const { return nullptr; }

bool VESSEL::SetNavRecv(DWORD n, DWORD ch) const {
    Single(this, "nav receiver", std::to_string(n))->setting = "channel " + std::to_string(ch);
    return true;
}
