#pragma once
// Level: the component at the root of each level template. It holds the level's coin reward, its
// navigation surface and its spawn points; once initialised it also knows its task stations. It
// builds the navigation mesh, numbers the stations and the victims, and hands out task stations to
// the victims that walk between them.
//
// Level template set-up (a prefab under content/levels/): the root carries this component and a
// NavMeshSurface; `spawnPoints` lists one point per character of the level manager's character list
// (entry 0 is the player's); stations (LevelTask) and victims (Victim) are objects below the root.
//
// Init, in this order: build the navigation mesh at once; CoinsInLevel = coinRewards; collect the
// active stations in hierarchy order (the root first, then each child's subtree in child order)
// and Init(i) each; the same for the active victims, Init(i, this). Returns the number of victims.
//
// GetTask: the first free station, other than the one just left, at or after a random start, in
// circular order. When one full turn finds none (all busy, or only the previous one free) it
// returns null; the task-doing victim then waits and asks again.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/Ref.h"

class LevelTask;
class Victim;

class Level : public engine::Behaviour {
    ENGINE_TYPE(Level, engine::Behaviour)
public:
    // -- Set in the editor --
    /// Coins the level pays on a win.
    int coinRewards = 15;
    /// The surface whose navigation mesh Init builds.
    engine::Ref<engine::NavMeshSurface> navMeshSurface;
    /// Spawn point i receives character i.
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    /// The level is played in the Zabbo style: the level manager places its Zabbo characters.
    bool isZabboLevel = false;

    // -- Run time (not serialised) --
    /// The level's task stations, in hierarchy order, filled by Init.
    std::vector<engine::Ref<LevelTask>> tasks;

    /// Builds, numbers and initialises (see above); returns the number of victims.
    int Init();
    /// The victims Init numbered (0 before it): what the crew's lists of bodies can come to hold.
    int victimCount() const { return victimCount_; }
    /// A free station other than `previousTask` (which may be null), or null when none qualifies.
    LevelTask* GetTask(LevelTask* previousTask);
    /// Moves the character to spawn point `index` (its rotation unchanged). An index without a
    /// spawn point leaves the character where it is and logs a warning naming the level.
    void PlaceCharacter(engine::Transform* characterTransform, int index);

    static void Reflect(engine::TypeBuilder<Level>& t);

private:
    void InitTasks();
    int InitVictims();
    // One warning per level for missing spawn points, not one per character.
    bool warnedSpawnPoints_ = false;
    int victimCount_ = 0;
};
