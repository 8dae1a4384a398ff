#include "engine/nav/NavMeshData.h"

#include <cmath>

#include <DetourNavMesh.h>

namespace engine {

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings,
                         const Bounds& bounds)
    : mesh_(mesh), settings_(settings), bounds_(bounds) {
    if (!mesh_) return;
    const dtNavMesh& nav = *mesh_;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        polygonCount_ += tile->header->polyCount;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Shoelace formula on x/z: the polygons are convex and flat enough for this to be exact
            // enough as a measure of walkable ground.
            float twice = 0;
            for (int i = 0; i < poly.vertCount; ++i) {
                const float* a = &tile->verts[poly.verts[i] * 3];
                const float* b = &tile->verts[poly.verts[(i + 1) % poly.vertCount] * 3];
                twice += a[0] * b[2] - b[0] * a[2];
            }
            walkableArea_ += std::fabs(twice) * 0.5f;
        }
    }
    if (polygonCount_ == 0) {
        dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
    }
}

NavMeshData::~NavMeshData() {
    if (mesh_) dtFreeNavMesh(mesh_);
}

}  // namespace engine
