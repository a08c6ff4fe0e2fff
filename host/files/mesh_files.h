// The simulator's text mesh files (mesh_files.cpp), read into the model's
// meshes (world/meshes.h). Part of the files' door (files.h).
//
// The layout, as the simulator reads it: a first line MSHX1; GROUPS n; for each
// group its optional lines LABEL, MATERIAL i, TEXTURE i, FLAG f, ZBIAS z, then
// GEOM nv nt and nv vertex lines `x y z nx ny nz [u v]` and nt triangle lines
// `i j k`; MATERIALS n with n names, then a block per material, MATERIAL name
// and four colour lines (diffuse, ambient, specular with its power, emissive,
// `r g b a` each); TEXTURES n with n file names. A group's MATERIAL and TEXTURE
// (1 for the first, 0 for none) hold for the groups after it until one changes
// them; text from `;` on is a comment.
#ifndef VARX_HOST_MESH_FILES_H
#define VARX_HOST_MESH_FILES_H

#include "world/world.h"

#include <memory>
#include <string>

namespace simhost {

// The file a mesh name names under the tree's Meshes/ folder: backslashes made
// slashes, .msh added when the name has none, and each part of the path matched
// blind to case where the exact one is not there. Empty when there is no file.
std::string MeshFilePath(const std::string& name);
// The mesh of that name read, or null when there is no such file (the log says
// so, naming it) or it is no mesh (the log says where it went wrong).
std::unique_ptr<Mesh> ReadMeshFile(const std::string& name);
// A mesh from the text of a file (`where` names it in the log's complaints).
std::unique_ptr<Mesh> ParseMesh(const std::string& text, const std::string& where);
// The global mesh of that name, read on its first use (then *first, when given,
// is true); every spelling of one file is one mesh. Null (and the log's line)
// when there is no such mesh.
Mesh* LoadGlobalMesh(const std::string& name, bool* first = nullptr);
// A vessel's mesh by name (VESSEL::AddMesh, a class file's MeshName): the
// global mesh as its template, in the first empty slot; its index.
UINT AddNamedMesh(OBJHANDLE hVessel, const std::string& name, const VECTOR3* offset = nullptr);

}  // namespace simhost

#endif
