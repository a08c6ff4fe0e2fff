// Meshes in the model (meshes.cpp): the meshes the host holds (global ones,
// shared by name; a module's own, which it deletes), and each vessel's meshes,
// its visual and its animations. Part of the world's door (world.h); the mesh
// file reader is the files' (files/mesh_files.h), the SDK's calls are
// sdk/mesh_calls.cpp.
//
// Invariants:
//  - A MESHHANDLE or DEVMESHHANDLE is the address of a Mesh that the table of
//    this file owns; every handle a caller passes is looked up there (MeshOf),
//    never read through, so a deleted or foreign handle names nothing.
//  - A group's MESHGROUPEX (what oapiMeshGroup hands out) points into the
//    group's own vertex and index arrays; its address stays while the group is
//    there, and its arrays' addresses until the group grows.
//  - A vessel's mesh slot holds the template (a global mesh by name, or the
//    module's handle) and the vessel's own copy of it, which is the visual's
//    mesh: edits and animations change the copy, never the template.
//  - The copy shows each animation component at the state it was last applied
//    at (`applied`); a new copy, made from the template at the components'
//    default states, is brought there at once.
#ifndef VARX_HOST_MESHES_H
#define VARX_HOST_MESHES_H

#include "Orbitersdk.h"

#include <memory>
#include <string>
#include <vector>

namespace simhost {

constexpr DWORD kNoIndex = static_cast<DWORD>(-1);   // a group without material or texture

struct MeshGroupData {
    MESHGROUPEX head = {};   // Vtx, Idx, nVtx, nIdx kept in step with the arrays below
    std::vector<NTVERTEX> vtx;
    std::vector<WORD> idx;
    std::string label;
    void Sync();   // head's arrays and counts from vtx and idx
};

struct Mesh {
    std::string fileName;   // as it was loaded by; empty for a mesh made in memory
    std::string path;       // the file read: a global mesh's key
    bool global = false;    // the host's, shared: oapiDeleteMesh leaves it
    std::vector<std::unique_ptr<MeshGroupData>> groups;
    std::vector<std::unique_ptr<MATERIAL>> materials;
    std::vector<std::string> textures;   // the file names the mesh lists
    bool modulateMaterialAlpha = false;
};

// ---- The meshes the host holds ---------------------------------------------------------
// Takes the mesh into the table; answers its handle.
Mesh* KeepMesh(std::unique_ptr<Mesh> mesh);
// The mesh a handle names; null for anything else.
Mesh* MeshOf(const void* handle);
// The global mesh read from that file, if any.
Mesh* GlobalMesh(const std::string& path);
// Drops a mesh of the table (a global one too, at the host's teardown).
void DropMesh(const Mesh* mesh);
// A deep copy, its own group arrays.
std::unique_ptr<Mesh> CopyMesh(const Mesh& mesh);
// Adds a group copied from grp; its index.
DWORD AddGroup(Mesh& mesh, const MESHGROUP& grp);
// GRPEDIT_* edits of one group; 0 when done, -1 for no such group.
int EditGroup(Mesh& mesh, DWORD grpidx, const GROUPEDITSPEC& ges);

// ---- Transforms of a vessel's mesh groups ------------------------------------------------
// A transform as the model keeps it: MGROUP_TRANSFORM::TYPE's values.
struct GroupTransform {
    int type = 0;   // 0 none, 1 rotate, 2 translate, 3 scale
    UINT mesh = 0;  // the vessel's mesh index, or LOCALVERTEXLIST
    std::vector<UINT> groups;   // empty: the whole mesh
    VECTOR3* points = nullptr;  // LOCALVERTEXLIST: the module's points
    UINT npoints = 0;
    VECTOR3 ref = {};
    VECTOR3 axis = {};    // rotate: unit axis; translate: the shift; scale: the factors
    double angle = 0;     // rotate [rad]
};

struct AnimationComponent {
    UINT animation;
    bool sequence;   // of the older sequences (RegisterAnimSequence), not the animations
    bool live;       // false once deleted (kept, so that its handle names nothing new)
    double state0, state1;
    GroupTransform transform;
    const void* moduleTransform;   // the module's MGROUP_TRANSFORM (GetAnimPtr hands it back)
    AnimationComponent* parent;
    std::vector<AnimationComponent*> children;
    double applied;   // the component's own state (0 to 1) the vessel's copies show
    ANIMATIONCOMP published = {};   // GetAnimPtr's view
    std::vector<ANIMATIONCOMP*> publishedChildren;
};

struct RecordedPart;

struct Animation {
    double defaultState = 0;
    double state = 0;
    bool live = true;
    RecordedPart* record = nullptr;   // what RecordedItems lists of it
    std::vector<AnimationComponent*> components;   // in the order added
    std::vector<ANIMATIONCOMP*> published;
};

struct MeshSlot {
    bool used = false;
    std::string name;                // AddMesh's name; empty for a handle
    Mesh* meshTemplate = nullptr;    // null: the file was not there
    Mesh* copy = nullptr;            // the visual's mesh (null without a template)
    VECTOR3 offset = {};
    WORD visibility = MESHVIS_EXTERNAL;
    RecordedPart* record = nullptr;   // what RecordedItems lists of it
};

struct VesselMeshes {
    std::vector<MeshSlot> slots;
    std::vector<Animation> animations;
    std::vector<Animation> sequences;   // the older RegisterAnimSequence's
    std::vector<std::unique_ptr<AnimationComponent>> components;   // all, in the order added; owns them
    std::vector<ANIMATION> published;   // GetAnimPtr's view of `animations`
    VISHANDLE visual = nullptr;          // the vessel's visual's handle (its address in the model)
    int animationRegistrations = 0;
};

// The vessel's meshes and animations, made on first use; ForgetVesselMeshes
// drops them (and the copies) when the vessel goes.
VesselMeshes& MeshesOf(OBJHANDLE hVessel);
// Null while the vessel has none.
VesselMeshes* FindMeshes(OBJHANDLE hVessel);
void ForgetVesselMeshes(OBJHANDLE hVessel);
// The vessel whose visual that is; null for none.
OBJHANDLE VesselOfVisual(VISHANDLE vis);

// A slot filled with a template (null: none), what was there before dropped,
// its copy made and brought to the animations' states, and the mesh recorded
// on the vessel ("mesh": its name, or "(a loaded mesh)", and its offset when
// given). Answers the slot's index: idx, or the first empty slot when idx is
// kNoIndex.
UINT PlaceMesh(OBJHANDLE hVessel, UINT idx, const std::string& name, Mesh* meshTemplate, const VECTOR3* offset);
// Empties a slot (its copy dropped, its record gone); false when it held nothing.
bool EmptySlot(OBJHANDLE hVessel, UINT idx);
void ClearSlots(OBJHANDLE hVessel);

// Moves the component (and its children's groups and references) from its
// applied state to `to`, on every mesh of the vessel.
void MoveComponent(OBJHANDLE hVessel, AnimationComponent& c, double to);
// An animation set to `state`: each component moved to its own state.
void ApplyAnimation(OBJHANDLE hVessel, Animation& a, double state);
// A transform applied once by `fraction` of itself to the vessel's copies.
bool TransformGroups(OBJHANDLE hVessel, const GroupTransform& t, double fraction);
// A component's own state for an animation's state: 0 before state0, 1 after state1.
double ComponentState(const AnimationComponent& c, double state);
// GetAnimPtr's view brought up to date.
void PublishAnimations(VesselMeshes& m);

}  // namespace simhost

#endif
