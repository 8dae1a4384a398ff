#pragma once
// PlayerInt: an int of the platform's persistent key-value store (engine::PlayerPrefs), with the
// last value read or written kept beside its key.
//
//     PlayerInt coins("CoinsAmount", 0);   // the stored value, or 0 when the store has none
//     coins.Set(250);                      // in the store when this returns
//     int n = coins;                       // 250
//
// Two PlayerInt are equal when their keys are equal texts; the hash is the key's.
//
// Errors: PlayerPrefs' own — std::logic_error when no store is installed, std::runtime_error when
// the store cannot read or write.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace OrvoGames::Internal::Persistence {

class PlayerInt {
public:
    PlayerInt(std::string key, int defaultValue);

    /// Keeps `value` and writes it to the store under key.
    void Set(int value);

    operator int() const { return value; }
    /// The value in decimal.
    std::string ToString() const;

    friend bool operator==(const PlayerInt& a, const PlayerInt& b) { return a.key == b.key; }

    /// The value last read or written.
    int value = 0;
    /// The store key.
    std::string key;
};

}  // namespace OrvoGames::Internal::Persistence

template <>
struct std::hash<OrvoGames::Internal::Persistence::PlayerInt> {
    std::size_t operator()(const OrvoGames::Internal::Persistence::PlayerInt& p) const {
        return std::hash<std::string>{}(p.key);
    }
};
