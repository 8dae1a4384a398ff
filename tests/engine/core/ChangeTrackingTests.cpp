// Change tracking that per-frame systems rely on instead of walking or searching every frame:
// subtrees marked changed since an epoch, the version of an object's component list, and the
// version of a transform's world placement.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class ChangeTracking : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        Start();
        root_ = GameObject::Create("Root");
        child_ = GameObject::Create("Child");
        leaf_ = GameObject::Create("Leaf");
        other_ = GameObject::Create("Other");
        child_->transform()->SetParent(root_->transform());
        leaf_->transform()->SetParent(child_->transform());
    }
    GameObject *root_, *child_, *leaf_, *other_;
};

TEST_F(ChangeTracking, EveryKindOfChangeMarksItsAncestorsOnly) {
    struct Case {
        const char* what;
        void (*change)(GameObject& leaf);
    };
    const Case cases[] = {
        {"placement", [](GameObject& g) { g.transform()->SetLocalPosition(Vector3(1, 2, 3)); }},
        {"rotation", [](GameObject& g) { g.transform()->SetLocalEulerAngles(Vector3(0, 30, 0)); }},
        {"active state", [](GameObject& g) { g.SetActive(false); }},
        {"a component added", [](GameObject& g) { g.AddComponent<Probe>(); }},
        {"sibling order", [](GameObject& g) { g.transform()->SetAsFirstSibling(); }},
        {"a pose",
         [](GameObject& g) {
             g.transform()->SetLocalPose(Vector3(0, 1, 0), engine::Quaternion::identity(),
                                         Vector3(2, 2, 2));
         }},
    };
    for (const Case& c : cases) {
        const std::uint64_t epoch = Transform::AdvanceChangeEpoch();
        EXPECT_FALSE(root_->transform()->SubtreeChangedSince(epoch)) << c.what;
        c.change(*leaf_);
        EXPECT_TRUE(root_->transform()->SubtreeChangedSince(epoch)) << c.what;
        EXPECT_TRUE(child_->transform()->SubtreeChangedSince(epoch)) << c.what;
        EXPECT_FALSE(other_->transform()->SubtreeChangedSince(epoch)) << c.what;
    }
    // A component's enabled flag.
    auto* probe = leaf_->AddComponent<Probe>();
    const std::uint64_t epoch = Transform::AdvanceChangeEpoch();
    probe->SetEnabled(false);
    EXPECT_TRUE(root_->transform()->SubtreeChangedSince(epoch));
}

TEST_F(ChangeTracking, APoseTheTransformAlreadyHoldsChangesNothing) {
    Transform& leaf = *leaf_->transform();
    // Not of unit length: the pose is kept normalised, and the same pose again is no change.
    const engine::Quaternion turn(0, 0.6f, 0, 0.81f);
    leaf.SetLocalPose(Vector3(1, 2, 3), turn, Vector3(1, 1, 2));
    EXPECT_EQ(leaf.localRotation(), turn.normalized());
    const Vector3 world = leaf.position();
    leaf.hasChanged = false;
    const std::uint64_t epoch = Transform::AdvanceChangeEpoch();
    leaf.SetLocalPose(Vector3(1, 2, 3), turn, Vector3(1, 1, 2));
    EXPECT_FALSE(leaf.hasChanged);
    EXPECT_FALSE(root_->transform()->SubtreeChangedSince(epoch));
    EXPECT_EQ(leaf.position(), world);
    // Any part different, down to a bit, is a change that reaches the world placement.
    leaf.SetLocalPose(Vector3(1, 2, 3), turn, Vector3(1, 1, 2.0000002f));
    EXPECT_TRUE(leaf.hasChanged);
    EXPECT_TRUE(root_->transform()->SubtreeChangedSince(epoch));
    leaf.SetLocalPose(Vector3(1, 2, 4), turn, Vector3(1, 1, 2));
    EXPECT_EQ(leaf.position().z, world.z + 1);
}

TEST_F(ChangeTracking, MovingASubtreeMarksBothItsOldAndItsNewAncestors) {
    std::uint64_t epoch = Transform::AdvanceChangeEpoch();
    leaf_->transform()->SetLocalPosition(Vector3(1, 0, 0));  // marked in this epoch already
    child_->transform()->SetParent(other_->transform());
    EXPECT_TRUE(root_->transform()->SubtreeChangedSince(epoch));
    EXPECT_TRUE(other_->transform()->SubtreeChangedSince(epoch));

    // Later changes in the moved subtree reach its new root, not the old one.
    epoch = Transform::AdvanceChangeEpoch();
    leaf_->transform()->SetLocalPosition(Vector3(2, 0, 0));
    EXPECT_TRUE(other_->transform()->SubtreeChangedSince(epoch));
    EXPECT_FALSE(root_->transform()->SubtreeChangedSince(epoch));
}

TEST_F(ChangeTracking, TheComponentListVersionMovesWithAddsAndRemovals) {
    const std::uint64_t before = leaf_->componentsVersion();
    auto* probe = leaf_->AddComponent<Probe>();
    const std::uint64_t added = leaf_->componentsVersion();
    EXPECT_NE(added, before);
    engine::DestroyImmediate(probe);
    EXPECT_NE(leaf_->componentsVersion(), added);
}

TEST_F(ChangeTracking, TheWorldVersionMovesWithTheWorldPlacementOnly) {
    Transform& leaf = *leaf_->transform();
    const std::uint64_t first = leaf.worldVersion();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(leaf.worldVersion(), first);
    other_->transform()->SetLocalPosition(Vector3(5, 0, 0));  // not on its chain
    leaf.SetLocalPose(leaf.localPosition(), leaf.localRotation(), leaf.localScale());
    EXPECT_EQ(leaf.worldVersion(), first);
    // Its own move, an ancestor's, and a new parent each give a number not seen before.
    std::vector<std::uint64_t> seen{first, other_->transform()->worldVersion()};
    const std::function<void()> changes[] = {
        [&] { leaf.SetLocalPosition(Vector3(0, 1, 0)); },
        [&] { root_->transform()->SetLocalEulerAngles(Vector3(0, 90, 0)); },
        [&] { child_->transform()->SetParent(other_->transform()); },
    };
    for (const auto& change : changes) {
        change();
        const std::uint64_t now = leaf.worldVersion();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), now), seen.end());
        seen.push_back(now);
    }
}

TEST_F(ChangeTracking, TheLocalVersionMovesWithTheLocalPoseOnly) {
    Transform& leaf = *leaf_->transform();
    const std::uint64_t first = leaf.localVersion();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, other_->transform()->localVersion());
    // An ancestor's move, the pose held set again, and a new parent keeping the local values
    // leave the local pose as it was.
    root_->transform()->SetLocalPosition(Vector3(5, 0, 0));
    leaf.SetLocalPose(leaf.localPosition(), leaf.localRotation(), leaf.localScale());
    leaf.SetParent(other_->transform(), false);
    EXPECT_EQ(leaf.localVersion(), first);
    // Every way of setting it gives a number not seen before.
    std::vector<std::uint64_t> seen{first, other_->transform()->localVersion()};
    const std::function<void()> changes[] = {
        [&] { leaf.SetLocalPosition(Vector3(0, 1, 0)); },
        [&] { leaf.SetLocalRotation(engine::Quaternion::Euler(0, 30, 0)); },
        [&] { leaf.SetLocalScale(Vector3(2, 2, 2)); },
        [&] { leaf.SetLocalPositionAndRotation(Vector3(1, 1, 0), engine::Quaternion::identity()); },
        [&] {
            leaf.SetLocalPose(Vector3(1, 1, 1), engine::Quaternion::identity(), Vector3::one());
        },
        [&] { leaf.SetParent(child_->transform(), true); },
    };
    for (const auto& change : changes) {
        change();
        const std::uint64_t now = leaf.localVersion();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), now), seen.end());
        seen.push_back(now);
    }
}
