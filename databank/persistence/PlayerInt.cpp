/*
 * Reads the stored number once, at construction, and writes through on each Set, so later reads
 * use the cached value without asking the store.
 */
#include "databank/persistence/PlayerInt.h"

#include "engine/platform/PlayerPrefs.h"

namespace OrvoGames::Internal::Persistence {

PlayerInt::PlayerInt(std::string key_, int defaultValue) : key(std::move(key_)) {
    value = engine::PlayerPrefs::GetInt(key, defaultValue);
}

void PlayerInt::Set(int newValue) {
    value = newValue;
    engine::PlayerPrefs::SetInt(key, newValue);
}

std::string PlayerInt::ToString() const {
    return std::to_string(value);
}

}  // namespace OrvoGames::Internal::Persistence
