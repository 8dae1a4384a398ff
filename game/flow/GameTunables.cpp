/*
 * Publishes three game-wide values as reflected static properties, marked so that the developer
 * console lists them under "Game". The two ints are read from and written to the data bank, while
 * the time scale goes straight to the engine clock. No copy is kept here, so a read gives what the
 * bank or the clock holds at that moment.
 */
#include "game/flow/GameTunables.h"

#include "console/core/attributes/DebuggableAttribute.h"
#include "engine/core/Time.h"
#include "game/flow/Extensions.h"

using OrvoGames::OrvoConsole::Core::Attributes::DebuggableFieldAttribute;

namespace {

int BankInt(Datakeys key) {
    // Stands as the result for a key the bank does not hold; the lookup's outcome is not passed
    // on, so callers cannot tell that from a stored 0.
    int value = 0;
    OrvoGames::Internal::DataBank::DataProvider<int>::TryGetValue(Extensions::Key(key), value);
    return value;
}

}  // namespace

int GameTunables::LevelIndex() {
    return BankInt(Datakeys::CurrentLevel);
}

void GameTunables::SetLevelIndex(int level) {
    Extensions::Set<int>(Datakeys::CurrentLevel, level);
}

int GameTunables::CoinTotal() {
    return BankInt(Datakeys::CoinsAmount);
}

void GameTunables::SetCoinTotal(int coins) {
    Extensions::Set<int>(Datakeys::CoinsAmount, coins);
}

float GameTunables::TimeScale() {
    return engine::Time::timeScale();
}

void GameTunables::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
}

void GameTunables::Reflect(engine::TypeBuilder<GameTunables>& t) {
    t.StaticProperty("LevelIndex", &GameTunables::LevelIndex, &GameTunables::SetLevelIndex)
        .Mark<DebuggableFieldAttribute>("Game");
    t.StaticProperty("CoinTotal", &GameTunables::CoinTotal, &GameTunables::SetCoinTotal)
        .Mark<DebuggableFieldAttribute>("Game");
    t.StaticProperty("TimeScale", &GameTunables::TimeScale, &GameTunables::SetTimeScale)
        .Mark<DebuggableFieldAttribute>("Game");
}
