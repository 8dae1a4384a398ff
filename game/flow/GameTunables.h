#pragma once
// GameTunables: the game-wide values a designer tunes live from the developer console (group
// "Game"): the level index and the coin total (the data bank's CurrentLevel and CoinsAmount, so a
// change reaches the HUD and the store like any other write) and the game's time scale. A value the
// bank does not hold yet reads 0; writing it stores it.
//
// Other values are published with one mark in their type's Reflect function, as the victims' sight
// is:
//     t.StaticProperty("ViewRadius", &VictimTunables::ViewRadius, &VictimTunables::SetViewRadius)
//         .Mark<DebuggableFieldAttribute>("Victims");

#include "engine/reflect/TypeOf.h"

struct GameTunables {
    ENGINE_STRUCT(GameTunables)

    static int LevelIndex();
    static void SetLevelIndex(int level);
    static int CoinTotal();
    static void SetCoinTotal(int coins);
    static float TimeScale();
    static void SetTimeScale(float scale);

    static void Reflect(engine::TypeBuilder<GameTunables>& t);
};
