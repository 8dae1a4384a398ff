// Rigid bodies: transforms driven by the simulation, forces and velocities, kinematic switches,
// the depenetration cap, joints, and loading from content.

#include <fstream>

#include "engine/core/ObjectLifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SpareComponents.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/platform/MemoryCounters.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace physics_test {
namespace {

using engine::ForceMode;

TEST_F(PhysicsTest, ForceModesChangeTheVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        Vector3 expected;  // for (4, 0, 0) on a 2 kg body, after one 0.02 s step
    } cases[] = {
        {ForceMode::Force, {4.0f / 2 * 0.02f, 0, 0}},
        {ForceMode::Acceleration, {4.0f * 0.02f, 0, 0}},
        {ForceMode::Impulse, {2, 0, 0}},
        {ForceMode::VelocityChange, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
        engine::Rigidbody* rb = Body(*ball, false, false);
        rb->mass = 2;
        rb->drag = 0;
        rb->AddForce({4, 0, 0}, c.mode);
        engine_->GetSystem<engine::PhysicsWorld>()->FixedStep(0.02f);
        EXPECT_NEAR(Vector3::Distance(rb->velocity(), c.expected), 0, 1e-4f) << int(c.mode);
        ball->gameObject()->SetActive(false);
    }
}

TEST_F(PhysicsTest, ABodyMadeDynamicAndPushedInOneGoFliesOff) {
    // The slicer's way: a kinematic piece becomes dynamic and gets an impulse in the same frame.
    auto* piece = Box("Piece", {0, 1, 0});
    engine::Rigidbody* rb = Body(*piece, true);
    Step(2);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    rb->isKinematic = false;
    rb->AddForce({2.5f, 1, 0}, ForceMode::Impulse);
    rb->AddTorque({0, 0, 15}, ForceMode::Impulse);
    Step(2);
    EXPECT_GT(rb->velocity().x, 2.0f);
    EXPECT_GT(piece->transform()->position().x, 0.01f);
    EXPECT_GT(rb->angularVelocity().magnitude(), 1.0f);
}

TEST_F(PhysicsTest, ARestingBodyStaysPutWhenTheBodyAboveItInTheHierarchyMovesOff) {
    // A ragdoll piece at rest on the floor, below a body that falls away (its root, with no
    // collider of its own): the resting body is not dragged along with its parent's transform.
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    engine::GameObject* root = Object("Root", {0, 0, 0});
    engine::Rigidbody* rootBody = Body(*root->transform(), true);
    auto* limb = Box("Limb", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    limb->transform()->SetParent(root->transform(), true);
    engine::Rigidbody* limbBody = Body(*limb);
    Step(200);  // settled and asleep
    ASSERT_TRUE(limbBody->IsSleeping());
    const Vector3 rest = limb->transform()->position();
    rootBody->isKinematic = false;
    rootBody->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Step(60);
    EXPECT_LT(root->transform()->position().y, -3.0f);
    EXPECT_LT(Vector3::Distance(limb->transform()->position(), rest), 1e-3f);
}

TEST_F(PhysicsTest, GravityMassAndTeleportsDriveTheTransform) {
    auto* floating = Sphere("Floating", {5, 3, 0}, 0.5f);
    Body(*floating, false, false);
    auto* falling = Sphere("Falling", {0, 10, 0}, 0.5f);
    engine::Rigidbody* rb = Body(*falling);
    Step(30);  // 0.5 s of game time: 25 steps
    EXPECT_TRUE(floating->transform()->position() == Vector3(5, 3, 0));
    const float t = 25 * 0.02f;
    EXPECT_NEAR(falling->transform()->position().y, 10 - 0.5f * 9.81f * t * t, 0.1f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * t, 0.05f);

    // Placing a dynamic body by code moves it there and keeps it falling from there.
    falling->transform()->SetPosition({0, 50, 0});
    Step(1);
    EXPECT_GT(falling->transform()->position().y, 49.0f);
}

TEST_F(PhysicsTest, TheDepenetrationCapMakesOverlappingBodiesPartSlowly) {
    float gap[2];
    for (int slow = 0; slow < 2; ++slow) {
        auto* a = Box("A", {100.0f * slow, 0, 0});
        auto* b = Box("B", {100.0f * slow + 0.5f, 0, 0});
        engine::Rigidbody* ra = Body(*a, false, false);
        engine::Rigidbody* rb = Body(*b, false, false);
        if (slow) ra->maxDepenetrationVelocity = rb->maxDepenetrationVelocity = 0.1f;
        Step(30);  // 0.5 s
        gap[slow] = b->transform()->position().x - a->transform()->position().x;
    }
    EXPECT_GT(gap[0], 0.95f);  // pushed fully apart
    // At 0.1 units per second each, the two separate by at most 0.1 in half a second.
    EXPECT_LT(gap[1], 0.5f + 0.11f);
    EXPECT_GT(gap[1], 0.5f);
}

TEST_F(PhysicsTest, ACharacterJointHoldsAndLimitsAHangingLimb) {
    const Limb limb = HangingLimb();
    engine::GameObject* arm = limb.arm;
    engine::CharacterJoint* joint = limb.joint;
    joint->axis = {1, 0, 0};       // twist along the arm
    joint->swingAxis = {0, 0, 1};  // swing 1 about the forward axis: the arm drops
    joint->swing1Limit = 30;
    joint->swing2Limit = 30;

    Step(120);
    const engine::Transform* t = arm->transform();
    // Still attached at the shoulder.
    EXPECT_NEAR(Vector3::Distance(t->TransformPoint({-1, 0, 0}), {0, 5, 0}), 0, 0.05f);
    // Hanging no lower than its 30 degree swing limit allows.
    const float drop = Vector3::Angle(t->right(), {1, 0, 0});
    EXPECT_GT(drop, 20.0f);
    EXPECT_LT(drop, 36.0f);
}

// A copy made ahead (a cut's piece) sets its bodies' and joints' state aside: they join the world
// without allocating, and act as any other.
TEST_F(PhysicsTest, TheBodiesAndJointsOfACopyMadeAheadJoinTheWorldWithoutAllocating) {
    const Limb limb = HangingLimb();
    engine::GameObject* arm = limb.arm;
    limb.body->SetEnabled(false);  // the copy joins with them off, to be switched on below
    limb.joint->SetEnabled(false);
    Step(1);
    engine::PhysicsWorld& world = *engine::PhysicsWorld::TryCurrent();
    engine::GameObject* spare = engine::InstantiateDetached(*arm);
    engine::GameObject* unused = engine::InstantiateDetached(*arm);
    engine::PlaceDetached(*spare, nullptr);
    auto* body = spare->GetComponent<engine::Rigidbody>();
    auto* copiedJoint = spare->GetComponent<engine::CharacterJoint>();
    const int bodies = world.bodyCount();
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    body->SetEnabled(true);
    copiedJoint->SetEnabled(true);
    EXPECT_EQ(engine::MemoryCounters::allocationCount() - before, 0u);
    EXPECT_EQ(world.bodyCount(), bodies + 1);
    engine::DestroyImmediate(unused);  // never placed: its state goes with it
    Step(120);
    EXPECT_NEAR(Vector3::Distance(spare->transform()->TransformPoint({-1, 0, 0}), {0, 5, 0}), 0,
                0.05f);
    // What it saves: a body without state set aside allocates when it joins.
    const std::uint64_t unprepared = engine::MemoryCounters::allocationCount();
    arm->GetComponent<engine::Rigidbody>()->SetEnabled(true);
    EXPECT_GT(engine::MemoryCounters::allocationCount(), unprepared);
}

// A crew member's ragdoll waits with its colliders off until the cut switches them on: set aside
// ahead, as the crew member in the scene (SetAsideStorageUnder) or as its copy made ahead, they
// join the world and their bones' bodies without allocating, and collide as any other.
TEST_F(PhysicsTest, RagdollCollidersSetAsideJoinTheWorldWithoutAllocating) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* crew = Object("Crew", {0, 1, 0});
    engine::GameObject* bone = Object("Bone", {0, 1, 0});
    bone->transform()->SetParent(crew->transform(), true);
    Body(*bone->transform(), true);
    for (Vector3 size : {Vector3{0.3f, 0.3f, 0.3f}, Vector3{0.2f, 0.6f, 0.2f}}) {
        auto* part = bone->AddComponent<engine::BoxCollider>();
        part->size = size;
        part->SetEnabled(false);
    }
    Step(1);
    engine::PhysicsWorld& world = *engine::PhysicsWorld::TryCurrent();
    std::vector<engine::Collider*> parts;
    const auto fall = [&](engine::GameObject& root) {
        engine::Transform* b = root.transform()->GetChild(0);
        b->gameObject()->GetComponentsInChildren(parts, true);
        const int colliders = world.colliderCount();
        const std::uint64_t before = engine::MemoryCounters::allocationCount();
        for (engine::Collider* c : parts) c->SetEnabled(true);
        b->GetComponent<engine::Rigidbody>()->isKinematic = false;
        world.SyncTransforms();
        const std::uint64_t allocations = engine::MemoryCounters::allocationCount() - before;
        EXPECT_EQ(world.colliderCount(), colliders + 2);
        Step(1);
        return allocations;
    };
    engine::GameObject* copy = engine::InstantiateDetached(*crew);
    world.SetAsideStorageUnder(*crew);
    world.SetAsideStorageUnder(*crew);  // again: nothing more is set aside
    // What it saves: a ragdoll without state set aside allocates when it falls (and the engine's
    // own lists, of behaviours to start and of query shapes, find their room).
    engine::GameObject* unprepared = engine::Instantiate(*crew);
    unprepared->transform()->SetPosition({-3, 1, 0});
    Step(1);
    EXPECT_GT(fall(*unprepared), 0u);
    EXPECT_EQ(fall(*crew), 0u);
    engine::PlaceDetached(*copy, nullptr);
    copy->transform()->SetPosition({3, 1, 0});
    Step(1);
    EXPECT_EQ(fall(*copy), 0u);
    Step(100);
    for (engine::GameObject* root : {crew, copy})
        EXPECT_NEAR(root->transform()->GetChild(0)->position().y, 0.3f, 0.05f) << root->name();
}

// Components a cut adds (a piece's Rigidbody, its trigger) are taken from spares made ahead: the
// adding allocates nothing, the spare takes the id a component made then would, and it acts as one.
TEST_F(PhysicsTest, SpareComponentsAreAddedWithoutAllocating) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    engine::SpareComponents::SetAside<engine::Rigidbody>(1);
    engine::SpareComponents::SetAside<engine::BoxCollider>(2);
    EXPECT_EQ(engine::SpareComponents::count<engine::BoxCollider>(), 2u);
    engine::GameObject* piece = Object("Piece", {0, 2, 0});
    // Room in its list of components and in the engine's behaviours: components came and went.
    // (The engine swaps its lists of behaviours to start each frame: both have grown.)
    for (int frame = 0; frame < 2; ++frame) {
        for (int i = 0; i < 2; ++i) piece->AddComponent<ContactCounter>();
        Step(1);
    }
    for (auto* c : piece->GetComponents<ContactCounter>()) engine::DestroyImmediate(c);
    Step(1);
    const int idBefore = engine::GameObject::Create("Later")->transform()->GetInstanceID();
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    auto* rb = piece->AddComponent<engine::Rigidbody>();
    auto* box = piece->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(engine::MemoryCounters::allocationCount() - before, 0u);
    EXPECT_EQ(rb->GetInstanceID(), idBefore + 1);
    EXPECT_EQ(box->GetInstanceID(), idBefore + 2);
    EXPECT_EQ(engine::SpareComponents::count<engine::Rigidbody>(), 0u);
    EXPECT_EQ(engine::SpareComponents::count<engine::BoxCollider>(), 1u);
    EXPECT_NE(Object("Other", {5, 2, 0})->AddComponent<engine::Rigidbody>(), nullptr)
        << "none left: a new one is made";
    box->size = {0.5f, 0.5f, 0.5f};
    Step(100);
    EXPECT_NEAR(piece->transform()->position().y, 0.25f, 0.05f);
    // The spare left over goes with the engine, giving back what it set aside in the world.
    engine_.reset();
    EXPECT_EQ(engine::SpareComponents::count<engine::BoxCollider>(), 0u);
}

TEST_F(PhysicsTest, AnimatedBonesWithoutCollidersKeepTheVelocityOfTheirMoves) {
    // A living ragdoll's bones: kinematic, no collider, jointed to one another. The physics may
    // leave them out of its steps, but what they report and hand on stays what their moves make.
    engine::PhysicsWorld& world = engine_->GetOrAddSystem<engine::PhysicsWorld>();
    engine::GameObject* hips = Object("Hips", {0, 1, 0});
    engine::Rigidbody* hipsBody = Body(*hips->transform(), true);
    engine::GameObject* leg = Object("Leg", {0, 0.5f, 0});
    leg->transform()->SetParent(hips->transform(), true);
    engine::Rigidbody* legBody = Body(*leg->transform(), true);
    leg->AddComponent<engine::CharacterJoint>()->connectedBody = hipsBody;
    // A hanging limb on an animated anchor: the anchor must keep dragging it.
    engine::GameObject* anchor = Object("Anchor", {0, 5, 5});
    engine::Rigidbody* anchorBody = Body(*anchor->transform(), true);
    auto* limb = Box("Limb", {0, 4, 5}, {0.2f, 1, 0.2f});
    Body(*limb);
    auto* hold = limb->gameObject()->AddComponent<engine::CharacterJoint>();
    hold->connectedBody = anchorBody;
    hold->anchor = {0, 0.5f, 0};

    // Walking at 1 m/s and turning at 1 rad/s, one fixed step at a time.
    for (int i = 1; i <= 60; ++i) {
        hips->transform()->SetPositionAndRotation(
            {0.02f * float(i), 1, 0},
            engine::Quaternion::AngleAxis(0.02f * float(i) * engine::Mathf::Rad2Deg, {0, 1, 0}));
        anchor->transform()->SetPosition({0.02f * float(i), 5, 5});
        world.FixedStep(0.02f);
    }
    EXPECT_NEAR(Vector3::Distance(hipsBody->velocity(), {1, 0, 0}), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(hipsBody->angularVelocity(), {0, 1, 0}), 0, 1e-3f);
    EXPECT_GT(limb->transform()->position().x, 0.7f) << "dragged along by its anchor";

    // The kill: the bones get their colliders and fall as a ragdoll, carrying on their motion.
    for (engine::Rigidbody* bone : {hipsBody, legBody}) {
        bone->gameObject()->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        bone->isKinematic = false;
    }
    world.FixedStep(0.02f);
    EXPECT_NEAR(hipsBody->velocity().x, 1, 1e-3f);
    EXPECT_LT(hipsBody->velocity().y, 0);
}

TEST_F(PhysicsTest, ATumblingRagdollIsNotRebuiltForTheNoiseOfItsPoseReadBack) {
    // A dead crew member's bones: a limb body under another body in the hierarchy, both simulated,
    // with sight rays cast between steps (each cast syncs what moved). Reading the poses back
    // through the hierarchy leaves float noise in where each collider sits within its body.
    // Some way from the origin, as in a level, where a float's step is a few tenths of a micron.
    Box("Floor", {30, -0.5f, 20}, {20, 1, 20});
    auto* hips = Box("Hips", {30, 2, 20}, {0.4f, 0.3f, 0.3f});
    Body(*hips);
    hips->transform()->SetEulerAngles({10, 30, 5});
    engine::GameObject* leg = Object("Leg", {30.3f, 1.4f, 20});
    leg->transform()->SetParent(hips->transform());
    leg->transform()->SetLocalEulerAngles({170, 12, -3});
    auto* capsule = leg->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.1f;
    capsule->height = 0.8f;
    capsule->center = {0.02f, -0.2f, 0.01f};
    Body(*capsule);
    auto* joint = leg->AddComponent<engine::CharacterJoint>();
    joint->connectedBody = hips->attachedRigidbody();
    joint->anchor = {0, 0.4f, 0};
    Step(2);
    auto& world = *engine_->GetSystem<engine::PhysicsWorld>();
    const int rebuilds = world.bodyRebuilds();
    engine::RaycastHit hit;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        engine::Physics::Raycast({35, 0.5f, 20}, {-1, 0, 0}, hit);
    }
    EXPECT_EQ(world.bodyRebuilds(), rebuilds);
    EXPECT_LT(hips->transform()->position().y, 1.0f) << "it fell";
}

TEST_F(PhysicsTest, PhysicsComponentsLoadFromAScene) {
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Floor"},
           {"position", {0, -0.5, 0}},
           {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {20, 1, 20}}}}}}}},
          {{"name", "Crate"},
           {"position", {0, 3, 0}},
           {"layer", 8},
           {"components",
            {{{"type", "BoxCollider"}, {"fields", {{"center", {0, 0, 0}}, {"isTrigger", false}}}},
             {{"type", "Rigidbody"}, {"fields", {{"mass", 3}, {"isKinematic", false}}}}}}}}}};
    std::filesystem::create_directories(content_.path() / "scenes");
    std::ofstream(content_.path() / "scenes.json") << R"({"scenes": ["scenes/Test.scene.json"]})";
    std::ofstream(content_.path() / "scenes/Test.scene.json") << scene.dump();
    engine_->Start(0);
    Step(120);
    engine::GameObject* crate = engine::GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(crate->GetComponent<engine::Rigidbody>()->mass, 3.0f);
    EXPECT_EQ(engine::Physics::OverlapSphere({0, 0.5f, 0}, 0.1f, 1 << 8).size(), 1u);
}

}  // namespace
}  // namespace physics_test
