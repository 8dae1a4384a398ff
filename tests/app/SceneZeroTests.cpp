// Scene 0 loaded in this process, headless: what its first frames leave in the data bank, and the
// vents of every level with their doors.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameModules.h"
#include "app/RenderSetup.h"
#include "databank/core/DataBankTables.h"
#include "databank/core/DataProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/Extensions.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/Ventilation.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test gets its own store file in a temporary folder, while the data bank's tables and the
// PlayerPrefs store pointer are process-wide, so they are set before a test and cleared after it.
class SceneZero : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
        store_ = engine::PersistentStore::Open(dir_.path() / "store.db");
        engine::PlayerPrefs::SetStore(store_.get());
    }
    void TearDown() override {
        // The engine goes first, while PlayerPrefs still has a store; the pointer is then cleared
        // before the fixture frees the store it owns.
        engine_.reset();
        engine::PlayerPrefs::SetStore(nullptr);
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
    }
    // Can be called repeatedly in one test: only the engine is replaced, so values written to the
    // store between calls stay there.
    void Start(int frames) {
        // Without this, make_unique would build the new engine while the old one was still alive.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        crewfall::RegisterGameModules();
        crewfall::InstallRenderer(*engine_, {.headless = true});
        engine_->Start(0);
        engine_->RunFrames(frames);
    }
    // Members are destroyed in reverse order, so the folder must be declared before the store
    // whose file lies in it.
    engine::test::TempFolder dir_;
    std::unique_ptr<engine::PersistentStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SceneZero, AfterTheFirstFrameTheBankHoldsTheGamesValues) {
    Start(1);
    using Ints = OrvoGames::Internal::DataBank::DataProvider<int>;
    for (Datakeys key : {Datakeys::CurrentLevel, Datakeys::CoinsAmount, Datakeys::CoinsInLevel,
                         Datakeys::UsingVibrations}) {
        // Only the key's presence is checked; the value read is not.
        int value = -1;
        EXPECT_TRUE(Ints::TryGetValue(Extensions::Key(key), value)) << Extensions::Name(key);
    }
}

TEST_F(SceneZero, EveryVentOfEveryLevelHasItsDoor) {
    Start(1);
    const int count = int(engine::FindObjectOfType<LevelManager>()->levels.size());
    // Keeps the loop below from passing with few or no levels to check.
    ASSERT_GE(count, 20);
    for (int i = 0; i < count; ++i) {
        // The index is zero-based, so 0 is reported as level 1; it is written before the restart
        // so that the new engine starts with it.
        store_->SetInt("CurrentLevel", i);
        Start(2);
        // Looked up again each round, since Start destroyed the engine that held the previous
        // manager.
        const LevelManager* manager = engine::FindObjectOfType<LevelManager>();
        ASSERT_TRUE(manager && manager->level) << "level " << i + 1;
        for (const Ventilation* vent :
             manager->level->gameObject()->GetComponentsInChildren<Ventilation>(true))
            EXPECT_TRUE(vent->openDoorAnimation)
                << "level " << i + 1 << ": " << vent->gameObject()->path();
    }
}

}  // namespace
