// Trigger entries and collision entries: once per new contact, on both objects, and only between
// the kinds of bodies that report them.

#include "tests/engine/physics/PhysicsFixtures.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ATriggerEntryIsReportedOnceToBothObjects) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* volume = Box("Volume", {0, 1, 0}, {4, 2, 4});
    volume->isTrigger = true;
    auto* ball = Sphere("Ball", {0, 4, 0}, 0.5f);
    Body(*ball);
    ContactCounter* onVolume = Counter(*volume);
    ContactCounter* onBall = Counter(*ball);

    Step(180);  // falls in, comes to rest on the floor inside the volume
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(onVolume->triggerEnters, 1);
    EXPECT_EQ(onBall->triggerEnters, 1);
    EXPECT_EQ(onVolume->others, std::vector<std::string>{"Ball"});
    EXPECT_EQ(onBall->others, (std::vector<std::string>{"Volume", "Floor"}));
    EXPECT_EQ(onBall->collisionEnters, 1);  // the floor
    EXPECT_EQ(onVolume->collisionEnters, 0);
}

TEST_F(PhysicsTest, ACollisionEntryIsReportedOnceWithTheOtherSide) {
    auto* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("Crate", {0, 2, 0});
    engine::Rigidbody* rb = Body(*crate);
    ContactCounter* onFloor = Counter(*floor);
    ContactCounter* onCrate = Counter(*crate);

    Step(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    ASSERT_EQ(onCrate->collisionEnters, 1);
    ASSERT_EQ(onFloor->collisionEnters, 1);
    const engine::Collision& c = onCrate->lastCollision;
    EXPECT_EQ(c.collider, floor);
    EXPECT_EQ(c.gameObject, floor->gameObject());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount, 0);
    EXPECT_NEAR(Vector3::Distance(c.contacts[0].normal, {0, 1, 0}), 0, 1e-3f);
    EXPECT_EQ(c.contacts[0].thisCollider, crate);
    // It hit the floor falling: the crate moved down relative to it.
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    EXPECT_EQ(onFloor->lastCollision.rigidbody, rb);
    EXPECT_NEAR(Vector3::Distance(onFloor->lastCollision.contacts[0].normal, {0, -1, 0}), 0, 1e-3f);
}

TEST_F(PhysicsTest, AKinematicBodyMovedByCodeTriggersEveryTimeItEntersAgain) {
    auto* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->isTrigger = true;
    ContactCounter* onVolume = Counter(*volume);
    auto* player = Box("Player", {-5, 0, 0});
    Body(*player, true);
    ContactCounter* onPlayer = Counter(*player);
    // A static collider walked through the volume by code reports nothing: no rigid body.
    auto* prop = Box("Prop", {0, 0, -5});

    for (int pass = 0; pass < 3; ++pass) {
        player->transform()->SetPosition({0, 0, 0});
        prop->transform()->SetPosition({0, 0, 0.5f});
        Step(3);
        player->transform()->SetPosition({-5, 0, 0});
        prop->transform()->SetPosition({0, 0, -5});
        Step(3);
    }
    EXPECT_EQ(onVolume->triggerEnters, 3);
    EXPECT_EQ(onPlayer->triggerEnters, 3);
    EXPECT_EQ(onPlayer->collisionEnters, 0);  // kinematic against static: no collision

    // Re-enabling a collider that is already inside is a new entry.
    player->transform()->SetPosition({0, 0, 0});
    Step(3);
    player->SetEnabled(false);
    Step(2);
    player->SetEnabled(true);
    Step(2);
    EXPECT_EQ(onVolume->triggerEnters, 5);
}

TEST_F(PhysicsTest, ATriggerOnAChildOfABodyTellsTheBodysObjectToo) {
    engine::GameObject* victim = Object("Victim", {3, 0, 0}, 8);
    Body(*victim->transform(), true);
    ContactCounter* onVictim = victim->AddComponent<ContactCounter>();
    engine::GameObject* sense = Object("KillTrigger", {3, 0, 0}, 8);
    sense->transform()->SetParent(victim->transform());
    auto* volume = sense->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    auto* player = Box("Player", {0, 0, 0}, Vector3::one(), 7);
    Body(*player, true);
    ContactCounter* onPlayer = Counter(*player);

    victim->transform()->SetPosition({0.5f, 0, 0});  // the trigger moves with its body
    Step(3);
    EXPECT_EQ(onVictim->triggerEnters, 1);
    EXPECT_EQ(onPlayer->triggerEnters, 1);
    EXPECT_EQ(onPlayer->others, std::vector<std::string>{"KillTrigger"});
}

// Objects at rest sleep and Bullet skips their pairs; whatever is moved or made after a long
// rest is awake again, so that nothing it touches goes unnoticed.
TEST_F(PhysicsTest, ThingsMovedOrMadeAfterALongRestStillMeetWhatSleeps) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    engine::Rigidbody* rb = Body(*ball);
    ContactCounter* onBall = Counter(*ball);
    auto* volume = Box("Volume", {6, 1, 0}, {2, 2, 2});
    volume->isTrigger = true;
    auto* pusher = Box("Pusher", {-6, 0.5f, 0});
    Body(*pusher, true);
    Step(400);
    ASSERT_TRUE(rb->IsSleeping());
    const int entersAtRest = onBall->triggerEnters;

    volume->transform()->SetPosition({0, 1, 0});  // a resting trigger moved onto a sleeping body
    Step(3);
    EXPECT_EQ(onBall->triggerEnters, entersAtRest + 1);

    auto* late = Sphere("LateVolume", {0, 0.5f, 0}, 1);  // made around it
    late->isTrigger = true;
    Step(3);
    EXPECT_EQ(onBall->triggerEnters, entersAtRest + 2);

    for (int frame = 0; frame < 60; ++frame) {  // a resting kinematic body pushed through it
        pusher->transform()->SetPosition({-6 + frame * 0.2f, 0.5f, 0});
        Step();
    }
    EXPECT_GT(ball->transform()->position().x, 1.0f);
}

}  // namespace
}  // namespace physics_test
