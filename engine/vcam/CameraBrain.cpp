/*
 * Drives the real camera's transform and lens from the highest-priority virtual camera. OnEnable
 * registers the brain with CameraBrainSystem, which then calls ManualUpdate once per frame. That
 * step picks the live camera, starts or advances a blend, and writes output_ to the transform and
 * the lens writer. output_ persists between steps, so it is also the view the next blend starts
 * from.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/vcam/CameraBrainSystem.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a binder can be installed even during static
// initialisation.
CameraBrain::LensBinder& Binder() {
    static CameraBrain::LensBinder binder;
    return binder;
}

}  // namespace

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
    t.Field("defaultBlendTime", &CameraBrain::defaultBlendTime);
    t.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    t.Property("isBlending", &CameraBrain::isBlending);
}

void CameraBrain::SetLensBinder(LensBinder binder) {
    Binder() = std::move(binder);
}

void CameraBrain::OnEnable() {
    Engine::Current().GetOrAddSystem<CameraBrainSystem>().Add(*this);
}

// Uses Find rather than GetOrAddSystem, so disabling never creates a system just to leave it.
void CameraBrain::OnDisable() {
    if (CameraBrainSystem* system = CameraBrainSystem::Find()) system->Remove(*this);
}

float CameraBrain::StepDeltaTime() const {
    return ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
}

// Progress is linear in time, while the view itself is eased: at a quarter of the time this
// returns 0.25 but the view has moved about 0.16 of the way.
float CameraBrain::blendProgress() const {
    if (!blending_ || blendDuration_ <= 0) return 1.0f;
    return Mathf::Clamp01(blendElapsed_ / blendDuration_);
}

void CameraBrain::WriteLens(float fov) {
    if (!lensWriter_ && Binder()) lensWriter_ = Binder()(*gameObject());
    if (lensWriter_) lensWriter_(fov);
}

void CameraBrain::ManualUpdate(float dt) {
    const CameraBrainSystem* system = CameraBrainSystem::Find();
    VirtualCamera* live = system ? system->HighestPriority() : nullptr;
    if (!live) {
        // Nothing to show: the real camera stays where it was, and the next camera blends from
        // there.
        active_ = nullptr;
        blending_ = false;
        return;
    }

    if (live != active_.get()) {
        // The first camera ever seen is a cut: there is no view to blend from.
        blending_ = hasOutput_ && defaultBlendTime > 0;
        // Starting from output_ rather than the previous camera keeps a switch in mid-blend free
        // of jumps. The duration is copied, so editing defaultBlendTime leaves a running blend
        // alone.
        blendFrom_ = output_;
        blendElapsed_ = 0;
        blendDuration_ = defaultBlendTime;
        active_ = live;
    }

    const Transform* source = live->transform();
    // Read afresh each step, so a blend heads for where the live camera is now, even if it moves.
    CameraState target{source->position(), source->rotation(), live->fieldOfView};
    if (blending_) {
        blendElapsed_ += dt;
        // A blend of whole frames ends on its last frame, whatever the rounding of the summed
        // steps.
        if (blendElapsed_ >= blendDuration_ - 1e-4f) {
            blending_ = false;
            output_ = target;
        } else {
            const float w = Mathf::SmoothStep(0.0f, 1.0f, blendElapsed_ / blendDuration_);
            output_.position = Vector3::Lerp(blendFrom_.position, target.position, w);
            output_.rotation = Quaternion::Slerp(blendFrom_.rotation, target.rotation, w);
            output_.fieldOfView = Mathf::Lerp(blendFrom_.fieldOfView, target.fieldOfView, w);
        }
    } else {
        output_ = target;
    }
    hasOutput_ = true;
    transform()->SetPositionAndRotation(output_.position, output_.rotation);
    WriteLens(output_.fieldOfView);
}

}  // namespace engine
