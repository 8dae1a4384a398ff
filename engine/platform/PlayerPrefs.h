#pragma once

#include <functional>
#include <string_view>

namespace engine {

class PersistentStore;

// The game's access to the persistent store: static calls on the store the app installed.
//
//   PlayerPrefs::SetStore(store.get());     // the app at start-up, tests in their set-up
//   PlayerPrefs::SetInt("CurrentLevel", 3);
//
// The facade does not own the store; whoever installs one uninstalls it (SetStore(nullptr)) before
// destroying it. Every call behaves as the same call on PersistentStore, errors included. Without
// a store installed, every call but SetStore and store() throws std::logic_error: a value silently
// dropped or made up would be worse than a loud start-up fault.
//
// Main thread only, like the store.
class PlayerPrefs {
public:
    static void SetStore(PersistentStore* store);
    static PersistentStore* store();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Told of every write that reached the store (after it did): the key and the value, or an
    /// empty key and 0 for DeleteAll. The app records these as events for play-testing tools; one
    /// observer.
    using WriteObserver = std::function<void(std::string_view key, int value)>;
    static void SetWriteObserver(WriteObserver observer);
};

}  // namespace engine
