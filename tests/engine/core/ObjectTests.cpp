/*
 * Checks copying, placement in the transform tree, sibling order, look-ups and the reflected key
 * names. The fixture has an engine running before each test body, and the tests then build small
 * trees by hand and read them back without advancing a frame. Two of them compare the allocation
 * counter before and after a call, so whatever else allocates, such as creating objects, has to be
 * done before the first reading. KeyCodeEnum stands outside the fixture and registers the
 * reflected types itself.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreModule.h"
#include "engine/math/MathFormat.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/MemoryCounters.h"
#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class Objects : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { Start(); }
};

TEST_F(Objects, CopiesTakeSerialisedFieldsAndRemapInnerReferences) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto* probe = child->AddComponent<Probe>();
    auto* holder = root->AddComponent<Holder>();
    holder->speed = 7;
    // Differs from the default 0, so a copy that took this field by mistake would be noticed.
    holder->runtimeOnly = 42;
    holder->probe = probe;
    holder->target = outside;
    holder->anchor = child->transform();

    GameObject* copy = engine::Instantiate(*root);
    auto* copied = copy->GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->speed, 7);
    EXPECT_EQ(copied->runtimeOnly, 0);  // not serialised: the construction default
    ASSERT_NE(copied->probe.get(), nullptr);
    EXPECT_NE(copied->probe.get(), probe);  // the copy's own child
    EXPECT_EQ(copied->probe->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(copied->target.get(), outside);                     // outside the tree: shared
    EXPECT_EQ(copied->anchor.get(), copied->probe->transform());  // a transform inside: the copy's

    // Instantiating through a component copies its whole object and returns the matching component
    // of the copy.
    Holder* viaComponent = engine::Instantiate(*holder);
    EXPECT_EQ(viaComponent->gameObject()->name(), "Root(Clone)");
}

TEST_F(Objects, CopiesArePlacedAsAsked) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* original = GameObject::Create("O");
    original->transform()->SetPosition(Vector3(1, 2, 3));
    // The given pose replaces the original's. A yaw of 90 degrees turns forward from (0, 0, 1) to
    // (1, 0, 0).
    GameObject* a = engine::Instantiate(*original, Vector3(5, 0, 0), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(a->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(a->transform()->forward(), Vector3(1, 0, 0));
    // Without the last argument the original's local numbers are kept: (1, 2, 3) below a parent at
    // (10, 0, 0) is (11, 2, 3) in the world. With true the world position is kept instead, which
    // makes the local one (-9, 2, 3).
    GameObject* local = engine::Instantiate(*original, parent->transform());
    EXPECT_EQ(local->transform()->localPosition(), Vector3(1, 2, 3));
    GameObject* world = engine::Instantiate(*original, parent->transform(), true);
    EXPECT_EQ(world->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(world->transform()->parent(), parent->transform());
}

TEST_F(Objects, TransformsComposeThroughTheHierarchy) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    p->transform()->SetPositionAndRotation(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0));
    p->transform()->SetLocalScale(Vector3(2, 2, 2));
    c->transform()->SetLocalPosition(Vector3(0, 0, 1));
    // Local +z of a parent turned to yaw 90 is world +x, scaled by 2.
    EXPECT_EQ(c->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(c->transform()->InverseTransformPoint(Vector3(3, 0, 0)), Vector3(0, 0, 0));
    // Undoes the parent's steps in reverse: (3, 0, 0) less the position is (2, 0, 0), turned back
    // by 90 degrees it is (0, 0, 2), and divided by the scale (0, 0, 1).
    EXPECT_EQ(p->transform()->InverseTransformPoint(Vector3(3, 0, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(c->transform()->lossyScale(), Vector3(2, 2, 2));
    // Re-parenting keeps the world placement unless told otherwise.
    c->transform()->SetParent(nullptr);
    EXPECT_EQ(c->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(c->transform()->forward(), Vector3(1, 0, 0));
    // With false the local values stay as they are. As a root the child had (3, 0, 0) both locally
    // and in the world, and it keeps that number below the parent, so it moves in the world.
    c->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(c->transform()->localPosition(), Vector3(3, 0, 0));
    // A cycle is refused.
    p->transform()->SetParent(c->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    // LookAt aims in world space: the parent still has a yaw of 90, yet looking along world +z
    // gives a yaw of 0.
    c->transform()->LookAt(c->transform()->position() + Vector3(0, 0, 100));
    EXPECT_NEAR(c->transform()->eulerAngles().y, 0.0f, 1e-3);
}

// Children announced ahead (copies that will join their original's parent) find their place
// ready: placing them grows no list, and later children still find room as usual.
TEST_F(Objects, ExpectedChildrenArePlacedWithoutTakingFromTheHeap) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* first = GameObject::Create("First");
    first->transform()->SetParent(parent->transform());
    std::vector<GameObject*> later;
    for (int i = 0; i < 3; ++i) {
        later.push_back(GameObject::Create("Later"));
        parent->transform()->ExpectChild();
    }
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    for (GameObject* go : later) go->transform()->SetParent(parent->transform());
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    EXPECT_EQ(parent->transform()->childCount(), 4);
    GameObject* extra = GameObject::Create("Extra");
    extra->transform()->SetParent(parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(4), extra->transform());
}

TEST_F(Objects, SiblingOrderAndLookUpsFollowTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* deep = GameObject::Create("Deep");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(root->transform());
    deep->transform()->SetParent(a->transform());
    auto* pb = b->AddComponent<Probe>();
    auto* pd = deep->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pd);  // A's subtree comes before B
    // Look-ups go depth first in sibling order, so moving B to the front changes which Probe is
    // found first.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(root->transform()->Find("A/Deep"), deep->transform());
    EXPECT_EQ(root->transform()->Find("Deep"), nullptr);  // direct children only
    EXPECT_EQ(deep->GetComponentInParent<Probe>(), pd);
    // B stays the first sibling but is now inactive, so plain look-ups pass over it and passing
    // true takes it in again.
    b->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pd);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pb);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), pd);
    EXPECT_EQ(GameObject::Find("Deep"), deep);
    EXPECT_EQ(GameObject::Find("B"), nullptr);  // inactive
    EXPECT_EQ(deep->path(), "Root/A/Deep");
    EXPECT_THROW(root->SetLayer(32), std::out_of_range);
}

namespace {

// Keys are settings of components (hot keys): content files and snapshots name them.
TEST_F(Objects, ALookUpOverATreeAllocatesOnlyItsResult) {
    // Ragdolls and cut pieces look up their bodies and colliders over many objects every kill.
    GameObject* root = GameObject::Create("Root");
    // Each new Bone hangs below the one before, giving a chain 40 deep. This pointer ends at the
    // deepest one, which the search returns last.
    GameObject* parent = root;
    for (int i = 0; i < 40; ++i) {
        GameObject* child = GameObject::Create("Bone");
        child->AddComponent<Probe>();
        child->transform()->SetParent(parent->transform());
        parent = child;
    }
    // Runs once before counting, so that storage a first look-up might set up is not charged to
    // the measured call.
    ASSERT_EQ(root->GetComponentsInChildren<Probe>().size(), 40u);
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    const auto probes = root->GetComponentsInChildren<Probe>(true);
    // One allocation for 40 results means the vector gets its full size at once; growing it step
    // by step would take several.
    EXPECT_EQ(engine::MemoryCounters::allocationCount() - before, 1u);
    ASSERT_EQ(probes.size(), 40u);
    EXPECT_EQ(probes.back()->gameObject(), parent);
}

TEST(KeyCodeEnum, IsReflectedByKeyName) {
    engine::RegisterCoreModule();
    const auto& members = engine::TypeOf<engine::KeyCode>().enumMembers();
    // Members are indexed by enumerator value below, which needs an entry for each value from 0 to
    // Count - 1, in that order.
    ASSERT_EQ(members.size(), size_t(engine::KeyCode::Count));
    EXPECT_EQ(members[size_t(engine::KeyCode::G)].first, "G");
    EXPECT_EQ(members[size_t(engine::KeyCode::LeftCtrl)].first, "LeftCtrl");
    EXPECT_EQ(engine::TypeOf<engine::KeyCode>().fullName(), "engine::KeyCode");
}

}  // namespace
