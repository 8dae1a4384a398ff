// Cutting the generated crew member, the skinned character every victim wears: in its rest pose
// and bent, across the trunk and through a leg.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/GltfLoader.h"
#include "engine/slicing/MeshSlicer.h"
#include "tests/engine/slicing/SliceTestSupport.h"

namespace slicing_test {
namespace {

using engine::Matrix4x4;
using engine::MeshCutResult;
using engine::MeshSlicer;
using engine::Plane;
using engine::Quaternion;
using engine::SlicePose;

// The model is loaded once and shared by the suite's tests, which only read it; whatever differs
// between cases lives in the SlicePose that Pose builds afresh.
class CrewSlice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_ = engine::GltfLoader::Load("content/models/Crew.gltf", "models/Crew.gltf").release();
    }
    static void TearDownTestSuite() {
        // The fixture took ownership through release(), so it has to delete the model itself.
        delete model_;
        model_ = nullptr;
    }

    const engine::Mesh& mesh() const { return *model_->meshes().at(0); }

    // The skin in a pose: every joint's world matrix (with `bend` on the joint named `bent`)
    // times its bind pose.
    SlicePose Pose(const std::string& bent = "",
                   const Quaternion& bend = Quaternion::identity()) const {
        const auto& nodes = model_->nodes();
        std::vector<Matrix4x4> world(nodes.size());
        // One pass is enough because a parent's world matrix is already final when its child reads
        // it; a child listed before its parent would pick up an unfilled entry.
        for (size_t i = 0; i < nodes.size(); ++i) {  // parents come first in the file
            const auto& n = nodes[i];
            // Multiplied on the right, the bend turns the joint about its own axes, and its
            // descendants inherit it through world. A name that no node has bends nothing and
            // leaves the rest pose.
            const Quaternion q = n.name == bent ? n.rotation * bend : n.rotation;
            const Matrix4x4 local = Matrix4x4::TRS(n.position, q, n.scale);
            world[i] = n.parent >= 0 ? world[size_t(n.parent)] * local : local;
        }
        const engine::ModelSkin& skin = model_->skins().at(0);
        SlicePose pose;
        // The entries follow the skin's joint order, not the node order; joints[b] leads to the
        // node, and bindposes[b] belongs to the same joint.
        for (size_t b = 0; b < skin.joints.size(); ++b)
            pose.skin.push_back(world[size_t(skin.joints[b])] * skin.bindposes[b]);
        return pose;
    }

    static engine::ModelAsset* model_;
};
engine::ModelAsset* CrewSlice::model_ = nullptr;

// The cuts below expect closed pieces, which presumes a closed model; if this fails too, look at
// the model before the slicer.
TEST_F(CrewSlice, TheModelItselfIsClosed) {
    std::string why;
    EXPECT_TRUE(Watertight(SliceMeshData::From(mesh()), &why)) << why;
}

TEST_F(CrewSlice, CutsGiveClosedPiecesWhoseVolumesAddUpAndWhoseWeightsSumToOne) {
    const SliceMeshData whole = SliceMeshData::From(mesh());
    struct Case {
        const char* what;
        SlicePose pose;
        Plane plane;
    } cases[] = {
        {"rest pose, across the trunk", Pose(), Plane(Vector3(0.2f, 1, 0.3f), Vector3(0, 0.9f, 0))},
        {"rest pose, through a leg and the body", Pose(),
         Plane(Vector3(1, 0.2f, 0), Vector3(0.15f, 0.3f, 0))},
        {"spine bent forward", Pose("Spine", Quaternion::Euler(40, 0, 0)),
         Plane(Vector3(0, 1, 0.4f), Vector3(0, 1.0f, 0.1f))},
    };
    // The pose decides where the plane meets the body, but the pieces stay in bind space. Their
    // volumes can therefore be compared with the unposed whole even when the spine is bent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshCutResult r = MeshSlicer::Cut(whole, c.pose, c.plane);
        ASSERT_EQ(r.status, MeshCutResult::Status::Cut) << r.error;
        std::string why;
        EXPECT_TRUE(Watertight(r.negative.mesh, &why)) << "negative: " << why;
        EXPECT_TRUE(Watertight(r.positive.mesh, &why)) << "positive: " << why;
        const double total = Volume(whole);
        EXPECT_NEAR(Volume(r.negative.mesh) + Volume(r.positive.mesh), total, 0.01 * total);
        // Vertices made on the cut carry weights too, and a sum other than 1 would scale their
        // posed positions.
        for (const auto* side : {&r.negative.mesh, &r.positive.mesh})
            for (const engine::BoneWeight& w : side->boneWeights)
                ASSERT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-5f);
        // The caps face along the plane in the pose: posed rim normals follow the plane's.
        ASSERT_FALSE(r.negative.outlines.empty());
        // The negative piece lies behind the plane, so its cap faces along the plane's normal.
        // Outlines are in bind space, and each vertex needs its own blended matrix to reach the
        // posed plane.
        for (const engine::SliceOutline& o : r.negative.outlines)
            for (size_t i = 0; i < o.vertices.size(); ++i) {
                const Matrix4x4 m = MeshSlicer::VertexMatrix(o.boneWeights[i], c.pose);
                // Uses the vertex matrix directly instead of its inverse transpose, which is exact
                // only for rotation and uniform scale; the 0.99 bound allows about 8 degrees.
                const Vector3 n = m.MultiplyVector(o.normals[i]).normalized();
                EXPECT_GT(Vector3::Dot(n, c.plane.normal), 0.99f);
                EXPECT_NEAR(c.plane.GetDistanceToPoint(m.MultiplyPoint3x4(o.vertices[i])), 0,
                            1e-4f);
            }
    }
}

// The normal points up from y = 3, so the whole body is on the negative side.
TEST_F(CrewSlice, APlaneAboveTheHeadCutsNothing) {
    const MeshCutResult r = MeshSlicer::Cut(SliceMeshData::From(mesh()), Pose(),
                                            Plane(Vector3::up(), Vector3(0, 3, 0)));
    EXPECT_EQ(r.status, MeshCutResult::Status::AllNegative);
}

}  // namespace
}  // namespace slicing_test
