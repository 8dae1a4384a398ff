/*
 * Copies a MeshBuilder's geometry into the glTF model and returns indices, which callers use to
 * link mesh to node and node to scene.
 */
#include "tools/crewmodel/StaticMeshes.h"

namespace crewfall::tools {

int AddMesh(GltfBuilder& out, const std::string& name, MeshBuilder& geometry,
            std::initializer_list<int> materials) {
    // This changes the caller's builder and may run only once, so pass each builder here a single
    // time.
    geometry.Quantize();
    const int position = out.AddVec3(geometry.positions(), true);
    const int normal = out.AddVec3(geometry.normals(), false);
    tinygltf::Mesh mesh;
    mesh.name = name;
    int slot = 0;
    for (int material : materials) {
        tinygltf::Primitive p;
        p.attributes = {{"POSITION", position}, {"NORMAL", normal}};
        // The primitives share one set of vertices and differ in indices. More materials than
        // slots makes triangles() throw.
        p.indices = out.AddIndices(geometry.triangles(slot++));
        p.material = material;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        mesh.primitives.push_back(p);
    }
    out.model().meshes.push_back(mesh);
    return int(out.model().meshes.size()) - 1;
}

int AddNode(GltfBuilder& out, const std::string& name, int mesh) {
    tinygltf::Node n;
    n.name = name;
    n.mesh = mesh;
    out.model().nodes.push_back(n);
    return int(out.model().nodes.size()) - 1;
}

}  // namespace crewfall::tools
