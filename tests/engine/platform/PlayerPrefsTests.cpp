/*
 * Tests that the static PlayerPrefs calls act on the store installed with SetStore, and that a
 * write observer hears of changes. The installed store and the observer are shared by the whole
 * process, so each test clears what it installed before its local store is destroyed.
 */
#include "engine/platform/PlayerPrefs.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PersistentStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Used before a store is installed and after it is withdrawn; reads must throw as well, not return
// their default.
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
    // Relies on no earlier test in the same process having left a store installed.
    ExpectNoStore();

    test::TempFolder folder;
    auto store = PersistentStore::Open(folder.path() / "crewfall.db");
    // Only a raw pointer is passed; the test keeps ownership, so the store must stay alive until
    // SetStore(nullptr).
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

TEST(PlayerPrefsTest, TheObserverHearsWritesThatReachedTheStore) {
    test::TempFolder folder;
    auto store = PersistentStore::Open(folder.path() / "crewfall.db");
    PlayerPrefs::SetStore(store.get());
    std::vector<std::pair<std::string, int>> heard;
    // The key arrives as a view and is copied, since the text behind it need not outlive the call.
    PlayerPrefs::SetWriteObserver(
        [&](std::string_view key, int value) { heard.emplace_back(std::string(key), value); });
    PlayerPrefs::SetInt("CoinsAmount", 12);
    // Heard as an empty key with the value 0, the second pair expected below.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetWriteObserver(nullptr);
    // Still reaches the store, but with the observer cleared 13 must not be heard.
    PlayerPrefs::SetInt("CoinsAmount", 13);
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"CoinsAmount", 12}, {"", 0}}));
}

}  // namespace
}  // namespace engine
