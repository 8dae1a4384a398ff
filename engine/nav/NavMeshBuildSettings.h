#pragma once
// NavMeshBuildSettings: everything that shapes a navigation mesh besides its geometry — the agent
// it is built for (radius, height, step, slope) and the voxel resolution of the build. Plain data,
// compared and hashed as a whole, so a cached mesh is reused only for the very same settings.

#include <cstdint>

namespace engine {

/// How walkable space is cut into regions before polygons are made. Monotone needs no distance
/// field and is the fastest; Watershed makes the most regular polygons; Layers sits between the
/// two.
enum class NavMeshPartition : std::int32_t { Watershed = 0, Monotone = 1, Layers = 2 };

struct NavMeshBuildSettings {
    // -- The agent the mesh is for (world units, degrees) --
    /// Walkable space keeps this distance from walls and edges.
    float agentRadius = 0.4f;
    /// Minimum free height above walkable ground.
    float agentHeight = 1.6f;
    /// The highest step the agent walks up (stairs, kerbs, low boxes).
    float agentClimb = 0.3f;
    /// The steepest slope that counts as walkable.
    float agentSlope = 45.0f;

    // -- Resolution --
    /// Horizontal voxel size. Half the agent radius keeps the eroded outline within a few
    /// centimetres of the exact one while needing far fewer cells than the usual third of the
    /// radius.
    float cellSize = 0.2f;
    /// Vertical voxel size; also the precision of the mesh's heights.
    float cellHeight = 0.1f;

    // -- Polygon shaping --
    /// Walkable islands smaller than this (square units) are dropped (box tops, ledges).
    float minRegionArea = 2.0f;
    /// Regions smaller than this (square units) are merged into neighbours when possible.
    float mergeRegionArea = 16.0f;
    /// Longest polygon edge along a border (0: unlimited).
    float maxEdgeLength = 12.0f;
    /// How far (in cells) a simplified border may stray from the voxel outline.
    float maxSimplificationError = 1.3f;
    /// Spacing of the height samples of the detail mesh (0: polygon corners only, fastest).
    float detailSampleDistance = 1.2f;
    /// Largest height error the detail mesh may keep.
    float detailSampleMaxError = 0.1f;
    NavMeshPartition partition = NavMeshPartition::Monotone;

    friend bool operator==(const NavMeshBuildSettings&, const NavMeshBuildSettings&) = default;
};

}  // namespace engine
