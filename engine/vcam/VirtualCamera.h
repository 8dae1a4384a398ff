#pragma once
// VirtualCamera: one candidate view for the real camera. It does not render; each frame it works
// out where a camera should be and which way it should look, and the CameraBrain on the real camera
// copies the state of the highest-priority enabled virtual camera (blending when that changes).
//
// The state is computed in two stages, once per frame after every LateUpdate:
//   body — the position: none (the object stays where it is), a transposer (a fixed offset from the
//          follow target) or an orbital transposer (the same offset turned around the target's up
//          axis by the horizontal axis);
//   aim  — the rotation: look at the look-at target, or none (the object keeps its rotation).
// The result is written to this object's own transform, so the virtual camera can be inspected and
// parented like any object, and `ForceCameraPosition` can snap it.
//
// Content sets the fields; game code reads and writes them at run time:
//
//     auto* vcam = go->AddComponent<engine::VirtualCamera>();
//     vcam->follow = player->transform();
//     vcam->followOffset = {0, 9, -6};
//     vcam->ForceCameraPosition(player->transform()->position() + vcam->followOffset,
//                               vcam->transform()->rotation());

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"
#include "engine/vcam/OrbitalAxis.h"

namespace engine {

enum class CameraBody {
    /// The object's own position.
    None,
    /// follow position + followOffset (in the space `bindingMode` says).
    Transposer,
    /// As the transposer, with the offset turned by `horizontalAxis.value` degrees around up.
    OrbitalTransposer,
};

enum class CameraAim {
    /// The object's own rotation.
    None,
    /// Turn to face the look-at target, world up kept up.
    LookAt,
};

/// The space the follow offset is read in.
enum class CameraBinding {
    /// World axes: the camera keeps its direction however the target turns (a top-down view).
    World,
    /// The target's full rotation: the camera turns, tilts and rolls with it.
    Target,
    /// The target's heading only: the camera swings behind a turning target but stays level.
    TargetYaw,
};

class VirtualCamera : public Behaviour {
    ENGINE_TYPE(VirtualCamera, Behaviour)
public:
    VirtualCamera() = default;
    ~VirtualCamera() override = default;

    /// The brain shows the enabled camera with the highest priority; ties go to the one enabled
    /// most recently.
    int priority = 10;
    /// The body's anchor; with none the body leaves the position alone.
    Ref<Transform> follow;
    /// The aim's target; with none the aim leaves the rotation alone.
    Ref<Transform> lookAt;
    /// Vertical field of view in degrees, handed to the real camera by the brain.
    float fieldOfView = 60.0f;

    CameraBody body = CameraBody::Transposer;
    CameraBinding bindingMode = CameraBinding::World;
    /// Camera position relative to the follow target, in the binding space.
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    /// Roughly the seconds the body takes to catch up with a moving target; 0 follows rigidly.
    float damping = 0.0f;
    /// The orbital body's heading (unused by the other bodies).
    OrbitalAxis horizontalAxis;

    CameraAim aim = CameraAim::LookAt;

    /// Places the camera at once (no damping from the old place). The aim still applies from the
    /// next state update, so with a look-at target the rotation is recomputed then; an orbital
    /// body takes its heading from `position` so that it carries on from there.
    void ForceCameraPosition(const Vector3& position, const Quaternion& rotation);

    /// True while a brain shows this camera (the target of a running blend counts).
    bool isLive() const;

    /// Where the body wants the camera with no damping; the current position when the body has no
    /// anchor.
    Vector3 DesiredPosition() const;
    /// Recomputes the state (body, then aim) for a frame of `dt` seconds and writes it to the
    /// transform. The brain system calls it once per frame for every enabled virtual camera.
    void UpdateState(float dt);

    /// Order of enabling, for ties on priority (larger is more recent).
    std::uint64_t activationSerial() const { return activationSerial_; }

    static void Reflect(TypeBuilder<VirtualCamera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The rotation the follow offset is expressed in.
    Quaternion BindingRotation() const;

    std::uint64_t activationSerial_ = 0;
    bool hasState_ = false;  // the first update after enabling or forcing does not damp
};

}  // namespace engine
