#pragma once
// Mesh: triangle geometry shared by renderers, colliders, the navigation builder and the slicing
// kit — positions, optional normals, texture coordinates, colours and skinning data, and one index
// list per sub-mesh (one material slot each). Every change bumps `version()`, so users that keep
// derived data (GPU buffers, collision shapes, navigation meshes) know when to rebuild it.
//
// Meshes rebuilt every frame (a vision cone) keep their vectors' capacity: setters copy into the
// existing storage and allocate only when a mesh grows beyond anything it held before.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Up to four bones per vertex; weights sum to 1 (or are all 0 for an unskinned vertex).
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

class Mesh : public Asset {
    ENGINE_TYPE(Mesh, Asset)
public:
    Mesh() = default;
    ~Mesh() override = default;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }

    /// Replaces the positions. Per-vertex channels of another length are cleared (they would no
    /// longer match); index lists are kept, so set vertices before triangles.
    void SetVertices(std::span<const Vector3> vertices);
    void SetNormals(std::span<const Vector3> normals);
    void SetUVs(std::span<const Vector2> uv);
    void SetColors(std::span<const Color> colors);
    void SetBoneWeights(std::span<const BoneWeight> weights);
    void SetBindposes(std::span<const Matrix4x4> bindposes);
    /// As SetVertices, SetNormals, SetUVs, SetColors and SetTriangles (with their checks and
    /// errors), but taking the contents of `values` by exchange: the mesh's old storage comes back
    /// in `values`, contents unspecified, capacity kept. A mesh remade every frame from buffers of
    /// its own (a batch) then copies nothing. A refused exchange leaves both sides as they were.
    void SwapVertices(std::vector<Vector3>& values);
    void SwapNormals(std::vector<Vector3>& values);
    void SwapUVs(std::vector<Vector2>& values);
    void SwapColors(std::vector<Color>& values);
    void SwapTriangles(std::vector<std::uint32_t>& values, int subMesh = 0);

    int subMeshCount() const { return subMeshCount_; }
    /// Grows or shrinks the list of sub-meshes (new ones are empty).
    void SetSubMeshCount(int count);
    /// The indices of sub-mesh `subMesh`, three per triangle. Throws std::out_of_range for a bad
    /// sub-mesh; throws std::invalid_argument when an index is outside the vertices or the count is
    /// not a multiple of 3.
    void SetTriangles(std::span<const std::uint32_t> triangles, int subMesh = 0);
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    /// Every sub-mesh's indices, in order.
    std::vector<std::uint32_t> triangles() const;
    size_t triangleCount() const;

    /// Removes everything, keeping the storage for reuse.
    void Clear();
    /// Room for `vertices` positions and normals (and as many uvs and colours when
    /// `uvsAndColors`) and `indices` indices of sub-mesh 0: a mesh remade every frame (a sight
    /// cone, a particle system) then allocates nothing while it stays within that size.
    void Reserve(size_t vertices, size_t indices, bool uvsAndColors = false);
    /// Room for `indices` indices of sub-mesh `subMesh` (an existing one): a mesh whose sub-meshes
    /// are remade every frame (a UI canvas's batches) keeps each one's storage.
    void ReserveTriangles(int subMesh, size_t indices);
    /// Room for a mesh made like `like` (the same channels and bind poses) with up to `vertices`
    /// vertices, each of its sub-meshes' indices and `extraIndices` more, and `extraSubMeshes`
    /// further sub-meshes of `extraIndices` each: a mesh made ahead for a cut's half takes the
    /// half without allocating.
    void ReserveLike(const Mesh& like, size_t vertices, size_t extraIndices, int extraSubMeshes);

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    /// Smooth normals: each vertex gets the area-weighted average of its triangles' normals (front
    /// faces wind clockwise seen from the front, as in the engine's left-handed space).
    void RecalculateNormals();

    /// Changed by every change, to a value no mesh of this process has had before: a mesh and a
    /// version name one content, even for a mesh made where a destroyed one was (what caches of
    /// meshes' derived data, GPU copies and batches rely on).
    std::uint64_t version() const { return version_; }
    /// A hint that the mesh changes every frame (renderers keep a streaming buffer for it).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

private:
    template <class T>
    static void Assign(std::vector<T>& dst, std::span<const T> src) {
        dst.resize(src.size());
        std::copy(src.begin(), src.end(), dst.begin());
    }
    static std::uint64_t NextVersion();
    void Touch() { version_ = NextVersion(); }
    void ChannelsResized();
    void CheckTriangles(std::span<const std::uint32_t> triangles, int subMesh) const;
    std::span<const std::vector<std::uint32_t>> subMeshes() const {
        return {subMeshes_.data(), size_t(subMeshCount_)};
    }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    // The first subMeshCount_ are the mesh's; any beyond are kept empty for reuse.
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    int subMeshCount_ = 1;
    Bounds bounds_;
    std::uint64_t version_ = NextVersion();
    bool dynamic_ = false;
};

}  // namespace engine
