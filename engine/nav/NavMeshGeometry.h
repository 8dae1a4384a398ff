#pragma once
// NavMeshGeometry: the triangle soup a navigation mesh is built from, in world space. Collectors
// turn colliders (and, once rendering exists, render meshes) into triangles here; the builder
// voxelises them. Triangles face up when they wind clockwise seen from above, as front faces do
// everywhere in the engine's left-handed space; mirrored transforms are corrected on the way in.
//
// Closed primitives (boxes, spheres, capsules) are also kept as convex volumes and filled solid
// when voxelised: triangles alone would leave a hollow inside a tall box, which Recast would take
// for a walkable room that agents and nearest-point queries could land in.
//
// The geometry is plain data that can be compared and hashed, which is what lets a rebuilt level
// find the mesh it built before (NavMeshCache).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
struct NavMeshBuildSettings;

class NavMeshGeometry {
public:
    /// Triangles given by local positions and indices (three per triangle), placed by
    /// `localToWorld`. Indices outside `vertices` are skipped.
    void AddTriangles(const Matrix4x4& localToWorld, std::span<const Vector3> vertices,
                      std::span<const std::uint32_t> indices);
    /// Every sub-mesh of `mesh`.
    void AddMesh(const Matrix4x4& localToWorld, const Mesh& mesh);
    /// A box of `size` around the local point `center`.
    void AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size);
    /// A sphere, as a coarse polyhedron that contains the same cells at navigation resolution.
    void AddSphere(const Matrix4x4& localToWorld, const Vector3& center, float radius);
    /// A capsule of total `height` along local axis `direction` (0 x, 1 y, 2 z).
    void AddCapsule(const Matrix4x4& localToWorld, const Vector3& center, float radius,
                    float height, int direction);

    /// One solid convex shape: `planeCount` planes (nx, ny, nz, d; inside where n·p <= d) from
    /// `firstPlane`, and its world bounds.
    struct ConvexVolume {
        int firstPlane = 0;
        int planeCount = 0;
        float min[3] = {0, 0, 0};
        float max[3] = {0, 0, 0};
        friend bool operator==(const ConvexVolume&, const ConvexVolume&) = default;
    };
    const std::vector<ConvexVolume>& volumes() const { return volumes_; }
    /// Four floats per plane.
    const std::vector<float>& planes() const { return planes_; }
    /// Where the vertical line through (x, z) is inside `volume`: false when it misses it.
    bool VerticalSpan(const ConvexVolume& volume, float x, float z, float& yMin, float& yMax) const;

    /// How much geometry there is, to check or take back what one source added.
    struct Mark {
        size_t vertices = 0, triangles = 0, volumes = 0, planes = 0;
    };
    Mark mark() const {
        return {vertices_.size(), triangles_.size(), volumes_.size(), planes_.size()};
    }
    /// True when every vertex added since `since` is finite and no further than `limit` from the
    /// origin on any axis. The builder's grid cannot hold more, and Recast converts coordinates to
    /// ints unchecked.
    bool WithinLimit(const Mark& since, float limit) const;
    /// Takes back everything added since `to`.
    void Truncate(const Mark& to);

    void Clear();
    bool empty() const { return triangles_.empty(); }
    int vertexCount() const { return int(vertices_.size() / 3); }
    int triangleCount() const { return int(triangles_.size() / 3); }
    /// x, y, z per vertex.
    const std::vector<float>& vertices() const { return vertices_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    /// The world bounds of every vertex (empty bounds at the origin when there is none).
    Bounds bounds() const;

    /// A 64-bit hash of the triangles and the settings they are built with (FNV-1a over the bytes).
    std::uint64_t Hash(const NavMeshBuildSettings& settings) const;

    friend bool operator==(const NavMeshGeometry&, const NavMeshGeometry&) = default;

private:
    int AddVertex(const Vector3& p);
    // Makes the triangles from `firstTriangle` on (a closed convex shape) a solid volume.
    void AddVolume(int firstTriangle);
    void AddRounded(const Matrix4x4& localToWorld, const Vector3& center, float radius,
                    float halfSegment, int direction);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<ConvexVolume> volumes_;
    std::vector<float> planes_;
};

}  // namespace engine
