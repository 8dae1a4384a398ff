/*
 * Start launches a coroutine that waits for the end of the frame, then looks up the camera and the
 * player, sets the chosen targets and, if asked, snaps the camera. Each failed check logs an error
 * and ends the coroutine, so the binding is tried once.
 */
#include "game/camera/CameraTargetSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/player/PlayerController.h"

void CameraTargetSetter::Reflect(engine::TypeBuilder<CameraTargetSetter>& t) {
    t.Field("setFollow", &CameraTargetSetter::setFollow);
    t.Field("setLookAt", &CameraTargetSetter::setLookAt);
    t.Field("earlySet", &CameraTargetSetter::earlySet);
}

void CameraTargetSetter::Start() {
    StartCoroutine(BindToPlayer());
}

engine::Routine CameraTargetSetter::BindToPlayer() {
    co_await engine::WaitForEndOfFrame();
    engine::VirtualCamera* vcam = GetComponent<engine::VirtualCamera>();
    if (!vcam) {
        engine::Log::Error("CameraTargetSetter on '{}': no VirtualCamera on the object",
                           gameObject()->path());
        co_return;
    }
    PlayerController* player = PlayerController::Instance.get();
    if (!player) {
        engine::Log::Error("CameraTargetSetter on '{}': no player character in the scene",
                           gameObject()->path());
        co_return;
    }
    engine::Transform* target = player->transform();
    // A flag left false keeps whatever target the camera already has. The targets are set before
    // the snap because ForceCameraPosition reads `follow` to work out an orbital heading.
    if (setFollow) vcam->follow = target;
    if (setLookAt) vcam->lookAt = target;
    if (earlySet) {
        // The orbital body is a transposer whose offset also turns; both keep `followOffset`.
        if (vcam->body == engine::CameraBody::None) {
            engine::Log::Error(
                "CameraTargetSetter on '{}': earlySet needs a camera body with a follow offset",
                gameObject()->path());
            co_return;
        }
        // With the player at (2, 0, 3) and an offset of (0, 9, -6) the camera goes to (2, 9, -3).
        // That is where a World-bound transposer following the player wants it, so damping has no
        // gap left to close.
        vcam->ForceCameraPosition(target->position() + vcam->followOffset, transform()->rotation());
    }
}
