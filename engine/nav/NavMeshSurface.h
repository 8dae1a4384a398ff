#pragma once
// NavMeshSurface: builds the navigation mesh of the level geometry it collects and makes it live
// for agents while the component is enabled. The build runs at once, on the calling (main) thread.
//
// What it collects: enabled, non-trigger colliders on the layers of `layerMask`, from the object's
// subtree (`collectObjects` Children, the default) or from every loaded scene (All). Colliders at
// or below an object that carries a NavMeshAgent are skipped (characters do not carve holes around
// themselves). Further geometry comes from collectors added with AddGeometryCollector — the hook
// through which render meshes join once rendering exists (a MeshFilter collector there).
//
// A rebuild of the same geometry with the same settings (a level reloaded) takes the mesh from the
// navigation system's cache instead of running the build again. A surface that finds no geometry
// builds an empty mesh and logs a warning; agents then stay off the mesh.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMeshData;
class NavMeshGeometry;

enum class NavMeshCollectObjects : std::int32_t { Children = 0, All = 1 };

class NavMeshSurface : public Behaviour {
    ENGINE_TYPE(NavMeshSurface, Behaviour)
public:
    // -- The agent the mesh is built for (world units, degrees): a crew member of about 1.6 m --
    float agentRadius = 0.4f;
    float agentHeight = 1.6f;
    /// The step height the agent walks up.
    float agentClimb = 0.3f;
    float agentSlope = 45.0f;
    /// Horizontal voxel size; 0 picks half the agent radius (see NavMeshBuildSettings::cellSize).
    float voxelSize = 0.0f;
    /// Layers whose colliders count as level geometry (bit i for layer i; -1 for all).
    int layerMask = -1;
    NavMeshCollectObjects collectObjects = NavMeshCollectObjects::Children;
    /// Builds in the surface's first frame, before anything moves: for levels whose mesh no code
    /// builds (a game that builds at its own moment leaves this off).
    bool buildOnStart = false;

    NavMeshSurface() = default;
    ~NavMeshSurface() override;

    /// Collects the geometry, builds (or finds in the cache) its mesh, keeps it and, while the
    /// component is active and enabled, makes it the live mesh of this surface.
    void BuildNavMesh();
    /// Drops the mesh (agents on it stay where they are, off the mesh).
    void RemoveData();
    /// The mesh of the last build, or null before any.
    const std::shared_ptr<const NavMeshData>& navMeshData() const { return data_; }
    /// Whether the last build was answered by the cache.
    bool lastBuildWasCached() const { return lastBuildCached_; }

    NavMeshBuildSettings buildSettings() const;
    /// Gathers what BuildNavMesh would build from.
    void CollectGeometry(NavMeshGeometry& out) const;
    /// Whether geometry on `object` is this surface's to collect: its layer is in the mask and no
    /// agent sits at or above it. (Collectors check subtree or scene membership themselves through
    /// collectObjects.)
    bool Accepts(const GameObject& object) const;

    /// Adds geometry of kinds the navigation layer does not know (render meshes). Collectors run
    /// after the colliders, in the order added, for every surface; adding one twice has no effect.
    using GeometryCollector = void (*)(const NavMeshSurface& surface, NavMeshGeometry& out);
    static void AddGeometryCollector(GeometryCollector collector);
    static void RemoveGeometryCollector(GeometryCollector collector);

    static void Reflect(TypeBuilder<NavMeshSurface>& t);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const NavMeshData> data_;
    bool lastBuildCached_ = false;
};

}  // namespace engine
