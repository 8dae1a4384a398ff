/*
 * Checks a facade that addresses stored values and events by enumeration member. The member's name
 * serves as the key, so the facade, string-keyed providers and loaded assets can meet on the same
 * entry. The tests go from values and events in code, through the names themselves, to the game's
 * own content, where a change made on one side is read back from the other.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "databank/assets/IntScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/flow/Extensions.h"
#include "tests/game/flow/FlowTestSupport.h"

using namespace flow_test;
using OrvoGames::Internal::DataBank::DataProvider;
using OrvoGames::Internal::DataBank::EventProvider;

TEST_F(FlowTest, SubscribeCallsAtOnceAndOnEachLaterChange) {
    Extensions::Set<int>(Datakeys::CurrentLevel, 4);
    IntLog log;
    Extensions::Subscribe<int>(Datakeys::CurrentLevel, {&log, &IntLog::Take});
    EXPECT_EQ(log.values, (std::vector<int>{4}));
    Extensions::IncrementInt(Datakeys::CurrentLevel);
    Extensions::Set<int>(Datakeys::CurrentLevel, 5);
    // The increment already took 4 to 5, so setting 5 again is no change and the handler is not
    // called a third time.
    EXPECT_EQ(log.values, (std::vector<int>{4, 5}));
    // A newly built handler with the same object and method removes the earlier one, so matching
    // goes by content.
    Extensions::UnSubscribe<int>(Datakeys::CurrentLevel, {&log, &IntLog::Take});
    Extensions::Set<int>(Datakeys::CurrentLevel, 6);
    EXPECT_EQ(log.values, (std::vector<int>{4, 5}));
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), 6);
}

// On a key without a value, Subscribe registers first and then fails; the handler stays registered.
TEST_F(FlowTest, SubscribeOnAMissingKeyRegistersThenFails) {
    IntLog log;
    EXPECT_THROW(Extensions::Subscribe<int>(Datakeys::CoinsInLevel, {&log, &IntLog::Take}),
                 std::out_of_range);
    // Reading or incrementing a missing key throws as well, instead of treating it as 0.
    EXPECT_THROW(Extensions::Get<int>(Datakeys::CoinsInLevel), std::out_of_range);
    EXPECT_THROW(Extensions::IncrementInt(Datakeys::CoinsInLevel), std::out_of_range);
    Extensions::Set<int>(Datakeys::CoinsInLevel, 15);
    // The subscription that threw still delivers this first value.
    EXPECT_EQ(log.values, (std::vector<int>{15}));
}

TEST_F(FlowTest, EventsByMemberName) {
    EXPECT_NO_THROW(Extensions::InvokeEvent(EventsKeys::OnPlayerWin));  // nobody listens
    int wins = 0;
    struct Count {
        int* n;
        void On() { ++*n; }
    } count{&wins};
    Extensions::Subscribe(EventsKeys::OnPlayerWin, {&count, &Count::On});
    Extensions::InvokeEvent(EventsKeys::OnPlayerWin);
    // Raising by string reaches the handler subscribed through the enumeration. OnPlayerDied below
    // has a different key, so the count stops at 2.
    EventProvider<>::Invoke("OnPlayerWin");
    Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
    EXPECT_EQ(wins, 2);
    Extensions::UnSubscribe(EventsKeys::OnPlayerWin, {&count, &Count::On});
    Extensions::InvokeEvent(EventsKeys::OnPlayerWin);
    EXPECT_EQ(wins, 2);
}

TEST(ExtensionsNames, AreTheMemberNames) {
    EXPECT_EQ(Extensions::Name(Datakeys::CurrentLevel), "CurrentLevel");
    EXPECT_EQ(Extensions::Name(Datakeys::UsingVibrations), "UsingVibrations");
    EXPECT_EQ(Extensions::Name(Datakeys::EndingMultiplier), "EndingMultiplier");
    EXPECT_EQ(Extensions::Name(EventsKeys::OnLevelStart), "OnLevelStart");
    // A value with no member falls back to its number as text.
    EXPECT_EQ(Extensions::Name(static_cast<Datakeys>(42)), "42");
    // The reflected enumerations carry the same names.
    RegisterGameFlowModule();
    const engine::TypeInfo* keys = engine::TypeRegistry::Instance().FindType("Datakeys");
    ASSERT_NE(keys, nullptr);
    // An exact count, so adding or removing a key means changing this number too.
    ASSERT_EQ(keys->enumMembers().size(), 10u);
    for (const auto& [name, value] : keys->enumMembers())
        EXPECT_EQ(Extensions::Name(static_cast<Datakeys>(value)), name);
}

// The game's content: the facade and the assets meet under the same names.
TEST_F(FlowTest, TheGamesAssetsAndTheFacadeShareKeys) {
    engine::Engine engine({.contentDir = CREWFALL_CONTENT_DIR});
    for (const char* name : {"CurrentLevel", "CoinsAmount", "CoinsInLevel", "UsingVibrations"}) {
        SCOPED_TRACE(name);
        auto* asset = engine::Resources::Load<OrvoGames::Internal::DataBank::IntScriptableData>(
            std::string("data/") + name);
        ASSERT_NE(asset, nullptr);
        // With this flag the asset's name is its key, which is what lets it match the enumeration
        // member.
        EXPECT_TRUE(asset->UseNameAsKey);
    }
    auto* coins = engine::Resources::Load<OrvoGames::Internal::DataBank::IntScriptableData>(
        "data/CoinsAmount");
    coins->SetValue(120);
    // Written through the asset and read through the facade; the next two lines go the opposite
    // way.
    EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), 120);
    Extensions::Set<int>(Datakeys::CoinsAmount, 121);
    EXPECT_EQ(coins->Value(), 121);

    int raised = 0;
    struct Count {
        int* n;
        void On() { ++*n; }
    } count{&raised};
    for (const char* name : {"OnPlayerWin", "OnPlayerDied", "OnEnemyKilled"}) {
        SCOPED_TRACE(name);
        auto* event = engine::Resources::Load<OrvoGames::Internal::DataBank::ScriptableEvent<>>(
            std::string("events/") + name);
        ASSERT_NE(event, nullptr);
        event->AddOnInvoked({&count, &Count::On});
    }
    Extensions::InvokeEvent(EventsKeys::OnPlayerWin);
    Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
    // One handler listens to all three events, but OnEnemyKilled is not raised, so two calls are
    // expected.
    EXPECT_EQ(raised, 2);
}
