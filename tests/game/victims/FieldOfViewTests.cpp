// The field of view: what the periodic search reports (player once, each body once, never through
// walls or outside the cone), the cone's mesh and its looks, and the pause / resume of searching.

#include "engine/platform/MemoryCounters.h"
#include "tests/game/victims/VictimTestScene.h"

namespace victim_test {
namespace {

class FieldOfViewTest : public VictimScene {
protected:
    /// A turning victim at the origin facing +z (yaw 0), initialised; its turn starts 0.5 s later.
    Victim* Watcher(float viewRadius = 8, float viewAngle = 90) {
        VictimSetup s;
        s.viewRadius = viewRadius;
        s.viewAngle = viewAngle;
        Victim* v = AddVictim(s);
        v->Init(0, nullptr);
        return v;
    }
};

TEST_F(FieldOfViewTest, PlayerFacedFiveUnitsAwayIsSeenWithinAQuarterSecond) {
    Victim* v = Watcher();
    AddPlayer(Vector3(0, 0, 5));
    Frames(15);  // 0.25 s
    EXPECT_TRUE(v->fieldOfView->playerIsDetected);
    EXPECT_EQ(lose_.count, 1);
    ASSERT_EQ(Events("player_detected").size(), 1u);
    EXPECT_EQ(Events("player_detected")[0]["victim"], 0);
    EXPECT_EQ(v->fieldOfView->viewMeshRenderer->sharedMaterial(), detected_);
    EXPECT_TRUE(v->victimBehaviour->IsStopped());
}

TEST_F(FieldOfViewTest, WhatTheSearchDoesNotSee) {
    struct Case {
        const char* name;
        Vector3 player;
        bool wall;
        bool seen;
    };
    // Radius 8, angle 90 (half angle 45), eye at y 0.5, facing +z.
    const Case cases[] = {
        {"straight ahead", {0, 0, 5}, false, true},
        {"behind a wall", {0, 0, 5}, true, false},
        {"beyond the radius", {0, 0, 8.6f}, false, false},
        {"just inside the half angle", {4.8f, 0.5f, 5}, false, true},
        {"exactly at the half angle", {5, 0.5f, 5}, false, false},
        {"behind", {0, 0, -3}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* wall = c.wall ? AddWall(Vector3(0, 0, 2.5f))->gameObject() : nullptr;
        Victim* v = Watcher();
        engine::GameObject* player = AddPlayer(c.player);
        // Before the first turn (0.5 s) there are two searches, at 0.2 and 0.4 s.
        Frames(27);
        EXPECT_EQ(v->fieldOfView->playerIsDetected, c.seen);
        engine::DestroyImmediate(player);
        engine::DestroyImmediate(v->gameObject());
        if (wall) engine::DestroyImmediate(wall);
    }
}

TEST_F(FieldOfViewTest, PlayerInViewForManySearchesIsReportedOnce) {
    Watcher();
    AddPlayer(Vector3(0, 0, 4));
    Run(2);
    EXPECT_EQ(lose_.count, 1);
    EXPECT_EQ(Events("player_detected").size(), 1u);
}

TEST_F(FieldOfViewTest, ABodyMakesTheVictimSuspiciousOncePieceAndParentCountAsOne) {
    Victim* v = Watcher();
    // A dead victim and the piece cut off it, both on layer 10 with the same ID, both in view.
    VictimSetup body;
    body.at = Vector3(-1, 0, 5);
    Victim* dead = AddVictim(body);
    dead->Init(3, nullptr);
    body.at = Vector3(1, 0, 5);
    Victim* piece = AddVictim(body);
    dead->Kill(3);
    piece->Kill(3);  // ID -1: the piece path, takes the parent's ID
    ASSERT_EQ(piece->ID, 3);
    engine::Physics::SyncTransforms();
    Run(1);
    EXPECT_EQ(v->fieldOfView->bodiesIDAlreadyDiscovered, std::vector<int>{3});
    const auto found = Events("body_found");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["victim"], 0);
    EXPECT_EQ(found[0]["body"], 3);
    EXPECT_TRUE(v->victimBehaviour->IsSuspicious());
    EXPECT_EQ(v->fieldOfView->viewMeshRenderer->sharedMaterial(), suspicious_);
    // The look-around ends after 10 s and the cone goes back to searching.
    Run(10);
    EXPECT_FALSE(v->victimBehaviour->IsSuspicious());
    EXPECT_EQ(v->fieldOfView->viewMeshRenderer->sharedMaterial(), search_);
}

TEST_F(FieldOfViewTest, ABodyAfterThePlayerStillTurnsTheLookSuspicious) {
    Victim* v = Watcher();
    AddPlayer(Vector3(0, 0, 4));
    Frames(13);
    ASSERT_TRUE(v->fieldOfView->playerIsDetected);
    Victim* dead = AddVictim({.at = {1, 0, 5}});
    dead->Init(1, nullptr);
    dead->Kill(1);
    engine::Physics::SyncTransforms();
    Run(0.5f);
    EXPECT_EQ(v->fieldOfView->viewMeshRenderer->sharedMaterial(), suspicious_);
    v->fieldOfView->StopBeingSuspectful();  // no longer changes a cone that saw the player
    EXPECT_EQ(v->fieldOfView->viewMeshRenderer->sharedMaterial(), suspicious_);
}

TEST_F(FieldOfViewTest, OpenConeMeshHasOneVertexPerRayPlusTheOrigin) {
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    fov.DrawFieldOfView();
    // 90 degrees at 0.5 rays per degree: 45 steps, 46 rays from yaw -45 to +45.
    const engine::Mesh& mesh = *fov.viewMesh;
    ASSERT_EQ(mesh.vertices().size(), 47u);
    EXPECT_EQ(mesh.GetTriangles().size(), 135u);
    EXPECT_EQ(mesh.vertices()[0], Vector3::zero());
    for (const Vector3& p : fov.viewPoints())
        EXPECT_NEAR((p - fov.transform()->position()).magnitude(), 8.0f, 1e-4f);
    const Vector3 first = fov.viewPoints().front() - fov.transform()->position();
    const Vector3 last = fov.viewPoints().back() - fov.transform()->position();
    EXPECT_NEAR(std::atan2(first.x, first.z) * 57.29578f, -45.0f, 1e-3f);
    EXPECT_NEAR(std::atan2(last.x, last.z) * 57.29578f, 45.0f, 1e-3f);
}

TEST_F(FieldOfViewTest, ConeStopsAtWallsAndItsEdgesAreRefined) {
    // A wall covering the right half of the cone, 3 units ahead; the left half is open.
    AddWall(Vector3(3.1f, 0, 3), Vector3(6, 2.5f, 0.2f));
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    const Vector3 eye = fov.transform()->position();
    // On the wall's surface: its face at z = 2.9 or its end at x = 0.1.
    auto onWallSurface = [](const Vector3& p) {
        return p.x > 0.1f - 1e-3f && p.z > 2.9f - 1e-3f && p.z < 3.1f + 1e-3f;
    };
    for (int iterations : {0, 4}) {
        SCOPED_TRACE(iterations);
        fov.edgeResolveIterations = iterations;
        fov.DrawFieldOfView();
        // Every point either lies on the wall's face or at full radius.
        int onWall = 0;
        for (const Vector3& p : fov.viewPoints()) {
            const float d = (p - eye).magnitude();
            if (onWallSurface(p))
                ++onWall;
            else
                EXPECT_NEAR(d, 8.0f, 1e-3f);
        }
        EXPECT_GT(onWall, 10);
        // Without bisection the view points are the 46 rays alone; with it, each edge adds points
        // that close in on the wall's end at x = 0.1.
        if (iterations == 0) {
            EXPECT_EQ(fov.viewPoints().size(), 46u);
        } else {
            EXPECT_GT(fov.viewPoints().size(), 46u);
            float nearest = 1e9f;
            for (const Vector3& p : fov.viewPoints())
                if (onWallSurface(p)) nearest = std::min(nearest, p.x);
            EXPECT_NEAR(nearest, 0.1f, 0.02f);
        }
    }
}

TEST_F(FieldOfViewTest, AStillConeIsKeptUntilItsPlaceOrAnObstacleChanges) {
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    fov.DrawFieldOfView();
    const engine::Mesh& mesh = *fov.viewMesh;
    const std::uint64_t open = mesh.version();
    fov.DrawFieldOfView();
    EXPECT_EQ(mesh.version(), open) << "nothing changed: the cone is not made again";

    // A wall walked into the cone (code moving a static collider) cuts it at once.
    engine::BoxCollider* wall = AddWall(Vector3(30, 0, 30));
    engine::Physics::SyncTransforms();
    fov.DrawFieldOfView();
    EXPECT_EQ(mesh.version(), open) << "a wall far away changes nothing";
    wall->transform()->SetPosition(Vector3(3.1f, 1.25f, 3));
    engine::Physics::SyncTransforms();
    fov.DrawFieldOfView();
    EXPECT_NE(mesh.version(), open);
    EXPECT_GT(fov.viewPoints().size(), 46u) << "the wall's edge is refined";

    // Turned, then a setting changed: each makes it again.
    for (auto change : {+[](FieldOfView& f) {
                            f.transform()->SetEulerAngles({0, 180, 0});
                        },
                        +[](FieldOfView& f) { f.viewRadius = 4; }}) {
        const std::uint64_t before = mesh.version();
        change(fov);
        fov.DrawFieldOfView();
        EXPECT_NE(mesh.version(), before);
    }
    for (const Vector3& p : fov.viewPoints())
        EXPECT_NEAR((p - fov.transform()->position()).magnitude(), 4.0f, 1e-4f);
}

TEST_F(FieldOfViewTest, ACloudOfEdgesAfterAnOpenViewAllocatesNothing) {
    // The cone is remade every frame; turning from open floor to a wall adds edge points, which
    // must fit in what was set aside when the search started.
    AddWall(Vector3(3.1f, 0, 3), Vector3(6, 2.5f, 0.2f));
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    fov.transform()->SetEulerAngles(Vector3(0, 180, 0));
    fov.DrawFieldOfView();
    const size_t open = fov.viewMesh->vertices().size();
    fov.transform()->SetEulerAngles(Vector3(0, 0, 0));
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    fov.DrawFieldOfView();
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    EXPECT_GT(fov.viewMesh->vertices().size(), open);
}

TEST_F(FieldOfViewTest, FindEdgeBisectsTowardsTheSideItStartedOn) {
    AddWall(Vector3(3.1f, 0, 3), Vector3(6, 2.5f, 0.2f));
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    fov.edgeResolveIterations = 0;
    const ViewCastInfo open = fov.ViewCast(-10), blocked = fov.ViewCast(20);
    ASSERT_FALSE(open.hit);
    ASSERT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.dst, 2.9f / std::cos(20 * 0.0174533f), 1e-3f);
    const EdgeInfo none = fov.FindEdge(open, blocked);
    EXPECT_EQ(none.pointA, Vector3::zero());
    EXPECT_EQ(none.pointB, Vector3::zero());
    fov.edgeResolveIterations = 8;
    const EdgeInfo edge = fov.FindEdge(open, blocked);
    // pointA is the last open ray (full radius), pointB the first one on the wall, at its end.
    EXPECT_NEAR((edge.pointA - fov.transform()->position()).magnitude(), 8.0f, 1e-3f);
    EXPECT_NEAR(edge.pointB.x, 0.1f, 0.01f);
    EXPECT_GT(edge.pointB.z, 2.9f - 1e-3f);
}

TEST_F(FieldOfViewTest, StoppedSearchHidesTheConeAndSeesNothingUntilRestarted) {
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    fov.StopSearching();
    EXPECT_FALSE(fov.viewMeshRenderer->gameObject()->activeSelf());
    AddPlayer(Vector3(0, 0, 4));
    Run(0.45f);  // before the first turn
    EXPECT_FALSE(fov.playerIsDetected);
    v->transform()->SetRotation(engine::Quaternion::identity());
    v->victimBehaviour->StopBehaviour();  // hold the victim still from here on
    fov.StartSearching();
    EXPECT_TRUE(fov.viewMeshRenderer->gameObject()->activeSelf());
    Frames(11);
    EXPECT_FALSE(fov.playerIsDetected);  // the first search comes 0.2 s after the start
    Frames(2);
    EXPECT_TRUE(fov.playerIsDetected);
}

TEST_F(FieldOfViewTest, ConeFollowsTheNeckUntilThePlayerIsSeen) {
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    engine::GameObject* neck = engine::GameObject::Create("Neck");
    neck->transform()->SetParent(v->transform(), false);
    neck->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
    fov.neckTransform = neck->transform();
    Frames(1);
    EXPECT_NEAR(Yaw(*fov.transform()), 30.0f, 1e-3f);
    AddPlayer(Vector3(0, 0, 7));
    Frames(14);
    ASSERT_TRUE(fov.playerIsDetected);
    Frames(5);
    // Detected: the cone snapped back to the body's forward (which faces the player) and stays.
    EXPECT_NEAR(Yaw(*fov.transform()), Yaw(*v->transform()), 1e-3f);
}

TEST_F(FieldOfViewTest, DestroyedViewHidesTheConeAndStopsSearching) {
    Victim* v = Watcher();
    FieldOfView& fov = *v->fieldOfView;
    fov.DestroyView();
    EXPECT_FALSE(fov.enabled());
    AddPlayer(Vector3(0, 0, 4));
    Run(1);
    EXPECT_FALSE(fov.playerIsDetected);
}

TEST_F(FieldOfViewTest, NoAngleOrResolutionDrawsAnEmptyCone) {
    Victim* v = Watcher(8, 0);
    v->fieldOfView->DrawFieldOfView();
    EXPECT_TRUE(v->fieldOfView->viewMesh->vertices().empty());
}

}  // namespace
}  // namespace victim_test
