#pragma once
// ComputerTask: a station with a screen. Its damaged effect plays from the moment a victim heads
// for it until work there is finished; its screen (material slot 1 of the first mesh renderer at or
// below it, colour "Color_F689E8B9") fades in 0.5 s to activeColor while a victim works and back
// afterwards. One fade at a time: a new one stops the running one and starts from its own start.

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/victims/LevelTask.h"

class ComputerTask : public LevelTask {
    ENGINE_TYPE(ComputerTask, LevelTask)
public:
    /// The screen's colour property.
    static constexpr const char* kScreenColor = "Color_F689E8B9";
    /// Seconds a fade takes.
    static constexpr float kFadeSeconds = 0.5f;

    /// Played while the station waits for or receives work (editor).
    engine::Ref<engine::ParticleSystem> damagedParticles;
    /// Screen colour while a victim works (editor).
    engine::Color activeColor = engine::Color::white();

    void Init(int taskId) override;
    void GoToTask() override;
    void StartTask() override;
    void FreeTask(bool taskFinished) override;

    engine::Material* ScreenMaterial() const { return screenMaterial.get(); }
    const engine::Color& StartColor() const { return startColor; }
    bool IsFading() const { return static_cast<bool>(colorLerpCoroutine); }

    static void Reflect(engine::TypeBuilder<ComputerTask>& t);

private:
    engine::Routine ColorLerp(engine::Color from, engine::Color to);
    void StartFade(const engine::Color& from, const engine::Color& to);
    void StopFade();
    void SetScreen(const engine::Color& c);

    engine::Color startColor;
    engine::Ref<engine::Material> screenMaterial;
    engine::RoutineHandle colorLerpCoroutine;
    bool reportedScreen_ = false;
};
