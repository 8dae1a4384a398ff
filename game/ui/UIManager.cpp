/*
 * Fills the HUD's texts from the data bank. Start launches a routine that waits a frame, writes
 * the level once and then subscribes the coin counters. OnDestroy undoes the subscription, and the
 * victory text is written only when FillVictoryData is called.
 */
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include "game/flow/Extensions.h"

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field("levelTextMenu", &UIManager::levelTextMenu);
    t.Field("levelTextIG", &UIManager::levelTextIG);
    t.Field("playerCoinsTexts", &UIManager::playerCoinsTexts);
    t.Field("coinsWonText", &UIManager::coinsWonText);
    t.Method("FillVictoryData", &UIManager::FillVictoryData);
}

// The stored index starts at 0, so index 0 reads "LEVEL 1".
std::string UIManager::LevelText(int level) {
    return fmt::format("LEVEL {}", level + 1);
}

std::string UIManager::CoinsWonText(int coins) {
    // Only the plus needs adding; a negative number brings its own sign and 0 stays bare.
    return fmt::format("{}{}", coins > 0 ? "+" : "", coins);
}

void UIManager::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine UIManager::StartRoutine() {
    // One frame later the game manager's stats have put the persisted values into the bank.
    co_await engine::NextFrame();
    SetLevel(Extensions::Get<int>(Datakeys::CurrentLevel));
    // Stays false if the HUD is destroyed during the one-frame wait, so OnDestroy does not remove
    // a handler that was never added.
    subscribed_ = true;
    Extensions::Subscribe<int>(Datakeys::CoinsAmount, {this, &UIManager::SetPlayerCoins});
}

void UIManager::OnDestroy() {
    // Names the same object and method as the subscription did, which is what identifies the
    // handler to remove.
    if (subscribed_)
        Extensions::UnSubscribe<int>(Datakeys::CoinsAmount, {this, &UIManager::SetPlayerCoins});
}

void UIManager::SetLevel(int level) {
    const std::string text = LevelText(level);
    if (engine::Text* t = levelTextMenu.get()) t->SetText(text);
    if (engine::Text* t = levelTextIG.get()) t->SetText(text);
}

void UIManager::SetPlayerCoins(int coins) {
    // Counters change only on a pick-up or a win, never per frame: formatting here is fine.
    const std::string text = fmt::format("{}", coins);
    for (const auto& counter : playerCoinsTexts)
        if (engine::Text* t = counter.get()) t->SetText(text);
}

void UIManager::FillVictoryData() {
    if (engine::Text* t = coinsWonText.get())
        t->SetText(CoinsWonText(Extensions::Get<int>(Datakeys::CoinsInLevel)));
}
