#pragma once
// EventsKeys: the game's plain events in the data bank, keyed by the member's name (the names of
// the event assets that raise the same events).

#include <cstdint>

enum class EventsKeys : std::int32_t {
    OnPlayerDied = 0,  // the level is lost
    OnPlayerWin = 1,   // the level is won
    OnLevelStart = 2,
};
