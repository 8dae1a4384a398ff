#pragma once
// GameManager: turns the outcome of a level into progression. At level start, win and loss it
// reports a progression event to the analytics SDK; on a win it moves the level's coins into the
// coin total and advances the level index; on win and loss it plays a haptic pattern when haptics
// are on; it restarts the game by reloading scene 0. It makes the persisted player stats each time
// a scene with it loads, and runs `_oneFrameLater` one frame after its first frame.
//
// None of the four operations is called from code: the scene binds OnLevelWin and OnLevelLose to
// the win and lose events, OnLevelStart to the level's start and ReloadLevel to the end panels'
// buttons.
//
// OnLevelWin, in this order: CoinsAmount += CoinsInLevel; Complete with the index just won;
// CurrentLevel + 1; the success pattern if playerStats.areVibrationsOn.

#include <memory>

#include "databank/utilities/Singleton.h"
#include "engine/core/Routine.h"
#include "engine/reflect/HandlerList.h"
#include "game/flow/PlayerStats.h"

class GameManager : public OrvoGames::Internal::Utilities::Singleton<GameManager> {
    ENGINE_TYPE(GameManager, OrvoGames::Internal::Utilities::Singleton<GameManager>)
public:
    /// The persisted player stats of the current scene load; replaced at each load.
    static std::unique_ptr<PlayerStats> playerStats;

    // -- Set in the editor --
    /// Run once, one frame after the game manager's first frame.
    engine::HandlerList _oneFrameLater;

    /// Progression event Start with the current level index.
    void OnLevelStart();
    /// Coins transfer, progression event Complete, level index + 1, success haptic.
    void OnLevelWin();
    /// Progression event Fail, failure haptic; nothing persisted.
    void OnLevelLose();
    /// Loads scene 0 (everything in the scene is made anew; the bank and the store keep theirs).
    void ReloadLevel();

    static void Reflect(engine::TypeBuilder<GameManager>& t);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine RunOneFrameLater();
    // The stats this manager made: only those are dropped with it (a newer scene's manager may
    // already have replaced them).
    const PlayerStats* madeStats_ = nullptr;
};
