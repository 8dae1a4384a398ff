// Mesh storage: sub-meshes dropped and taken again come back empty and without reallocating, and
// only the mesh's own sub-meshes count; channels handed over by exchange are checked as when set,
// and the storage going back and forth is all a mesh remade every frame needs.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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

TEST(Mesh, ChannelsTakenByExchangeAreCheckedAndGiveTheirStorageBack) {
    engine::Mesh mesh;
    std::vector<engine::Vector3> points = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    std::vector<engine::Vector3> normals(3, engine::Vector3::up());
    std::vector<std::uint32_t> tri = {0, 1, 2};
    std::vector<engine::Color> colors(3, engine::Color::white());
    std::vector<engine::Vector2> uv(2);
    mesh.SwapVertices(points);
    mesh.SwapNormals(normals);
    mesh.SwapTriangles(tri);
    mesh.SwapColors(colors);
    EXPECT_EQ(mesh.vertices().size(), 3u);
    EXPECT_EQ(mesh.bounds().max().y, 1.0f) << "bounds follow the exchanged points";
    EXPECT_EQ(mesh.triangleCount(), 1u);
    EXPECT_EQ(mesh.colors().size(), 3u);

    // Refused: both sides stay as they were.
    EXPECT_THROW(mesh.SwapUVs(uv), std::invalid_argument);
    EXPECT_EQ(uv.size(), 2u);
    EXPECT_TRUE(mesh.uv().empty());
    std::vector<std::uint32_t> outside = {0, 1, 3};
    EXPECT_THROW(mesh.SwapTriangles(outside), std::invalid_argument);
    EXPECT_EQ(outside[2], 3u);
    EXPECT_EQ(mesh.GetTriangles()[2], 2u);
    EXPECT_THROW(mesh.SwapTriangles(tri, 1), std::out_of_range);

    // A mesh remade from two buffers of its own: after the first round nothing is allocated.
    std::vector<engine::Vector3> next(points.capacity() + 8);
    mesh.SwapVertices(next);
    next.resize(3);
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    for (int frame = 0; frame < 4; ++frame) {
        next.assign(3, engine::Vector3(float(frame), 0, 0));
        mesh.SwapVertices(next);
        EXPECT_EQ(mesh.vertices()[0].x, float(frame));
        EXPECT_TRUE(mesh.normals().empty()) << "a new length drops channels that no longer match";
    }
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
}

// A version is never handed out twice, whichever mesh asks: a mesh made where a destroyed one was
// cannot pass for it with a cache that names meshes by address and version.
TEST(Mesh, VersionsAreNeverRepeatedAcrossMeshes) {
    std::vector<std::uint64_t> seen;
    for (int round = 0; round < 3; ++round) {
        auto mesh = std::make_unique<engine::Mesh>();
        seen.push_back(mesh->version());
        mesh->SetVertices(std::vector<engine::Vector3>{{0, 0, 0}});
        seen.push_back(mesh->version());
    }
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
}

}  // namespace
