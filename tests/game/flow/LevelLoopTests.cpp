// The level loop's rules on their own: which level a stored index plays, the task hand-out, the
// win raised once, and what a win or a loss does to the bank, the analytics and the haptics.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "databank/assets/ScriptableEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/flow/Extensions.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/victims/LevelTask.h"
#include "game/victims/VictimsModule.h"
#include "sdk/haptics/Haptics.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::FlowTest;

// LevelPosition maps the endlessly growing stored index onto a list of `count` levels. In range it
// is a plain remainder, 7 of 5 giving 2, and an index below zero counts as 0, so the result can be
// used as a list position.
TEST(LevelPosition, IsTheModuloOfANonNegativeIndex) {
    struct Case {
        int stored, count, expected;
    };
    // The edges matter most here. 5 of 5 wraps to 0, and -3 gives 0 where C++'s own remainder
    // would give -3. The smallest int is written as -2147483647 - 1 because 2147483648 does not
    // fit an int literal. The largest int gives 2147483647 % 20 = 7.
    for (const Case& c :
         {Case{7, 5, 2}, Case{0, 5, 0}, Case{4, 5, 4}, Case{5, 5, 0}, Case{-3, 5, 0},
          Case{-2147483647 - 1, 20, 0}, Case{2147483647, 20, 2147483647 % 20}})
        EXPECT_EQ(LevelManager::LevelPosition(c.stored, c.count), c.expected)
            << c.stored << " of " << c.count;
}

class LevelScene : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        RegisterVictimsModule();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        events_ = folder_.path() / "events.jsonl";
        engine::EventLog::Open(events_);
    }
    // Undoes SetUp in reverse and also clears statics that would outlive the fixture. Without the
    // resets of playerStats and hapticsEnabled, the next test in the same process would start with
    // this one's state.
    void TearDown() override {
        engine::EventLog::Close();
        GameManager::playerStats.reset();
        engine_.reset();
        Haptics::hapticsEnabled = false;
        FlowTest::TearDown();
    }
    // Reads the whole log again on each call, one JSON object per line. The tests call it while
    // the log is still open, so it relies on events reaching the file as they are reported. A line
    // that is not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Events() {
        std::ifstream in(events_);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::unique_ptr<engine::Engine> engine_;
    std::filesystem::path events_;
};

// Four stations 0..3; `busy` are reserved.
class TaskHandOut : public LevelScene {
protected:
    void SetUp() override {
        LevelScene::SetUp();
        level_ = engine::GameObject::Create("Level")->AddComponent<Level>();
        // Each station's Init number equals its place in `tasks`, so Task(i) and station i are the
        // same thing in the tests.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Station");
            go->transform()->SetParent(level_->transform());
            auto* task = go->AddComponent<LevelTask>();
            task->Init(i);
            level_->tasks.emplace_back(task);
        }
    }
    LevelTask* Task(int i) { return level_->tasks[size_t(i)].get(); }
    /// The random start GetTask will draw next with the current seed.
    int NextStart() {
        // Seeds, draws once and seeds again, so the generator is back at the point where GetTask
        // will make the same draw. This holds only while GetTask's first draw is Range(0, 4) and
        // nothing else draws in between.
        engine::Random::InitState(seed_);
        const int start = engine::Random::Range(0, 4);
        engine::Random::InitState(seed_);
        return start;
    }
    Level* level_ = nullptr;
    std::uint32_t seed_ = 11;
};

// The search starts at the random station and steps upwards modulo 4. With start 3, station 3 is
// busy and 0 was just left, so the answer is 1.
TEST_F(TaskHandOut, SkipsBusyStationsAndThePreviousOneAndWraps) {
    const int start = NextStart();
    Task(start)->GoToTask();                      // the start is busy
    LevelTask* previous = Task((start + 1) % 4);  // the next one was just left
    EXPECT_EQ(level_->GetTask(previous), Task((start + 2) % 4));
}

TEST_F(TaskHandOut, ReturnsNoneAfterOneFullTurnWithoutAFreeStation) {
    for (int i = 0; i < 4; ++i) Task(i)->GoToTask();
    EXPECT_EQ(level_->GetTask(nullptr), nullptr);
    // Only the station just left is free: still none.
    Task(2)->FreeTask(true);
    // The station just left is refused even when it is the only free one. The next check asks
    // again with no previous station and gets station 2, which shows that the exclusion, not a
    // reservation, caused the null.
    EXPECT_EQ(level_->GetTask(Task(2)), nullptr);
    EXPECT_EQ(level_->GetTask(nullptr), Task(2));
}

TEST_F(LevelScene, TheWinIsRaisedOnceAtTheTransitionToZero) {
    using OrvoGames::Internal::DataBank::ScriptableEvent;
    // The cast is unchecked, so the asset at this path has to be an event without arguments.
    auto* win = static_cast<ScriptableEvent<>*>(
        engine_->assets().Load("resources/events/OnPlayerWin.asset.json"));
    struct Counter {
        int n = 0;
        void Hit() { ++n; }
    } counter;
    win->AddOnInvoked({&counter, &Counter::Hit});
    auto* manager = engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
    manager->onPlayerWinEvent = win;
    manager->amountVictimsLeft = 3;
    // The count goes 3, 2, 1, 0 and the third kill raises the event. The fourth kill arrives with
    // nobody left and must not raise it again.
    for (int kill = 0; kill < 4; ++kill) manager->OnEnemyKilled();
    EXPECT_EQ(counter.n, 1);
    // The event asset belongs to the engine, which lives until TearDown, while `counter` dies with
    // this body. Left registered, the asset would keep a pointer to a dead local.
    win->RemoveOnInvoked({&counter, &Counter::Hit});
}

TEST_F(LevelScene, WinningPaysTheCoinsBeforeTheIndexMovesAndReportsTheLevelJustWon) {
    // Both values must be stored before the GameManager is added, because it takes the persisted
    // values into the bank when it binds its stats.
    engine::PlayerPrefs::SetInt("CurrentLevel", 4);
    engine::PlayerPrefs::SetInt("CoinsAmount", 100);
    auto* gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    Extensions::Set<int>(Datakeys::CoinsInLevel, 15);
    // Both callbacks write into one list, which is what makes the order between the two keys
    // visible.
    std::vector<std::string> seen;
    struct Watch {
        std::vector<std::string>* seen;
        void Coins(int v) { seen->push_back("coins " + std::to_string(v)); }
        void Level(int v) { seen->push_back("level " + std::to_string(v)); }
    } watch{&seen};
    // Registered after the GameManager exists, so the writes made while binding are not recorded.
    // RegisterOnValueChange reports later changes only, whereas Extensions::Subscribe would first
    // deliver the current value and add an extra entry.
    OrvoGames::Internal::DataBank::DataProvider<int>::RegisterOnValueChange(
        Extensions::Key(Datakeys::CoinsAmount), {&watch, &Watch::Coins});
    OrvoGames::Internal::DataBank::DataProvider<int>::RegisterOnValueChange(
        Extensions::Key(Datakeys::CurrentLevel), {&watch, &Watch::Level});
    gm->OnLevelWin();
    // 100 banked plus 15 from the level is 115, and index 4 becomes 5. A listener on the level
    // index can therefore count on the coins having been paid already.
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 115", "level 5"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinsAmount"), 115);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentLevel"), 5);
    const auto events = Events();
    // An ASSERT, because indexing a shorter list below would be undefined. More events may follow
    // the first two.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "level_won");
    EXPECT_EQ(events[1]["type"], "progression");
    EXPECT_EQ(events[1]["status"], "Complete");
    // The level is reported as text and is the index that was played, 4, although the stored index
    // is 5 by now.
    EXPECT_EQ(events[1]["level"], "4");
    // The bank's callback tables are static and `watch` is a local, so both registrations have to
    // go before the test returns.
    OrvoGames::Internal::DataBank::DataProvider<int>::UnregisterOnValueChange(
        Extensions::Key(Datakeys::CoinsAmount), {&watch, &Watch::Coins});
    OrvoGames::Internal::DataBank::DataProvider<int>::UnregisterOnValueChange(
        Extensions::Key(Datakeys::CurrentLevel), {&watch, &Watch::Level});
}

TEST_F(LevelScene, ACorruptStoredIndexMovesOnWithoutOverflowing) {
    auto* gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    Extensions::Set<int>(Datakeys::CoinsInLevel, 0);
    struct Case {
        int stored, next;
    };
    // -5 is treated as level 0, so the next index is 1. The largest int stays where it is, since
    // adding 1 would overflow.
    for (const Case c : {Case{-5, 1}, Case{2147483647, 2147483647}}) {
        Extensions::Set<int>(Datakeys::CurrentLevel, c.stored);
        gm->OnLevelWin();
        EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), c.next) << c.stored;
    }
}

TEST_F(LevelScene, HapticsPlayOnlyWhenTheSwitchAndTheMirrorAreOn) {
    auto* gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    Extensions::Set<int>(Datakeys::CoinsInLevel, 0);
    struct Case {
        bool on;
        int patterns;
    };
    for (const Case c : {Case{false, 0}, Case{true, 2}}) {
        Haptics::hapticsEnabled = c.on;
        GameManager::playerStats->areVibrationsOn = c.on;
        // The played count is compared as a difference, so patterns played earlier in the process
        // or in the previous round do not matter.
        const int before = Haptics::playedCount();
        gm->OnLevelWin();
        gm->OnLevelLose();
        EXPECT_EQ(Haptics::playedCount() - before, c.patterns) << c.on;
    }
    std::vector<std::string> patterns;
    for (const auto& e : Events())
        if (e["type"] == "haptic") patterns.push_back(e["pattern"]);
    // The log covers both rounds, so exactly these two entries also show that the round with
    // haptics off logged none. The win gives "success" and the loss "failure".
    EXPECT_EQ(patterns, (std::vector<std::string>{"success", "failure"}));
}

TEST_F(LevelScene, LosingReportsFailAndChangesNothingStored) {
    engine::PlayerPrefs::SetInt("CurrentLevel", 3);
    auto* gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    gm->OnLevelLose();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentLevel"), 3);
    const auto events = Events();
    // The count is exact: a loss with haptics on would log a haptic event as well.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "level_lost");
    EXPECT_EQ(events[1]["status"], "Fail");
    EXPECT_EQ(events[1]["level"], "3");
}

}  // namespace

namespace {

using flow_test::FlowTest;

// A level manager with a level of two victims and a player, built in code the way scene 0 and a
// level template are built in content.
class LevelManagerScene : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        RegisterVictimsModule();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        // Collects warnings and errors so that tests can count them. The callback captures `this`,
        // so TearDown has to remove it before the fixture goes away.
        logId_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) problems_.push_back(e.message);
        });
        Extensions::Set<int>(Datakeys::CurrentLevel, 0);
        managerObject_ = engine::GameObject::Create("Game");
        // The object stays inactive while the tests fill in the manager's fields. Start()
        // activates it, so the manager first runs with its levels and characters in place.
        managerObject_->SetActive(false);
        manager_ = managerObject_->AddComponent<LevelManager>();
        player_ = Character("Player", false);
        // The order matters: entry 0 is the player, and entry i is placed at spawn point i.
        manager_->normalCharacters = {player_, Character("Crew 1", false),
                                      Character("Crew 2", false)};
    }
    void TearDown() override {
        engine::Log::RemoveListener(logId_);
        engine_.reset();
        FlowTest::TearDown();
    }
    engine::GameObject* Character(const char* name, bool active) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(active);
        return go;
    }
    /// A level object with `spawns` spawn points at x = 10, 20, 30...
    Level* MakeLevel(const char* name, int spawns, bool active) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // Assembled while inactive, so an active level comes to life only once its spawn points
        // are listed. Levels left inactive serve as templates to copy.
        go->SetActive(false);
        auto* level = go->AddComponent<Level>();
        for (int i = 0; i < spawns; ++i) {
            engine::GameObject* p = engine::GameObject::Create("Spawn");
            p->transform()->SetParent(go->transform());
            p->transform()->SetPosition(engine::Vector3(10.0f * float(i + 1), 0, 0));
            level->spawnPoints.emplace_back(p->transform());
        }
        go->SetActive(active);
        return level;
    }
    void Start() {
        managerObject_->SetActive(true);
        engine_->Tick();
    }
    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* managerObject_ = nullptr;
    LevelManager* manager_ = nullptr;
    engine::GameObject* player_ = nullptr;
    std::vector<std::string> problems_;
    int logId_ = 0;
};

TEST_F(LevelManagerScene, TheStoredIndexPicksACopyOfItsLevelAndPlacesTheCharacters) {
    for (int i = 0; i < 5; ++i) manager_->levels.emplace_back(MakeLevel("Template", 3, false));
    manager_->levels[2]->gameObject()->SetName("Third");
    // Replaces the 0 from SetUp before the manager runs. Index 7 of 5 levels is position 2, the
    // one renamed "Third", and the "(Clone)" suffix tells the copy from its template.
    Extensions::Set<int>(Datakeys::CurrentLevel, 7);
    Start();
    Level* level = manager_->level.get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject()->name(), "Third(Clone)");
    EXPECT_TRUE(level->gameObject()->activeInHierarchy());
    // Entry 0 keeps its place; entries 1 and 2 become the level's.
    EXPECT_EQ(player_->transform()->parent(), nullptr);
    EXPECT_EQ(manager_->normalCharacters[1]->transform()->parent(), level->transform());
    EXPECT_EQ(manager_->normalCharacters[2]->transform()->parent(), level->transform());
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* c = manager_->normalCharacters[size_t(i)].get();
        EXPECT_TRUE(c->activeSelf());
        EXPECT_FLOAT_EQ(c->transform()->position().x, 10.0f * float(i + 1));
    }
    EXPECT_TRUE(problems_.empty());
}

TEST_F(LevelManagerScene, AnActiveTestLevelIsPlayedAsItIsAndAnInactiveOneIsCopied) {
    manager_->levels.emplace_back(MakeLevel("Listed", 3, false));
    Level* standing = MakeLevel("Standing", 3, true);
    // The test level wins over the list, which is filled here to prove it. Being active already,
    // it is used itself, hence the pointer comparison.
    manager_->testLevel = standing;
    Start();
    EXPECT_EQ(manager_->level.get(), standing);

    Level* stored = MakeLevel("Stored", 3, false);
    auto* other = engine::GameObject::Create("Game 2")->AddComponent<LevelManager>();
    // This manager is active from the start, so its field is set only after AddComponent. That is
    // early enough because the level is chosen during the next tick.
    other->testLevel = stored;
    engine_->Tick();
    ASSERT_NE(other->level.get(), nullptr);
    EXPECT_NE(other->level.get(), stored);
    EXPECT_EQ(other->level->gameObject()->name(), "Stored(Clone)");
}

TEST_F(LevelManagerScene, FewerSpawnPointsThanCharactersLeavesTheRestInPlaceWithOneWarning) {
    manager_->levels.emplace_back(MakeLevel("Short", 1, false));
    // No spawn point lies at x = -3, so finding the character there afterwards means it was not
    // moved.
    manager_->normalCharacters[2]->transform()->SetPosition(engine::Vector3(-3, 0, 4));
    Start();
    EXPECT_FLOAT_EQ(player_->transform()->position().x, 10.0f);
    EXPECT_FLOAT_EQ(manager_->normalCharacters[2]->transform()->position().x, -3.0f);
    // Two of the three characters have no spawn point, yet there is one warning for the level
    // rather than one per character.
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("Short(Clone)"), std::string::npos) << problems_[0];
}

TEST_F(LevelManagerScene, NoLevelsAndNoTestLevelIsOneClearErrorAndTheSceneRunsOn) {
    Start();
    // Start, a second InitLevel and three more frames must still add up to a single error, so the
    // message is not repeated. The player is activated even though there is no level to stand in.
    manager_->InitLevel();
    engine_->RunFrames(3);
    EXPECT_EQ(manager_->level.get(), nullptr);
    EXPECT_EQ(manager_->amountVictimsLeft, 0);
    EXPECT_TRUE(player_->activeSelf());
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("no levels"), std::string::npos) << problems_[0];
}

}  // namespace
