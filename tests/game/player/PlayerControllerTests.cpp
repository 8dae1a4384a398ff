// The impostor's walk (step along the old facing, the 1000 degrees per second turn, the walkable
// surface), its kill trigger hook and its win, lose and vent hand-over states.

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Routine.h"
#include "game/ui/GameUiModule.h"
#include "game/ui/Pool.h"
#include "game/victims/Victim.h"
#include "game/victims/VictimsModule.h"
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

// -- Kill routines --

class Kills : public PlayerScene {
protected:
    Kills() {
        RegisterVictimsModule();
        RegisterGameUiModule();
        AddFloor();
        BuildNavMesh();
        // The world pool with one red slash, as scene 0 holds it.
        engine::GameObject* slash = engine::GameObject::Create("SwordSlashRed");
        slash->SetActive(false);
        engine::GameObject* poolObject = engine::GameObject::Create("Pool");
        poolObject->SetActive(false);
        auto* pool = poolObject->AddComponent<Pool>();
        pool->itemsToPool.push_back(ObjectPoolItem{slash, 1, false});
        poolObject->SetActive(true);
        player_ = AddPlayer();
        engine::GameObject* knife = engine::GameObject::Create("Knife");
        knife->SetActive(false);
        knife->transform()->SetParent(player_->transform());
        player_->knife = knife;
        engine_->Tick();
    }
    /// A victim's trigger volume on `layer`, dropped onto the player. Zabbo-style victims die at
    /// their cut, which makes the cut visible without the slicing kit.
    Victim* Touch(const std::string& name, int layer = 8) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(player_->transform()->position() + Vector3(0, 0.8f, 0));
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* victim = go->AddComponent<Victim>();
        victim->ID = 0;
        victim->isZabboCharacter = true;
        engine_->RunFrames(2);
        return victim;
    }
    engine::GameObject* Slash() { return Pool::Instance->pooledObjects.at(0).get(); }
    bool KnifeShown() { return player_->knife->activeSelf(); }
    PlayerController* player_ = nullptr;
};

TEST_F(Kills, ANormalKillStabsCutsAtAThirdOfASecondAndPutsTheKnifeAway) {
    Touch("Wall", 0);
    Touch("Vent", 7);
    EXPECT_TRUE(player_->canMove);
    EXPECT_FALSE(KnifeShown());
    Victim* victim = Touch("Victim");
    EXPECT_FALSE(player_->canMove);
    EXPECT_TRUE(KnifeShown());
    EXPECT_EQ(CurrentState(*player_), "Stab");
    EXPECT_FALSE(victim->isDead);
    EXPECT_FALSE(Slash()->activeSelf());
    Run(0.3f);
    EXPECT_TRUE(victim->isDead);
    EXPECT_TRUE(player_->canMove);
    ASSERT_TRUE(Slash()->activeSelf());
    ExpectNear(Slash()->transform()->position(),
               player_->transform()->position() + Vector3(0, 1.5f, 0));
    EXPECT_TRUE(KnifeShown());
    Run(0.5f);
    EXPECT_FALSE(KnifeShown());
}

TEST_F(Kills, TheSlashTurnsWithThePlayersHeading) {
    player_->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Touch("Victim");
    Run(0.35f);
    const Vector3 e = Slash()->transform()->eulerAngles();
    const Vector3 expected = engine::Quaternion::Euler(-90, 25, 0).eulerAngles();
    ExpectNear(e, expected, 0.05f);
}

TEST_F(Kills, AZabboKillSlashesAtOnceCutsAtAFifthAndHidesTheKnifeAfterTheSwing) {
    player_->isZabboCharacter = true;
    auto* swing = player_->knife->AddComponent<engine::Tween>();
    swing->property = engine::TweenProperty::LocalRotation;
    swing->endValue = Vector3(100, 0, 0);
    swing->duration = 0.1f;
    swing->autoPlay = false;
    player_->daggerAnimation = {swing};
    Victim* victim = Touch("Victim");
    EXPECT_TRUE(Slash()->activeSelf());
    EXPECT_TRUE(KnifeShown());
    EXPECT_GT(swing->elapsed(), 0.0f);  // restarted and playing
    EXPECT_FALSE(victim->isDead);
    Run(0.2f);
    EXPECT_TRUE(victim->isDead);
    EXPECT_TRUE(player_->canMove);
    Run(1.4f);
    EXPECT_TRUE(KnifeShown());
    Run(0.15f);
    EXPECT_FALSE(KnifeShown());
}

TEST_F(Kills, ASecondVictimDuringAKillAbandonsTheFirst) {
    Victim* first = Touch("First");
    Run(0.1f);
    Victim* second = Touch("Second");
    Run(0.5f);
    EXPECT_FALSE(first->isDead);
    EXPECT_TRUE(second->isDead);
}

TEST_F(Kills, AfterTheLevelEndsNoKillStartsAndLosingAbandonsTheRunningOne) {
    Victim* victim = Touch("Victim");
    player_->OnLosing();
    Run(0.5f);
    EXPECT_FALSE(victim->isDead);
    EXPECT_TRUE(KnifeShown());  // the stopped routine never put it away
    Victim* late = Touch("Late");
    Run(0.5f);
    EXPECT_FALSE(late->isDead);
    EXPECT_TRUE(player_->gameIsOver);
    EXPECT_FALSE(player_->canMove);
}

TEST_F(Kills, ACutAfterTheLevelEndedLeavesThePlayerFrozen) {
    Victim* victim = Touch("Victim");
    player_->OnWinning();
    Run(0.4f);
    // Winning does not stop the kill: the victim is cut, the player stays frozen.
    EXPECT_TRUE(victim->isDead);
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
