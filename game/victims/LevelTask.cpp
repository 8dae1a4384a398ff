/*
 * Keeps the two flags of a station and the spot its worker stands on. Init numbers the station and
 * caches that spot; until it has run, the station's own position is given instead. The task calls
 * only write flags and test nothing, so reserving, starting and freeing in the right order is up
 * to the caller.
 */
#include "game/victims/LevelTask.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

void LevelTask::Reflect(engine::TypeBuilder<LevelTask>& t) {
    t.Field("duration", &LevelTask::duration);
    t.Field("taskID", &LevelTask::taskID, engine::FieldFlags::Shown);
    t.Field("isAvailable", &LevelTask::isAvailable, engine::FieldFlags::Shown);
    t.Field("isOngoing", &LevelTask::isOngoing, engine::FieldFlags::Shown);
    t.Method("Init", &LevelTask::Init);
    t.Method("GoToTask", &LevelTask::GoToTask);
    t.Method("StartTask", &LevelTask::StartTask);
    t.Method("FreeTask", &LevelTask::FreeTask);
}

void LevelTask::Init(int taskId) {
    taskID = taskId;
    // A direct child only: a deeper "TaskPosition" belongs to some other piece of the station.
    playerTaskPosition = nullptr;
    // The first match wins, and the reference was cleared above, so a repeated Init cannot keep an
    // old child.
    for (engine::Transform* child : transform()->children())
        if (child->gameObject()->name() == "TaskPosition") {
            playerTaskPosition = child;
            return;
        }
    engine::Log::Warning(
        "LevelTask '{}': no child \"TaskPosition\"; its workers stand at the station itself",
        gameObject()->path());
}

void LevelTask::GoToTask() {
    isAvailable = false;
}

void LevelTask::StartTask() {
    isOngoing = true;
}

// Both flags are reset whatever the argument says: a finished and a stopped task leave the station
// in the same state.
void LevelTask::FreeTask(bool /*taskFinished*/) {
    isAvailable = true;
    isOngoing = false;
}

engine::Vector3 LevelTask::GetPlayerTaskPosition() const {
    if (engine::Transform* p = playerTaskPosition.get()) return p->position();
    return transform()->position();
}
