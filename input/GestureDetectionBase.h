#pragma once
// GestureDetectionBase: the root of the package's touch detectors. It keeps the scene's main
// camera (taken on the first frame, when every camera of the scene is enabled) so that detectors
// which look into the 3D scene under the finger can cast a ray there. The joystick does not use
// the ray; the package's other detectors do.

#include "engine/core/Behaviour.h"
#include "engine/math/Ray.h"
#include "engine/reflect/Ref.h"

namespace engine {
class Camera;
struct RaycastHit;
}  // namespace engine

namespace OrvoGames::Internal::VirtualInput {

class GestureDetectionBase : public engine::Behaviour {
    ENGINE_TYPE(GestureDetectionBase, engine::Behaviour)
public:
    /// The ray from the main camera through the pointer (the mouse, or the first finger). Without
    /// a camera: a ray from the origin along +z, which CurrentlyHitting never uses.
    engine::Ray CameraRay() const;
    /// True when CameraRay hits a collider on `layerMask`; `hit` then describes the nearest hit.
    /// False when the scene had no main camera on the first frame.
    bool CurrentlyHitting(engine::RaycastHit& hit, int layerMask) const;

    static void Reflect(engine::TypeBuilder<GestureDetectionBase>& t);

protected:
    GestureDetectionBase() = default;
    /// Takes the main camera; derived detectors that add a first-frame step call this first.
    void Start() override;

    engine::Ref<engine::Camera> _mainCamera;
};

}  // namespace OrvoGames::Internal::VirtualInput
