/*
 * Adds a damage effect and a fading screen to the steps of a LevelTask. GoToTask starts the
 * effect, StartTask fades the screen to activeColor, and FreeTask fades it back and stops the
 * effect if the work was finished. The fades share colorLerpCoroutine, which StopFade has to clear
 * before StartFade fills it again. Init must have found the screen material and its resting colour
 * first; without a material the station works with a dark screen.
 */
#include "game/victims/ComputerTask.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"

void ComputerTask::Reflect(engine::TypeBuilder<ComputerTask>& t) {
    t.Field("damagedParticles", &ComputerTask::damagedParticles);
    t.Field("activeColor", &ComputerTask::activeColor);
}

void ComputerTask::Init(int taskId) {
    LevelTask::Init(taskId);
    screenMaterial = nullptr;
    engine::MeshRenderer* renderer = GetComponentInChildren<engine::MeshRenderer>();
    // Slot 1 is the second material, so the list needs at least two entries before it is indexed.
    if (renderer && renderer->sharedMaterials.size() > 1)
        screenMaterial = renderer->materials()[1].get();
    if (!screenMaterial) {
        if (!reportedScreen_)
            engine::Log::Error(
                "ComputerTask on '{}': no mesh renderer with a second material slot below it; "
                "the screen does not light up",
                gameObject()->path());
        reportedScreen_ = true;
        return;
    }
    // Read while the screen still shows its resting colour, because FreeTask fades back to this
    // value.
    startColor = screenMaterial->GetColor(kScreenColor);
}

void ComputerTask::GoToTask() {
    LevelTask::GoToTask();
    if (engine::ParticleSystem* p = damagedParticles.get()) p->Play();
    isAvailable = false;
}

void ComputerTask::StartTask() {
    LevelTask::StartTask();
    // Without this, two routines would write the screen colour in the same frames, and StartFade
    // would overwrite the handle needed to stop the older one.
    StopFade();
    StartFade(startColor, activeColor);
}

void ComputerTask::FreeTask(bool taskFinished) {
    StopFade();
    // Still "ongoing" from construction on a station never worked at: that fade back is harmless.
    if (isOngoing) StartFade(activeColor, startColor);
    // A victim stopped midway passes false, and the damage effect then plays on.
    if (taskFinished)
        if (engine::ParticleSystem* p = damagedParticles.get()) p->Stop();
    LevelTask::FreeTask(taskFinished);
}

void ComputerTask::StartFade(const engine::Color& from, const engine::Color& to) {
    if (!gameObject()->activeInHierarchy()) {
        SetScreen(to);  // no routine can run on an inactive station: land on the end colour
        return;
    }
    colorLerpCoroutine = StartCoroutine(ColorLerp(from, to));
}

void ComputerTask::StopFade() {
    if (!colorLerpCoroutine) return;
    StopCoroutine(colorLerpCoroutine);
    colorLerpCoroutine = {};
}

void ComputerTask::SetScreen(const engine::Color& c) {
    if (engine::Material* m = screenMaterial.get()) m->SetColor(kScreenColor, c);
}

// The colours are taken by value because the routine outlives the call that started it.
engine::Routine ComputerTask::ColorLerp(engine::Color from, engine::Color to) {
    float t = 0.0f;
    // This wait also lets StartFade store the handle before the routine can get as far as clearing
    // it.
    co_await engine::WaitForEndOfFrame();
    while (true) {
        t += engine::Time::deltaTime();
        // With frames of 0.2 s, t runs 0.2, 0.4, 0.6 and the blend 0.4, 0.8, 1.2; the clamp turns
        // the last into 1, so the fade ends exactly on `to`.
        SetScreen(engine::Color::Lerp(from, to, engine::Mathf::Clamp01(t / kFadeSeconds)));
        if (t >= kFadeSeconds) break;
        co_await engine::WaitForEndOfFrame();
    }
    // An empty handle makes IsFading false and StopFade a no-op once the fade has ended by itself.
    colorLerpCoroutine = {};
}
