// Mesh storage: sub-meshes dropped and taken again come back empty and without reallocating, and
// only the mesh's own sub-meshes count.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/platform/MemoryCounters.h"

namespace {

TEST(Mesh, SubMeshesDroppedAndTakenAgainAreEmptyAndKeepTheirStorage) {
    engine::Mesh mesh;
    const engine::Vector3 v[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(v);
    const std::uint32_t tri[3] = {0, 1, 2};
    mesh.SetSubMeshCount(3);
    for (int s = 0; s < 3; ++s) mesh.SetTriangles(tri, s);

    // A canvas whose third batch comes and goes from one frame to the next.
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    mesh.SetSubMeshCount(2);
    EXPECT_EQ(mesh.triangleCount(), 2u);
    mesh.SetSubMeshCount(3);
    EXPECT_TRUE(mesh.GetTriangles(2).empty());
    mesh.SetTriangles(tri, 2);
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    EXPECT_EQ(mesh.triangles().size(), 9u);
    EXPECT_THROW(mesh.GetTriangles(3), std::out_of_range);
}

}  // namespace
