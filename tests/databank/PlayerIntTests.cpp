/*
 * Checks that a PlayerInt reads its key through the store set on PlayerPrefs, falls back to its
 * default without writing it, and writes through on Set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "databank/persistence/PlayerInt.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/support/TempFolder.h"

using OrvoGames::Internal::Persistence::PlayerInt;

TEST(PlayerInt, ReadsTheStoreOrTheDefaultAndWritesThrough) {
    engine::test::TempFolder folder;
    auto store = engine::PersistentStore::Open(folder.path() / "store.db");
    engine::PlayerPrefs::SetStore(store.get());
    store->SetInt("CoinsAmount", 250);

    PlayerInt coins("CoinsAmount", 0);
    PlayerInt level("CurrentLevel", 3);
    EXPECT_EQ(coins.value, 250);
    EXPECT_EQ(static_cast<int>(level), 3);
    EXPECT_FALSE(store->HasKey("CurrentLevel"));  // reading writes nothing

    level.Set(4);
    EXPECT_EQ(level.value, 4);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
    EXPECT_EQ(level.ToString(), "4");

    PlayerInt sameKey("CoinsAmount", 0);
    sameKey.Set(1);
    // Equality goes by the key, like the hash below: Set(1) was called on sameKey after coins had
    // read 250.
    EXPECT_EQ(coins, sameKey);
    EXPECT_FALSE(coins == level);
    EXPECT_EQ(std::hash<PlayerInt>{}(coins), std::hash<std::string>{}("CoinsAmount"));
    // Ends the use of the raw pointer before store is destroyed, and sets up the throw expected
    // below.
    engine::PlayerPrefs::SetStore(nullptr);

    EXPECT_THROW(PlayerInt("CoinsAmount", 0), std::logic_error);
}
