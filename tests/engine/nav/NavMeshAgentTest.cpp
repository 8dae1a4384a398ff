/*
 * Walks agents over a navigation mesh built from box colliders and checks where they end up, how
 * fast they move and what they report. Typically a test builds the level, adds an agent and sets a
 * destination; the path is there after the next engine tick, and further ticks move the agent. The
 * object's transform and the agent's nextPosition are separate values, which the step of an agent
 * on the mesh brings together unless position updates are off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/nav/NavTestLevel.h"

namespace engine {
namespace {

using NavMeshAgentTest = test::NavTestLevel;

// A room split by a wall along x = -7..7 at z = 0, open at both ends.
class WalledRoom : public test::NavTestLevel {
protected:
    // The floor reaches from -10 to 10, so each end of the wall leaves a gap of 3, less the room
    // the agent's radius takes. The wall has to exist before the build, or the mesh would run
    // straight through it.
    WalledRoom() {
        AddFloor(20);
        AddBox("Wall", Vector3(0, 1, 0), Vector3(14, 2, 0.4f));
        surface_->BuildNavMesh();
    }
    static bool InsideWall(const Vector3& p) { return std::abs(p.x) < 7 && std::abs(p.z) < 0.2f; }
};

TEST_F(WalledRoom, AgentWalksAroundTheWallToItsDestination) {
    NavMeshAgent* agent = AddAgent(Vector3(0, 0, -4));
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal(0, 0, 4);
    // Accepting the destination only starts the request: the path is pending here and ready after
    // one tick.
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->pathPending());
    engine_.Tick();
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // Around an end of the wall: at least twice the distance from the start to a wall end.
    EXPECT_GT(agent->remainingDistance(), 2 * std::sqrt(7.0f * 7.0f + 4.0f * 4.0f) - 0.5f);

    bool crossedWall = false;
    float topSpeed = 0;
    // The condition is evaluated before each frame, so it also serves as a probe that records wall
    // crossings and the top speed along the way.
    const bool arrived = RunUntil(20, [&] {
        const Vector3 p = agent->transform()->position();
        crossedWall |= InsideWall(p);
        topSpeed = std::max(topSpeed, agent->velocity().magnitude());
        return (Flat(p) - goal).magnitude() < 0.1f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(crossedWall);
    EXPECT_NEAR(topSpeed, agent->speed, 0.1f);
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.15f);
    EXPECT_LT(agent->remainingDistance(), 0.1f);
    engine_.RunFrames(120);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);  // it stays at the goal
}

TEST_F(WalledRoom, NextPositionPushedIntoTheWallStaysOnTheMesh) {
    NavMeshAgent* agent = AddAgent(Vector3(0, 0, -2));
    const float r = surface_->agentRadius;
    agent->SetNextPosition(Vector3(0, 0, 0));  // inside the wall
    // The wall's near face is at z = -0.2 and the mesh stops a radius before it; with a radius of
    // 0.4 and 0.15 of slack the limit is -0.45.
    EXPECT_LT(agent->nextPosition().z, -0.2f - r + 0.15f);
    EXPECT_EQ(agent->transform()->position(),
              agent->nextPosition());  // the object followed at once

    // The agent must end on the near side of the wall, even though the requested point lies beyond
    // it.
    agent->SetNextPosition(Vector3(0, 0, 40));  // far through the wall and out of the room
    EXPECT_LT(agent->nextPosition().z, -0.2f - r + 0.15f);
    agent->SetNextPosition(Vector3(-60, 3, -2));  // off the floor's edge, and up in the air
    EXPECT_GT(agent->nextPosition().x, -10 + r - 0.15f);
    EXPECT_NEAR(agent->nextPosition().y, 0.0f, 0.15f);

    // Code walking the object (a player controller) is held on the mesh by the agent's step.
    agent->SetNextPosition(Vector3(0, 0, -2));
    // This moves only the transform, so the object is off the mesh until the tick pulls it back.
    agent->transform()->SetPosition(Vector3(0, 0, 30));
    engine_.Tick();
    const Vector3 held = agent->transform()->position();
    EXPECT_NEAR(held.x, 0.0f, 0.15f);
    EXPECT_LT(held.z, -0.2f - r + 0.15f);
    EXPECT_EQ(held, agent->nextPosition());

    // A disabled agent holds nothing: the object goes where code puts it.
    agent->SetEnabled(false);
    agent->transform()->SetPosition(Vector3(0, 0, 0));
    engine_.RunFrames(2);
    EXPECT_EQ(agent->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(WalledRoom, WithoutPositionUpdatesTheObjectStaysAndNextPositionAdvances) {
    NavMeshAgent* agent = AddAgent(Vector3(-8, 0, -4));
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->SetDestination(Vector3(-8, 0, 4));
    engine_.RunFrames(60);
    EXPECT_EQ(agent->transform()->position(), Vector3(-8, 0, -4));
    // From z = -4 the agent has covered more than 2 in 60 frames, while its object stood still.
    EXPECT_GT(agent->nextPosition().z, -2.0f);
    EXPECT_EQ(agent->transform()->rotation(), Quaternion::identity());
}

TEST_F(WalledRoom, StoppedAgentBrakesAndResumesItsPath) {
    NavMeshAgent* agent = AddAgent(Vector3(-8, 0, -4));
    agent->SetDestination(Vector3(-8, 0, 4));
    engine_.RunFrames(60);
    // Stopping keeps the path, so clearing the flag later is enough to go on without a new
    // SetDestination.
    agent->isStopped = true;
    engine_.RunFrames(60);
    const Vector3 held = agent->transform()->position();
    engine_.RunFrames(30);
    EXPECT_LT((agent->transform()->position() - held).magnitude(), 0.01f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    EXPECT_TRUE(RunUntil(10, [&] {
        return (Flat(agent->transform()->position()) - Vector3(-8, 0, 4)).magnitude() < 0.1f;
    }));
}

TEST_F(WalledRoom, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    NavMeshAgent* agent = AddAgent(Vector3(-8, 0, 4));
    agent->stoppingDistance = 2;
    agent->SetDestination(Vector3(4, 0, 4));
    engine_.RunFrames(60 * 8);
    // The walk is 12 long and should end about 2 short of the goal; the upper bound leaves 0.1 of
    // slack.
    const float left = (Flat(agent->transform()->position()) - Vector3(4, 0, 4)).magnitude();
    EXPECT_GT(left, 1.0f);
    EXPECT_LT(left, 2.1f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
}

TEST_F(WalledRoom, AgentTurnsTowardsWhereItWalksAtItsAngularSpeed) {
    NavMeshAgent* agent = AddAgent(Vector3(-8, 0, 4));  // facing +z
    agent->angularSpeed = 90;
    agent->SetDestination(Vector3(8, 0, 4));  // walking +x
    engine_.RunFrames(30);
    // Facing +z is yaw 0 and walking +x is yaw 90. After 30 frames, half a second, at most 45
    // degrees are possible; the next 90 frames leave ample time to finish the turn.
    const float yaw = agent->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LE(yaw, 45.5f);  // at most 90 degrees a second
    engine_.RunFrames(90);
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.0f, 2.0f);
}

TEST_F(WalledRoom, FrozenGameTimeFreezesAgents) {
    NavMeshAgent* agent = AddAgent(Vector3(-8, 0, -4));
    agent->SetDestination(Vector3(-8, 0, 4));
    // Frames still run but game time stands still. The scale outlives the engine object, so the
    // fixture's destructor sets it back to 1.
    Time::SetTimeScale(0);
    engine_.RunFrames(60);
    EXPECT_EQ(agent->transform()->position(), Vector3(-8, 0, -4));
}

TEST_F(WalledRoom, RebuildingTheMeshKeepsAgentsOnTheirWay) {
    NavMeshAgent* agent = AddAgent(Vector3(-8, 0, -4));
    agent->SetDestination(Vector3(8, 0, 4));
    engine_.RunFrames(30);
    // The crate stands off the route and only changes the geometry, so the rebuild cannot just
    // return the cached mesh.
    AddBox("Crate", Vector3(8, 1, -8), Vector3(1, 2, 1));
    surface_->BuildNavMesh();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(RunUntil(15, [&] {
        return (Flat(agent->transform()->position()) - Vector3(8, 0, 4)).magnitude() < 0.1f;
    }));
}

TEST_F(WalledRoom, WarpMovesToTheMeshAndDropsThePath) {
    NavMeshAgent* agent = AddAgent(Vector3(-8, 0, -4));
    agent->SetDestination(Vector3(8, 0, 4));
    // The tick gives the agent a path, so that the warp has one to drop.
    engine_.Tick();
    ASSERT_TRUE(agent->Warp(Vector3(5, 0.5f, 5)));
    EXPECT_EQ(Flat(agent->transform()->position()), Vector3(5, 0, 5));
    EXPECT_FALSE(agent->hasPath());
    // Nowhere near a mesh: nothing happens.
    EXPECT_FALSE(agent->Warp(Vector3(50, 0, 50)));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(Flat(agent->transform()->position()), Vector3(5, 0, 5));
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshStaysWhereItIsAndHasNoPath) {
    AddFloor(20);
    surface_->BuildNavMesh();
    NavMeshAgent* agent = AddAgent(Vector3(30, 0, 0));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(0, 0, 0)));
    EXPECT_FALSE(agent->SetDestination(Vector3(1, 0, 0)));
    engine_.RunFrames(60);
    EXPECT_EQ(agent->transform()->position(), Vector3(30, 0, 0));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    ASSERT_EQ(problems_.size(), 1u);  // one warning, not one per call
    EXPECT_NE(problems_[0].find("Crew"), std::string::npos);

    // Carried onto the floor by code, it is placed at the next step.
    agent->transform()->SetPosition(Vector3(3, 0, 0));
    engine_.Tick();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vector3(0, 0, 0)));
}

TEST_F(NavMeshAgentTest, AgentsWaitingBeforeTheBuildGetOnTheNewMesh) {
    AddFloor(20);
    NavMeshAgent* agent = AddAgent(Vector3(2, 0, 2));
    EXPECT_FALSE(agent->isOnNavMesh());  // the level has not built its mesh yet
    // The build itself places waiting agents; no tick runs in this test.
    surface_->BuildNavMesh();
    EXPECT_TRUE(agent->isOnNavMesh());
    // Disabling the surface takes its mesh away but leaves the object in place, and enabling it
    // brings the agent back without another build.
    surface_->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(Flat(agent->transform()->position()), Vector3(2, 0, 2));
    surface_->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, AgentsOnAnEmptyMeshStayPut) {
    // With no colliders the build yields an empty mesh, and an agent there counts as off the mesh.
    surface_->BuildNavMesh();
    NavMeshAgent* agent = AddAgent(Vector3(1, 0, 1));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(4, 0, 4)));
    engine_.RunFrames(30);
    EXPECT_EQ(agent->transform()->position(), Vector3(1, 0, 1));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
}

}  // namespace
}  // namespace engine
