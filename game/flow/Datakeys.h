#pragma once
// Datakeys: the game's value keys in the data bank. The facade (Extensions) keys by the member's
// name, exactly as spelt here: Datakeys::CoinsAmount is the bank's "CoinsAmount", which is also the
// name of its data asset and its key in the persistent store.

#include <cstdint>

enum class Datakeys : std::int32_t {
    CurrentLevel = 0,  // int, persisted: index of the level to play
    JoystickDualAxis = 1,
    JoystickData =
        2,  // the player reads the joystick through its data asset, not through the facade
    CoinsAmount = 3,   // int, persisted: the coin total
    CoinsInLevel = 4,  // int: coins the current level pays
    StepsInLevel = 5,
    CurrentStep = 6,
    CurrentProgress = 7,
    UsingVibrations = 8,  // int 0 or 1, persisted: the haptics switch
    EndingMultiplier = 9,
};
