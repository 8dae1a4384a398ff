#pragma once
// StaticMeshes: the glTF meshes and nodes of unskinned models (the level pieces, the props), built
// from a MeshBuilder's slots. Slot i of the builder becomes primitive i with `materials[i]`; the
// positions are quantised first so the files stay stable from run to run.

#include <initializer_list>
#include <string>

#include "tools/crewmodel/GltfBuilder.h"
#include "tools/crewmodel/MeshBuilder.h"

namespace crewfall::tools {

/// Adds one mesh of the builder's slots and returns its index.
int AddMesh(GltfBuilder& out, const std::string& name, MeshBuilder& geometry,
            std::initializer_list<int> materials);
/// Adds a node showing `mesh` and returns its index (not yet a child of anything).
int AddNode(GltfBuilder& out, const std::string& name, int mesh);

}  // namespace crewfall::tools
