// The impostor's walk (step along the old facing, the 1000 degrees per second turn, the walkable
// surface), its kill trigger hook and its win, lose and vent hand-over states.

#include <cmath>

#include "engine/core/Routine.h"
#include "tests/game/player/PlayerTestScene.h"

namespace player_test {
namespace {

TEST_F(PlayerScene, HalfStickRightStepsAlongTheOldFacingAndTurnsAt1000DegreesPerSecond) {
    AddFloor();
    BuildNavMesh();
    PlayerController* player = AddPlayer();
    EXPECT_EQ(PlayerController::Instance.get(), player);
    EXPECT_FALSE(player->navMeshAgent->updateRotation);  // the controller turns the character
    EXPECT_TRUE(player->navMeshAgent->updatePosition);

    Stick(0.5f, 0);
    engine_->Tick();
    engine::Transform* t = player->transform();
    // The first step goes forward (+z), the way it faced before the turn, not along the stick.
    ExpectNear(t->position(), Vector3(0, 0, kSpeed * 0.5f * kDt), 1e-3f);
    EXPECT_NEAR(Yaw(*t), 1000.0f * kDt, 0.01f);
    EXPECT_FLOAT_EQ(player->animator->GetFloat("Velocity"), 0.5f);

    // 90 degrees take 0.09 s: by the sixth frame it faces right, never past it.
    engine_->RunFrames(4);
    EXPECT_NEAR(Yaw(*t), 5000.0f * kDt, 0.05f);
    engine_->Tick();
    EXPECT_NEAR(Yaw(*t), 90.0f, 1e-3f);
    const Vector3 facedRight = t->position();
    engine_->RunFrames(30);
    EXPECT_NEAR(Yaw(*t), 90.0f, 1e-3f);
    EXPECT_NEAR(t->position().x - facedRight.x, kSpeed * 0.5f * 30 * kDt, 0.01f);
    EXPECT_NEAR(t->position().z, facedRight.z, 1e-3f);
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(PlayerScene, ReleasingTheStickStopsAtOnceAndZeroesVelocity) {
    AddFloor();
    BuildNavMesh();
    PlayerController* player = AddPlayer();
    Stick(0, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(player->animator->GetFloat("Velocity"), 1.0f);
    Stick(0, 0);
    engine_->Tick();
    const Vector3 stopped = player->transform()->position();
    EXPECT_FLOAT_EQ(player->animator->GetFloat("Velocity"), 0.0f);
    Run(0.5f);
    ExpectNear(player->transform()->position(), stopped, 1e-4f);
}

TEST_F(PlayerScene, TheNavigationMeshStopsTheWalkAtAWall) {
    AddFloor();
    AddBox("Wall", Vector3(3, 1, 0), Vector3(0.5f, 2, 10));
    BuildNavMesh();
    PlayerController* player = AddPlayer();
    Stick(1, 0);
    Run(3);  // far enough to cross the wall twice over
    const Vector3 p = player->transform()->position();
    const float wallFace = 3 - 0.25f;
    EXPECT_LT(p.x, wallFace - 0.3f);  // held off by the agent's radius
    EXPECT_GT(p.x, wallFace - 0.6f);  // but it did walk up to it
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_NEAR(Yaw(*player->transform()), 90.0f, 1e-3f);
    EXPECT_TRUE(player->navMeshAgent->isOnNavMesh());
}

TEST_F(PlayerScene, WithoutJoystickDataTheCharacterStaysAndOneErrorNamesTheObject) {
    AddFloor();
    BuildNavMesh();
    PlayerController* player = AddPlayer();
    player->joystickData = nullptr;
    Run(1);
    ExpectNear(player->transform()->position(), Vector3::zero(), 1e-4f);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("Player"), std::string::npos);
    EXPECT_NE(problems_[0].find("joystickData"), std::string::npos);
}

// -- Kill trigger hook --

// Stands in for the kill routines: records each start, and the cut 0.3 s later.
std::vector<std::string> g_kills;
engine::Routine RecordingKill(PlayerController& player, engine::GameObject& victim) {
    const std::string name = victim.name();
    g_kills.push_back("start " + name);
    player.canMove = false;
    co_await engine::WaitForSeconds(0.3f);
    g_kills.push_back("cut " + name);
    if (!player.gameIsOver) player.canMove = true;
}

class KillTrigger : public PlayerScene {
protected:
    KillTrigger() {
        g_kills.clear();
        PlayerController::killRoutine = &RecordingKill;
        AddFloor();
        BuildNavMesh();
        player_ = AddPlayer();
        engine_->Tick();
    }
    /// A trigger volume on `layer` dropped onto the player (a victim's kill trigger on layer 8).
    void Touch(const std::string& name, int layer = 8) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(player_->transform()->position() + Vector3(0, 0.8f, 0));
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        engine_->RunFrames(2);
    }
    PlayerController* player_ = nullptr;
};

TEST_F(KillTrigger, OnlyVictimTriggersStartAKill) {
    Touch("Wall", 0);
    Touch("Vent", 7);
    EXPECT_TRUE(g_kills.empty());
    Touch("Victim");
    EXPECT_EQ(g_kills, std::vector<std::string>{"start Victim"});
    EXPECT_FALSE(player_->canMove);
    Run(0.4f);
    EXPECT_EQ(g_kills, (std::vector<std::string>{"start Victim", "cut Victim"}));
    EXPECT_TRUE(player_->canMove);
}

TEST_F(KillTrigger, ASecondVictimDuringAKillAbandonsTheFirst) {
    Touch("First");
    Run(0.1f);
    Touch("Second");
    Run(0.5f);
    EXPECT_EQ(g_kills, (std::vector<std::string>{"start First", "start Second", "cut Second"}));
}

TEST_F(KillTrigger, AfterTheLevelEndsNoKillStartsAndLosingAbandonsTheRunningOne) {
    Touch("Victim");
    player_->OnLosing();
    Run(0.5f);
    Touch("Late");
    EXPECT_EQ(g_kills, std::vector<std::string>{"start Victim"});  // neither cut nor started
    EXPECT_TRUE(player_->gameIsOver);
    EXPECT_FALSE(player_->canMove);
}

// -- Ending and vent hand-over --

TEST_F(PlayerScene, WinningAndLosingFreezeTheCharacterWithTheirAnimation) {
    struct Case {
        const char* name;
        void (PlayerController::*react)();
        const char* state;
    };
    AddFloor();
    BuildNavMesh();
    float x = -5;
    for (const Case& c : {Case{"win", &PlayerController::OnWinning, "VictoryDance"},
                          Case{"lose", &PlayerController::OnLosing, "HandsUp"}}) {
        SCOPED_TRACE(c.name);
        PlayerController* player = AddPlayer(Vector3(x += 5, 0, 0));
        Stick(0, 1);
        Run(0.2f);
        (player->*c.react)();
        const Vector3 frozen = player->transform()->position();
        engine_->Tick();
        EXPECT_EQ(CurrentState(*player), c.state);
        Run(0.5f);
        ExpectNear(player->transform()->position(), frozen, 1e-4f);
        EXPECT_FALSE(player->canMove);
        EXPECT_TRUE(player->gameIsOver);
        player->ExitVentilation();  // a jump ending afterwards does not give the walk back
        EXPECT_FALSE(player->canMove);
        player->gameObject()->SetActive(false);
    }
}

TEST_F(PlayerScene, EnteringAVentStopsTheWalkAndExitingGivesItBack) {
    AddFloor();
    BuildNavMesh();
    PlayerController* player = AddPlayer();
    Stick(0, 1);
    Run(0.2f);
    player->EnterVentilation();
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(player->navMeshAgent->enabled());
    EXPECT_FLOAT_EQ(player->animator->GetFloat("Velocity"), 0.0f);
    const Vector3 held = player->transform()->position();
    engine_->Tick();
    EXPECT_EQ(CurrentState(*player), "JumpStart");
    // Off the agent the character moves freely: the vent may carry it anywhere, even off the mesh.
    player->transform()->SetPosition(Vector3(40, 3, 0));
    Run(0.2f);
    ExpectNear(player->transform()->position(), Vector3(40, 3, 0), 1e-4f);
    EXPECT_FLOAT_EQ(player->animator->GetFloat("Velocity"), 0.0f);  // kept while frozen

    player->transform()->SetPosition(held);
    player->ExitVentilation();
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(player->navMeshAgent->enabled());
    engine_->Tick();
    EXPECT_EQ(CurrentState(*player), "JumpEnd");
    EXPECT_GT(player->transform()->position().z, held.z);  // walking again
}

}  // namespace
}  // namespace player_test
