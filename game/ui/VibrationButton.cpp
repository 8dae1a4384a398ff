/*
 * Keeps one on/off choice in step in three places: the stored UsingVibrations entry, the plugin's
 * hapticsEnabled and the copy in the player stats. At start the stored entry is the source and the
 * rest follow it through SetVibration. On a click the plugin's flag is the source: ToggleVibration
 * flips it, and the copy, the icon and the store follow.
 */
#include "game/ui/VibrationButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/flow/Extensions.h"
#include "game/flow/GameManager.h"
#include "sdk/haptics/Haptics.h"

void VibrationButton::Reflect(engine::TypeBuilder<VibrationButton>& t) {
    t.Field("onSprite", &VibrationButton::onSprite);
    t.Field("offSprite", &VibrationButton::offSprite);
    t.Field("image", &VibrationButton::image);
    t.Method("ToggleVibration", &VibrationButton::ToggleVibration);
}

void VibrationButton::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine VibrationButton::StartRoutine() {
    co_await engine::NextFrame();
    SetVibration();
}

void VibrationButton::SetVibration() {
    // The default is stored before the read below, so a first run reads back 1 and starts with
    // haptics on. Once the marker exists, this block is skipped and a stored 0 survives a restart.
    if (!engine::PlayerPrefs::HasKey(kFirstEverKey)) {
        engine::PlayerPrefs::SetInt(kFirstEverKey, 1);
        Extensions::Set<int>(Datakeys::UsingVibrations, 1);
        engine::Log::Info("Toast");
    }
    Haptics::hapticsEnabled = Extensions::Get<int>(Datakeys::UsingVibrations) == 1;
    SetMirror(Haptics::hapticsEnabled);
    SetIcon();
    auto* button = GetComponent<engine::Button>();
    // Checked after the switch, copy and icon are set, so an object without a Button still applies
    // the stored choice.
    if (!button) {
        engine::Log::Error(
            "VibrationButton on '{}': no Button on the object; the switch cannot "
            "be clicked",
            gameObject()->path());
        return;
    }
    // Hooked once, even if SetVibration runs again.
    if (clickListener_ < 0)
        clickListener_ = button->onClick.AddListener([this](auto) { ToggleVibration(); });
}

void VibrationButton::OnDestroy() {
    // Still -1 if the object goes before StartRoutine's frame has passed or if it had no Button;
    // there is nothing to unhook then.
    if (clickListener_ < 0) return;
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.RemoveListener(clickListener_);
}

void VibrationButton::ToggleVibration() {
    Haptics::hapticsEnabled = !Haptics::hapticsEnabled;
    SetMirror(Haptics::hapticsEnabled);
    SetIcon();
    Extensions::Set<int>(Datakeys::UsingVibrations, Haptics::hapticsEnabled ? 1 : 0);
}

void VibrationButton::SetMirror(bool on) {
    if (GameManager::playerStats) GameManager::playerStats->areVibrationsOn = on;
}

void VibrationButton::SetIcon() {
    if (engine::Image* i = image.get())
        i->SetSprite(Haptics::hapticsEnabled ? onSprite.get() : offSprite.get());
}
