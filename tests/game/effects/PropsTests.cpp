// The end-of-level props and the coins, on a bare scene with the impostor standing in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "databank/DataBankModule.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/core/DataBankTables.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "game/effects/Cage.h"
#include "game/effects/Coin.h"
#include "game/effects/Confettis.h"
#include "game/effects/EffectsModule.h"
#include "game/flow/Extensions.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModule.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Vector3;

// Checks what the props and coins do to the scene, the counters and the event log, by calling
// their handlers directly or by letting physics contacts happen over a few frames. The base
// fixture builds an engine, an open log and a player at (3, 0.5, -2), and the expected positions
// follow from that spot. The coin fixture adds two counters with known values, which the coins it
// builds share. Objects are assembled while inactive and activated last, so components start with
// their settings in place.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Props : public ::testing::Test {
protected:
    Props() {
        engine::Log::SetEcho(false);
        engine::RegisterPhysicsModule();
        engine::RegisterRenderModule();
        OrvoGames::Internal::DataBank::RegisterDataBankModule();
        RegisterPlayerModule();
        RegisterEffectsModule();
        // The tables are static, so they are cleared here and again in the destructor to keep
        // values from passing between tests.
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        engine::EventLog::Open(dir_.path() / "events.jsonl");
        // The impostor as scene 0 has it: tagged, on layer 7, a kinematic body with its trigger
        // and its solid body collider.
        player_ = engine::GameObject::Create("Player");
        player_->SetActive(false);
        player_->SetTag("Player");
        player_->SetLayer(7);
        player_->transform()->SetPosition(Vector3(3, 0.5f, -2));
        AddBody(*player_, true);
        player_->AddComponent<PlayerController>();
        player_->SetActive(true);
    }
    // The log is closed while its folder still exists, and the engine goes before the tables are
    // cleared. Pointers loaded from the engine's assets must not be used after this.
    ~Props() override {
        engine::EventLog::Close();
        engine_.reset();
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
    }
    // The solid capsule is made for every body; the sensor is an extra one in front of it.
    // Kinematic without gravity, the body stays where the test put it.
    static void AddBody(engine::GameObject& go, bool withTrigger) {
        if (withTrigger) {
            auto* sensor = go.AddComponent<engine::CapsuleCollider>();
            sensor->isTrigger = true;
        }
        go.AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
        auto* body = go.AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
    }
    // Play on awake is turned off before activation, so a later isPlaying() can only come from the
    // prop under test.
    engine::ParticleSystem* Effect(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->playOnAwake = false;
        go->SetActive(true);
        return p;
    }
    // Joins the types in file order with a space after each, so two pick-ups would read
    // "coin_picked coin_picked ". An exact comparison therefore also catches repeated or
    // unexpected events.
    std::string EventTypes() {
        std::ifstream in(dir_.path() / "events.jsonl");
        std::string out;
        for (std::string line; std::getline(in, line);)
            out += nlohmann::json::parse(line)["type"].get<std::string>() + " ";
        return out;
    }
    // Declared before the engine, so it is destroyed after it.
    engine::test::TempFolder dir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* player_ = nullptr;
};

TEST_F(Props, TheCageDropsUnderThePlayerAndItsShockwavePlaysLater) {
    auto* cage = engine::GameObject::Create("Cage")->AddComponent<Cage>();
    engine::GameObject* model = engine::GameObject::Create("Model");
    // Starts hidden, so the later activeSelf() check proves that the cage showed it.
    model->SetActive(false);
    cage->cageObject = model;
    cage->shockwaveParticles = Effect("Shockwave");
    cage->OnPlayerLosing();
    // The cage takes the player's x and z but sits at height 0, not at the player's 0.5.
    ExpectNear(cage->transform()->position(), Vector3(3, 0, -2));
    EXPECT_TRUE(model->activeSelf());
    engine_->RunFrames(30);  // 0.5 s
    EXPECT_FALSE(cage->shockwaveParticles->isPlaying());
    // 38 frames in all, about 0.63 s, so the shockwave's delay must end between 0.5 s and that.
    engine_->RunFrames(8);
    EXPECT_TRUE(cage->shockwaveParticles->isPlaying());
}

TEST_F(Props, ConfettiBurstsUnderThePlayerAllInTheSameFrame) {
    auto* confettis = engine::GameObject::Create("Confettis")->AddComponent<Confettis>();
    // The empty slot checks that a missing effect is skipped without stopping the call.
    confettis->confettis = {Effect("A"), Effect("B"), nullptr};
    confettis->OnWinning();
    ExpectNear(confettis->transform()->position(), Vector3(3, 0, -2));
    // No frame runs after OnWinning(), so both effects must have started inside the call itself.
    EXPECT_TRUE(confettis->confettis[0]->isPlaying());
    EXPECT_TRUE(confettis->confettis[1]->isPlaying());
}

class Coins : public Props {
protected:
    Coins() {
        using OrvoGames::Internal::DataBank::IntScriptableData;
        total_ = engine_->assets().Load<IntScriptableData>("resources/data/CoinsAmount.asset.json");
        left_ = engine_->assets().Load<IntScriptableData>("resources/data/CoinsInLevel.asset.json");
        // Fixed values replace whatever the assets hold, so the tests don't depend on the game's
        // data.
        total_->SetValue(40);
        left_->SetValue(15);
    }
    // Gravity is off so the coin hangs at the given point until something touches it.
    Coin* CoinAt(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Coin");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = Vector3(0.6f, 0.6f, 0.2f);
        // Dynamic: a contact is reported as a collision only when one side is.
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        auto* coin = go->AddComponent<Coin>();
        coin->moneyAmount = total_;
        coin->coinsInLevel = left_;
        go->SetActive(true);
        return coin;
    }
    OrvoGames::Internal::DataBank::IntScriptableData* total_ = nullptr;
    OrvoGames::Internal::DataBank::IntScriptableData* left_ = nullptr;
};

TEST_F(Coins, ThePlayerPicksACoinOnceAndTheWinPaysOneLess) {
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<Coin> coin = CoinAt(Vector3(3, 1, -2));
    engine_->RunFrames(3);
    // The player has two capsules that may both touch the coin; 41 and 14 hold only if it counts
    // once.
    EXPECT_EQ(total_->Value(), 41);
    EXPECT_EQ(left_->Value(), 14);
    EXPECT_FALSE(coin);
    EXPECT_EQ(EventTypes(), "coin_picked ");
    // The win then pays what is left: 41 + 14 = 55, as without the pick-up.
    EXPECT_EQ(total_->Value() + left_->Value(), 55);
}

TEST_F(Coins, AnythingButThePlayerLeavesTheCoinInPlace) {
    engine::GameObject* crew = engine::GameObject::Create("Crew member");
    crew->SetActive(false);
    crew->SetLayer(8);
    crew->transform()->SetPosition(Vector3(-4, 0.5f, 4));
    AddBody(*crew, false);
    crew->SetActive(true);
    // Same half-unit offset above the body as in the pick-up test, but seven units in x from the
    // player, so only the crew member can touch it.
    engine::Ref<Coin> coin = CoinAt(Vector3(-4, 1, 4));
    engine_->RunFrames(3);
    EXPECT_TRUE(coin);
    EXPECT_EQ(total_->Value(), 40);
    EXPECT_EQ(left_->Value(), 15);
}

}  // namespace
