#include "game/flow/GameManager.h"

#include <limits>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/SceneManager.h"
#include "game/flow/Extensions.h"
#include "sdk/analytics/Brelvox.h"
#include "sdk/haptics/Haptics.h"

std::unique_ptr<PlayerStats> GameManager::playerStats;

namespace {

void TrackLevel(ProgressionStatus status) {
    const std::string level = std::to_string(Extensions::Get<int>(Datakeys::CurrentLevel));
    Brelvox::Instance().TrackProgressionEvent(status, level, 0);
}

// A corrupt stored index must not overflow: a negative one counts as 0 (as the level manager
// plays it), and the largest one stays where it is.
int NextLevelIndex(int current) {
    if (current < 0) return 1;
    return current == std::numeric_limits<int>::max() ? current : current + 1;
}

bool VibrationsOn() {
    return GameManager::playerStats && GameManager::playerStats->areVibrationsOn;
}

}  // namespace

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.PrivateField("_oneFrameLater", &GameManager::_oneFrameLater);
    t.Method("OnLevelStart", &GameManager::OnLevelStart);
    t.Method("OnLevelWin", &GameManager::OnLevelWin);
    t.Method("OnLevelLose", &GameManager::OnLevelLose);
    t.Method("ReloadLevel", &GameManager::ReloadLevel);
}

void GameManager::Awake() {
    // The new stats are made before the old ones go, so the store binding never lapses between
    // two scene loads.
    playerStats = std::make_unique<PlayerStats>();
    madeStats_ = playerStats.get();
}

void GameManager::OnDestroy() {
    // Dropped with the scene rather than at process exit, when the bank's tables it unsubscribes
    // from may already be gone.
    if (playerStats.get() == madeStats_) playerStats.reset();
}

void GameManager::Start() {
    StartCoroutine(RunOneFrameLater());
}

engine::Routine GameManager::RunOneFrameLater() {
    co_await engine::NextFrame();
    _oneFrameLater.Invoke();
}

void GameManager::OnLevelStart() {
    TrackLevel(ProgressionStatus::Start);
}

void GameManager::OnLevelWin() {
    engine::EventLog::Write("level_won", {{"level", Extensions::Get<int>(Datakeys::CurrentLevel)}});
    // The coins first, so that a subscriber of the total sees it before the level index moves.
    Extensions::Set<int>(Datakeys::CoinsAmount, Extensions::Get<int>(Datakeys::CoinsAmount) +
                                                    Extensions::Get<int>(Datakeys::CoinsInLevel));
    TrackLevel(ProgressionStatus::Complete);
    Extensions::Set<int>(Datakeys::CurrentLevel,
                         NextLevelIndex(Extensions::Get<int>(Datakeys::CurrentLevel)));
    if (VibrationsOn()) Haptics::PlaySuccess();
}

void GameManager::OnLevelLose() {
    engine::EventLog::Write("level_lost",
                            {{"level", Extensions::Get<int>(Datakeys::CurrentLevel)}});
    TrackLevel(ProgressionStatus::Fail);
    if (VibrationsOn()) Haptics::PlayFailure();
}

void GameManager::ReloadLevel() {
    engine::SceneManager::LoadScene(0);
}
