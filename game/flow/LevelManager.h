#pragma once
// LevelManager: picks the level to play from the persisted level index, makes it, puts the
// characters on its spawn points, initialises its stations and victims, counts the victims still
// alive and raises the win event when the last one dies.
//
// First frame: with `testLevel` set, that level is played (used directly when it is an active
// object of the scene, copied otherwise); else levels[CurrentLevel mod count] is copied at the
// template's own placement (a negative stored index counts as 0). Then each character of the chosen
// list (zabboCharacters when isUsingZabboCharacters, else normalCharacters) is placed: entry 0 (the
// player) keeps its place in the hierarchy, entries from 1 on become children of the level (and so
// its victims); each is put on its spawn point and activated.
//
// Bound in the scene: InitLevel (after the first frame) and OnEnemyKilled (to the victims' kill
// event). The win event is raised once, when the count of victims left reaches exactly 0.
//
// An empty level list without a test level is reported once as an error; the scene then runs
// without a level (the characters stay where they are, InitLevel does nothing).

#include <vector>

#include "databank/assets/ScriptableEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Ref.h"
#include "game/flow/Level.h"

class LevelManager : public engine::Behaviour {
    ENGINE_TYPE(LevelManager, engine::Behaviour)
public:
    // -- Set in the editor --
    /// The playable levels in play order (level templates).
    std::vector<engine::Ref<Level>> levels;
    /// The characters in the normal style: entry 0 is placed but left outside the level, entries
    /// from 1 on are the level's victims.
    std::vector<engine::Ref<engine::GameObject>> normalCharacters;
    /// The same in the Zabbo style.
    std::vector<engine::Ref<engine::GameObject>> zabboCharacters;
    /// Picks zabboCharacters instead of normalCharacters.
    bool isUsingZabboCharacters = false;
    /// Raised when the last victim dies.
    engine::Ref<OrvoGames::Internal::DataBank::ScriptableEvent<>> onPlayerWinEvent;
    /// When set, this level is played instead of the list.
    engine::Ref<Level> testLevel;

    // -- Run time (not serialised) --
    /// The level in play (null before the first frame, or when there is none).
    engine::Ref<Level> level;
    /// Victims still alive; set by InitLevel.
    int amountVictimsLeft = 0;

    /// Bound after the first frame: amountVictimsLeft = level.Init().
    void InitLevel();
    /// Bound to the victims' kill event: counts the kill; raises the win event at zero.
    void OnEnemyKilled();

    /// The position in a list of `count` levels that a stored index selects (non-negative: a
    /// negative index counts as 0). `count` must be positive.
    static int LevelPosition(int currentLevel, int count);

    static void Reflect(engine::TypeBuilder<LevelManager>& t);

protected:
    void Start() override;

private:
    void SetLevel(int currentLevel);
    void SetSpecificLevel();
    void PrepareLevel();
};
