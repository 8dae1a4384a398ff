#pragma once
// CameraBrain: sits on the real camera's object (the one that renders, tagged "MainCamera") and
// drives it from the virtual cameras. Every frame, after every LateUpdate, it takes the enabled
// VirtualCamera with the highest priority (ties: the most recently enabled), moves its own
// transform to that camera's position and rotation and hands the field of view to the lens writer.
// When the live camera changes it blends from where the view was to the new camera over
// `defaultBlendTime` seconds (eased in and out); with a blend time of 0 it cuts. With no enabled
// virtual camera it leaves the real camera where it is.
//
// The field of view reaches the real camera through a lens writer, so that this layer does not
// depend on the renderer:
//   - per brain: `brain->SetLensWriter([cam = Ref<Camera>(camera)](float fov) { ... });`
//   - for every brain, including those loaded from scenes: install a binder once at start-up,
//     where both layers are known (the executable):
//         CameraBrain::SetLensBinder([](GameObject& go) -> CameraBrain::LensWriter {
//             engine::Ref<engine::Camera> cam = go.GetComponent<engine::Camera>();
//             if (!cam) return {};
//             return [cam](float fov) { if (cam) cam->fieldOfView = fov; };
//         });
//     A brain without a writer asks the binder each frame until it returns one (so the camera
//     component may be added after the brain).

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"

namespace engine {

class GameObject;
class VirtualCamera;

class CameraBrain : public Behaviour {
    ENGINE_TYPE(CameraBrain, Behaviour)
public:
    using LensWriter = std::function<void(float fieldOfView)>;
    using LensBinder = std::function<LensWriter(GameObject& brainObject)>;

    CameraBrain() = default;
    ~CameraBrain() override = default;

    /// Seconds a change of live camera takes; 0 (or less) cuts.
    float defaultBlendTime = 2.0f;
    /// Blend and advance with real time, so that frozen game time does not freeze the camera.
    bool ignoreTimeScale = false;

    /// Sets this brain's own lens writer (an empty function removes it).
    void SetLensWriter(LensWriter writer) { lensWriter_ = std::move(writer); }
    /// The process-wide binder asked by brains without a writer of their own.
    static void SetLensBinder(LensBinder binder);

    /// The camera shown (the target of a running blend); null before any was found.
    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    /// 0..1 through the running blend (1 when not blending).
    float blendProgress() const;
    /// The field of view last written.
    float fieldOfView() const { return output_.fieldOfView; }

    /// One step of `dt` seconds: chooses the live camera and places this object. The brain system
    /// calls it once per frame after the virtual cameras have been updated.
    void ManualUpdate(float dt);
    /// The step's time: scaled or real delta time, as `ignoreTimeScale` says.
    float StepDeltaTime() const;

    static void Reflect(TypeBuilder<CameraBrain>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct CameraState {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 60.0f;
    };
    void WriteLens(float fieldOfView);

    Ref<VirtualCamera> active_;
    CameraState output_;
    CameraState blendFrom_;
    bool hasOutput_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    LensWriter lensWriter_;
};

}  // namespace engine
