// The HUD's texts and the haptics switch, against the bank and a fresh store.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "databank/DataBankModule.h"
#include "databank/core/DataBankTables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/flow/Extensions.h"
#include "game/flow/GameFlowModule.h"
#include "game/flow/GameManager.h"
#include "game/ui/GameUiModule.h"
#include "game/ui/UIManager.h"
#include "game/ui/VibrationButton.h"
#include "sdk/haptics/Haptics.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs the HUD against a real engine whose settings live in a store inside a temporary folder. The
// fixture registers the modules, opens the store and hands it to PlayerPrefs before building the
// engine. A test that needs earlier values writes them to the store first, then calls StartScene,
// which activates the game manager, the HUD and the vibration button and runs a few frames. After
// that the tests compare widget texts and sprites with the store, the stats and the haptics flag.
// Much of this state is static and outlives an engine, so it is cleared around each test.
TEST(HudTexts, LevelNumbersStartAtOneAndCoinsWonCarryTheirSign) {
    EXPECT_EQ(UIManager::LevelText(0), "LEVEL 1");
    EXPECT_EQ(UIManager::LevelText(9), "LEVEL 10");
    EXPECT_EQ(UIManager::CoinsWonText(15), "+15");
    // The plus sign is added for positive amounts alone; zero stays bare and a negative number
    // brings its own minus.
    EXPECT_EQ(UIManager::CoinsWonText(0), "0");
    EXPECT_EQ(UIManager::CoinsWonText(-3), "-3");
}

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        OrvoGames::Internal::DataBank::RegisterDataBankModule();
        engine::RegisterUiModule();
        engine::RegisterRenderModule();
        RegisterGameFlowModule();
        RegisterGameUiModule();
        // The tables are static, so without this a value set by an earlier test in the same
        // process could pass for one read from the new store.
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
        store_ = engine::PersistentStore::Open(folder_.path() / "store.db");
        // PlayerPrefs gets a plain pointer while the fixture keeps ownership, so the store has to
        // outlive its use there.
        engine::PlayerPrefs::SetStore(store_.get());
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
    }
    void TearDown() override {
        // The engine goes first, while PlayerPrefs still has its store, so anything components do
        // on the way out finds a valid one.
        engine_.reset();
        GameManager::playerStats.reset();
        Haptics::hapticsEnabled = false;
        // store_ is freed after this method returns; clearing the pointer here keeps PlayerPrefs
        // from holding a dangling one.
        engine::PlayerPrefs::SetStore(nullptr);
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
    }
    /// The game manager (which binds the stats) and a HUD with two coin counters.
    UIManager* StartScene() {
        engine::GameObject::Create("Game")->AddComponent<GameManager>();
        engine::GameObject* hud = engine::GameObject::Create("HUD");
        // The HUD stays inactive until its text references are filled in, so whatever it does on
        // activation finds them set.
        hud->SetActive(false);
        auto* ui = hud->AddComponent<UIManager>();
        for (const char* name : {"Level", "Coins A", "Coins B", "Won"}) {
            engine::GameObject* t = engine::GameObject::Create(name);
            t->transform()->SetParent(hud->transform());
            // The order of the names fixes the indices used by the tests: 0 is the level, 1 and 2
            // are the coin counters, 3 is the coins won.
            texts_.push_back(t->AddComponent<engine::Text>());
        }
        ui->levelTextIG = texts_[0];
        ui->playerCoinsTexts = {texts_[1], texts_[2]};
        ui->coinsWonText = texts_[3];
        hud->SetActive(true);
        engine::GameObject* button = engine::GameObject::Create("Vibration");
        button->SetActive(false);
        button->AddComponent<engine::Button>();
        vibration_ = button->AddComponent<VibrationButton>();
        vibration_->image = button->AddComponent<engine::Image>();
        vibration_->onSprite = engine_->assets().Load<engine::Sprite>("ui/haptics_on.sprite.json");
        vibration_->offSprite =
            engine_->assets().Load<engine::Sprite>("ui/haptics_off.sprite.json");
        button->SetActive(true);
        engine_->RunFrames(3);
        return ui;
    }
    // Members are destroyed in reverse order, so the store closes before the folder holding its
    // file is removed.
    engine::test::TempFolder folder_;
    std::unique_ptr<engine::PersistentStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<engine::Text*> texts_;
    VibrationButton* vibration_ = nullptr;
};

TEST_F(Hud, TheFirstStartTurnsHapticsOnAndRemembersIt) {
    StartScene();
    // The fallback of -1 is neither 0 nor 1, so a key that was never written cannot pass for a
    // stored choice.
    EXPECT_EQ(store_->GetInt("FirstEverVibrationSet", -1), 1);
    EXPECT_EQ(store_->GetInt("UsingVibrations", -1), 1);
    EXPECT_TRUE(Haptics::hapticsEnabled);
    EXPECT_TRUE(GameManager::playerStats->areVibrationsOn);
    EXPECT_EQ(vibration_->image->sprite(), vibration_->onSprite.get());
    // A click turns them off, for this run and the next.
    vibration_->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Haptics::hapticsEnabled);
    EXPECT_FALSE(GameManager::playerStats->areVibrationsOn);
    EXPECT_EQ(vibration_->image->sprite(), vibration_->offSprite.get());
    EXPECT_EQ(store_->GetInt("UsingVibrations", -1), 0);
}

TEST_F(Hud, ALaterStartKeepsTheStoredChoice) {
    // With this marker already at 1 the start must not switch haptics on as a first start does, so
    // the stored 0 has to survive.
    store_->SetInt("FirstEverVibrationSet", 1);
    store_->SetInt("UsingVibrations", 0);
    StartScene();
    EXPECT_FALSE(Haptics::hapticsEnabled);
    EXPECT_EQ(vibration_->image->sprite(), vibration_->offSprite.get());
    EXPECT_EQ(store_->GetInt("UsingVibrations", -1), 0);
}

TEST_F(Hud, TextsShowTheLevelAndFollowTheCoinTotal) {
    // The stored level counts from zero, so 9 is shown as LEVEL 10.
    store_->SetInt("CurrentLevel", 9);
    store_->SetInt("CoinsAmount", 40);
    UIManager* ui = StartScene();
    EXPECT_EQ(texts_[0]->text(), "LEVEL 10");
    EXPECT_EQ(texts_[1]->text(), "40");
    Extensions::Set<int>(Datakeys::CoinsAmount, 41);
    // No frame runs between the change and these checks: both counters must be updated within the
    // Set call itself.
    EXPECT_EQ(texts_[1]->text(), "41");
    EXPECT_EQ(texts_[2]->text(), "41");
    Extensions::Set<int>(Datakeys::CoinsInLevel, 15);
    // The victory text is filled on request: the 15 coins just set for the level become "+15".
    ui->FillVictoryData();
    EXPECT_EQ(texts_[3]->text(), "+15");
}

TEST_F(Hud, AfterTheHudIsGoneACoinChangeReachesNoDestroyedCounter) {
    UIManager* ui = StartScene();
    engine::Ref<UIManager> gone = ui;
    // Only the HUD object is destroyed; the game manager sits on its own object, so the coin total
    // can still change afterwards.
    engine::Destroy(ui->gameObject());
    engine_->Tick();
    // If the HUD were still alive, the change below would prove nothing, so the test stops here.
    ASSERT_FALSE(gone);
    Extensions::Set<int>(Datakeys::CoinsAmount, 77);  // would call into the freed HUD
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 77);
}

}  // namespace
