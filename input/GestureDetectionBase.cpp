/*
 * Turns the pointer's screen position into a ray from the cached main camera and casts it against
 * chosen layers; Start has to run first, as both queries depend on the camera it stores.
 */
#include "input/GestureDetectionBase.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace OrvoGames::Internal::VirtualInput {

void GestureDetectionBase::Start() {
    _mainCamera = engine::Camera::main();
}

engine::Ray GestureDetectionBase::CameraRay() const {
    const engine::Camera* camera = _mainCamera.get();
    if (!camera) return engine::Ray();
    const engine::Vector2 pointer = engine::Input::mousePosition();
    return camera->ScreenPointToRay(engine::Vector3(pointer.x, pointer.y, 0));
}

bool GestureDetectionBase::CurrentlyHitting(engine::RaycastHit& hit, int layerMask) const {
    // Checked here because CameraRay's fallback is an ordinary ray that could report a hit
    // unrelated to the pointer.
    if (!_mainCamera) return false;
    return engine::Physics::Raycast(CameraRay(), hit, engine::Mathf::Infinity, layerMask);
}

void GestureDetectionBase::Reflect(engine::TypeBuilder<GestureDetectionBase>& t) {
    t.Field("_mainCamera", &GestureDetectionBase::_mainCamera, engine::FieldFlags::None);
}

}  // namespace OrvoGames::Internal::VirtualInput
