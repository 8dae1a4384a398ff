/*
 * Moves mesh channels between an engine mesh and plain vectors, in both directions. CopyFrom
 * overwrites every list, so nothing of an earlier mesh remains.
 */
#include "engine/slicing/SliceMeshData.h"

namespace engine {

SliceMeshData SliceMeshData::From(const Mesh& mesh) {
    SliceMeshData d;
    d.CopyFrom(mesh);
    return d;
}

void SliceMeshData::CopyFrom(const Mesh& mesh) {
    // Assignment reuses a list's storage when it is large enough.
    vertices = mesh.vertices();
    normals = mesh.normals();
    uv = mesh.uv();
    colors = mesh.colors();
    boneWeights = mesh.boneWeights();
    subMeshes.resize(size_t(mesh.subMeshCount()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) subMeshes[size_t(s)] = mesh.GetTriangles(s);
}

void SliceMeshData::WriteTo(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(vertices);
    // An optional channel is written only when it has one entry per vertex; an empty one is
    // skipped, and the mesh stays without it after Clear.
    if (normals.size() == vertices.size()) mesh.SetNormals(normals);
    if (uv.size() == vertices.size()) mesh.SetUVs(uv);
    if (colors.size() == vertices.size()) mesh.SetColors(colors);
    if (boneWeights.size() == vertices.size()) mesh.SetBoneWeights(boneWeights);
    mesh.SetSubMeshCount(int(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s) mesh.SetTriangles(subMeshes[s], int(s));
    mesh.RecalculateBounds();
}

size_t SliceMeshData::triangleCount() const {
    size_t n = 0;
    // Whole triangles only: 7 indices count as 2.
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

}  // namespace engine
