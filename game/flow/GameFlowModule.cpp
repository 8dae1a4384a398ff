/*
 * Puts the game-flow enumerations and classes into the registry's shared "Crewfall" module, each
 * under a name given as text. It keeps no state of its own: one call fetches the module, then adds
 * the two key enumerations and the classes to it.
 */
#include "game/flow/GameFlowModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/flow/Datakeys.h"
#include "game/flow/EventsKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTunables.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"

void RegisterGameFlowModule() {
    // Module returns the module when another game folder made it first; the types are added to it
    // either way (adding a type twice keeps its first place).
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("Crewfall", "1.0.0");
    // C++ keeps no enumerator names at run time, so each is spelt out beside its value. A new
    // member also needs its place in kDataNames (Extensions.cpp): without one, value 10 would be
    // keyed "10" in the bank.
    m.AddEnum<Datakeys>("Datakeys", {{"CurrentLevel", Datakeys::CurrentLevel},
                                     {"JoystickDualAxis", Datakeys::JoystickDualAxis},
                                     {"JoystickData", Datakeys::JoystickData},
                                     {"CoinsAmount", Datakeys::CoinsAmount},
                                     {"CoinsInLevel", Datakeys::CoinsInLevel},
                                     {"StepsInLevel", Datakeys::StepsInLevel},
                                     {"CurrentStep", Datakeys::CurrentStep},
                                     {"CurrentProgress", Datakeys::CurrentProgress},
                                     {"UsingVibrations", Datakeys::UsingVibrations},
                                     {"EndingMultiplier", Datakeys::EndingMultiplier}});
    // kEventNames repeats these in value order, because the value is its index: OnPlayerWin, 1,
    // picks the second entry.
    m.AddEnum<EventsKeys>("EventsKeys", {{"OnPlayerDied", EventsKeys::OnPlayerDied},
                                         {"OnPlayerWin", EventsKeys::OnPlayerWin},
                                         {"OnLevelStart", EventsKeys::OnLevelStart}});
    m.Add<GameTunables>("GameTunables");
    // A template instantiation is a distinct type, so it gets its own entry beside GameManager's.
    m.Add<OrvoGames::Internal::Utilities::Singleton<GameManager>>(
        "OrvoGames::Internal::Utilities::Singleton<GameManager>");
    m.Add<GameManager>("GameManager");
    m.Add<Level>("Level");
    m.Add<LevelManager>("LevelManager");
}
