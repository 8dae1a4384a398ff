// The skin a skinned renderer keeps from frame to frame: whatever changes (a bone, the renderer's
// own place, the bone list, the mesh), the kept skin matrices and box are bit for bit what the
// uncached ComputeSkinMatrices and BoundsFor give at that moment.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/ObjectLifetime.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderFixtures.h"

namespace {

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Compares the raw bytes, so it is stricter than ==: 0.0f and -0.0f differ, and a NaN matches a
// NaN with the same bits. An array passed in keeps its full type through the reference, so sizeof
// covers every element.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A body with hips under it and an arm under the hips, plus a spare object outside the hierarchy
// that cases later swap in as a bone. The bones start exactly where their bind poses expect them,
// so each test begins with skin matrices that move nothing.
class Skinning : public ::testing::Test {
protected:
    void SetUp() override {
        body_ = GameObject::Create("Body");
        hips_ = GameObject::Create("Hips");
        hips_->transform()->SetParent(body_->transform());
        hips_->transform()->SetLocalPosition(Vector3(0, 1, 0));
        arm_ = GameObject::Create("Arm");
        arm_->transform()->SetParent(hips_->transform());
        arm_->transform()->SetLocalPosition(Vector3(0.5f, 0.3f, 0));
        spare_ = GameObject::Create("Spare");
        spare_->transform()->SetPosition(Vector3(-2, 0, 1));
        mesh_ = render_test::Cube();
        // Vertex 0..3 on the hips, 4 on the arm, 5 on no bone at all (it follows the renderer).
        std::vector<engine::BoneWeight> weights(6);
        for (int i = 0; i < 4; ++i) weights[size_t(i)].weight = {1, 0, 0, 0};
        weights[4].boneIndex = {1, 0, 0, 0};
        // Vertex 4 is shared, 0.7 arm and 0.3 hips, so a change of either bone reaches it.
        weights[4].weight = {0.7f, 0.3f, 0, 0};
        mesh_->SetBoneWeights(weights);
        // Each bind pose undoes its bone's starting world position: the hips stand at (0, 1, 0)
        // and the arm at (0, 1, 0) + (0.5, 0.3, 0) = (0.5, 1.3, 0).
        const Matrix4x4 bind[2] = {Matrix4x4::Translate(Vector3(0, -1, 0)),
                                   Matrix4x4::Translate(Vector3(-0.5f, -1.3f, 0))};
        mesh_->SetBindposes(bind);
        skinned_ = body_->AddComponent<engine::SkinnedMeshRenderer>();
        skinned_->sharedMesh = mesh_.get();
        // The order counts: a vertex's boneIndex selects an entry here and the bind pose at the
        // same position.
        skinned_->bones = {hips_->transform(), arm_->transform()};
    }

    // The kept results against a fresh computation, bit for bit.
    void ExpectAsUncached(const char* what) {
        engine::Bounds kept;
        const std::vector<Matrix4x4> skin = skinned_->CurrentSkin(kept);
        std::vector<Matrix4x4> fresh;
        skinned_->ComputeSkinMatrices(fresh);
        // Guards the indexing of fresh below. A failed ASSERT leaves only this helper, so the
        // caller goes on with its next case.
        ASSERT_EQ(skin.size(), fresh.size()) << what;
        for (size_t i = 0; i < skin.size(); ++i)
            EXPECT_TRUE(SameBits(skin[i].m, fresh[i].m)) << what << ", skin matrix " << i;
        const engine::Bounds box = skinned_->BoundsFor(fresh);
        EXPECT_TRUE(SameBits(kept.center, box.center) && SameBits(kept.extents, box.extents))
            << what;
        const engine::Bounds viaBounds = skinned_->bounds();
        EXPECT_TRUE(SameBits(viaBounds.center, box.center)) << what;
    }

    // Declared first so that the engine exists before SetUp creates objects in it and outlives
    // mesh_.
    render_test::RenderEngine engine_;
    GameObject *body_ = nullptr, *hips_ = nullptr, *arm_ = nullptr, *spare_ = nullptr;
    std::unique_ptr<engine::Mesh> mesh_;
    engine::SkinnedMeshRenderer* skinned_ = nullptr;
};

// The cases run in order on one skeleton, each starting from what the previous one left, so moving
// or removing one changes what the later ones test.
TEST_F(Skinning, KeptSkinFollowsEveryChangeOfItsInputs) {
    ExpectAsUncached("first");
    ExpectAsUncached("nothing changed");
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a bone moved", [&] { arm_->transform()->SetLocalPosition(Vector3(0.9f, 0.1f, 0.2f)); }},
        {"a bone turned by its parent",
         [&] { hips_->transform()->SetLocalEulerAngles(Vector3(0, 40, 10)); }},
        {"the renderer moved (bones follow, the unweighted vertex too)",
         [&] { body_->transform()->SetPosition(Vector3(3, 0, -1)); }},
        {"a bone posed as it already was",
         [&] {
             // Writes back the values the arm already has: whether or not that counts as a change,
             // the result must match.
             engine::Transform* t = arm_->transform();
             t->SetLocalPose(t->localPosition(), t->localRotation(), t->localScale());
         }},
        {"a bone replaced in the list", [&] { skinned_->bones[1] = spare_->transform(); }},
        {"the replacement moved", [&] { spare_->transform()->SetPosition(Vector3(1, 2, 3)); }},
        {"a bone missing (the renderer's place instead)", [&] { skinned_->bones[1] = nullptr; }},
        {"the renderer moved with a bone missing",
         [&] { body_->transform()->SetLocalScale(Vector3(2, 2, 2)); }},
        {"a bone destroyed",
         [&] {
             // The slot was null when the skin was last kept, so the destroyed arm is met without
             // a skin having been computed for its return. arm_ must not be used by any case after
             // this one.
             skinned_->bones[1] = arm_->transform();
             engine::DestroyImmediate(arm_);
         }},
        {"a third bone listed with no bind pose",
         [&] { skinned_->bones.push_back(spare_->transform()); }},
        {"new bind poses",
         [&] {
             // Three poses for the three bones now listed; until here the last bone had none.
             const Matrix4x4 bind[3] = {Matrix4x4::Translate(Vector3(0, -0.5f, 0)),
                                        Matrix4x4::Scale(Vector3(2, 1, 1)), Matrix4x4::identity()};
             mesh_->SetBindposes(bind);
         }},
        {"the mesh's vertices changed",
         [&] {
             std::vector<Vector3> v(mesh_->vertices());
             // Far outside the cube, so a box kept from the old vertices would no longer match.
             v[0] = Vector3(-3, -3, -3);
             mesh_->SetVertices(v);
         }},
        {"another mesh", [&] { skinned_->SetOwnedMesh(render_test::Cube()); }},
        {"a listed bone destroyed once its skin was kept",
         [&] {
             skinned_->bones = {hips_->transform(), spare_->transform()};
             // Unlike the arm's case, the skin is computed while the bone is still alive, so its
             // destruction has to be noticed by a skin already kept with it.
             ExpectAsUncached("listed");
             engine::DestroyImmediate(spare_);
         }},
        {"no bones", [&] { skinned_->bones.clear(); }},
    };
    for (const Case& c : cases) {
        c.change();
        ExpectAsUncached(c.what);
        // The first check shows that the change is picked up, this one that a repeated request
        // still gives the same bits.
        ExpectAsUncached(c.what);  // and kept as it is when nothing changes after it
    }
}

TEST_F(Skinning, AStillSkeletonKeepsItsSkinAndAMovedBoneChangesOnlyItsOwn) {
    engine::Bounds box;
    // A vector of its own, so the second CurrentSkin call cannot alter the matrices it is compared
    // with.
    const std::vector<Matrix4x4> before = skinned_->CurrentSkin(box);
    arm_->transform()->SetLocalPosition(Vector3(0.5f, 1.8f, 0));
    const std::vector<Matrix4x4>& after = skinned_->CurrentSkin(box);
    EXPECT_TRUE(SameBits(before[0].m, after[0].m));
    EXPECT_FALSE(SameBits(before[1].m, after[1].m));
    // The arm's world y is now 1 + 1.8 = 2.8, and its bind pose takes off 1.3, leaving a lift of
    // 1.5.
    EXPECT_FLOAT_EQ(after[1].m[13], 1.5f);
    // Vertex 4 has y = 0, and blending by weight would raise it only to 0.7 * 1.5 = 1.05. The
    // expected 1.5 is the arm's whole lift, so the box may reach beyond the drawn skin.
    EXPECT_FLOAT_EQ(box.max().y, 1.5f);  // the arm's vertex, lifted with it
}

}  // namespace
