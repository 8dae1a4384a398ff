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
    /// Geometry must lie within this many metres of the origin on every axis.
    static constexpr float kMaxWorldExtent = 100000.0f;
    /// The most cells the build's grid may have (width × depth): about 1 GB of Recast's memory at
    /// worst, and far beyond any level (a 200 m square at 5 cm cells is 16 million).
    static constexpr long long kMaxGridCells = 64ll * 1024 * 1024;
    /// The smallest cell size and cell height, in metres.
    static constexpr float kMinCellSize = 0.001f;

    /// Always returns a mesh; it is empty when the geometry is, when nothing is walkable, or when
    /// Recast fails (which is logged as an error). Geometry beyond kMaxWorldExtent or not finite,
    /// settings that are not finite, and a grid of more than kMaxGridCells cells are refused the
    /// same way, before Recast sees them.
    static std::shared_ptr<const NavMeshData> Build(const NavMeshGeometry& geometry,
                                                    const NavMeshBuildSettings& settings);
};

}  // namespace engine
