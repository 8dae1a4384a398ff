#pragma once
// VibrationButton: the haptics switch of the HUD. One frame after its first frame it applies the
// first-run default (haptics on: "FirstEverVibrationSet" and UsingVibrations stored as 1, and the
// log line "Toast"), reads UsingVibrations into the plugin's switch and the game manager's
// playerStats.areVibrationsOn, shows the matching icon and hooks ToggleVibration to the button on
// its object. A click flips the switch, the mirror and the icon, and stores the choice at once.
//
// Scene set-up: on an object with a Button; `image` shows `onSprite` or `offSprite`.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class VibrationButton : public engine::Behaviour {
    ENGINE_TYPE(VibrationButton, engine::Behaviour)
public:
    /// The store's entry that marks the first-run default as applied.
    static constexpr const char* kFirstEverKey = "FirstEverVibrationSet";

    // -- Set in the editor --
    /// Icon while haptics are on.
    engine::Ref<engine::Sprite> onSprite;
    /// Icon while haptics are off.
    engine::Ref<engine::Sprite> offSprite;
    /// Where the icon is shown.
    engine::Ref<engine::Image> image;

    /// First-run default, read the switch, show the icon, hook the button.
    void SetVibration();
    /// Flips the switch (the button's click).
    void ToggleVibration();

    static void Reflect(engine::TypeBuilder<VibrationButton>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartRoutine();
    void SetIcon();
    static void SetMirror(bool on);

    int clickListener_ = -1;
};
