// The meshes the host holds, and each vessel's meshes and animations
// (meshes.h, where the invariants are written).
//
// An animation component moves its groups by increments: from the state its
// groups show (`applied`) to the new one, rotating about its reference point,
// shifting, or scaling about its reference (by the ratio of the scale factors
// of the two states). A component's children move with it, groups and
// reference points and axes alike, so that a child turns about where its
// parent has carried it; the increments of parent and child then give the same
// mesh whichever comes first.
#include "meshes.h"
#include "object_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace simhost {
namespace {

// Owns every mesh, keyed by its own address, which also serves as its handle. The map is never
// deleted, so it stays usable while static objects are destroyed at exit.
std::unordered_map<const void*, std::unique_ptr<Mesh>>& Table() {
    static auto* table = new std::unordered_map<const void*, std::unique_ptr<Mesh>>;
    return *table;
}

// Each entry is held by pointer, so a VesselMeshes keeps its address when the map grows;
// references from MeshesOf and the visual handle depend on that.
std::unordered_map<OBJHANDLE, std::unique_ptr<VesselMeshes>>& Vessels() {
    static auto* vessels = new std::unordered_map<OBJHANDLE, std::unique_ptr<VesselMeshes>>;
    return *vessels;
}

// A vector as a record gives it: x,y,z, each %g.
std::string Vector(const VECTOR3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%g,%g,%g", v.x, v.y, v.z);
    return text;
}

// One increment of a transform.
struct Step {
    // As in GroupTransform: 1 rotates, 2 shifts, 3 scales; 0 moves nothing.
    int type = 0;
    VECTOR3 ref = {};
    VECTOR3 axis = {};   // rotate: the unit axis
    double angle = 0;
    VECTOR3 shift = {};
    VECTOR3 ratio = {1, 1, 1};
};

VECTOR3 Cross(const VECTOR3& a, const VECTOR3& b) {
    return {{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}};
}

// Rodrigues' rotation of v about the unit axis a.
VECTOR3 Turn(const VECTOR3& v, const VECTOR3& a, double angle) {
    // Example: (1,0,0) turned a quarter about (0,0,1) has c = 0 and s = 1, so only the cross
    // product is left: (0,1,0).
    const double c = std::cos(angle), s = std::sin(angle);
    return Add(Add(Scale(v, c), Scale(Cross(a, v), s)), Scale(a, Dot(a, v) * (1 - c)));
}

VECTOR3 MovePoint(const Step& st, const VECTOR3& p) {
    switch (st.type) {
    case 1: return Add(st.ref, Turn(Sub(p, st.ref), st.axis, st.angle));
    case 2: return Add(p, st.shift);
    case 3: {
        const VECTOR3 d = Sub(p, st.ref);
        return {{st.ref.x + d.x * st.ratio.x, st.ref.y + d.y * st.ratio.y, st.ref.z + d.z * st.ratio.z}};
    }
    }
    return p;
}

// A direction has no position, so the reference point plays no part and a shift or scaling leaves
// it as it is.
VECTOR3 MoveDirection(const Step& st, const VECTOR3& d) { return st.type == 1 ? Turn(d, st.axis, st.angle) : d; }

void MoveVertex(const Step& st, NTVERTEX& v) {
    const VECTOR3 p = MovePoint(st, {{v.x, v.y, v.z}});
    v.x = static_cast<float>(p.x);
    v.y = static_cast<float>(p.y);
    v.z = static_cast<float>(p.z);
    VECTOR3 n = {{v.nx, v.ny, v.nz}};
    if (st.type == 1) {
        n = Turn(n, st.axis, st.angle);
    } else if (st.type == 3) {
        // A normal scales inversely, and keeps its length.
        const double len = Length(n);
        // A component whose ratio is 0 is kept, as it can't be divided. Example: x scaled by 2
        // takes the normal (0.6,0.8,0) to (0.3,0.8,0), of length 0.854, which is then stretched
        // back to length 1: about (0.351,0.936,0).
        n = {{st.ratio.x != 0 ? n.x / st.ratio.x : n.x, st.ratio.y != 0 ? n.y / st.ratio.y : n.y,
              st.ratio.z != 0 ? n.z / st.ratio.z : n.z}};
        const double now = Length(n);
        if (now > 0) n = Scale(n, len / now);
    }
    v.nx = static_cast<float>(n.x);
    v.ny = static_cast<float>(n.y);
    v.nz = static_cast<float>(n.z);
}

// The step by which a transform goes from its own state `from` to `to`.
Step StepOf(const GroupTransform& t, double from, double to) {
    Step st;
    st.type = t.type;
    st.ref = t.ref;
    // Signed, so a step back to an earlier state turns or shifts the opposite way.
    const double d = to - from;
    if (t.type == 1) {
        const double len = Length(t.axis);
        st.axis = len > 0 ? Scale(t.axis, 1 / len) : t.axis;
        st.angle = t.angle * d;
        // An axis of length zero gives no direction to turn about, so the step becomes one that
        // moves nothing, children included.
        if (len == 0) st.type = 0;
    } else if (t.type == 2) {
        st.shift = Scale(t.axis, d);
    } else if (t.type == 3) {
        // The factor runs linearly from 1 at state 0 to s at state 1. The groups already carry the
        // factor of `from`, so only the ratio is applied: with s = 3, going from 0.5 to 1 means
        // factors 2 and 3, a ratio of 1.5.
        auto factor = [](double s, double state) { return 1 + (s - 1) * state; };
        auto ratio = [&](double s) {
            const double f0 = factor(s, from);
            return f0 != 0 ? factor(s, to) / f0 : 1.0;
        };
        st.ratio = {{ratio(t.axis.x), ratio(t.axis.y), ratio(t.axis.z)}};
    }
    return st;
}

// The step applied to the groups a transform names, on its mesh (when that is
// `only`, or any mesh when `only` is kNoIndex).
void MoveGroups(VesselMeshes& m, const GroupTransform& t, const Step& st, UINT only) {
    if (st.type == 0) return;
    if (t.mesh == LOCALVERTEXLIST) {
        // A point list belongs to no mesh slot. When a single newly placed mesh is being brought
        // up to date, the points already stand at the applied state and must not move a second
        // time.
        if (only != kNoIndex) return;
        for (UINT i = 0; t.points != nullptr && i < t.npoints; ++i) t.points[i] = MovePoint(st, t.points[i]);
        return;
    }
    if (only != kNoIndex && t.mesh != only) return;
    // An animation may name a slot that is empty or holds no mesh; its groups are then passed
    // over, while the component's state still advances.
    if (t.mesh >= m.slots.size() || m.slots[t.mesh].copy == nullptr) return;
    Mesh& mesh = *m.slots[t.mesh].copy;
    auto move = [&](MeshGroupData& g) {
        for (NTVERTEX& v : g.vtx) MoveVertex(st, v);
    };
    // An empty group list stands for the whole mesh.
    if (t.groups.empty()) {
        for (auto& g : mesh.groups) move(*g);
    } else {
        for (UINT gi : t.groups)
            if (gi < mesh.groups.size()) move(*mesh.groups[gi]);
    }
}

// The step applied to a component's children, their groups and (when
// `references`) their reference points and axes.
void MoveChildren(VesselMeshes& m, AnimationComponent& c, const Step& st, UINT only, bool references) {
    for (AnimationComponent* child : c.children) {
        if (!child->live) continue;   // deleted with its mesh: its groups may be another's now
        MoveGroups(m, child->transform, st, only);
        if (references) {
            GroupTransform& t = child->transform;
            t.ref = MovePoint(st, t.ref);
            // For a scaling, `axis` holds the three factors and no direction, so it must not be
            // turned with the parent.
            if (t.type == 1 || t.type == 2) t.axis = MoveDirection(st, t.axis);
        }
        // Grandchildren get the same step, so a whole chain is carried along by its topmost moving
        // component.
        MoveChildren(m, *child, st, only, references);
    }
}

void Move(VesselMeshes& m, AnimationComponent& c, double from, double to, UINT only, bool references) {
    if (from == to) return;
    // The step is worked out once from the component's own reference and axis, which its own
    // motion leaves alone; only an ancestor's motion changes them.
    const Step st = StepOf(c.transform, from, to);
    MoveGroups(m, c.transform, st, only);
    MoveChildren(m, c, st, only, references);
}

}  // namespace

// Points the SDK's group header at the vectors' storage. It must run again after the vectors are
// filled, resized or copied, or the header keeps old addresses and counts.
void MeshGroupData::Sync() {
    head.Vtx = vtx.empty() ? nullptr : vtx.data();
    head.Idx = idx.empty() ? nullptr : idx.data();
    head.nVtx = static_cast<DWORD>(vtx.size());
    head.nIdx = static_cast<DWORD>(idx.size());
}

Mesh* KeepMesh(std::unique_ptr<Mesh> mesh) {
    Mesh* kept = mesh.get();
    Table()[kept] = std::move(mesh);
    return kept;
}

// The handle is only compared with the table's keys and never followed, so a stale or foreign
// pointer yields null, unless a newer mesh has come to lie at the same address.
Mesh* MeshOf(const void* handle) {
    if (handle == nullptr) return nullptr;
    auto it = Table().find(handle);
    return it != Table().end() ? it->second.get() : nullptr;
}

// Vessels' copies share their template's path, but CopyMesh doesn't carry over the global flag,
// and this search asks for both.
Mesh* GlobalMesh(const std::string& path) {
    for (const auto& entry : Table())
        if (entry.second->global && entry.second->path == path) return entry.second.get();
    return nullptr;
}

// Destroys the mesh, so pointers to it, such as a slot's `copy`, must be given up with it. An
// address not in the table is ignored.
void DropMesh(const Mesh* mesh) { Table().erase(mesh); }

std::unique_ptr<Mesh> CopyMesh(const Mesh& mesh) {
    auto copy = std::make_unique<Mesh>();
    copy->fileName = mesh.fileName;
    copy->path = mesh.path;
    for (const auto& g : mesh.groups) {
        auto cg = std::make_unique<MeshGroupData>(*g);
        // Until this call the copied header still points at the source mesh's vertices and
        // indices.
        cg->Sync();
        copy->groups.push_back(std::move(cg));
    }
    for (const auto& mat : mesh.materials) copy->materials.push_back(std::make_unique<MATERIAL>(*mat));
    copy->textures = mesh.textures;
    copy->modulateMaterialAlpha = mesh.modulateMaterialAlpha;
    return copy;
}

// The caller's arrays are copied and stay its own; a null array gives an empty one whatever its
// count says. Returns the new group's index.
DWORD AddGroup(Mesh& mesh, const MESHGROUP& grp) {
    auto g = std::make_unique<MeshGroupData>();
    if (grp.Vtx != nullptr) g->vtx.assign(grp.Vtx, grp.Vtx + grp.nVtx);
    if (grp.Idx != nullptr) g->idx.assign(grp.Idx, grp.Idx + grp.nIdx);
    g->head.MtrlIdx = grp.MtrlIdx;
    g->head.TexIdx = grp.TexIdx;
    g->head.UsrFlag = grp.UsrFlag;
    g->head.zBias = grp.zBias;
    g->head.Flags = grp.Flags;
    g->head.TexIdxEx[0] = kNoIndex;
    g->Sync();
    mesh.groups.push_back(std::move(g));
    return static_cast<DWORD>(mesh.groups.size() - 1);
}

int EditGroup(Mesh& mesh, DWORD grpidx, const GROUPEDITSPEC& ges) {
    if (grpidx >= mesh.groups.size()) return -1;
    MeshGroupData& g = *mesh.groups[grpidx];
    const DWORD f = ges.flags;
    // The three flag edits apply in this order, before any vertex is looked at: set and delete
    // given together with the same bits leave those bits cleared.
    if (f & GRPEDIT_SETUSERFLAG) g.head.UsrFlag = ges.UsrFlag;
    if (f & GRPEDIT_ADDUSERFLAG) g.head.UsrFlag |= ges.UsrFlag;
    if (f & GRPEDIT_DELUSERFLAG) g.head.UsrFlag &= ~ges.UsrFlag;
    if ((f & GRPEDIT_VTXMOD) == 0 || ges.Vtx == nullptr) return 0;
    // Each field: its replace flag, its add flag, and where it lies in a vertex.
    static const struct {
        DWORD set, add;
        float NTVERTEX::*field;
    } kFields[] = {
        {GRPEDIT_VTXCRDX, GRPEDIT_VTXCRDADDX, &NTVERTEX::x},   {GRPEDIT_VTXCRDY, GRPEDIT_VTXCRDADDY, &NTVERTEX::y},
        {GRPEDIT_VTXCRDZ, GRPEDIT_VTXCRDADDZ, &NTVERTEX::z},   {GRPEDIT_VTXNMLX, GRPEDIT_VTXNMLADDX, &NTVERTEX::nx},
        {GRPEDIT_VTXNMLY, GRPEDIT_VTXNMLADDY, &NTVERTEX::ny},  {GRPEDIT_VTXNMLZ, GRPEDIT_VTXNMLADDZ, &NTVERTEX::nz},
        {GRPEDIT_VTXTEXU, GRPEDIT_VTXTEXADDU, &NTVERTEX::tu},  {GRPEDIT_VTXTEXV, GRPEDIT_VTXTEXADDV, &NTVERTEX::tv},
    };
    for (DWORD i = 0; i < ges.nVtx; ++i) {
        // Without an index list, entry i edits vertex i. An index past the group's end is skipped
        // and the rest go on; a vertex listed twice takes its additions twice.
        const DWORD vi = ges.vIdx != nullptr ? ges.vIdx[i] : i;
        if (vi >= g.vtx.size()) continue;
        NTVERTEX& v = g.vtx[vi];
        const NTVERTEX& by = ges.Vtx[i];
        for (const auto& field : kFields) {
            // Replacing wins when both flags of a field are given.
            if (f & field.set) v.*field.field = by.*field.field;
            else if (f & field.add) v.*field.field += by.*field.field;
        }
    }
    return 0;
}

VesselMeshes& MeshesOf(OBJHANDLE hVessel) {
    auto& slot = Vessels()[hVessel];
    if (!slot) {
        slot = std::make_unique<VesselMeshes>();
        // The record's own address serves as the visual handle, so it is non-null and differs
        // between living vessels; VesselOfVisual searches for it.
        slot->visual = slot.get();
    }
    return *slot;
}

// Unlike MeshesOf, this never creates an entry, so asking about a vessel without meshes leaves no
// trace.
VesselMeshes* FindMeshes(OBJHANDLE hVessel) {
    auto it = Vessels().find(hVessel);
    return it != Vessels().end() ? it->second.get() : nullptr;
}

void ForgetVesselMeshes(OBJHANDLE hVessel) {
    VesselMeshes* m = FindMeshes(hVessel);
    if (m == nullptr) return;
    // Slots hold plain pointers to copies that the mesh table owns, so the copies must be dropped
    // before the slots go. Templates are not the vessel's and stay.
    for (const MeshSlot& s : m->slots)
        if (s.copy != nullptr) DropMesh(s.copy);
    Vessels().erase(hVessel);
}

OBJHANDLE VesselOfVisual(VISHANDLE vis) {
    if (vis == nullptr) return nullptr;
    for (const auto& entry : Vessels())
        if (entry.second->visual == vis) return entry.first;
    return nullptr;
}

UINT PlaceMesh(OBJHANDLE hVessel, UINT idx, const std::string& name, Mesh* meshTemplate, const VECTOR3* offset) {
    VesselMeshes& m = MeshesOf(hVessel);
    // kNoIndex asks for the lowest unused slot: with 0 and 2 in use it is 1, with 0 to 2 in use it
    // is 3. A given index beyond the end leaves unused slots in between.
    if (idx == kNoIndex) {
        idx = 0;
        while (idx < m.slots.size() && m.slots[idx].used) ++idx;
    }
    if (idx >= m.slots.size()) m.slots.resize(idx + 1);
    // Whatever held the slot goes first: its copy is dropped and its record retired.
    EmptySlot(hVessel, idx);
    MeshSlot& s = m.slots[idx];
    s.used = true;
    s.name = name;
    s.meshTemplate = meshTemplate;
    s.offset = offset != nullptr ? *offset : VECTOR3{};
    s.visibility = MESHVIS_EXTERNAL;
    auto& parts = StateOf(hVessel).recorded;
    parts.push_back(MadePart("mesh", (name.empty() ? std::string("(a loaded mesh)") : name) +
                                  (offset != nullptr ? " at " + Vector(*offset) : "")));
    s.record = parts.back().get();
    // The vessel animates and edits a copy of its own, so the template stays as loaded. With no
    // template the slot counts as used but has no mesh.
    s.copy = meshTemplate != nullptr ? KeepMesh(CopyMesh(*meshTemplate)) : nullptr;
    // The template shows the default states: the copy is brought to the applied ones,
    // ancestors first (they were added first), their references as they stand now.
    for (const auto& c : m.components) {
        const std::vector<Animation>& list = c->sequence ? m.sequences : m.animations;
        if (!c->live || c->animation >= list.size() || !list[c->animation].live) continue;
        // Only this slot's groups move, and references stay put, since earlier steps have already
        // carried them. Example: a component over 0 to 1 with default state 0 and 0.5 applied
        // replays the step from 0 to 0.5.
        Move(m, *c, ComponentState(*c, list[c->animation].defaultState), c->applied, idx, false);
    }
    return idx;
}

bool EmptySlot(OBJHANDLE hVessel, UINT idx) {
    VesselMeshes* m = FindMeshes(hVessel);
    if (m == nullptr || idx >= m->slots.size() || !m->slots[idx].used) return false;
    if (m->slots[idx].copy != nullptr) DropMesh(m->slots[idx].copy);
    if (const RecordedPart* record = m->slots[idx].record) {
        ObjectState& state = StateOf(hVessel);
        Retire(state.recorded, state.deletedParts, record);
    }
    // The slot is reset in place and not erased, so the indices of the meshes after it stay the
    // same.
    m->slots[idx] = MeshSlot{};
    return true;
}

void ClearSlots(OBJHANDLE hVessel) {
    VesselMeshes* m = FindMeshes(hVessel);
    if (m == nullptr) return;
    // Clearing the vector alone would leave the copies in the mesh table and the records among the
    // vessel's current parts.
    for (UINT i = 0; i < m->slots.size(); ++i) EmptySlot(hVessel, i);
    m->slots.clear();
}

double ComponentState(const AnimationComponent& c, double state) {
    // A range of no length acts as a switch, which also avoids dividing by zero.
    if (c.state1 == c.state0) return state >= c.state0 ? 1.0 : 0.0;
    // Example: over the range 0.25 to 0.75, state 0.5 gives 0.5, state 0.1 gives -0.3, held to 0,
    // and state 0.9 gives 1.3, held to 1.
    const double t = (state - c.state0) / (c.state1 - c.state0);
    return t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
}

void MoveComponent(OBJHANDLE hVessel, AnimationComponent& c, double to) {
    Move(MeshesOf(hVessel), c, c.applied, to, kNoIndex, true);
    // The next increment starts from here; if this were not kept, the same motion would be added
    // again.
    c.applied = to;
}

void ApplyAnimation(OBJHANDLE hVessel, Animation& a, double state) {
    a.state = state;
    // Every component is visited, but one whose clamped fraction has not changed returns from Move
    // at once.
    for (AnimationComponent* c : a.components) MoveComponent(hVessel, *c, ComponentState(*c, state));
}

// A single transform outside any animation. It isn't remembered in a component's `applied`, so a
// second call adds to the first, and a mesh placed later in the slot doesn't get it.
bool TransformGroups(OBJHANDLE hVessel, const GroupTransform& t, double fraction) {
    VesselMeshes& m = MeshesOf(hVessel);
    if (t.mesh >= m.slots.size() || m.slots[t.mesh].copy == nullptr) return false;
    MoveGroups(m, t, StepOf(t, 0, fraction), kNoIndex);
    return true;
}

// Rebuilds the SDK's view of the animations. Its arrays are owned by the components and animations
// here, so pointers handed out earlier may dangle after the next call.
void PublishAnimations(VesselMeshes& m) {
    for (const auto& c : m.components) {
        c->published.state0 = c->state0;
        c->published.state1 = c->state1;
        c->published.trans = static_cast<MGROUP_TRANSFORM*>(const_cast<void*>(c->moduleTransform));
        c->published.parent = c->parent != nullptr ? &c->parent->published : nullptr;
        c->publishedChildren.clear();
        for (AnimationComponent* child : c->children) c->publishedChildren.push_back(&child->published);
        // Taken once the list is complete, since adding to it may move its storage.
        c->published.children = c->publishedChildren.empty() ? nullptr : c->publishedChildren.data();
        c->published.nchildren = static_cast<UINT>(c->publishedChildren.size());
    }
    m.published.resize(m.animations.size());
    for (std::size_t i = 0; i < m.animations.size(); ++i) {
        Animation& a = m.animations[i];
        a.published.clear();
        for (AnimationComponent* c : a.components) a.published.push_back(&c->published);
        m.published[i] = ANIMATION{a.defaultState, a.state, static_cast<UINT>(a.published.size()),
                                   a.published.empty() ? nullptr : a.published.data()};
    }
}

}  // namespace simhost
