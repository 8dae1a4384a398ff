#include <gtest/gtest.h>

#include <limits>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "tests/engine/nav/NavTestLevel.h"

namespace engine {
namespace {

using NavMeshSurfaceTest = test::NavTestLevel;

// Walkable ground of a square floor (or box top) of side s for an agent of radius r: shrunk by r on
// every side, plus the one cell (0.2) that Recast keeps from a drop so that no agent stands on the
// very edge. Next to walls only r is kept.
float FloorArea(float side, float radius) {
    const float s = side - 2 * (radius + 0.2f);
    return s * s;
}
// The ground a square obstacle of side s takes from the floor: its footprint grown by r.
float Blocked(float side, float radius) {
    return (side + 2 * radius) * (side + 2 * radius);
}

TEST_F(NavMeshSurfaceTest, WalkableAreaIsTheFloorLessObstaclesGrownByTheAgentRadius) {
    AddFloor(20);
    AddBox("Crate", Vector3(4, 1.5f, 4), Vector3(4, 3, 4), 0);   // tall: no room inside it
    AddBox("Pillar", Vector3(-5, 1, -5), Vector3(1, 2, 1), 45);  // rotated
    surface_->BuildNavMesh();
    const auto& mesh = surface_->navMeshData();
    ASSERT_TRUE(mesh && !mesh->empty());
    const float r = surface_->agentRadius;
    // The pillar's footprint grown by r, approximated by its rounded outline.
    const float pillar = 1 + 4 * 1 * r + 3.14159f * r * r;
    // The crate's top is walkable too (an island nothing can reach, as box tops are).
    const float expected = FloorArea(20, r) - Blocked(4, r) + FloorArea(4, r) - pillar;
    EXPECT_NEAR(mesh->walkableArea(), expected, expected * 0.01f);

    // Nothing walkable inside the tall crate: the nearest walkable point at floor height is outside
    // it (by the agent radius, less what simplifying the outline may give back).
    Vector3 hit;
    ASSERT_TRUE(NavigationSystem::Get().SamplePosition(Vector3(4, 0, 4), 2.9f, hit));
    EXPECT_GT(std::max(std::abs(hit.x - 4), std::abs(hit.z - 4)), 2.0f);
    EXPECT_NEAR(hit.y, 0.0f, 0.02f);
}

TEST_F(NavMeshSurfaceTest, CollectsOnlySolidCollidersOnTheMaskedLayersOfItsOwnLevel) {
    AddFloor(20);
    AddBox("Trigger", Vector3(0, 1, 0), Vector3(4, 2, 4))->isTrigger = true;
    BoxCollider* layered = AddBox("Victims", Vector3(5, 1, 5), Vector3(4, 2, 4));
    layered->gameObject()->SetLayer(8);
    surface_->layerMask = ~(1 << 8);
    BoxCollider* disabled = AddBox("Disabled", Vector3(-5, 1, 5), Vector3(4, 2, 4));
    disabled->SetEnabled(false);
    // A character's own colliders (below its agent) do not carve the mesh around it.
    NavMeshAgent* crew = AddAgent(Vector3(-5, 0, -5));
    AddBox("Body", Vector3(-5, 1, -5), Vector3(2, 2, 2), 0, crew->gameObject());
    // Geometry outside the surface's subtree belongs to someone else.
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    AddBox("Rock", Vector3(5, 1, -5), Vector3(4, 2, 4), 0, elsewhere);

    surface_->BuildNavMesh();
    EXPECT_NEAR(surface_->navMeshData()->walkableArea(), FloorArea(20, surface_->agentRadius),
                4.0f);

    surface_->collectObjects = NavMeshCollectObjects::All;
    surface_->BuildNavMesh();
    const float r = surface_->agentRadius;
    EXPECT_NEAR(surface_->navMeshData()->walkableArea(),
                FloorArea(20, r) - Blocked(4, r) + FloorArea(4, r), 4.0f);
}

TEST_F(NavMeshSurfaceTest, AbsurdCollidersAreLeftOutAndNamedWhileTheLevelStillBuilds) {
    AddFloor(20);
    AddBox("Huge", Vector3(0, 1, 0), Vector3(1e30f, 1, 1));
    AddBox("FarAway", Vector3(3e20f, 0, 0), Vector3(1, 1, 1));
    AddBox("Scaled", Vector3(2, 1, 2), Vector3(1, 1, 1))
        ->transform()
        ->SetLocalScale(Vector3(9e15f, 1, 1));
    surface_->BuildNavMesh();
    ASSERT_TRUE(surface_->navMeshData() && !surface_->navMeshData()->empty());
    EXPECT_NEAR(surface_->navMeshData()->walkableArea(), FloorArea(20, surface_->agentRadius),
                4.0f);
    for (const char* name : {"Level/Huge", "Level/FarAway", "Level/Scaled"}) {
        bool named = false;
        for (const std::string& p : problems_) named = named || p.find(name) != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
}

TEST(NavMeshBuilder, GridsAndSettingsBeyondWhatRecastHoldsGiveAnEmptyMesh) {
    Log::SetEcho(false);
    NavMeshGeometry floor;
    floor.AddBox(Matrix4x4::identity(), Vector3(0, -0.25f, 0), Vector3(20, 0.5f, 20));
    NavMeshBuildSettings fine;
    NavMeshBuildSettings tiny = fine;
    tiny.cellSize = 1e-30f;  // cells that would overflow every grid coordinate
    NavMeshBuildSettings tall = fine;
    tall.agentHeight = 1e30f;
    tall.agentRadius = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(NavMeshBuilder::Build(floor, fine)->empty());
    EXPECT_TRUE(NavMeshBuilder::Build(floor, tiny)->empty());
    EXPECT_TRUE(NavMeshBuilder::Build(floor, tall)->empty());
    NavMeshGeometry wide;
    wide.AddBox(Matrix4x4::identity(), Vector3(0, -0.25f, 0), Vector3(90000, 0.5f, 90000));
    EXPECT_TRUE(NavMeshBuilder::Build(wide, fine)->empty());  // billions of cells
    Log::SetEcho(true);
}

TEST_F(NavMeshSurfaceTest, RebuildingTheSameLevelTakesTheCachedMesh) {
    AddFloor(20);
    BoxCollider* crate = AddBox("Crate", Vector3(3, 1, 3), Vector3(2, 2, 2));
    surface_->BuildNavMesh();
    EXPECT_FALSE(surface_->lastBuildWasCached());
    const auto first = surface_->navMeshData();

    surface_->BuildNavMesh();
    EXPECT_TRUE(surface_->lastBuildWasCached());
    EXPECT_EQ(surface_->navMeshData(), first);

    // Changed geometry or settings are built anew; going back finds the earlier mesh again.
    crate->transform()->SetPosition(Vector3(-3, 1, 3));
    surface_->BuildNavMesh();
    EXPECT_FALSE(surface_->lastBuildWasCached());
    EXPECT_NE(surface_->navMeshData(), first);
    surface_->agentRadius = 0.5f;
    surface_->BuildNavMesh();
    EXPECT_FALSE(surface_->lastBuildWasCached());
    surface_->agentRadius = 0.4f;
    crate->transform()->SetPosition(Vector3(3, 1, 3));
    surface_->BuildNavMesh();
    EXPECT_TRUE(surface_->lastBuildWasCached());
    EXPECT_EQ(surface_->navMeshData(), first);
}

TEST_F(NavMeshSurfaceTest, NoGeometryBuildsAnEmptyMeshWithAWarning) {
    surface_->BuildNavMesh();
    ASSERT_TRUE(surface_->navMeshData());
    EXPECT_TRUE(surface_->navMeshData()->empty());
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("Level"), std::string::npos);
    EXPECT_NE(problems_[0].find("empty"), std::string::npos);

    // Geometry with no room for the agent is empty too, and says why.
    problems_.clear();
    AddBox("Ledge", Vector3(0, 0, 0), Vector3(0.5f, 0.2f, 0.5f));
    surface_->BuildNavMesh();
    EXPECT_TRUE(surface_->navMeshData()->empty());
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("no walkable area"), std::string::npos);
}

TEST_F(NavMeshSurfaceTest, ShapesOfEveryKindBlockTheirFootprint) {
    NavMeshGeometry g;
    g.AddBox(Matrix4x4::identity(), Vector3(0, -0.25f, 0), Vector3(20, 0.5f, 20));
    g.AddSphere(Matrix4x4::Translate(Vector3(-5, 1, 0)), Vector3::zero(), 1.0f);
    g.AddCapsule(Matrix4x4::Translate(Vector3(5, 1, 0)), Vector3::zero(), 0.5f, 4.0f, 1);
    // A mirrored transform must not turn faces inside out: the top stays walkable, the inside
    // solid.
    g.AddBox(Matrix4x4::TRS(Vector3(0, 1.5f, 5), Quaternion::identity(), Vector3(-1, 1, 1)),
             Vector3::zero(), Vector3(4, 3, 4));
    const auto mesh = NavMeshBuilder::Build(g, NavMeshBuildSettings{});
    const float r = 0.4f;
    const float pi = 3.14159f;
    const float expected = FloorArea(20, r) - pi * (1 + r) * (1 + r) -
                           pi * (0.5f + r) * (0.5f + r) - Blocked(4, r) + FloorArea(4, r);
    EXPECT_NEAR(mesh->walkableArea(), expected, expected * 0.01f);
}

TEST_F(NavMeshSurfaceTest, ASurfaceMayBuildItselfInItsFirstFrame) {
    AddBox("Floor", Vector3(0, -0.25f, 0), Vector3(10, 0.5f, 10));
    surface_->buildOnStart = true;
    EXPECT_FALSE(surface_->navMeshData());
    engine_.Tick();
    ASSERT_TRUE(surface_->navMeshData());
    EXPECT_FALSE(surface_->navMeshData()->empty());
}

}  // namespace
}  // namespace engine
