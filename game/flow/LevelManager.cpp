#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/core/EventLog.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/platform/Log.h"
#include "game/flow/Extensions.h"

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
    t.Field("levels", &LevelManager::levels);
    t.Field("normalCharacters", &LevelManager::normalCharacters);
    t.Field("zabboCharacters", &LevelManager::zabboCharacters);
    t.Field("isUsingZabboCharacters", &LevelManager::isUsingZabboCharacters);
    t.Field("onPlayerWinEvent", &LevelManager::onPlayerWinEvent);
    t.Field("testLevel", &LevelManager::testLevel);
    t.Field("level", &LevelManager::level, engine::FieldFlags::Public);
    t.Field("amountVictimsLeft", &LevelManager::amountVictimsLeft, engine::FieldFlags::Public);
    t.Method("InitLevel", &LevelManager::InitLevel);
    t.Method("OnEnemyKilled", &LevelManager::OnEnemyKilled);
}

int LevelManager::LevelPosition(int currentLevel, int count) {
    // A stored index is never meant to be negative; a corrupt one plays the first level rather
    // than indexing before the list.
    return std::max(currentLevel, 0) % count;
}

void LevelManager::Start() {
    if (testLevel)
        SetSpecificLevel();
    else
        SetLevel(Extensions::Get<int>(Datakeys::CurrentLevel));
    PrepareLevel();
}

void LevelManager::SetLevel(int currentLevel) {
    if (levels.empty()) {
        engine::Log::Error(
            "LevelManager on '{}': no levels and no test level; the scene runs without a level",
            gameObject()->path());
        return;
    }
    const int position = LevelPosition(currentLevel, int(levels.size()));
    const Level* source = levels[size_t(position)].get();
    if (!source) {
        engine::Log::Error("LevelManager on '{}': levels[{}] is not set", gameObject()->path(),
                           position);
        return;
    }
    const engine::Transform& placement = *source->transform();
    engine::GameObject* copy =
        engine::Instantiate(*source->gameObject(), placement.position(), placement.rotation());
    // A template kept inactive in a scene makes an inactive copy: the level in play is shown.
    copy->SetActive(true);
    level = copy->GetComponent<Level>();
    engine::EventLog::Write("level_loaded",
                            {{"index", position}, {"name", source->gameObject()->name()}});
}

void LevelManager::SetSpecificLevel() {
    Level* source = testLevel.get();
    engine::GameObject* go = source->gameObject();
    // A level already standing in the scene is played as it is; a template (or an inactive
    // object) is copied, so the original stays untouched for the next play.
    if (!go->isTemplate() && go->activeInHierarchy()) {
        level = source;
    } else {
        level = engine::Instantiate(*source);
        level->gameObject()->SetActive(true);
    }
    engine::EventLog::Write("level_loaded", {{"index", -1}, {"name", go->name()}});
}

void LevelManager::PrepareLevel() {
    Level* playing = level.get();
    // The style is the scene's choice, or the level's own (levels are content, and some are made
    // for the Zabbo characters).
    const bool zabbo = isUsingZabboCharacters || (playing && playing->isZabboLevel);
    const auto& characters = zabbo ? zabboCharacters : normalCharacters;
    for (size_t i = 0; i < characters.size(); ++i) {
        engine::GameObject* entry = characters[i].get();
        if (!entry) continue;
        if (playing) {
            if (i != 0) entry->transform()->SetParent(playing->transform());
            playing->PlaceCharacter(entry->transform(), int(i));
        }
        entry->SetActive(true);
    }
}

void LevelManager::InitLevel() {
    if (Level* playing = level.get()) amountVictimsLeft = playing->Init();
}

void LevelManager::OnEnemyKilled() {
    amountVictimsLeft -= 1;
    if (amountVictimsLeft != 0) return;
    if (auto* win = onPlayerWinEvent.get()) win->Invoke();
}
