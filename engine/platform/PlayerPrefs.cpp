/*
 * Forwards static calls to one installed store, held as a raw pointer, and tells an optional
 * observer after a set or a full clear. The store call comes first, so if it throws, the observer
 * hears nothing.
 */
#include "engine/platform/PlayerPrefs.h"

#include <stdexcept>

#include "engine/platform/PersistentStore.h"

namespace engine {

namespace {
// The function-local static is built at first use, so an observer can be installed even during
// static initialisation.
PlayerPrefs::WriteObserver& Observer() {
    static PlayerPrefs::WriteObserver observer;
    return observer;
}
}  // namespace

void PlayerPrefs::SetWriteObserver(WriteObserver observer) {
    Observer() = std::move(observer);
}

namespace {

PersistentStore* g_store = nullptr;

PersistentStore& Current() {
    if (g_store == nullptr) {
        throw std::logic_error(
            "PlayerPrefs: no store is open (the app installs one with PlayerPrefs::SetStore)");
    }
    return *g_store;
}

}  // namespace

void PlayerPrefs::SetStore(PersistentStore* store) {
    g_store = store;
}

PersistentStore* PlayerPrefs::store() {
    return g_store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Current().GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Current().SetInt(key, value);
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (Observer()) Observer()(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Current().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Current().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Current().DeleteAll();
    if (Observer()) Observer()({}, 0);
}

}  // namespace engine
