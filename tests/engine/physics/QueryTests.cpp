// Ray, sphere and sweep queries: nearest hits and their data, masks, triggers, skipped colliders,
// bad input, moved and re-parented colliders, and mesh colliders.

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Mesh.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/NearbyRaycaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryShape.h"
#include "engine/platform/Random.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;

// For distances that follow exactly from simple shapes; sweeps and mesh hulls are compared with
// looser tolerances below.
constexpr float kTol = 1e-4f;

TEST_F(PhysicsTest, RaycastReportsTheNearestHitOnTheMaskedLayers) {
    auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 1}, 0);
    auto* victim = Box("Victim", {0, 0, 10}, {1, 1, 1}, 8);

    RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: the wall's near face
    // is at 5 - 0.5 = 4.5, not 2.25.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider.get(), wall);
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    EXPECT_TRUE(hit.point == Vector3(0, 0, 4.5f));
    EXPECT_TRUE(hit.normal == Vector3(0, 0, -1));
    EXPECT_EQ(hit.gameObject(), wall->gameObject());

    // With only layer 8 in the mask the ray passes through the wall on layer 0 and reaches the
    // victim's face at 10 - 0.5 = 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider.get(), victim);
    EXPECT_NEAR(hit.distance, 9.5f, kTol);

    // An empty mask selects no layer, so nothing can be hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 0));
    // Too short to reach the wall.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
}

TEST_F(PhysicsTest, RaysMeetRotatedBoxesSpheresAndCapsulesExactly) {
    auto* box = Box("Diamond", {10, 0, 0}, {2, 2, 2});
    // Seen from above, the turned box has the outline |x - 10| + |z| = sqrt(2). A ray along +x at
    // z = 0.3 therefore meets it at 10 + 0.3 - sqrt(2), about 8.886, on the face whose normal
    // points to -x and +z.
    box->transform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
    Sphere("Ball", {0, 0, 10}, 1.5f);
    auto* capsule = Object("Pillar", {-10, 0, 0})->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    // The height includes both caps, so the top is at y = 2 and a ray coming down from y = 10
    // travels 8.
    capsule->height = 4;
    auto* lying = Object("Log", {0, 0, -10})->AddComponent<engine::CapsuleCollider>();
    lying->direction = 0;  // along x: its end cap faces a ray along x
    lying->radius = 0.5f;
    // Half the height is 1.5, so the end cap is at x = 1.5 and a ray from x = 5 travels 3.5.
    lying->height = 3;

    struct Case {
        Vector3 origin, direction;
        // Also printed on failure to tell which case went wrong.
        float distance;
        Vector3 normal;
    } cases[] = {
        // The box turned 45 degrees shows the ray a corner; just beside it, a slanted face.
        {{0, 0, 0.3f}, {1, 0, 0}, 10.3f - std::sqrt(2.0f), Vector3(-1, 0, 1).normalized()},
        {{0, 0, 0}, {0, 0, 1}, 8.5f, {0, 0, -1}},
        // The capsule's side, then its top cap from above.
        {{0, 0, 0}, {-1, 0, 0}, 9.5f, {1, 0, 0}},
        {{-10, 10, 0}, {0, -1, 0}, 10 - 2.0f, {0, 1, 0}},
        // Along the lying capsule's axis, onto its end cap.
        {{5, 0, -10}, {-1, 0, 0}, 5 - 1.5f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.distance;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-3f) << c.distance;
        // The hit point must agree with the distance: walking that far along the normalised
        // direction has to end at the same place.
        EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.normalized() * c.distance),
                    0, 1e-3f);
    }
}

// Bad input gives an empty answer, not an error: a zero or NaN direction, a negative length and a
// negative radius all find nothing, even where a valid query would meet the crate.
TEST_F(PhysicsTest, BadRaysAndRaysFromInsideFindNothing) {
    Box("Crate", {0, 0, 5}, {2, 2, 2});
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {nan, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, 1}));  // starts inside the crate
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
    // The centre is inside the crate, so the negative radius alone accounts for the empty result.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1.0f).empty());
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, -0.5f, {0, 0, 1}, 10).empty());
    // A zero direction is refused even with a positive length. A zero length with a real direction
    // is valid, as the zero-length sweep test below shows.
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 0}, 10).empty());
}

TEST_F(PhysicsTest, RaycastAllListsEveryColliderNearestFirst) {
    // Created out of distance order, so that results sorted by creation would fail the checks.
    auto* far = Box("Far", {0, 0, 9});
    auto* near = Box("Near", {0, 0, 3});
    auto* mid = Sphere("Mid", {0, 0, 6}, 0.5f);

    const auto hits = Physics::RaycastAll(engine::Ray({0, 0, 0}, {0, 0, 1}), 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.get(), near);
    EXPECT_EQ(hits[1].collider.get(), mid);
    EXPECT_EQ(hits[2].collider.get(), far);
    EXPECT_NEAR(hits[1].distance, 5.5f, kTol);

    // A buffer too small keeps the nearest ones.
    RaycastHit buffer[2];
    // The return value is the number of entries written, 2, and not the 3 colliders along the ray.
    EXPECT_EQ(Physics::RaycastNonAlloc(engine::Ray({0, 0, 0}, {0, 0, 1}), buffer, 20), 2);
    EXPECT_EQ(buffer[0].collider.get(), near);
    EXPECT_EQ(buffer[1].collider.get(), mid);
}

TEST_F(PhysicsTest, TriggersAreReportedAsTheQueryAsks) {
    auto* volume = Box("Volume", {0, 0, 5});
    volume->isTrigger = true;
    RaycastHit hit;
    // With no trigger argument the query follows the global setting, which starts out as hitting
    // triggers.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_EQ(
        Physics::OverlapSphere({0, 0, 5}, 1, Physics::kAllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        0u);
    // This changes what a query without a trigger argument does; the explicit Collide below still
    // overrides it.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNotFound) {
    auto* a = Box("A", {0, 0, 3});
    auto* b = Box("B", {0, 0, 6});
    // Neither this nor the calls below are followed by a step or a sync: enabling and activating
    // count for the very next query.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The sphere covers z from 2.5 to 6.5 and would touch both boxes if they were still in the
    // scene.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4.5f}, 2).empty());
    b->gameObject()->SetActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), b);
    a->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), a);
}

// The collider sits on a child and the body on its parent. The hit keeps the child's collider,
// while its game object and transform are those of the body, so code that looks for components on
// the hit object starts at the victim.
TEST_F(PhysicsTest, AHitNamesTheRigidBodysObjectWhenTheColliderBelongsToOne) {
    engine::GameObject* victim = Object("Victim", {0, 0, 5}, 8);
    auto* rb = victim->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    engine::GameObject* spine = Object("Spine", {0, 0, 5}, 8);
    spine->transform()->SetParent(victim->transform());
    auto* bone = spine->AddComponent<engine::CapsuleCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), bone);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.gameObject(), victim);
    EXPECT_EQ(hit.transform(), victim->transform());
    EXPECT_EQ(bone->attachedRigidbody(), rb);
}

// The hearing of a death: a sweep of radius 13 and length 0 reports exactly the colliders within
// 13 units of the victim (to their surface), on the masked layer, walls or not.
TEST_F(PhysicsTest, AZeroLengthSweepReportsExactlyTheInitialOverlaps) {
    const Vector3 dead(0, 1, 0);
    Box("Wall", {0, 1, 5}, {20, 3, 0.5f}, 0);
    // Places an upright capsule so that its surface, not its centre, is the given distance away:
    // the centre goes 0.5 further out, which is the radius. At 12.9 the surface is within the
    // sweep's 13 units, at 13.5 it is not.
    auto capsule = [&](const char* name, float surfaceDistance) {
        auto* c = Object(name, dead + Vector3(0, 0, surfaceDistance + 0.5f), 8)
                      ->AddComponent<engine::CapsuleCollider>();
        c->radius = 0.5f;
        return c;
    };
    auto* hears = capsule("Near", 12.9f);
    capsule("Far", 13.5f);
    Box("Crate", dead + Vector3(3, 0, 0), Vector3::one(), 0);  // near, but not on layer 8

    const auto hits = Physics::SphereCastAll(dead, 13, {0, 0, 1}, 0, 1 << 8);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider.get(), hears);
    // Compared exactly: an initial overlap reports zero itself, not a small computed distance.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].gameObject()->name(), "Near");

    // The plain overlap query has to agree with the zero-length sweep on the same sphere and mask.
    const auto overlaps = Physics::OverlapSphere(dead, 13, 1 << 8);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0], hears);
}

TEST_F(PhysicsTest, ASweepListsInitialOverlapsFirstThenWhatItMeetsNearestFirst) {
    // Spans z from 0.3 to 1.3, so the sphere of radius 0.5 already overlaps it at the origin.
    auto* start = Box("Start", {0, 0, 0.8f});
    auto* far = Box("Far", {0, 0, 10});
    auto* near = Sphere("Near", {0, 0, 5}, 1);
    // Its nearest side is at x = 4.5, far outside the 0.5 wide path of the sweep.
    Box("Aside", {5, 0, 5});

    const auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.get(), start);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider.get(), near);
    // The sweep's distance is how far the sphere's centre travels: it touches the ball when the
    // centres are 0.5 + 1 apart, at 5 - 1.5 = 3.5. The far box is met at 9.5 - 0.5 = 9.
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-2f);
    EXPECT_EQ(hits[2].collider.get(), far);
    EXPECT_NEAR(hits[2].distance, 9.0f, 1e-2f);

    RaycastHit nearest;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, nearest, 20));
    // The single-hit sweep passes over what it overlaps at the start, unlike SphereCastAll, so the
    // answer is the ball and not the start box.
    EXPECT_EQ(nearest.collider.get(), near);
}

TEST_F(PhysicsTest, QueriesFollowCollidersThatCodeMovesReparentsOrRelayers) {
    auto* crate = Box("Crate", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    crate->transform()->SetPosition({0, 0, 8});
    // Makes the move visible to queries within the same frame, without running a step.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, kTol);

    // Moves are picked up at the next frame without being asked for.
    engine::GameObject* cart = Object("Cart", {0, 0, 0});
    // The cart stands at the origin, so the crate stays at z = 8 when parented; moving the cart by
    // 2 then carries it to 10, with its near face at 9.5.
    crate->transform()->SetParent(cart->transform());
    cart->transform()->SetPosition({0, 0, 2});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTol);

    // Layer changes count at once (a victim put on the dead layer).
    crate->gameObject()->SetLayer(10);
    // Asked straight after the layer change, with no sync or step in between.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 10));
}

// Static colliders are kept in a tree that is costly to rebuild on every move. A collider that
// keeps moving leaves the tree and is still found by queries, then rejoins it once it has rested;
// the build counter shows that each change costs one rebuild.
TEST_F(PhysicsTest, AStaticColliderThatKeepsMovingIsFoundWithoutRebuildingTheStaticScene) {
    Box("Wall", {0, 0, 20}, {10, 10, 1});
    auto* walker = Box("Walker", {0, 0, 5});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // the tree is built
    auto& world = *engine_->GetSystem<engine::PhysicsWorld>();
    // Taken after the first raycast, so that the initial build is not counted.
    const int builds = world.staticTreeBuilds();
    for (int frame = 0; frame < 100; ++frame) {
        // Moves from z = 5 to 9.95 over the loop and stays in front of the wall at 20, so the
        // walker has to be the nearest hit in every frame.
        walker->transform()->SetPosition({0, 0, 5 + frame * 0.05f});
        Step();
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        ASSERT_EQ(hit.collider.get(), walker) << frame;
        ASSERT_NEAR(hit.distance, 4.5f + frame * 0.05f, kTol) << frame;
    }
    EXPECT_LE(world.staticTreeBuilds(), builds + 1);  // left the tree once
    // Standing still, it goes back into the tree and is found there.
    Step(200);
    // One build for leaving and one for coming back, with none for the frames in between.
    EXPECT_EQ(world.staticTreeBuilds(), builds + 2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), walker);
    // The walker is in the tree again by now, so this also checks that an inactive collider held
    // there no longer blocks the ray to the wall.
    walker->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get()->gameObject()->name(), "Wall");
}

// The caller owns the mesh. Colliders are handed its raw pointer, so it has to stay alive for as
// long as they are queried.
std::unique_ptr<engine::Mesh> CubeMesh() {
    // A unit cube, front faces wound clockwise seen from outside.
    auto mesh = std::make_unique<engine::Mesh>();
    // Corners 0 to 3 lie on the z = -0.5 side and 4 to 7 on the z = 0.5 side, in the same order
    // around each.
    const Vector3 v[8] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f},
                          {-.5f, .5f, -.5f},  {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                          {.5f, .5f, .5f},    {-.5f, .5f, .5f}};
    // Two triangles per face, in the order -z, +z, -x, +x, +y, -y. The first, 0 3 2, goes from
    // bottom left to top left to top right as seen from -z, which is clockwise.
    const std::uint32_t t[36] = {0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3,
                                 1, 2, 6, 1, 6, 5, 3, 7, 6, 3, 6, 2, 0, 1, 5, 0, 5, 4};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateBounds();
    return mesh;
}

TEST_F(PhysicsTest, MeshCollidersAreHitConvexOrNot) {
    auto mesh = CubeMesh();
    for (bool convex : {false, true}) {
        auto* mc =
            Object(convex ? "Hull" : "Tris", {0, 0, 5})->AddComponent<engine::MeshCollider>();
        mc->sharedMesh = mesh.get();
        mc->convex = convex;
        // The scale doubles the unit cube, so it spans z from 4 to 6 and the ray should hit at 4.
        mc->transform()->SetLocalScale({2, 2, 2});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << convex;
        EXPECT_EQ(hit.collider.get(), mc);
        // The hull carries a collision margin of 0.01.
        EXPECT_NEAR(hit.distance, 4.0f, 0.02f) << convex;
        EXPECT_NEAR(Vector3::Distance(hit.normal, {0, 0, -1}), 0, 1e-2f);
        // The near face is 0.5 from the sphere's centre. Radii of 0.6 and 0.4 fall on either side
        // of that with room to spare for the hull's margin.
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 0.6f).size(), 1u) << convex;
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3.5f}, 0.4f).empty()) << convex;
        // The ray runs through the diagonal shared by the two front triangles and on through the
        // back face, yet a collider is listed once.
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
        // Takes the first collider out of the way, since the second one stands in the same place.
        mc->gameObject()->SetActive(false);
    }
}

// Shapes of three layers in a row along the ray, and a mesh collider on a fourth, behind them:
// each query sees the nearest shape of the layers it asks for, however they are interleaved,
// and a mesh collider moved to another layer mid-frame is looked for there.
TEST_F(PhysicsTest, QueriesSeeExactlyTheLayersTheyAskForAmongInterleavedShapes) {
    const int layers[3] = {0, 8, 9};
    // Centres run from z = 2 to 60 in steps of 2, with ten boxes per layer: layer 0 at 2, 8 and so
    // on, layer 8 at 4, 10 and so on, layer 9 at 6, 12 and so on. The nearest face of a layer is
    // its first centre less 0.5.
    for (int i = 0; i < 30; ++i)
        Box("Box" + std::to_string(i), {0, 0, 2.0f + 2.0f * float(i)}, {1, 1, 1}, layers[i % 3]);
    auto mesh = CubeMesh();
    auto* hull = Object("Hull", {0, 0, 70})->AddComponent<engine::MeshCollider>();
    hull->sharedMesh = mesh.get();
    hull->gameObject()->SetLayer(12);
    Step();
    struct Case {
        int mask;
        float nearest;  // distance to the first face hit; < 0: nothing
        // How many colliders a ray of length 100 passes through: 10 for each box layer asked for,
        // and 31 for all layers, the 30 boxes and the hull.
        size_t all;
    };
    const Case cases[] = {{1 << 0, 1.5f, 10},
                          {1 << 8, 3.5f, 10},
                          {1 << 9, 5.5f, 10},
                          {(1 << 8) | (1 << 9), 3.5f, 20},
                          {1 << 12, 69.5f, 1},
                          {1 << 3, -1, 0},
                          {Physics::kAllLayers, 1.5f, 31}};
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask);
        EXPECT_EQ(found, c.nearest >= 0) << c.mask;
        if (found) {
            EXPECT_NEAR(hit.distance, c.nearest, 0.02f) << c.mask;
        }
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask).size(), c.all) << c.mask;
    }
    // The sphere covers z from 4.4 to 9.6, which reaches the box ending at 4.5 and the one
    // starting at 9.5. The boxes at 6 and 8 are inside it too, but on other layers.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 2.6f, 1 << 8).size(), 2u);  // at 4 and 10
    hull->gameObject()->SetLayer(8);
    // Starts at z = 60, past the last box on layer 8 at 58, so that the hull is the one thing the
    // second ray can find there.
    EXPECT_FALSE(Physics::Raycast({0, 0, 60}, {0, 0, 1}, 100, 1 << 12));
    EXPECT_TRUE(Physics::Raycast({0, 0, 60}, {0, 0, 1}, 100, 1 << 8));
}

TEST_F(PhysicsTest, AMeshColliderWithoutAMeshLogsAndStaysInert) {
    int warnings = 0;
    // Counts warnings that mention the object's name, so unrelated log output does not matter. The
    // listener refers to a local variable and must be removed before the test returns; the checks
    // in between are all EXPECT, which do not leave early.
    const int listener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Warning && e.message.find("Empty") != std::string::npos)
            ++warnings;
    });
    auto* mc = Object("Empty", {0, 0, 5})->AddComponent<engine::MeshCollider>();
    auto* rb = Body(*mc);
    Step(10);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1).empty());
    EXPECT_EQ(warnings, 1);             // once, not every step
    EXPECT_LT(rb->position().y, 0.0f);  // the body itself still falls

    auto mesh = CubeMesh();
    mc->sharedMesh = mesh.get();
    mc->convex = true;
    // Kinematic, so that the body stays where it is put next instead of falling on; it has left z
    // = 5 at y = 0 by now.
    rb->isKinematic = true;
    rb->transform()->SetPosition({0, 0, 5});
    // A mesh assigned after the warning is picked up at the next step, so an inert collider can
    // still come to life.
    Step();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    engine::Log::RemoveListener(listener);
}

namespace nearby {

// Whether two answers to one ray are the same answer.
void ExpectSameHit(bool nearbyFound, const RaycastHit& nearby, bool worldFound,
                   const RaycastHit& world, const std::string& what) {
    // ASSERT leaves just this helper, so the caller's loop carries on with the next ray.
    ASSERT_EQ(nearbyFound, worldFound) << what;
    // When both sides miss there is nothing to compare; the hit records carry no answer.
    if (!worldFound) return;
    EXPECT_EQ(nearby.collider.get(), world.collider.get()) << what;
    // Exact equality on purpose: the local copies must give the same number as the world, not one
    // close to it.
    EXPECT_EQ(nearby.distance, world.distance) << what;
    EXPECT_TRUE(nearby.point == world.point) << what;
    EXPECT_TRUE(nearby.normal == world.normal) << what;
}

}  // namespace nearby

TEST_F(PhysicsTest, NearbyRaysGiveTheWorldsAnswersInsideTheirBoxAndOutside) {
    // Static boxes, spheres and capsules, turned every way, a moving body among them, a trigger
    // and another layer, all around the origin.
    engine::Random::InitState(7);
    for (int i = 0; i < 12; ++i) {
        const Vector3 at(engine::Random::Range(-6.0f, 6.0f), engine::Random::Range(-1.0f, 1.0f),
                         engine::Random::Range(-6.0f, 6.0f));
        Collider* c = nullptr;
        if (i % 3 == 0) {
            c = Box("Box" + std::to_string(i), at, {1.5f, 2, 0.4f});
        } else if (i % 3 == 1) {
            c = Sphere("Ball" + std::to_string(i), at, 0.6f);
        } else {
            auto* capsule =
                Object("Pillar" + std::to_string(i), at)->AddComponent<engine::CapsuleCollider>();
            capsule->radius = 0.4f;
            capsule->height = 2;
            c = capsule;
        }
        // A different turn for each shape, such as 74 degrees of yaw and 22 of roll for the third,
        // so that the rays meet slanted faces and tilted capsules.
        c->transform()->SetRotation(engine::Quaternion::Euler(0, float(i) * 37, float(i) * 11));
    }
    Body(*Box("Crate", {2, 0, 2}), true);
    Box("Zone", {-2, 0, -2}, {2, 2, 2})->isTrigger = true;
    Box("Elsewhere", {0, 0, 3}, {1, 1, 1}, 9);
    Step();

    // The box has no height, which is enough here because every ray runs in the plane y = 0.
    // Colliders above and below count as soon as they cross that plane.
    const Vector3 reach(5, 0, 5);
    for (const auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide})
        for (const int mask : {1, 1 << 9, Physics::kAllLayers}) {
            engine::NearbyRaycaster rays;
            rays.Gather(-reach, reach, mask, triggers);
            // Without this check the comparison could pass trivially, with the world answering for
            // both sides.
            EXPECT_TRUE(rays.answersLocally());
            // 120 directions around the origin; yaw 0 points along +z and 90 along +x.
            for (int i = 0; i < 360; i += 3) {
                const float a = float(i) * engine::Mathf::Deg2Rad;
                const Vector3 d(std::sin(a), 0, std::cos(a));
                const std::string what =
                    "mask " + std::to_string(mask) + ", yaw " + std::to_string(i);
                // A ray inside the box, and one that leaves it (answered by the world).
                for (const float length : {5.0f, 20.0f}) {
                    RaycastHit near, world;
                    const bool n = rays.Raycast(Vector3::zero(), d, near, length);
                    // Mask and trigger choice are passed here by hand, while the gathering keeps
                    // the ones it was given. The two must match for the answers to be comparable.
                    const bool w =
                        Physics::Raycast(Vector3::zero(), d, world, length, mask, triggers);
                    nearby::ExpectSameHit(n, near, w, world, what);
                }
            }
        }
}

// Three reasons not to answer from copies: too many colliders, a mesh collider and a box that is
// not a number. In each of them a raycast still returns the right answer, because the world is
// asked instead.
TEST_F(PhysicsTest, NearbyRaysLeaveToTheWorldWhatTheirCopiesCannotAnswer) {
    // More colliders than one gathering holds.
    for (size_t i = 0; i <= engine::NearbyRaycaster::kCapacity; ++i)
        Box("Post" + std::to_string(i), {float(i) * 0.1f - 2, 0, 3}, {0.05f, 1, 0.05f});
    auto mesh = CubeMesh();
    auto* hull = Object("Hull", {0, 0, -3})->AddComponent<engine::MeshCollider>();
    hull->sharedMesh = mesh.get();
    hull->gameObject()->SetLayer(12);
    Step();
    const Vector3 reach(5, 1, 5);

    engine::NearbyRaycaster crowded;
    crowded.Gather(-reach, reach, 1);
    EXPECT_FALSE(crowded.answersLocally());
    // The posts stand 0.1 apart from x = -2 on, so one of them is at x = 0, straight ahead of this
    // ray.
    EXPECT_TRUE(crowded.Raycast(Vector3::zero(), {0, 0, 1}, 5));

    engine::NearbyRaycaster meshes;
    meshes.Gather(-reach, reach, 1 << 12);
    EXPECT_FALSE(meshes.answersLocally());
    RaycastHit hit;
    ASSERT_TRUE(meshes.Raycast(Vector3::zero(), {0, 0, -1}, hit, 5));
    EXPECT_EQ(hit.collider.get(), hull);

    engine::NearbyRaycaster nowhere;
    // A single NaN in a corner is enough to make the whole gathering unusable.
    nowhere.Gather(Vector3(NAN, 0, 0), reach, 1);
    EXPECT_FALSE(nowhere.answersLocally());
    EXPECT_TRUE(nowhere.Raycast(Vector3::zero(), {0, 0, 1}, 5));
    EXPECT_FALSE(nowhere.Raycast(Vector3::zero(), Vector3::zero(), 5)) << "no direction";
}

TEST_F(PhysicsTest, TwoGatheringsAreTheSameOnlyWhileNothingTheyHoldChanges) {
    Box("Wall", {0, 0, 3}, {4, 2, 0.2f});
    engine::Rigidbody& crate = *Body(*Box("Crate", {2, 0, 2}), true);
    Step();
    const Vector3 reach(5, 1, 5);
    engine::NearbyRaycaster first, again;
    first.Gather(-reach, reach, 1);
    again.Gather(-reach, reach, 1);
    EXPECT_TRUE(again.SameAs(first));
    // Ends at z = 4.9, just inside the box's edge at 5, so the copies can answer it alone.
    EXPECT_TRUE(first.Raycast(Vector3::zero(), {0, 0, 1}, 4.9f));
    EXPECT_TRUE(first.answeredAll());
    EXPECT_FALSE(first.Raycast(Vector3::zero(), {0, 0, -1}, 20)) << "leaves the box";
    // Once one ray has gone to the world this turns false, even though that ray found nothing. The
    // world's answer may depend on things the gathering does not hold.
    EXPECT_FALSE(first.answeredAll()) << "the world answered that one";

    struct Change {
        const char* what;
        Vector3 min, max;
        int mask;
    };
    // The halved box still touches both colliders, and nothing in the scene is on layer 1, which
    // mask 3 adds. So what was asked for counts in the comparison, not just the shapes that were
    // found.
    for (const Change& c : {Change{"another box", -reach * 0.5f, reach, 1},
                            Change{"another layer", -reach, reach, 3}}) {
        engine::NearbyRaycaster other;
        other.Gather(c.min, c.max, c.mask);
        EXPECT_FALSE(other.SameAs(first)) << c.what;
    }
    // A move of a thousandth of a unit is enough to make two gatherings differ.
    crate.transform()->SetPosition({2, 0, 2.001f});
    // A gathering reads what the world last synced, so the move has to be passed on first.
    Physics::SyncTransforms();
    engine::NearbyRaycaster moved;
    moved.Gather(-reach, reach, 1);
    EXPECT_FALSE(moved.SameAs(first)) << "a collider moved";
}

TEST_F(PhysicsTest, AStillCollidersQueryShapeIsTheOneItsGeometryGivesAfterAnyChange) {
    // A collider placed where it was keeps its query shape from the sync before: after every
    // change below, the shape queries use is the one worked out afresh, to the bit.
    engine::BoxCollider* wall = Box("Wall", {0, 0, 3}, {4, 2, 0.2f});
    engine::SphereCollider* ball = Sphere("Ball", {2, 0, 2}, 0.5f);
    engine::BoxCollider* part = Box("Part", {-2, 0, 2});
    Body(*part, true);
    engine::PhysicsWorld& world = *engine::PhysicsWorld::TryCurrent();
    // Steps once, then compares every shape the world holds for queries with one computed from the
    // collider's current geometry.
    auto expectFresh = [&](const char* what) {
        Step();
        std::array<engine::QueryShape, 8> shapes;
        bool meshes = false;
        const int n = world.GatherQueryShapes(Vector3(-10, -10, -10), Vector3(10, 10, 10), ~0,
                                              QueryTriggerInteraction::Collide, shapes, meshes);
        // The three colliders made above, with room for eight, so that an unexpected extra one
        // would show up in the count.
        ASSERT_EQ(n, 3) << what;
        for (int i = 0; i < n; ++i) {
            const engine::QueryShape& kept = shapes[size_t(i)];
            const engine::QueryShape fresh =
                engine::QueryShape::From(kept.collider, kept.collider->geometry());
            // Compares bytes, so even a difference in the last bit or between 0 and -0 counts. It
            // is applied field by field because padding inside a whole shape could differ without
            // meaning.
            auto same = [](const auto& a, const auto& b) {
                return std::memcmp(&a, &b, sizeof a) == 0;
            };
            EXPECT_TRUE(kept.layerBit == fresh.layerBit && same(kept.center, fresh.center) &&
                        same(kept.half, fresh.half) && same(kept.radius, fresh.radius) &&
                        same(kept.axisX, fresh.axisX) && same(kept.boundsMin, fresh.boundsMin) &&
                        same(kept.boundsMax, fresh.boundsMax))
                << what << ": " << kept.gameObject->name();
        }
    };
    expectFresh("first");
    // Nothing has moved since the call before, so this checks a shape that was kept and not one
    // just made.
    expectFresh("nothing changed");
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Applied in order and never undone, so each change starts from the state the earlier ones
    // left. The fourth depends on this: the part is already 1 by 2 by 1, and only its depth grows,
    // by a few units in the last place of a float.
    const Case cases[] = {
        {"a wall resized", [&] { wall->size = Vector3(4, 2, 0.3f); }},
        {"a radius change", [&] { ball->radius = 0.75f; }},
        {"a body's part resized", [&] { part->size = Vector3(1, 2, 1); }},
        {"a part's size change too small to rebuild its shape",
         [&] { part->size = Vector3(1, 2, 1 + 2e-7f); }},
        {"a layer change", [&] { ball->gameObject()->SetLayer(9); }},
        {"a turn", [&] { wall->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0)); }},
    };
    for (const Case& c : cases) {
        c.change();
        expectFresh(c.what);
        expectFresh(c.what);  // and kept as it is when nothing changes after it
    }
}

}  // namespace
}  // namespace physics_test
