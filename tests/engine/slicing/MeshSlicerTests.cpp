// Cutting meshes: closed halves whose volumes add up, caps facing along the plane, outlines, bone
// weights on the cut, and the degenerate planes (through vertices, along a face, missing), holes
// and open meshes.

#include <gtest/gtest.h>

#include "engine/platform/MemoryCounters.h"
#include "engine/slicing/CapTriangulator.h"
#include "engine/slicing/KeyTable.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/SliceJob.h"
#include "tests/engine/slicing/SliceTestSupport.h"

namespace slicing_test {
namespace {

using engine::BoneWeight;
using engine::Matrix4x4;
using engine::MeshCutResult;
using engine::MeshSlicer;
using engine::Plane;
using engine::SlicePose;
using Status = MeshCutResult::Status;

float WeightSum(const BoneWeight& w) {
    return w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3];
}

void ExpectClosedHalves(const SliceMeshData& whole, const MeshCutResult& r) {
    ASSERT_EQ(r.status, Status::Cut) << r.error;
    std::string why;
    EXPECT_TRUE(Watertight(r.negative.mesh, &why)) << "negative: " << why;
    EXPECT_TRUE(Watertight(r.positive.mesh, &why)) << "positive: " << why;
    const double total = Volume(whole);
    const double parts = Volume(r.negative.mesh) + Volume(r.positive.mesh);
    EXPECT_GT(Volume(r.negative.mesh), 0);
    EXPECT_GT(Volume(r.positive.mesh), 0);
    EXPECT_NEAR(parts, total, 0.01 * total);
}

void ExpectSameSide(const engine::MeshCutSide& a, const engine::MeshCutSide& b) {
    EXPECT_EQ(a.mesh.vertices.size(), b.mesh.vertices.size());
    for (size_t i = 0; i < a.mesh.vertices.size() && i < b.mesh.vertices.size(); ++i)
        EXPECT_TRUE(a.mesh.vertices[i] == b.mesh.vertices[i]) << i;
    EXPECT_EQ(a.mesh.subMeshes, b.mesh.subMeshes);
    ASSERT_EQ(a.outlines.size(), b.outlines.size());
    for (size_t k = 0; k < a.outlines.size(); ++k)
        EXPECT_EQ(a.outlines[k].vertices.size(), b.outlines[k].vertices.size());
}

// A cut into kept results (what the kit's worker does with the jobs it is given again) gives
// exactly what a fresh cut gives, and once the lists have met a mesh, cutting it again anywhere
// allocates nothing: not the halves, the outlines, the rims, the caps or the ragdoll-free job.
TEST(MeshSlicer, CuttingIntoKeptResultsMatchesAFreshCutAndAllocatesNothingTheSecondTime) {
    const SliceMeshData box = MakeBox({1, 0.5f, 0.75f}, 2);
    const Plane first(Vector3(0.3f, 1, 0.2f), Vector3(0.1f, 0.05f, 0));
    const Plane second(Vector3(1, 0.2f, -0.4f), Vector3(-0.2f, 0, 0.1f));

    MeshCutResult kept;
    MeshSlicer::CutInto(box, SlicePose{}, first, -1, kept);
    ASSERT_EQ(kept.status, Status::Cut);
    auto before = engine::MemoryCounters::allocationCount();
    MeshSlicer::CutInto(box, SlicePose{}, second, -1, kept);
    EXPECT_EQ(engine::MemoryCounters::allocationCount() - before, 0u);
    const MeshCutResult fresh = MeshSlicer::Cut(box, SlicePose{}, second);
    ExpectClosedHalves(box, kept);
    ExpectSameSide(kept.negative, fresh.negative);
    ExpectSameSide(kept.positive, fresh.positive);

    // A plane that misses empties the halves and keeps them for the next cut.
    MeshSlicer::CutInto(box, SlicePose{}, Plane(Vector3::up(), Vector3(0, 3, 0)), -1, kept);
    EXPECT_EQ(kept.status, Status::AllNegative);
    EXPECT_TRUE(kept.negative.mesh.vertices.empty() && kept.negative.outlines.empty());

    engine::SliceJob job;
    engine::SliceJob::RendererInput& in = job.AddRenderer();
    in.mesh = box;
    job.request.plane = first;
    job.Run();
    ASSERT_TRUE(job.sliced);
    job.request.plane = second;
    before = engine::MemoryCounters::allocationCount();
    job.Run();
    EXPECT_EQ(engine::MemoryCounters::allocationCount() - before, 0u);
    ASSERT_TRUE(job.sliced);
    ExpectSameSide(job.cuts[0].negative, fresh.negative);
}

TEST(MeshSlicer, BoxCutByATiltedPlaneGivesTwoClosedHalvesWithCapsAlongThePlane) {
    const SliceMeshData box = MakeBox({1, 0.5f, 0.75f});
    const Plane plane(Vector3(0.3f, 1, 0.2f), Vector3(0.1f, 0.05f, 0));
    const MeshCutResult r = MeshSlicer::Cut(box, SlicePose{}, plane);
    ExpectClosedHalves(box, r);

    // One new sub-mesh on each side holds the cap; its normals face out of each piece.
    ASSERT_EQ(r.negative.mesh.subMeshes.size(), 2u);
    ASSERT_EQ(r.positive.mesh.subMeshes.size(), 2u);
    EXPECT_FALSE(r.negative.mesh.subMeshes[1].empty());
    for (std::uint32_t v : r.negative.mesh.subMeshes[1])
        EXPECT_GT(Vector3::Dot(r.negative.mesh.normals[v], plane.normal), 0.9999f);
    for (std::uint32_t v : r.positive.mesh.subMeshes[1])
        EXPECT_LT(Vector3::Dot(r.positive.mesh.normals[v], plane.normal), -0.9999f);
    // Every cap vertex lies on the plane, every other vertex on its own side.
    for (std::uint32_t v : r.negative.mesh.subMeshes[1])
        EXPECT_NEAR(plane.GetDistanceToPoint(r.negative.mesh.vertices[v]), 0, 1e-5f);
    for (const Vector3& p : r.positive.mesh.vertices)
        EXPECT_GT(plane.GetDistanceToPoint(p), -1e-5f);

    ASSERT_EQ(r.negative.outlines.size(), 1u);
    ASSERT_EQ(r.positive.outlines.size(), 1u);
    const engine::SliceOutline& o = r.positive.outlines[0];
    EXPECT_GE(o.vertices.size(), 4u);
    ASSERT_EQ(o.normals.size(), o.vertices.size());
    EXPECT_LT(Vector3::Dot(o.normals[0], plane.normal), -0.9999f);
    EXPECT_TRUE(o.boneWeights.empty());  // a static mesh has none
}

TEST(MeshSlicer, CapsGoIntoTheGivenSubMeshAndUvsArePlanarInWorldUnits) {
    const SliceMeshData box = MakeBox({1, 1, 1}, 2);
    const MeshCutResult r = MeshSlicer::Cut(box, SlicePose{}, Plane(Vector3::up(), 0.0f), 1);
    ExpectClosedHalves(box, r);
    ASSERT_EQ(r.negative.mesh.subMeshes.size(), 2u);  // no third one
    // The cap's UVs span the 2-unit section.
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = r.negative.mesh.vertices.size() - 4; i < r.negative.mesh.vertices.size(); ++i)
        lo = std::min(lo, r.negative.mesh.uv[i].x), hi = std::max(hi, r.negative.mesh.uv[i].x);
    EXPECT_NEAR(hi - lo, 2.0f, 1e-5f);
}

struct PlaneCase {
    const char* what;
    Plane plane;
    Status expected;
};

TEST(MeshSlicer, DegeneratePlanesGiveClosedHalvesOrCutNothing) {
    const SliceMeshData box = MakeBox({1, 1, 1});
    const PlaneCase cases[] = {
        {"through two opposite edges (four corners)", Plane(Vector3(1, 1, 0), 0.0f), Status::Cut},
        {"through one corner and across", Plane(Vector3(1, 1, 1), Vector3(1, 1, -1)), Status::Cut},
        {"through the middle of every side face", Plane(Vector3::up(), 0.0f), Status::Cut},
        {"along the top face", Plane(Vector3::up(), -1.0f), Status::AllNegative},
        {"along the bottom face", Plane(Vector3::up(), 1.0f), Status::AllPositive},
        {"touching an edge only", Plane(Vector3(1, 1, 0), Vector3(1, 1, 0)), Status::AllNegative},
        {"touching a corner only", Plane(Vector3(1, 1, 1), Vector3(1, 1, 1)), Status::AllNegative},
        {"missing the box", Plane(Vector3::up(), -5.0f), Status::AllNegative},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshCutResult r = MeshSlicer::Cut(box, SlicePose{}, c.plane);
        EXPECT_EQ(r.status, c.expected);
        if (c.expected == Status::Cut) ExpectClosedHalves(box, r);
    }
}

TEST(MeshSlicer, AHollowBodyGetsARingCap) {
    // A box with a box-shaped cavity: the inner shell winds inwards.
    SliceMeshData m = MakeBox({1, 1, 1});
    const SliceMeshData inner = MakeBox({0.5f, 0.5f, 0.5f});
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.insert(m.vertices.end(), inner.vertices.begin(), inner.vertices.end());
    for (const Vector3& n : inner.normals) m.normals.push_back(-n);
    m.uv.insert(m.uv.end(), inner.uv.begin(), inner.uv.end());
    const auto& t = inner.subMeshes[0];
    for (size_t i = 0; i < t.size(); i += 3)
        m.subMeshes[0].insert(m.subMeshes[0].end(),
                              {base + t[i], base + t[i + 2], base + t[i + 1]});

    const MeshCutResult r = MeshSlicer::Cut(m, SlicePose{}, Plane(Vector3(0.1f, 1, 0), 0.02f));
    ExpectClosedHalves(m, r);
    EXPECT_NEAR(Volume(m), 8.0 - 1.0, 1e-4);
    EXPECT_EQ(r.negative.outlines.size(), 2u);  // the rim and the cavity's rim
}

TEST(MeshSlicer, AnOpenMeshIsRefusedWhereItsRimDoesNotClose) {
    SliceMeshData m = MakeBox({1, 1, 1});
    m.subMeshes[0].erase(m.subMeshes[0].begin(), m.subMeshes[0].begin() + 6);  // no +x face
    const MeshCutResult r = MeshSlicer::Cut(m, SlicePose{}, Plane(Vector3::up(), 0.0f));
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_NE(r.error.find("open"), std::string::npos);
    EXPECT_TRUE(r.negative.mesh.vertices.empty());
}

TEST(MeshSlicer, ASkinnedMeshIsSortedInItsPoseAndCutInBindSpace) {
    // A bar along y, its top half on bone 1, its middle blended. Bone 1 is raised by 2 units, so
    // in the pose the bar reaches y = 3 while its bind-space vertices stay within [-1, 1].
    SliceMeshData bar = MakeBox({0.25f, 1, 0.25f});
    for (const Vector3& p : bar.vertices) {
        BoneWeight w;
        w.boneIndex = {0, 1, 0, 0};
        const float top = p.y > 0 ? 1.0f : 0.0f;
        w.weight = {1 - top, top, 0, 0};
        bar.boneWeights.push_back(w);
    }
    SlicePose pose;
    pose.skin = {Matrix4x4::identity(), Matrix4x4::Translate({0, 2, 0})};
    // y = 2 in the world crosses only the raised top half: the cut is at bind-space y = 0 ... 1.
    const Plane plane(Vector3::up(), -2.0f);
    const MeshCutResult r = MeshSlicer::Cut(bar, pose, plane);
    ASSERT_EQ(r.status, Status::Cut) << r.error;
    std::string why;
    EXPECT_TRUE(Watertight(r.negative.mesh, &why)) << why;
    EXPECT_TRUE(Watertight(r.positive.mesh, &why)) << why;
    for (const auto* side : {&r.negative.mesh, &r.positive.mesh}) {
        ASSERT_EQ(side->boneWeights.size(), side->vertices.size());
        for (const BoneWeight& w : side->boneWeights) EXPECT_NEAR(WeightSum(w), 1.0f, 1e-5f);
        for (const Vector3& p : side->vertices) EXPECT_LE(std::fabs(p.y), 1.0f + 1e-5f);
    }
    // The posed cut lies at world y = 2, and the outline carries the weights of its vertices.
    const engine::SliceOutline& o = r.negative.outlines.at(0);
    ASSERT_EQ(o.boneWeights.size(), o.vertices.size());
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        const Vector3 posed =
            MeshSlicer::VertexMatrix(o.boneWeights[i], pose).MultiplyPoint3x4(o.vertices[i]);
        EXPECT_NEAR(posed.y, 2.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(o.normals[i], plane.normal), 0.9999f);
    }
}

TEST(MeshSlicer, BlendedWeightsKeepTheHeaviestFourAndSumToOne) {
    BoneWeight a, b;
    a.boneIndex = {1, 2, 3, 4};
    a.weight = {0.4f, 0.3f, 0.2f, 0.1f};
    b.boneIndex = {5, 1, 0, 0};
    b.weight = {0.5f, 0.5f, 0, 0};
    const BoneWeight w = MeshSlicer::BlendWeights(a, b, 0.5f);
    // Bone 1: 0.2 + 0.25; bone 5: 0.25; bone 2: 0.15; bone 3: 0.1; bone 4 (0.05) is dropped.
    EXPECT_EQ(w.boneIndex, (std::array<int, 4>{1, 5, 2, 3}));
    EXPECT_NEAR(WeightSum(w), 1.0f, 1e-6f);
    EXPECT_NEAR(w.weight[0], 0.45f / 0.95f, 1e-6f);

    // Re-weighting (bone 1 joins bone 3) keeps the vertex where the pose draws it.
    SlicePose pose;
    pose.skin.assign(6, Matrix4x4::identity());
    pose.skin[1] = Matrix4x4::Translate({0, 1, 0});
    pose.skin[3] = Matrix4x4::TRS({2, 0, 0}, engine::Quaternion::Euler(0, 90, 0), Vector3::one());
    engine::MeshCutSide side;
    side.mesh.vertices = {{0.5f, 0, 0}};
    side.mesh.normals = {{1, 0, 0}};
    side.mesh.boneWeights = {a};
    const Matrix4x4 before = MeshSlicer::VertexMatrix(a, pose);
    const Vector3 drawn = before.MultiplyPoint3x4(side.mesh.vertices[0]);
    const Vector3 facing = before.inverse().transpose().MultiplyVector({1, 0, 0}).normalized();
    const int remap[] = {-1, 3, -1, -1, -1};
    MeshSlicer::RemapBones(side, remap, pose);
    const BoneWeight& after = side.mesh.boneWeights[0];
    EXPECT_EQ(after.boneIndex[0], 3);
    EXPECT_NEAR(after.weight[0], 0.6f, 1e-6f);
    EXPECT_NEAR(WeightSum(after), 1.0f, 1e-6f);
    const Matrix4x4 m = MeshSlicer::VertexMatrix(after, pose);
    EXPECT_NEAR(Vector3::Distance(m.MultiplyPoint3x4(side.mesh.vertices[0]), drawn), 0, 1e-5f);
    const Vector3 n = m.inverse().transpose().MultiplyVector(side.mesh.normals[0]).normalized();
    EXPECT_GT(Vector3::Dot(n, facing), 0.9999f);
}

TEST(CapTriangulator, FillsConcaveOutlinesAndOutlinesWithHolesWithoutGaps) {
    // An L shape (concave) and a square with a square hole; both counter-clockwise outside.
    const std::vector<Vector2> pts = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {3, 0},
                                      {7, 0}, {7, 4}, {3, 4}, {4, 1}, {4, 3}, {6, 3}, {6, 1}};
    const std::vector<std::vector<int>> loops = {
        {0, 1, 2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11, 12, 13}};
    std::vector<int> tris;
    engine::CapTriangulator::Triangulate(pts, loops, tris);
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const float a2 =
            engine::CapTriangulator::SignedArea2(pts, {tris[i], tris[i + 1], tris[i + 2]});
        EXPECT_GE(a2, 0);  // no flipped triangle
        area += a2 / 2;
    }
    EXPECT_NEAR(area, 3.0f + 16.0f - 4.0f, 1e-5f);
    EXPECT_EQ(tris.size() / 3, 4u + 8u);  // n - 2, plus 2 per hole
}

}  // namespace
}  // namespace slicing_test

TEST(KeyTable, FindsEveryKeyPastItsExpectedSizeAndKeepsTheFirstValue) {
    struct Spread {
        size_t operator()(std::uint64_t k) const { return size_t(k * 0x9e3779b97f4a7c15ull); }
    };
    engine::KeyTable<std::uint64_t, int, Spread> table;
    for (int round = 0; round < 2; ++round) {  // cleared, it is used again
        table.Clear(4);
        for (int i = 0; i < 1000; ++i)
            EXPECT_TRUE(table.TryEmplace(std::uint64_t(i) << 32, i).second);
        EXPECT_EQ(table.size(), 1000u);
        const auto again = table.TryEmplace(std::uint64_t(7) << 32, -1);
        EXPECT_FALSE(again.second);
        EXPECT_EQ(*again.first, 7);
        for (int i = 0; i < 1000; ++i) {
            const int* v = table.Find(std::uint64_t(i) << 32);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(*v, i);
        }
        EXPECT_EQ(table.Find(1), nullptr);
    }
}
