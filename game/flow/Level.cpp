#include "game/flow/Level.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/flow/Extensions.h"
#include "game/victims/LevelTask.h"
#include "game/victims/Victim.h"

void Level::Reflect(engine::TypeBuilder<Level>& t) {
    t.Field("coinRewards", &Level::coinRewards);
    t.Field("navMeshSurface", &Level::navMeshSurface);
    t.Field("spawnPoints", &Level::spawnPoints);
    t.Field("isZabboLevel", &Level::isZabboLevel);
    t.Field("tasks", &Level::tasks, engine::FieldFlags::Public);
    t.Method("Init", &Level::Init);
}

int Level::Init() {
    // Victims placed on the level walk from their first behaviour step: the mesh must exist now.
    if (engine::NavMeshSurface* surface = navMeshSurface.get())
        surface->BuildNavMesh();
    else
        engine::Log::Warning("Level '{}': no navMeshSurface set; its victims cannot walk",
                             gameObject()->name());
    Extensions::Set<int>(Datakeys::CoinsInLevel, coinRewards);
    InitTasks();
    return InitVictims();
}

void Level::InitTasks() {
    tasks.clear();
    const std::vector<LevelTask*> found = gameObject()->GetComponentsInChildren<LevelTask>();
    for (size_t i = 0; i < found.size(); ++i) {
        tasks.emplace_back(found[i]);
        found[i]->Init(int(i));
    }
}

int Level::InitVictims() {
    const std::vector<Victim*> found = gameObject()->GetComponentsInChildren<Victim>();
    victimCount_ = int(found.size());
    for (size_t i = 0; i < found.size(); ++i) found[i]->Init(int(i), this);
    return int(found.size());
}

LevelTask* Level::GetTask(LevelTask* previousTask) {
    const int count = int(tasks.size());
    if (count == 0) return nullptr;
    const int start = engine::Random::Range(0, count);
    // One full turn at most: when every station is busy (or only the one just left is free) the
    // caller is told so instead of being held in an endless search.
    for (int step = 0; step < count; ++step) {
        LevelTask* task = tasks[size_t((start + step) % count)].get();
        if (!task || !task->IsAvailable()) continue;
        if (previousTask && previousTask->GetID() == task->GetID()) continue;
        return task;
    }
    return nullptr;
}

void Level::PlaceCharacter(engine::Transform* characterTransform, int index) {
    if (index >= 0 && size_t(index) < spawnPoints.size() && spawnPoints[size_t(index)]) {
        characterTransform->SetPosition(spawnPoints[size_t(index)]->position());
        return;
    }
    // Fewer spawn points than characters: the extra ones stay where the scene put them.
    if (!warnedSpawnPoints_) {
        warnedSpawnPoints_ = true;
        engine::Log::Warning(
            "Level '{}': no spawn point {} for '{}' ({} spawn points); extra characters stay "
            "where they are",
            gameObject()->name(), index, characterTransform->gameObject()->name(),
            spawnPoints.size());
    }
}
