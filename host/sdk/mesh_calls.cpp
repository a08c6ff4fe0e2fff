// The SDK's mesh calls and VESSEL's meshes and animations, on the model's
// meshes (world/meshes.h) and the mesh file reader (files/mesh_files.h).
//
// A vessel's visual is the stand-in's one view of it, whose handle is the
// vessel's own (oapiObjectVisualPtr, VesselOfVisual): GetMesh and GetDevMesh
// answer the vessel's copy of a slot's template for that handle, null for any
// other. Each mesh, animation and component is also recorded on the vessel
// (RecordedItems), as what a module made: "mesh", "animation", "animation
// component", "animation sequence", "sequence component".
#include "abi/plugin_abi.h"
#include "files/files.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace simhost;

#pragma GCC diagnostic ignored "-Wignored-qualifiers"   // const MESHHANDLE results, as declared

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

OBJHANDLE Of(const VESSEL* v) { return v->GetHandle(); }

// The list owns the part and the caller gets a plain pointer to it. An animation keeps that
// pointer as its record, to update the setting later and to name the part to Unrecord.
RecordedPart* Record(const VESSEL* v, const std::string& kind, const std::string& made) {
    auto& parts = StateOf(Of(v)).recorded;
    parts.push_back(MadePart(kind, made));
    return parts.back().get();
}

void Unrecord(const VESSEL* v, const RecordedPart* part) {
    if (part == nullptr) return;
    ObjectState& s = StateOf(Of(v));
    Retire(s.recorded, s.deletedParts, part);
}

// Null when the vessel has no meshes, when idx is past the end and when the slot is there but not
// in use. The answer points into the vessel's slot list, so the callers use it at once and do not
// keep it.
MeshSlot* Slot(const VESSEL* v, UINT idx) {
    VesselMeshes* m = FindMeshes(Of(v));
    if (m == nullptr || idx >= m->slots.size() || !m->slots[idx].used) return nullptr;
    return &m->slots[idx];
}

// The vessel's copy of a slot, for its own visual only.
Mesh* VisualMesh(const VESSEL* v, VISHANDLE vis, UINT idx) {
    if (vis == nullptr || VesselOfVisual(vis) != Of(v)) return nullptr;
    MeshSlot* s = Slot(v, idx);
    return s != nullptr ? s->copy : nullptr;
}

// A slot's mesh of that template (null: none), in place of what was there.
UINT Place(const VESSEL* v, UINT idx, const std::string& name, Mesh* meshTemplate, const VECTOR3* ofs) {
    return PlaceMesh(Of(v), idx, name, meshTemplate, ofs);
}

// Deletes the components of a vessel's animations that move that mesh (every
// mesh: kNoIndex), the animations themselves when `all`.
void DropAnimationsOf(const VESSEL* v, UINT mesh, bool all) {
    // Works on animations, not on sequences. Nothing is moved back to a default state, since both
    // callers have emptied the slots concerned by then. Without `all`, an animation that loses its
    // components keeps its index and its state.
    VesselMeshes* m = FindMeshes(Of(v));
    if (m == nullptr) return;
    for (Animation& a : m->animations) {
        std::vector<AnimationComponent*> kept;
        for (AnimationComponent* c : a.components) {
            // A dropped component leaves its animation's list but not m->components, which owns
            // it. The cleared flag is what makes ComponentOf refuse a handle the module still
            // holds.
            if (all || c->transform.mesh == mesh) c->live = false;
            else kept.push_back(c);
        }
        a.components = kept;
    }
    if (all) {
        // The records are reached through the animations, so they have to be taken off before the
        // list is cleared. After the clear, numbering starts again at 0.
        for (Animation& a : m->animations) Unrecord(v, a.record);
        m->animations.clear();
    }
    PublishAnimations(*m);
}

// A deleted animation keeps its place in the list, so the range test alone does not do: the live
// flag decides. The pointer goes into a vector that NewAnimation grows, so it must not be held
// across the making of another animation or sequence.
Animation* AnimationOf(const VESSEL* v, UINT anim, bool sequence = false) {
    VesselMeshes* m = FindMeshes(Of(v));
    if (m == nullptr) return nullptr;
    std::vector<Animation>& list = sequence ? m->sequences : m->animations;
    return anim < list.size() && list[anim].live ? &list[anim] : nullptr;
}

// The handle is only compared with the addresses the vessel owns, never read through. A null
// handle, one of another vessel or one of a deleted component therefore ends in null.
AnimationComponent* ComponentOf(const VESSEL* v, const void* handle) {
    VesselMeshes* m = FindMeshes(Of(v));
    if (m == nullptr || handle == nullptr) return nullptr;
    for (const auto& c : m->components)
        if (c.get() == handle && c->live) return c.get();
    return nullptr;
}

// anim is used as an index without a test here: both callers have asked AnimationOf for the same
// list first. The component then goes into up to three lists: the vessel's, which owns it, the
// parent's children and the animation's components.
AnimationComponent* AddComponent(const VESSEL* v, UINT anim, bool sequence, double state0, double state1,
                                 const GroupTransform& t, const void* source, AnimationComponent* parent) {
    VesselMeshes& m = MeshesOf(Of(v));
    Animation& a = (sequence ? m.sequences : m.animations)[anim];
    auto c = std::make_unique<AnimationComponent>(
        AnimationComponent{anim, sequence, true, state0, state1, t, source, parent, {}, 0.0, {}, {}});
    // The mesh as it stands counts as being at the animation's default state, so that is what the
    // component has applied so far. The MoveComponent call below then covers only the way from
    // there to the current state.
    c->applied = ComponentState(*c, a.defaultState);
    // Taken before the move, which leaves c empty. The component itself stays where it is in
    // memory, so this pointer serves as the module's handle.
    AnimationComponent* made = c.get();
    m.components.push_back(std::move(c));
    if (parent != nullptr) parent->children.push_back(made);
    a.components.push_back(made);
    // The animation may stand elsewhere than its default already: the groups follow.
    MoveComponent(Of(v), *made, ComponentState(*made, a.state));
    PublishAnimations(m);
    return made;
}

// Answers the new entry's index, counted separately for animations and sequences. Deleting does
// not free an index: with animations 0, 1 and 2 made and 1 deleted, the next one is 3.
UINT NewAnimation(const VESSEL* v, double initial, bool sequence) {
    VesselMeshes& m = MeshesOf(Of(v));
    std::vector<Animation>& list = sequence ? m.sequences : m.animations;
    Animation a;
    a.defaultState = a.state = initial;
    a.record = Record(v, sequence ? "animation sequence" : "animation", "initial " + Number(initial));
    a.record->setting = "state " + Number(initial);
    list.push_back(std::move(a));
    PublishAnimations(m);
    return static_cast<UINT>(list.size() - 1);
}

bool SetState(const VESSEL* v, UINT anim, double state, bool sequence) {
    Animation* a = AnimationOf(v, anim, sequence);
    if (a == nullptr) return false;
    // The groups are moved first, then the record and the published array follow. The recorded
    // text holds the state as the caller gave it.
    ApplyAnimation(Of(v), *a, state);
    a->record->setting = "state " + Number(state);
    PublishAnimations(MeshesOf(Of(v)));
    return true;
}

// The answer tells which test failed first: 1 for no mesh, 3 for an index past the end, 4 for no
// place to write to, 0 for success. The other material calls on a DEVMESHHANDLE use the same
// numbers, and the two Ex calls add 2 for a property not kept.
int Material(Mesh* mesh, DWORD idx, MATERIAL* mat) {
    if (mesh == nullptr) return 1;
    if (idx >= mesh->materials.size()) return 3;
    if (mat == nullptr) return 4;
    *mat = *mesh->materials[idx];
    return 0;
}

// A transform of the older interface (MESHGROUP_TRANSFORM: TRANSLATE, ROTATE,
// SCALE) as the model keeps one.
GroupTransform FromOlder(const MESHGROUP_TRANSFORM& mt) {
    // The type numbers 1, 2 and 3 stand for rotate, translate and scale, in step with the
    // kTransforms table in SimhostAddAnimationComponent. The groups are left empty here for the
    // caller to fill, since the older structures hold them in different ways.
    GroupTransform t;
    t.mesh = static_cast<UINT>(mt.nmesh);
    switch (mt.transform) {
    case MESHGROUP_TRANSFORM::TRANSLATE:
        t.type = 2;
        t.axis = mt.P.transparam.shift;
        break;
    case MESHGROUP_TRANSFORM::ROTATE:
        t.type = 1;
        t.ref = mt.P.rotparam.ref;
        t.axis = mt.P.rotparam.axis;
        t.angle = mt.P.rotparam.angle;
        break;
    case MESHGROUP_TRANSFORM::SCALE:
        t.type = 3;
        t.axis = mt.P.scaleparam.scale;
        break;
    }
    return t;
}

// A material's colour of a MatProp; null for a property the stand-in's meshes do not keep.
COLOUR4* Colour(MATERIAL& m, MatProp prp) {
    // The pointer goes into the material itself, so oapiSetMaterialEx writes through it. For
    // Specular the callers exchange the fourth number with the material's power, not with this
    // colour's alpha.
    switch (prp) {
    case Diffuse: return &m.diffuse;
    case Ambient: return &m.ambient;
    case Specular: return &m.specular;
    case Emission: return &m.emissive;
    default: return nullptr;
    }
}

}  // namespace

// ---- The visual ---------------------------------------------------------------------------

VISHANDLE* oapiObjectVisualPtr(OBJHANDLE hObject) {
    // Gives the address of the handle's field, not the handle, and null for an object that has no
    // name here.
    if (hObject == nullptr || ObjectName(hObject) == nullptr) return nullptr;
    return &MeshesOf(hObject).visual;
}

// ---- Meshes --------------------------------------------------------------------------------

MESHHANDLE oapiLoadMesh(const char* fname) {
    // Each call reads the file again and makes a mesh of its own, where oapiLoadMeshGlobal goes
    // through LoadGlobalMesh. The file name is set before KeepMesh takes the mesh over, for
    // oapiGetMeshFilename to answer.
    if (fname == nullptr) return nullptr;
    std::unique_ptr<Mesh> read = ReadMeshFile(fname);
    if (!read) return nullptr;
    read->fileName = fname;
    return KeepMesh(std::move(read));
}

const MESHHANDLE oapiLoadMeshGlobal(const char* fname) {
    return fname != nullptr ? LoadGlobalMesh(fname) : nullptr;
}

const MESHHANDLE oapiLoadMeshGlobal(const char* fname, LoadMeshClbkFunc fClbk) {
    bool first = false;
    Mesh* mesh = fname != nullptr ? LoadGlobalMesh(fname, &first) : nullptr;
    // Called on each successful load, not just the first; the second argument lets the module tell
    // them apart. A load that fails makes no call.
    if (mesh != nullptr && fClbk != nullptr) fClbk(mesh, first);
    return mesh;
}

const char* oapiGetMeshFilename(MESHHANDLE hMesh) {
    Mesh* mesh = MeshOf(hMesh);
    // The text belongs to the mesh and goes with it. A mesh built by oapiCreateMesh is given no
    // file name, so it answers null.
    return mesh != nullptr && !mesh->fileName.empty() ? mesh->fileName.c_str() : nullptr;
}

MESHHANDLE oapiCreateMesh(DWORD ngrp, MESHGROUP* grp) {
    auto mesh = std::make_unique<Mesh>();
    // With a null grp the loop does not start, whatever ngrp says, and the result is a mesh
    // without groups rather than null.
    for (DWORD i = 0; grp != nullptr && i < ngrp; ++i) AddGroup(*mesh, grp[i]);
    return KeepMesh(std::move(mesh));
}

// A global mesh is the host's: it stays.
void oapiDeleteMesh(MESHHANDLE hMesh) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh != nullptr && !mesh->global) DropMesh(mesh);
}

// The stand-in's meshes carry no flags of their own.
DWORD oapiGetMeshFlags(MESHHANDLE) { return 0; }

DWORD oapiMeshGroupCount(MESHHANDLE hMesh) {
    Mesh* mesh = MeshOf(hMesh);
    return mesh != nullptr ? static_cast<DWORD>(mesh->groups.size()) : 0;
}

MESHGROUPEX* oapiMeshGroupEx(MESHHANDLE hMesh, DWORD idx) {
    Mesh* mesh = MeshOf(hMesh);
    return mesh != nullptr && idx < mesh->groups.size() ? &mesh->groups[idx]->head : nullptr;
}

// A MESHGROUPEX begins with a MESHGROUP's members.
MESHGROUP* oapiMeshGroup(MESHHANDLE hMesh, DWORD idx) {
    return reinterpret_cast<MESHGROUP*>(oapiMeshGroupEx(hMesh, idx));
}

// A device mesh is the same Mesh object under another handle type, so this and the other
// DEVMESHHANDLE overloads only cast and pass on.
MESHGROUP* oapiMeshGroup(DEVMESHHANDLE hMesh, DWORD idx) { return oapiMeshGroup(static_cast<MESHHANDLE>(hMesh), idx); }

DWORD oapiAddMeshGroup(MESHHANDLE hMesh, MESHGROUP* grp) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr || grp == nullptr) return kNoIndex;
    return AddGroup(*mesh, *grp);
}

bool oapiAddMeshGroupBlock(MESHHANDLE hMesh, DWORD grpidx, const NTVERTEX* vtx, DWORD nvtx, const WORD* idx,
                           DWORD nidx) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr || grpidx >= mesh->groups.size()) return false;
    MeshGroupData& g = *mesh->groups[grpidx];
    // Read before the insertion, because the block's indices count from its own first vertex. In a
    // group of 100 vertices, a block index of 2 is stored as 102.
    const std::size_t base = g.vtx.size();
    if (vtx != nullptr) g.vtx.insert(g.vtx.end(), vtx, vtx + nvtx);
    for (DWORD i = 0; idx != nullptr && i < nidx; ++i) g.idx.push_back(static_cast<WORD>(idx[i] + base));
    // Has to come after both vectors have grown, since growth may move their storage, and the
    // group's head is what oapiMeshGroup hands out.
    g.Sync();
    return true;
}

// The sizes are answered when nothing is asked for; an index out of range in a
// permutation is skipped, and answered 1.
int oapiGetMeshGroup(DEVMESHHANDLE hMesh, DWORD grpidx, GROUPREQUESTSPEC* grs) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr || grs == nullptr || grpidx >= mesh->groups.size()) return -1;
    const MeshGroupData& g = *mesh->groups[grpidx];
    grs->MtrlIdx = g.head.MtrlIdx;
    grs->TexIdx = g.head.TexIdx;
    // Both counts must be 0 for a question about sizes. With nVtx 4 and nIdx 0 the call goes on to
    // copy four vertices and no indices. The material and texture indices are filled in either
    // way.
    if (grs->nVtx == 0 && grs->nIdx == 0) {
        grs->nVtx = static_cast<DWORD>(g.vtx.size());
        grs->nIdx = static_cast<DWORD>(g.idx.size());
        return 0;
    }
    int result = 0;
    for (DWORD i = 0; grs->Vtx != nullptr && i < grs->nVtx; ++i) {
        // Without a permutation the vertices come in order. With VtxPerm {5, 200} on a group of
        // 100 vertices, vertex 5 goes to Vtx[0], Vtx[1] keeps what it held, and the answer is 1.
        const DWORD from = grs->VtxPerm != nullptr ? grs->VtxPerm[i] : i;
        if (from < g.vtx.size()) grs->Vtx[i] = g.vtx[from];
        else result = 1;
    }
    for (DWORD i = 0; grs->Idx != nullptr && i < grs->nIdx; ++i) {
        const DWORD from = grs->IdxPerm != nullptr ? grs->IdxPerm[i] : i;
        if (from < g.idx.size()) grs->Idx[i] = g.idx[from];
        else result = 1;
    }
    return result;
}

int oapiEditMeshGroup(MESHHANDLE hMesh, DWORD grpidx, GROUPEDITSPEC* ges) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr || ges == nullptr) return -1;
    return EditGroup(*mesh, grpidx, *ges);
}

int oapiEditMeshGroup(DEVMESHHANDLE hMesh, DWORD grpidx, GROUPEDITSPEC* ges) {
    return oapiEditMeshGroup(static_cast<MESHHANDLE>(hMesh), grpidx, ges);
}

DWORD oapiMeshTextureCount(MESHHANDLE hMesh) {
    Mesh* mesh = MeshOf(hMesh);
    return mesh != nullptr ? static_cast<DWORD>(mesh->textures.size()) : 0;
}

DWORD oapiMeshMaterialCount(MESHHANDLE hMesh) {
    Mesh* mesh = MeshOf(hMesh);
    return mesh != nullptr ? static_cast<DWORD>(mesh->materials.size()) : 0;
}

MATERIAL* oapiMeshMaterial(MESHHANDLE hMesh, DWORD idx) {
    Mesh* mesh = MeshOf(hMesh);
    return mesh != nullptr && idx < mesh->materials.size() ? mesh->materials[idx].get() : nullptr;
}

int oapiMeshMaterial(DEVMESHHANDLE hMesh, DWORD idx, MATERIAL* mat) { return Material(MeshOf(hMesh), idx, mat); }

int oapiMeshMaterialEx(DEVMESHHANDLE hMesh, DWORD idx, MatProp prp, oapi::FVECTOR4* out) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr) return 1;
    if (idx >= mesh->materials.size()) return 3;
    COLOUR4* c = Colour(*mesh->materials[idx], prp);
    if (c == nullptr) return 2;
    if (out == nullptr) return 4;
    out->r = c->r;
    out->g = c->g;
    out->b = c->b;
    // The fourth number of Specular is the power, matching what oapiSetMaterialEx stores, so a
    // value read here can be written back unchanged.
    out->a = prp == Specular ? mesh->materials[idx]->power : c->a;
    return 0;
}

DWORD oapiAddMaterial(MESHHANDLE hMesh, MATERIAL* mat) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr || mat == nullptr) return kNoIndex;
    // The material is copied, so the caller may drop its own. Each copy has its own allocation,
    // which keeps pointers given out by oapiMeshMaterial valid when the list grows.
    mesh->materials.push_back(std::make_unique<MATERIAL>(*mat));
    return static_cast<DWORD>(mesh->materials.size() - 1);
}

// The groups after it keep their materials: their indices step down, and a group
// of the deleted one has none.
bool oapiDeleteMaterial(MESHHANDLE hMesh, DWORD idx) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr || idx >= mesh->materials.size()) return false;
    mesh->materials.erase(mesh->materials.begin() + idx);
    for (auto& g : mesh->groups) {
        DWORD& m = g->head.MtrlIdx;
        // Tested first, so that the mark for no material is not itself stepped down like an index.
        // Deleting material 1 of three turns groups with 0, 1 and 2 into groups with 0, none and
        // 1.
        if (m == kNoIndex) continue;
        if (m == idx) m = kNoIndex;
        else if (m > idx) --m;
    }
    return true;
}

int oapiSetMaterial(DEVMESHHANDLE hMesh, DWORD matidx, const MATERIAL* mat) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr) return 1;
    if (matidx >= mesh->materials.size()) return 3;
    if (mat == nullptr) return 4;
    *mesh->materials[matidx] = *mat;
    return 0;
}

// The material is changed in place and only in the property named. Setting Specular leaves that
// colour's own alpha as it was, since the fourth number goes to the power.
int oapiSetMaterialEx(DEVMESHHANDLE hMesh, DWORD matidx, MatProp prp, const oapi::FVECTOR4* in) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr) return 1;
    if (matidx >= mesh->materials.size()) return 3;
    COLOUR4* c = Colour(*mesh->materials[matidx], prp);
    if (c == nullptr) return 2;
    if (in == nullptr) return 4;
    c->r = in->r;
    c->g = in->g;
    c->b = in->b;
    if (prp == Specular) mesh->materials[matidx]->power = in->a;
    else c->a = in->a;
    return 0;
}

bool oapiSetMeshProperty(MESHHANDLE hMesh, DWORD property, DWORD value) {
    Mesh* mesh = MeshOf(hMesh);
    if (mesh == nullptr || property != MESHPROPERTY_MODULATEMATALPHA) return false;
    mesh->modulateMaterialAlpha = value != 0;
    return true;
}

bool oapiSetMeshProperty(DEVMESHHANDLE hMesh, DWORD property, DWORD value) {
    return oapiSetMeshProperty(static_cast<MESHHANDLE>(hMesh), property, value);
}

// ---- A vessel's meshes ------------------------------------------------------------------------

void VESSEL::ClearMeshes(bool retain_anim) const {
    ClearSlots(Of(this));
    // Runs after the slots are cleared. The index is ignored when `all` is true, so kNoIndex only
    // fills the place.
    if (!retain_anim) DropAnimationsOf(this, kNoIndex, true);
}

// Without an argument the animations are kept; a module that wants them gone has to pass false.
void VESSEL::ClearMeshes() const { ClearMeshes(true); }

UINT VESSEL::AddMesh(const char* meshname, const VECTOR3* ofs) const {
    return AddNamedMesh(Of(this), meshname != nullptr ? meshname : "", ofs);
}

UINT VESSEL::AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs) const { return InsertMesh(hMesh, kNoIndex, ofs); }

// A mesh that is not there still takes its slot, empty of groups.
UINT VESSEL::InsertMesh(const char* meshname, UINT idx, const VECTOR3* ofs) const {
    const std::string name = meshname != nullptr ? meshname : "";
    return Place(this, idx, name, meshname != nullptr ? LoadGlobalMesh(name) : nullptr, ofs);
}

UINT VESSEL::InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs) const {
    // A slot filled by handle gets an empty name, for which GetMeshName answers null.
    return Place(this, idx, "", MeshOf(hMesh), ofs);
}

bool VESSEL::DelMesh(UINT idx, bool retain_anim) const {
    if (!EmptySlot(Of(this), idx)) return false;
    // Only components that move this mesh go. Animations stay in place even when nothing is left
    // in them, so the module's other indices hold.
    if (!retain_anim) DropAnimationsOf(this, idx, false);
    return true;
}

bool VESSEL::ShiftMesh(UINT idx, const VECTOR3& ofs) const {
    MeshSlot* s = Slot(this, idx);
    if (s == nullptr) return false;
    // Shifts add up: two calls with (0, 0, 1) move the mesh by 2 along z.
    s->offset = Add(s->offset, ofs);
    return true;
}

void VESSEL::ShiftMeshes(const VECTOR3& ofs) const {
    if (VesselMeshes* m = FindMeshes(Of(this)))
        for (MeshSlot& s : m->slots)
            if (s.used) s.offset = Add(s.offset, ofs);
}

bool VESSEL::GetMeshOffset(UINT idx, VECTOR3& ofs) const {
    MeshSlot* s = Slot(this, idx);
    if (s == nullptr) return false;
    ofs = s->offset;
    return true;
}

UINT VESSEL::GetMeshCount() const {
    VesselMeshes* m = FindMeshes(Of(this));
    // Counts slots, not meshes: one that is not in use is counted too, so a loop up to this number
    // must expect null from GetMeshTemplate.
    return m != nullptr ? static_cast<UINT>(m->slots.size()) : 0;
}

MESHHANDLE VESSEL::GetMesh(VISHANDLE vis, UINT idx) const { return VisualMesh(this, vis, idx); }

DEVMESHHANDLE VESSEL::GetDevMesh(VISHANDLE vis, UINT idx) const {
    return reinterpret_cast<DEVMESHHANDLE>(VisualMesh(this, vis, idx));
}

const MESHHANDLE VESSEL::GetMeshTemplate(UINT idx) const {
    MeshSlot* s = Slot(this, idx);
    return s != nullptr ? s->meshTemplate : nullptr;
}

const char* VESSEL::GetMeshName(UINT idx) const {
    MeshSlot* s = Slot(this, idx);
    return s != nullptr && !s->name.empty() ? s->name.c_str() : nullptr;
}

MESHHANDLE VESSEL::CopyMeshFromTemplate(UINT idx) const {
    MeshSlot* s = Slot(this, idx);
    if (s == nullptr || s->meshTemplate == nullptr) return nullptr;
    // Copied from the template, not from the vessel's own copy, so what animations have done to
    // the vessel's mesh is not in it.
    return KeepMesh(CopyMesh(*s->meshTemplate));
}

WORD VESSEL::GetMeshVisibilityMode(UINT idx) const {
    MeshSlot* s = Slot(this, idx);
    // A slot not in use reads as never visible, the same answer as for a mesh set so.
    return s != nullptr ? s->visibility : MESHVIS_NEVER;
}

void VESSEL::SetMeshVisibilityMode(UINT idx, WORD mode) const {
    MeshSlot* s = Slot(this, idx);
    if (s == nullptr) return;
    s->visibility = mode;
    if (s->record != nullptr) s->record->setting = "visibility " + std::to_string(mode);
}

void VESSEL::SetMeshVisibleInternal(UINT idx, bool visible) const {
    const WORD mode = GetMeshVisibilityMode(idx);
    // Changes the cockpit bit and leaves the others: external plus cockpit with false becomes
    // external alone. For a slot not in use the setter does nothing.
    SetMeshVisibilityMode(idx, visible ? (mode | MESHVIS_COCKPIT) : (mode & ~MESHVIS_COCKPIT));
}

// One group of a mesh (all of them for a negative group), moved once.
bool VESSEL::MeshgroupTransform(VISHANDLE vis, const MESHGROUP_TRANSFORM& mt) const {
    if (vis == nullptr || VesselOfVisual(vis) != Of(this)) return false;
    GroupTransform t = FromOlder(mt);
    if (mt.ngrp >= 0) t.groups.push_back(static_cast<UINT>(mt.ngrp));
    // The whole transform is applied at once (1.0), and no component is made, so no later
    // animation state takes it back.
    return TransformGroups(Of(this), t, 1.0);
}

// No graphics client to tell.
int VESSEL::MeshModified(MESHHANDLE, UINT, DWORD) { return 0; }

void VESSEL::RegisterAnimation() const { ++MeshesOf(Of(this)).animationRegistrations; }

void VESSEL::UnregisterAnimation() const {
    VesselMeshes& m = MeshesOf(Of(this));
    // Stops at 0, so an unregistration too many does not upset the count of later registrations.
    if (m.animationRegistrations > 0) --m.animationRegistrations;
}

// ---- Animations ---------------------------------------------------------------------------------

UINT VESSEL::CreateAnimation(double initial_state) const { return NewAnimation(this, initial_state, false); }

// The meshes go back to the animation's default state, and its index stays taken.
bool VESSEL::DelAnimation(UINT anim) const {
    Animation* a = AnimationOf(this, anim);
    if (a == nullptr) return false;
    // Must come before the components are let go, since it is through them that the groups are
    // moved back.
    ApplyAnimation(Of(this), *a, a->defaultState);
    for (AnimationComponent* c : a->components) c->live = false;
    a->components.clear();
    a->live = false;
    Unrecord(this, a->record);
    PublishAnimations(MeshesOf(Of(this)));
    return true;
}

extern "C" ANIMATIONCOMPONENT_HANDLE SimhostAddAnimationComponent(const VESSEL* v, UINT anim, double state0,
                                                                  double state1, const SimhostTransform* trans,
                                                                  ANIMATIONCOMPONENT_HANDLE parent) {
    if (AnimationOf(v, anim) == nullptr) return nullptr;
    // A null transform becomes one of type 0 with no groups. The component is still made and gets
    // a handle, so it can serve as a parent.
    const SimhostTransform none = {};
    const SimhostTransform& tr = trans != nullptr ? *trans : none;
    GroupTransform t;
    t.type = tr.type;
    t.mesh = tr.mesh;
    t.ref = tr.ref;
    t.axis = tr.vector;
    t.angle = tr.angle;
    // For a vertex list of the module's own, grp holds the points and ngrp their number. Only the
    // address is kept, so the array must outlive the component; group numbers, in the other
    // branch, are copied.
    if (tr.mesh == LOCALVERTEXLIST) {
        t.points = reinterpret_cast<VECTOR3*>(tr.grp);
        t.npoints = tr.ngrp;
    } else if (tr.grp != nullptr) {
        t.groups.assign(tr.grp, tr.grp + tr.ngrp);
    }
    // A parent handle that is no live component of this vessel gives null, and the new component
    // is then made without a parent instead of being refused.
    AnimationComponent* up = ComponentOf(v, parent);
    AnimationComponent* c = AddComponent(v, anim, false, state0, state1, t, tr.source, up);
    static const char* const kTransforms[] = {"none", "rotate", "translate", "scale"};
    // Reads for example "animation 0 from 0 to 0.5 rotate under a parent". A type outside 0 to 3
    // is written as "unknown", which also keeps the table from being read past its end.
    std::string made = "animation " + std::to_string(anim) + " from " + Number(state0) + " to " + Number(state1) +
                       " " + (tr.type >= 0 && tr.type < 4 ? kTransforms[tr.type] : "unknown");
    if (up != nullptr) made += " under a parent";
    Record(v, "animation component", made);
    return c;
}

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM* trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    const SimhostTransform t = SimhostReadTransform(trans);
    return SimhostAddAnimationComponent(this, anim, state0, state1, &t, parent);
}

// The component's groups go back to its default state first; its children
// stay, under no parent.
bool VESSEL::DelAnimationComponent(UINT anim, ANIMATIONCOMPONENT_HANDLE hAC) {
    Animation* a = AnimationOf(this, anim);
    AnimationComponent* c = ComponentOf(this, hAC);
    // Animations and sequences are numbered separately but share one component list, so animation
    // 0 and sequence 0 both have components marked 0. The sequence test keeps the two apart.
    if (a == nullptr || c == nullptr || c->animation != anim || c->sequence) return false;
    MoveComponent(Of(this), *c, ComponentState(*c, a->defaultState));
    c->live = false;
    // The search finds its target: a live component is in its animation's list, as the places that
    // take one out also clear its live flag.
    a->components.erase(std::find(a->components.begin(), a->components.end(), c));
    if (c->parent != nullptr) {
        auto& siblings = c->parent->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), c));
    }
    // Cuts the links both ways, so that no child refers to a component that is no longer live.
    for (AnimationComponent* child : c->children) child->parent = nullptr;
    c->children.clear();
    PublishAnimations(MeshesOf(Of(this)));
    return true;
}

bool VESSEL::SetAnimation(UINT anim, double state) const { return SetState(this, anim, state, false); }

double VESSEL::GetAnimation(UINT anim) const {
    Animation* a = AnimationOf(this, anim);
    // -1 says there is no such animation, or that it has been deleted.
    return a != nullptr ? a->state : -1.0;
}

UINT VESSEL::GetAnimPtr(ANIMATION** anim) const {
    VesselMeshes& m = MeshesOf(Of(this));
    // Brings the array up to date before its address is given out. It belongs to the vessel's
    // meshes and is published again on later changes, so a module should ask anew rather than keep
    // the pointer.
    PublishAnimations(m);
    if (anim != nullptr) *anim = m.published.empty() ? nullptr : m.published.data();
    return static_cast<UINT>(m.published.size());
}

UINT VESSEL::RegisterAnimSequence(double defmeshstate) const { return NewAnimation(this, defmeshstate, true); }

bool VESSEL::AddAnimComp(UINT seq, ANIMCOMP* comp) {
    if (AnimationOf(this, seq, true) == nullptr) return false;
    GroupTransform t;
    if (comp != nullptr) {
        t = FromOlder(comp->trans);
        if (comp->grp != nullptr) t.groups.assign(comp->grp, comp->grp + comp->ngrp);
    }
    // A null comp makes a component from state 0 to 1 that moves nothing. Otherwise the group
    // numbers are copied, and comp's address is kept as the component's source.
    AddComponent(this, seq, true, comp != nullptr ? comp->state0 : 0, comp != nullptr ? comp->state1 : 1, t, comp,
                 nullptr);
    Record(this, "sequence component",
           "sequence " + std::to_string(seq) +
               (comp != nullptr ? " from " + Number(comp->state0) + " to " + Number(comp->state1) : ""));
    return true;
}

bool VESSEL::SetAnimState(UINT seq, double state) { return SetState(this, seq, state, true); }
