#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "databank/DataBankProxy.h"
#include "engine/core/Engine.h"
#include "game/flow/Extensions.h"
#include "game/flow/PlayerStats.h"
#include "tests/game/flow/FlowTestSupport.h"

using namespace flow_test;

namespace {

const Datakeys kPersisted[] = {Datakeys::CurrentLevel, Datakeys::CoinsAmount,
                               Datakeys::UsingVibrations};

// What a win does to the persisted values: coins first, then the level index.
void Win() {
    Extensions::Set<int>(Datakeys::CoinsAmount, Extensions::Get<int>(Datakeys::CoinsAmount) +
                                                    Extensions::Get<int>(Datakeys::CoinsInLevel));
    Extensions::Set<int>(Datakeys::CurrentLevel, Extensions::Get<int>(Datakeys::CurrentLevel) + 1);
}

}  // namespace

TEST_F(FlowTest, FirstRunBindsZeroesAndTellsEarlierSubscribersTheDetour) {
    IntLog hud;
    OrvoGames::Internal::DataBank::DataProvider<int>::RegisterOnValueChange("CoinsAmount",
                                                                            {&hud, &IntLog::Take});
    PlayerStats stats;
    EXPECT_FALSE(stats.areVibrationsOn);
    for (Datakeys key : kPersisted) {
        EXPECT_EQ(Extensions::Get<int>(key), 0) << Extensions::Name(key);
        EXPECT_EQ(store_->GetInt(Extensions::Name(key), -7), 0) << Extensions::Name(key);
    }
    EXPECT_EQ(hud.values, (std::vector<int>{-1, 0}));
}

TEST_F(FlowTest, AStoredValueReplacesWhatTheBankHeld) {
    store_->SetInt("CoinsAmount", 250);
    Extensions::Set<int>(Datakeys::CoinsAmount, 250);  // e.g. from an earlier scene load
    IntLog hud;
    Extensions::Subscribe<int>(Datakeys::CoinsAmount, {&hud, &IntLog::Take});
    PlayerStats stats;
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 250);
    EXPECT_EQ(store_->GetInt("CoinsAmount"), 250);
    // Told even though the bank already held 250.
    EXPECT_EQ(hud.values, (std::vector<int>{250, -1, 250}));
}

TEST_F(FlowTest, AStoredMinusOneIsNoChangeForEarlierSubscribers) {
    store_->SetInt("CurrentLevel", -1);
    IntLog early;
    OrvoGames::Internal::DataBank::DataProvider<int>::RegisterOnValueChange(
        "CurrentLevel", {&early, &IntLog::Take});
    PlayerStats stats;
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), -1);
    EXPECT_EQ(early.values, (std::vector<int>{-1}));
}

// Every change is in the store inside the write: a subscriber registered after the binding already
// finds the new value there, and so does the code right after each write of a win.
TEST_F(FlowTest, AWinsWritesAreInTheStoreBeforeTheWriteReturns) {
    store_->SetInt("CurrentLevel", 4);
    store_->SetInt("CoinsAmount", 100);
    PlayerStats stats;
    Extensions::Set<int>(Datakeys::CoinsInLevel, 15);

    std::vector<int> storedWhenTold;
    struct Probe {
        engine::PersistentStore* store;
        std::vector<int>* seen;
        void Coins(int) { seen->push_back(store->GetInt("CoinsAmount")); }
    } probe{store_.get(), &storedWhenTold};
    Extensions::Subscribe<int>(Datakeys::CoinsAmount, {&probe, &Probe::Coins});

    Win();
    EXPECT_EQ(store_->GetInt("CoinsAmount"), 115);
    EXPECT_EQ(store_->GetInt("CurrentLevel"), 5);
    EXPECT_EQ(storedWhenTold, (std::vector<int>{100, 115}));
    Extensions::UnSubscribe<int>(Datakeys::CoinsAmount, {&probe, &Probe::Coins});
}

TEST_F(FlowTest, TogglingHapticsWritesAtOnce) {
    PlayerStats stats;
    Extensions::Set<int>(Datakeys::UsingVibrations, 1);
    EXPECT_EQ(store_->GetInt("UsingVibrations"), 1);
    Extensions::Set<int>(Datakeys::UsingVibrations, 0);
    EXPECT_EQ(store_->GetInt("UsingVibrations"), 0);
}

// A scene reload makes new stats; the old ones take their write-through with them, and the new ones
// keep the store up to date.
TEST_F(FlowTest, ReplacedStatsLeaveOneWriteThroughPerKey) {
    auto stats = std::make_unique<PlayerStats>();
    Extensions::Set<int>(Datakeys::CoinsAmount, 30);
    stats = std::make_unique<PlayerStats>();
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 30);
    EXPECT_EQ(OrvoGames::Internal::DataBank::EventProvider<int>::events().at("CoinsAmount").size(),
              1u);
    Extensions::Set<int>(Datakeys::CoinsAmount, 31);
    EXPECT_EQ(store_->GetInt("CoinsAmount"), 31);
    EXPECT_EQ(stats->boundInt(Datakeys::CoinsAmount)->value, 31);
    stats.reset();
    Extensions::Set<int>(Datakeys::CoinsAmount, 32);
    EXPECT_EQ(store_->GetInt("CoinsAmount"), 31);
}

// The scene's start-up order: the proxy enables the data assets (designer values) before the game
// manager binds the stats, so the persisted values are what the bank holds afterwards.
TEST_F(FlowTest, PersistedValuesWinOverTheDataAssetsDesignerValues) {
    store_->SetInt("CoinsAmount", 250);
    store_->SetInt("CurrentLevel", 3);
    engine::Engine engine({.contentDir = CREWFALL_CONTENT_DIR});
    ASSERT_NE(OrvoGames::Internal::DataBank::DataBankProxy::Instance(), nullptr);
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 0);
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsInLevel), 0);
    PlayerStats stats;
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 250);
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), 3);
    EXPECT_EQ(store_->GetInt("CoinsAmount"), 250);
}
