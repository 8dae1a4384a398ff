#pragma once
// PlayerStats: binds the three persisted ints of the game — CurrentLevel, CoinsAmount and
// UsingVibrations, in that order — to the data bank. Made by the game manager each time a scene
// with it loads. For each key, at construction:
//   1. p = PlayerInt(name, 0): the stored value, or 0 on a first run;
//   2. Set<int>(key, -1), then Set<int>(key, p.value): the detour makes the second write a change
//   for
//      any stored value but -1, so every subscriber already registered is told the persisted value
//      even when the bank held it already (and the first write creates the key if nothing did);
//   3. Subscribe<int>(key, p.Set): from now on every change of the bank value is written through to
//      the store, inside the write (the subscription's first call writes the loaded value back).
// The data assets sharing these keys must be enabled before, so that the persisted value — not the
// designer's — is what the bank holds afterwards.
//
// On destruction the write-through handlers are unregistered: the next scene load's stats take
// over, and a handler left behind would call into a freed object.
//
// Errors: the store's (std::logic_error without an installed store, std::runtime_error when it
// cannot read or write); a failing write-through propagates to the code that changed the value.

#include <array>
#include <memory>

#include "databank/persistence/PlayerInt.h"
#include "game/flow/Datakeys.h"

class PlayerStats {
public:
    PlayerStats();
    ~PlayerStats();
    PlayerStats(const PlayerStats&) = delete;
    PlayerStats& operator=(const PlayerStats&) = delete;

    /// Mirror of the haptics switch, kept by the HUD's haptics button; gates the haptic patterns.
    bool areVibrationsOn = false;

    /// The persisted int bound to `key`, or null when `key` is not one of the three.
    const OrvoGames::Internal::Persistence::PlayerInt* boundInt(Datakeys key) const;

private:
    struct Binding {
        Datakeys key;
        std::unique_ptr<OrvoGames::Internal::Persistence::PlayerInt> value;
    };

    void SetBoundPropertyInt(Datakeys dataInt);
    void Unbind();

    std::array<Binding, 3> bindings_;
    size_t bound_ = 0;
};
