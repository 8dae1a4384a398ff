#pragma once
// LevelTask: a task station where a task-doing victim works. The level numbers it (Init) and hands
// it to one victim at a time (Level::GetTask picks a free one); the victim reserves it on the way
// (GoToTask), works there (StartTask) and frees it when done or stopped (FreeTask).
//
// States: initial (available, and ongoing from construction) → reserved (GoToTask) → in use
// (StartTask) → free (FreeTask), reused as often as victims choose it.
//
// Scene set-up: a direct child named "TaskPosition" marks where the working victim stands.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"

class LevelTask : public engine::Behaviour {
    ENGINE_TYPE(LevelTask, engine::Behaviour)
public:
    /// Seconds the work takes (editor).
    float duration = 3.0f;

    virtual void Init(int taskId);
    /// Reserves the station.
    virtual void GoToTask();
    /// A victim starts working here.
    virtual void StartTask();
    /// Releases the station; taskFinished tells a completed task from a stopped victim.
    virtual void FreeTask(bool taskFinished);

    bool IsAvailable() const { return isAvailable; }
    bool IsOngoing() const { return isOngoing; }
    /// World position of the "TaskPosition" child (the station's own position when it has none).
    engine::Vector3 GetPlayerTaskPosition() const;
    float GetDuration() const { return duration; }
    int GetID() const { return taskID; }

    static void Reflect(engine::TypeBuilder<LevelTask>& t);

protected:
    int taskID = 0;
    bool isAvailable = true;
    bool isOngoing = true;
    engine::Ref<engine::Transform> playerTaskPosition;
};
