// Vents: the jump arc, the passage from a vent to its partner, busy vents and what the trigger
// ignores.

#include "engine/anim/Tween.h"
#include "game/player/Ventilation.h"
#include "tests/game/player/PlayerTestScene.h"

namespace player_test {
namespace {

TEST(VentArc, RisesTowardSevenAboveTheStartAndLandsOnTheEnd) {
    const Vector3 a(1, 0, 2), b(5, -1, -2);
    struct Case {
        float t;
        Vector3 expected;
    };
    const Vector3 mid = (a + b) * 0.5f;
    for (const Case& c : {Case{0, a}, Case{1, b},
                          // 3 (1 - t)^2 t * 7 at t = 0.5: the midpoint raised by 2.625
                          Case{0.5f, mid + Vector3(0, 2.625f, 0)}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(Ventilation::GetBezierJumpPosition(a, b, c.t), c.expected, 1e-4f);
    }
    // Not clamped: a little past 1 carries on a hair beyond the end point instead of stopping.
    const float beyond = Vector3::Distance(Ventilation::GetBezierJumpPosition(a, b, 1.02f), b);
    EXPECT_GT(beyond, 1e-3f);
    EXPECT_LT(beyond, 0.05f);
}

// Two linked vents on a floor: A at (-6, 0, 0), whose exit leads toward -z, and B at (6, 0, 6),
// whose exit point lies 2.5 units toward +x.
class VentScene : public PlayerScene {
protected:
    VentScene() {
        AddFloor();
        BuildNavMesh();
        a_ = AddVent("VentA", Vector3(-6, 0, 0), Vector3(-6, 0, -2.5f));
        b_ = AddVent("VentB", Vector3(6, 0, 6), Vector3(8.5f, 0, 6));
        a_->destinationVent = b_;
        b_->destinationVent = a_;
    }

    Ventilation* AddVent(const std::string& name, const Vector3& at, const Vector3& exit) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = Vector3(1.2f, 1, 1.2f);
        volume->center = Vector3(0, 0.5f, 0);
        auto* vent = go->AddComponent<Ventilation>();
        vent->enterFinalPoint = Child(*go, "EnterFinal", at + Vector3(0, -0.3f, 0));
        vent->exitPoint = Child(*go, "Exit", exit);
        engine::GameObject* door = engine::GameObject::Create("Door");
        door->transform()->SetParent(go->transform());
        auto* tween = door->AddComponent<engine::Tween>();
        tween->property = engine::TweenProperty::LocalRotation;
        tween->endValue = Vector3(-100, 0, 0);
        tween->duration = 0.3f;
        tween->autoPlay = false;
        vent->openDoorAnimation = tween;
        return vent;
    }
    static engine::Transform* Child(engine::GameObject& parent, const char* name,
                                    const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent.transform());
        go->transform()->SetPosition(at);
        return go->transform();
    }
    /// Runs frames until `done` holds (at most `seconds`); the frames it took.
    template <class F>
    int RunUntil(float seconds, F&& done) {
        int frames = 0;
        while (!done() && frames < int(seconds * 60)) {
            engine_->Tick();
            ++frames;
        }
        return frames;
    }

    Ventilation* a_ = nullptr;
    Ventilation* b_ = nullptr;
};

TEST_F(VentScene, WalkingIntoAVentComesOutOfItsPartnerAboutOnePointFourSecondsLater) {
    PlayerController* player = AddPlayer(Vector3(-9, 0, 0));
    player->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Stick(1, 0);
    RunUntil(3, [&] { return a_->inUse; });
    ASSERT_TRUE(a_->inUse);
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(player->navMeshAgent->enabled());
    EXPECT_TRUE(a_->openDoorAnimation->isPlaying());
    EXPECT_FALSE(a_->openDoorAnimation->isBackwards());
    engine_->Tick();
    EXPECT_EQ(CurrentState(*player), "JumpStart");

    const int passage = 1 + RunUntil(3, [&] { return player->canMove; });
    EXPECT_NEAR(passage * kDt, 1.4f, 0.05f);
    ExpectNear(player->transform()->position(), b_->exitPoint->position(), 0.1f);
    EXPECT_NEAR(Yaw(*player->transform()), 90.0f, 0.5f);  // facing the way B's exit leads
    EXPECT_TRUE(player->navMeshAgent->enabled());
    EXPECT_FALSE(a_->inUse);
    EXPECT_FALSE(b_->inUse);
    EXPECT_TRUE(a_->openDoorAnimation->isBackwards());
    EXPECT_TRUE(b_->openDoorAnimation->isBackwards());
    engine_->Tick();
    EXPECT_EQ(CurrentState(*player), "JumpEnd");

    // It walks again, and coming out did not send it back through B.
    const Vector3 out = player->transform()->position();
    Run(0.5f);
    EXPECT_GT(Vector3::Distance(player->transform()->position(), out), 0.5f);
    EXPECT_FALSE(b_->inUse);
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(VentScene, HalfwayThroughAJumpTheCharacterIsAtTheMidpointRaisedBy2625) {
    PlayerController* player = AddPlayer(Vector3(-8, 0, 0));
    engine_->Tick();
    const Vector3 start = player->transform()->position();
    a_->StartCoroutine(a_->EnterVentilationCoroutine(player));
    // The jump advances at each frame's end: 21 frames of 1/60 s are half of 0.7 s.
    engine_->RunFrames(21);
    const Vector3 end = a_->enterFinalPoint->position();
    ExpectNear(player->transform()->position(), (start + end) * 0.5f + Vector3(0, 2.625f, 0),
               2e-3f);
    // It looked at the vent horizontally before leaving.
    EXPECT_NEAR(Yaw(*player->transform()), 90.0f, 1e-3f);
    EXPECT_NEAR(player->transform()->forward().y, 0.0f, 1e-4f);
}

TEST_F(VentScene, ABusyVentOrAnotherLayerStartsNothing) {
    PlayerController* player = AddPlayer(Vector3(-9, 0, 0));
    engine_->Tick();

    // The vent is busy: the player walks in and nothing happens.
    a_->inUse = true;
    player->transform()->SetPosition(Vector3(-6, 0, 0));
    engine_->RunFrames(5);
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(player->navMeshAgent->enabled());
    EXPECT_FALSE(a_->openDoorAnimation->isPlaying());
    ExpectNear(player->transform()->position(), Vector3(-6, 0, 0), 0.1f);
    player->transform()->SetPosition(Vector3(-9, 0, 0));
    engine_->RunFrames(5);
    a_->inUse = false;

    // A body on any other layer than the player's passes through the free vent.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition(Vector3(-9, 0.5f, 5));
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<engine::Rigidbody>()->isKinematic = true;
    engine_->Tick();
    crate->transform()->SetPosition(Vector3(-6, 0.5f, 0));
    engine_->RunFrames(5);
    EXPECT_FALSE(a_->inUse);
    EXPECT_FALSE(a_->openDoorAnimation->isPlaying());
    EXPECT_TRUE(player->canMove);
}

TEST_F(VentScene, WinningMidJumpLeavesThePlayerFrozenWhenTheJumpEnds) {
    PlayerController* player = AddPlayer(Vector3(-9, 0, 0));
    player->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Stick(1, 0);
    RunUntil(3, [&] { return a_->inUse; });
    ASSERT_TRUE(a_->inUse);
    Run(0.5f);
    player->OnWinning();
    Run(1.5f);  // well past the landing at B
    EXPECT_FALSE(a_->inUse);
    EXPECT_FALSE(b_->inUse);
    EXPECT_TRUE(player->navMeshAgent->enabled());
    EXPECT_FALSE(player->canMove);
    const Vector3 landed = player->transform()->position();
    ExpectNear(landed, b_->exitPoint->position(), 0.1f);
    Run(0.5f);  // the stick is still held: no walk
    ExpectNear(player->transform()->position(), landed, 1e-4f);
}

TEST_F(VentScene, AVentWithoutItsPartnerReportsItAndKeepsThePlayerWalking) {
    a_->destinationVent = nullptr;
    PlayerController* player = AddPlayer(Vector3(-9, 0, 0));
    player->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Stick(1, 0);
    Run(1.5f);
    EXPECT_FALSE(a_->inUse);
    EXPECT_TRUE(player->canMove);
    EXPECT_GT(player->transform()->position().x, -5.0f);  // walked on through the vent
    ASSERT_FALSE(problems_.empty());
    EXPECT_NE(problems_[0].find("VentA"), std::string::npos);
    EXPECT_NE(problems_[0].find("destinationVent"), std::string::npos);
}

}  // namespace
}  // namespace player_test
