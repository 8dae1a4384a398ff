#pragma once
// NavMeshData: one built navigation mesh (a single Detour tile) and the settings it was built with.
// Immutable once built, so one instance can be shared by the build cache, the surface that made it
// and the crowd that walks on it. An empty mesh (no geometry, or nothing walkable) has no Detour
// mesh: agents find no polygon on it and stay off the mesh.

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"

class dtNavMesh;

namespace engine {

class NavMeshData {
public:
    /// Takes ownership of `mesh` (may be null for an empty mesh).
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const Bounds& bounds);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool empty() const { return polygonCount_ == 0; }
    /// The Detour mesh, or null when empty. Detour's query and crowd APIs take it non-const;
    /// nothing changes it after the build.
    dtNavMesh* detourMesh() const { return mesh_; }
    int polygonCount() const { return polygonCount_; }
    /// Total walkable surface, in square units measured on the horizontal plane.
    float walkableArea() const { return walkableArea_; }
    /// The bounds of the input geometry the mesh was built from.
    const Bounds& bounds() const { return bounds_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

private:
    dtNavMesh* mesh_;
    NavMeshBuildSettings settings_;
    Bounds bounds_;
    int polygonCount_ = 0;
    float walkableArea_ = 0;
};

}  // namespace engine
