#include "engine/platform/PlayerPrefs.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PersistentStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

void ExpectNoStore() {
    for (const auto& call : std::vector<std::function<void()>>{
             [] { PlayerPrefs::GetInt("k"); },
             [] { PlayerPrefs::SetInt("k", 1); },
             [] { PlayerPrefs::HasKey("k"); },
             [] { PlayerPrefs::DeleteKey("k"); },
             [] { PlayerPrefs::DeleteAll(); },
         }) {
        EXPECT_THROW(call(), std::logic_error);
    }
}

TEST(PlayerPrefsTest, CallsReachTheInstalledStoreAndFailWithoutOne) {
    ExpectNoStore();

    test::TempFolder folder;
    auto store = PersistentStore::Open(folder.path() / "crewfall.db");
    PlayerPrefs::SetStore(store.get());
    EXPECT_EQ(PlayerPrefs::store(), store.get());

    PlayerPrefs::SetInt("UsingVibrations", 1);
    EXPECT_EQ(store->GetInt("UsingVibrations"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("UsingVibrations"));
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 6), 6);
    PlayerPrefs::DeleteKey("UsingVibrations");
    EXPECT_FALSE(store->HasKey("UsingVibrations"));
    store->SetInt("CoinsAmount", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 3);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store->HasKey("CoinsAmount"));

    PlayerPrefs::SetStore(nullptr);
    ExpectNoStore();
}

}  // namespace
}  // namespace engine
