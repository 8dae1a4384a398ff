#pragma once
// SliceMeshData: the plain copy of a mesh that the slicing kit cuts on its worker thread, and the
// cut outlines it hands back. Plain vectors, no engine objects: the worker may build and read them
// while the main thread goes on with the scene.

#include <cstdint>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct SliceMeshData {
    std::vector<Vector3> vertices;
    /// Optional channels: empty, or one entry per vertex.
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<BoneWeight> boneWeights;
    /// One index list per sub-mesh, three indices per triangle.
    std::vector<std::vector<std::uint32_t>> subMeshes;

    /// Copies every channel of `mesh`.
    static SliceMeshData From(const Mesh& mesh);
    /// The same into this copy, keeping its lists' storage.
    void CopyFrom(const Mesh& mesh);
    /// Writes every channel into `mesh` (bind poses are left as they are).
    void WriteTo(Mesh& mesh) const;
    size_t triangleCount() const;
};

/// One closed cut outline on one side of a cut, in the cut mesh's space: the rim of the cap, with
/// the cap's normal (facing out of that piece) and the bone weights of each rim vertex.
struct SliceOutline {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<BoneWeight> boneWeights;
};

}  // namespace engine
