// The level loop played from outside, as a play-testing tool plays it: scene 0 driven by input
// timelines, judged by the events log and by the store left behind when the process has exited.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/PersistentStore.h"
#include "tests/app/CrewfallRun.h"
#include "tests/support/TempFolder.h"

namespace {

using app_test::OfType;

// Runs within one test share the data folder, so what one run stores is what the next one starts
// from. Each test gets a new fixture object and with it its own folder.
class LevelLoopRun : public ::testing::Test {
protected:
    /// Plays scene 0 for `frames` at 60 frames per second with the timeline `input` (or none);
    /// returns the events it wrote.
    std::vector<nlohmann::json> Play(const std::string& input, int frames) {
        const auto events = dir_.path() / "events.jsonl";
        // The fixed step and seed take the clock and chance out of a run; the replay test depends
        // on that. At this step 420 frames are about 7 seconds of play.
        std::string flags = "--headless --fixed-dt 0.0166667 --seed 7 --frames " +
                            std::to_string(frames) + " --data-dir " + Data().string() +
                            " --events " + events.string();
        if (!input.empty()) flags += " --input " + app_test::Fixture(input);
        app_test::RunCrewfall(flags);
        return app_test::ReadEvents(events);
    }
    std::filesystem::path Data() const { return dir_.path() / "data"; }
    // Reads the store after the game's process has ended, since RunCrewfall waits for it. The
    // fallback -999 tells a key that was never written from a stored 0.
    int Stored(const char* key) {
        auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(Data()));
        return store->GetInt(key, -999);
    }
    // Joins status and level into one text per event, such as "Start 0", so that a single
    // comparison checks the events, their order and that there are no others.
    static std::vector<std::string> Progression(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> out;
        for (const auto& e : OfType(events, "progression"))
            out.push_back(e["status"].get<std::string>() + " " + e["level"].get<std::string>());
        return out;
    }
    engine::test::TempFolder dir_;
};

TEST_F(LevelLoopRun, KillingTheVictimOfTheFirstLevelWinsItAndTheStoreMovesOn) {
    const auto events = Play("kill-level1.input.json", 420);
    const auto loaded = OfType(events, "level_loaded");
    // Stops the test here if the list is empty, because the next line indexes it.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["index"], 0);
    const auto kills = OfType(events, "kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0]["victim"], 0);
    EXPECT_EQ(OfType(events, "level_won").size(), 1u);
    EXPECT_TRUE(OfType(events, "level_lost").empty());
    EXPECT_EQ(Progression(events), (std::vector<std::string>{"Start 0", "Complete 0"}));
    // First start: haptics default to on, so the win buzzes.
    ASSERT_EQ(OfType(events, "haptic").size(), 1u);
    EXPECT_EQ(OfType(events, "haptic")[0]["pattern"], "success");
    // Levels count from 0, so winning the first one leaves 1 in the store.
    EXPECT_EQ(Stored("CurrentLevel"), 1);
    EXPECT_EQ(Stored("CoinsAmount"), 10);
    EXPECT_EQ(Stored("UsingVibrations"), 1);
    EXPECT_EQ(Stored("FirstEverVibrationSet"), 1);

    // The next start plays the second level.
    const auto next = Play("", 30);
    ASSERT_EQ(OfType(next, "level_loaded").size(), 1u);
    EXPECT_EQ(OfType(next, "level_loaded")[0]["index"], 1);
    EXPECT_EQ(Progression(next), std::vector<std::string>{"Start 1"});
}

TEST_F(LevelLoopRun, TheNextButtonAfterAWinPlaysTheNextLevel) {
    const auto events = Play("win-then-next.input.json", 360);
    const auto loaded = OfType(events, "level_loaded");
    // Both levels load within one process, the second after the button is pressed, so one events
    // file holds the two loads.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]["index"], 1);
    EXPECT_EQ(Progression(events), (std::vector<std::string>{"Start 0", "Complete 0", "Start 1"}));
}

TEST_F(LevelLoopRun, AZabboLevelIsWonWithTheDaggerAndPaysItsReward) {
    {
        // The inner braces end this store handle's scope before the game starts and opens the same
        // file.
        auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(Data()));
        // Index 4 is the fifth level, which is why the timeline's name says level5.
        store->SetInt("CurrentLevel", 4);
        store->SetInt("CoinsAmount", 100);
    }
    const auto events = Play("win-zabbo-level5.input.json", 400);
    // at(0) throws on an empty list, so a run that loaded no level fails the test instead of
    // reading past the end.
    EXPECT_EQ(OfType(events, "level_loaded").at(0)["index"], 4);
    EXPECT_EQ(OfType(events, "kill").size(), 2u);
    EXPECT_EQ(Progression(events), (std::vector<std::string>{"Start 4", "Complete 4"}));
    EXPECT_EQ(Stored("CurrentLevel"), 5);
    // The 100 coins put in above plus a reward of 20.
    EXPECT_EQ(Stored("CoinsAmount"), 120);
}

TEST_F(LevelLoopRun, AReplayOfTheWinGivesTheSameEvents) {
    const auto first = Play("kill-level1.input.json", 300);
    // Without this the second run would start from the stored win and load level 1, so its events
    // would differ from the first run's.
    std::filesystem::remove_all(Data());
    // Compares whole JSON objects, so each field and the order of the events must match, not just
    // their types.
    EXPECT_EQ(Play("kill-level1.input.json", 300), first);
}

TEST_F(LevelLoopRun, WalkingIntoTheConeLosesAndTheLevelStaysTheSame) {
    const auto events = Play("walk-into-cone.input.json", 520);
    // Only asks for at least one detection, while the loss that follows must be recorded exactly
    // once.
    EXPECT_FALSE(OfType(events, "player_detected").empty());
    EXPECT_EQ(OfType(events, "level_lost").size(), 1u);
    EXPECT_TRUE(OfType(events, "kill").empty());
    EXPECT_EQ(Progression(events), (std::vector<std::string>{"Start 0", "Fail 0"}));
    // A 0 here is a stored value, not a missing key, which would read -999.
    EXPECT_EQ(Stored("CurrentLevel"), 0);
    EXPECT_EQ(Stored("CoinsAmount"), 0);
}

TEST_F(LevelLoopRun, TheRetryButtonReloadsTheSceneAndTheLevelStartsAgain) {
    const auto events = Play("lose-then-retry.input.json", 560);
    EXPECT_EQ(OfType(events, "level_lost").size(), 1u);
    // The second "Start 0" shows that the retry reports the same level again as a new attempt.
    EXPECT_EQ(Progression(events), (std::vector<std::string>{"Start 0", "Fail 0", "Start 0"}));
    const auto loaded = OfType(events, "level_loaded");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]["index"], 0);
    EXPECT_EQ(Stored("CurrentLevel"), 0);
}

}  // namespace
