/*
 * Turns collected triangles and convex volumes into one Detour tile, in a single pass through
 * Build on the calling thread. Settings in world units are first checked and converted to cell
 * counts, then extent and grid size are checked, so that Recast's integer arithmetic starts from
 * bounded values. Each Recast stage then reads the result of an earlier one: heightfield, compact
 * heightfield, regions, contours, polygons, height detail. Intermediate results sit in owning
 * pointers and are released as soon as no later stage reads them. A stage that fails or leaves
 * nothing walkable ends the build through Empty, so callers get an object without a Detour mesh,
 * not a null pointer.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/math/FiniteNumber.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Recast reports through a context; ours forwards its errors to the engine log and keeps no timers.
class BuildContext : public rcContext {
public:
    // The base constructor's flag switches on logging and timers together, so the timers have to
    // be turned off separately.
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    // Warnings and progress messages are dropped. The message is passed as an argument, not as the
    // format string, so braces inside it are printed as they are.
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) Log::Error("navigation mesh build: {}", msg);
    }
};

// Recast objects come from its own allocation functions and must go back through the matching free
// function, not delete. These deleters let unique_ptr do that on every early return of Build.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The polygon flag every walkable polygon carries; Detour's default filter accepts any non-zero
// flag.
constexpr unsigned short kWalkableFlag = 1;

// The result has no Detour mesh but still carries the settings and input bounds, so it can be
// matched to its request like a full one.
std::shared_ptr<const NavMeshData> Empty(const NavMeshBuildSettings& settings,
                                         const Bounds& bounds) {
    return std::make_shared<const NavMeshData>(nullptr, settings, bounds);
}

}  // namespace

std::shared_ptr<const NavMeshData> NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                                         const NavMeshBuildSettings& s) {
    const Bounds bounds = geometry.bounds();
    // Having no geometry is an ordinary case, so it returns without logging an error.
    if (geometry.empty()) return Empty(s, bounds);
    // Cells of at least a millimetre keep every coordinate over the cell size (at most
    // kMaxWorldExtent / 0.001 = 1e8) within the ints Recast converts them to.
    if (!(s.cellSize >= kMinCellSize) || !(s.cellHeight >= kMinCellSize) || !(s.agentHeight > 0) ||
        !(s.agentRadius >= 0) || !(s.agentClimb >= 0) || !std::isfinite(s.cellSize) ||
        !std::isfinite(s.cellHeight) || !std::isfinite(s.agentHeight) ||
        !std::isfinite(s.agentRadius) || !std::isfinite(s.agentClimb)) {
        // The conditions above have the form !(a >= b) because every comparison with NaN is false,
        // so NaN is refused along with values that are too small; infinities need the separate
        // isfinite tests.
        Log::Error(
            "navigation mesh build: cell size and cell height must be at least 1 mm, agent height "
            "positive, agent radius and step finite and not negative (got cell {}, {}, agent {}, "
            "{}, step {})",
            s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb);
        return Empty(s, bounds);
    }

    BuildContext ctx;
    // Zeroing leaves the border and tile sizes at 0: the level is built as one piece, with no
    // margin for neighbouring tiles.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 90.0f);
    // Cell counts are converted with a check and kept within what Recast's spans and distance
    // fields hold (heights in RC_SPAN_MAX_HEIGHT, erosion distances in a byte).
    cfg.walkableHeight =
        std::max(3, FiniteNumber::ToInt(std::ceil(s.agentHeight / cfg.ch), 0, RC_SPAN_MAX_HEIGHT));
    // The climb is rounded down while height and radius are rounded up, so rounding never allows
    // more than the agent can do. With cells 0.1 high, a height of 1.65 becomes 17 cells and a
    // climb of 0.35 becomes 3.
    cfg.walkableClimb =
        FiniteNumber::ToInt(std::floor(s.agentClimb / cfg.ch), 0, RC_SPAN_MAX_HEIGHT);
    // Rounded up so that the clearance is not less than asked for: a radius of 0.5 with cells of
    // 0.2 gives 3 cells.
    cfg.walkableRadius = FiniteNumber::ToInt(std::ceil(s.agentRadius / cfg.cs), 0, 127);
    cfg.maxEdgeLen = FiniteNumber::ToInt(s.maxEdgeLength / cfg.cs, 0, 1 << 20);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Recast measures regions in cells, so areas are divided by the area of one cell: 2 square
    // units at a cell size of 0.2 are about 50 cells.
    cfg.minRegionArea = FiniteNumber::ToInt(s.minRegionArea / (cfg.cs * cfg.cs), 0, 1 << 30);
    cfg.mergeRegionArea = FiniteNumber::ToInt(s.mergeRegionArea / (cfg.cs * cfg.cs), 0, 1 << 30);
    // The most corners a Detour polygon can store; dtCreateNavMeshData rejects a mesh made with
    // more.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Samples closer together than about one cell would add no height information, so such a
    // spacing turns interior sampling off. With cells of 0.2 the threshold is 0.18.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0 : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;

    // The empty mark makes the check start at the first vertex. It has to precede the bounds and
    // all grid arithmetic, which rely on finite coordinates of limited size.
    if (!geometry.WithinLimit({}, kMaxWorldExtent)) {
        Log::Error(
            "navigation mesh build: the geometry reaches beyond {} m from the origin or is not "
            "finite",
            kMaxWorldExtent);
        return Empty(s, bounds);
    }
    const float* verts = geometry.vertices().data();
    const int nverts = geometry.vertexCount();
    const int* tris = geometry.triangles().data();
    const int ntris = geometry.triangleCount();
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Heights come out in whole cells above bmin, rounded up. Starting the grid just above a cell
    // boundary puts floors at whole multiples of the cell height (y = 0 in most levels) where they
    // are instead of a cell higher, which rounding of the exact boundary would often give. The
    // nudge is taken off again when the mesh is packed.
    const float nudge = cfg.ch * 0.01f;
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch + nudge;
    // Room above the highest geometry, so that its top surface has headroom in the grid.
    cfg.bmax[1] += s.agentHeight;
    // The grid's size in cells, checked before Recast computes it in ints.
    const double cellsX = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double cellsZ = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    // The product is formed in double because it can far exceed an int: a 2000 m square at 0.2 m
    // is 10,000 x 10,000 cells, 100 million, and is refused. The negated test also refuses NaN.
    if (!(cellsX * cellsZ <= double(kMaxGridCells))) {
        Log::Error(
            "navigation mesh build: the level is {} x {} cells of {} m, more than the {} a build "
            "may have; use a larger voxel size",
            cellsX, cellsZ, cfg.cs, kMaxGridCells);
        return Empty(s, bounds);
    }
    // In Recast's terms height is the grid's depth along z, not its vertical extent; the loops
    // over z below depend on that.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        Log::Error("navigation mesh build: could not allocate a {} x {} heightfield", cfg.width,
                   cfg.height);
        return Empty(s, bounds);
    }
    // Zero is Recast's null area. Marking changes only triangles that face up within the slope
    // limit; the others keep zero but are still rasterised, so walls and ceilings act as
    // obstacles.
    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return Empty(s, bounds);
    // Fill closed primitives: one solid span per column of cells whose centre line passes through
    // the shape. Its top merges with the top face's span, which keeps that face's walkability.
    for (const NavMeshGeometry::ConvexVolume& v : geometry.volumes()) {
        // Only columns under the volume's bounding box are visited, clamped to the grid. With the
        // grid starting at x = 0 and cells of 0.2, a volume from 0.5 to 1.1 covers columns 2 to 5.
        // Without the fill, a large closed box would be hollow, and floor inside it could count as
        // walkable.
        const int x0 = std::max(0, int(std::floor((v.min[0] - cfg.bmin[0]) / cfg.cs)));
        const int x1 = std::min(cfg.width - 1, int(std::floor((v.max[0] - cfg.bmin[0]) / cfg.cs)));
        const int z0 = std::max(0, int(std::floor((v.min[2] - cfg.bmin[2]) / cfg.cs)));
        const int z1 = std::min(cfg.height - 1, int(std::floor((v.max[2] - cfg.bmin[2]) / cfg.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                float y0, y1;
                // The column is sampled at its centre, hence the half cell. Where the line misses
                // the volume nothing is filled, but spans from the surface triangles remain.
                if (!geometry.VerticalSpan(v, cfg.bmin[0] + (float(x) + 0.5f) * cfg.cs,
                                           cfg.bmin[2] + (float(z) + 0.5f) * cfg.cs, y0, y1))
                    continue;
                // The bottom is rounded down and the top up, and the limits on both keep hi above
                // lo, so a span is at least one cell high. With cells 0.1 high, a volume from 0.25
                // to 0.32 above the grid's base gives lo 2 and hi 4.
                const int lo = FiniteNumber::ToInt(std::floor((y0 - cfg.bmin[1]) / cfg.ch), 0,
                                                   RC_SPAN_MAX_HEIGHT - 1);
                const int hi =
                    std::max(lo + 1, FiniteNumber::ToInt(std::ceil((y1 - cfg.bmin[1]) / cfg.ch), 0,
                                                         RC_SPAN_MAX_HEIGHT));
                if (!rcAddSpan(&ctx, *solid, x, z, (unsigned short)lo, (unsigned short)hi,
                               RC_NULL_AREA, cfg.walkableClimb))
                    return Empty(s, bounds);
            }
        }
    }
    // The order matters: this filter makes low obstacles walkable when they rise from walkable
    // ground by no more than the climb, and would undo the ledge filter if it ran later. The two
    // after it only take walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Empty(s, bounds);
    // The compact heightfield holds its own copy of the open space, so the solid one can go before
    // the next large allocations.
    solid.reset();
    // Eroding before partitioning insets the regions, and so the polygons, by the agent radius.
    // The agent can then be treated as a point on the finished mesh.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Empty(s, bounds);

    // Stays false for a value outside the enum, which then ends in an empty mesh like a failed
    // partition.
    bool partitioned = false;
    switch (s.partition) {
        case NavMeshPartition::Watershed:
            // Watershed grows its regions from the distance field, so that has to be built first;
            // the && skips the regions if it fails.
            partitioned = rcBuildDistanceField(&ctx, *chf) &&
                          rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Monotone:
            partitioned =
                rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Layers:
            // Layer partitioning takes no merge size, so mergeRegionArea has no effect in this
            // mode.
            partitioned = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
            break;
    }
    if (!partitioned) return Empty(s, bounds);

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Empty(s, bounds);
    // Recast succeeded but erosion, filtering or the minimum region size left nothing to outline.
    // That is a valid result, so no error is logged.
    if (cset->nconts == 0) return Empty(s, bounds);
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Empty(s, bounds);
    if (pmesh->npolys == 0) return Empty(s, bounds);
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return Empty(s, bounds);
    // The detail mesh was the last stage to read the compact heightfield, for its heights, so it
    // could not be released earlier.
    chf.reset();
    cset.reset();

    // rcBuildPolyMesh leaves the flags at zero, and Detour's default filter would then accept no
    // polygon.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The parameters only borrow the arrays of pmesh and dmesh, so both must outlive the
    // dtCreateNavMeshData call, which copies them into its own buffer.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour expects the agent's dimensions in world units here, not the cell counts held in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    // Polygon vertices are stored as cell counts above bmin, so moving the bounds moves them too.
    // Detail vertices hold world heights and are shifted one by one below.
    params.bmin[1] -= nudge;
    params.bmax[1] -= nudge;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= nudge;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets queries find nearby polygons without testing every polygon in the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("navigation mesh build: Detour could not pack {} polygons ({} vertices)",
                   pmesh->npolys, pmesh->nverts);
        return Empty(s, bounds);
    }
    dtNavMesh* nav = dtAllocNavMesh();
    if (!nav || dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // Detour takes over the buffer only when init succeeds; from then on DT_TILE_FREE_DATA
        // makes it free the data together with the mesh. After a failure the buffer still belongs
        // to this function.
        dtFree(data);
        if (nav) dtFreeNavMesh(nav);
        Log::Error("navigation mesh build: Detour could not initialise the mesh");
        return Empty(s, bounds);
    }
    // Ownership of the Detour mesh passes to the NavMeshData, whose destructor frees it.
    return std::make_shared<const NavMeshData>(nav, s, bounds);
}

}  // namespace engine
