#pragma once
// NavMeshBuilder: turns world-space triangles into a navigation mesh with the Recast pipeline
// (rasterise, filter, erode by the agent radius, partition, trace contours, polygonise, add height
// detail) and packs the result as one Detour tile. Runs at once on the calling thread.
//
// Building data and using it are separate: the builder knows nothing of scenes or agents.

#include <memory>

#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMeshData;
class NavMeshGeometry;

class NavMeshBuilder {
public:
    /// Always returns a mesh; it is empty when the geometry is, when nothing is walkable, or when
    /// Recast fails (which is logged as an error).
    static std::shared_ptr<const NavMeshData> Build(const NavMeshGeometry& geometry,
                                                    const NavMeshBuildSettings& settings);
};

}  // namespace engine
