#include "engine/vcam/VirtualCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/vcam/CameraBrainSystem.h"

namespace engine {

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("body", &VirtualCamera::body);
    t.Field("bindingMode", &VirtualCamera::bindingMode);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("damping", &VirtualCamera::damping);
    t.Field("horizontalAxis", &VirtualCamera::horizontalAxis);
    t.Field("aim", &VirtualCamera::aim);
    t.Property("isLive", &VirtualCamera::isLive);
    t.Method("ForceCameraPosition", &VirtualCamera::ForceCameraPosition);
}

void VirtualCamera::OnEnable() {
    auto& system = Engine::Current().GetOrAddSystem<CameraBrainSystem>();
    activationSerial_ = system.NextActivationSerial();
    hasState_ = false;
    system.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (CameraBrainSystem* system = CameraBrainSystem::Find()) system->Remove(*this);
}

bool VirtualCamera::isLive() const {
    const CameraBrainSystem* system = CameraBrainSystem::Find();
    return isActiveAndEnabled() && system && system->IsLive(*this);
}

Quaternion VirtualCamera::BindingRotation() const {
    const Transform* target = follow.get();
    if (!target) return Quaternion::identity();
    switch (bindingMode) {
        case CameraBinding::World:
            return Quaternion::identity();
        case CameraBinding::Target:
            return target->rotation();
        case CameraBinding::TargetYaw: {
            // The heading of the target's forward; a target looking straight up or down has none
            // and keeps the world's.
            Vector3 f = target->forward();
            f.y = 0;
            if (f.sqrMagnitude() < 1e-8f) return Quaternion::identity();
            return Quaternion::LookRotation(f.normalized(), Vector3::up());
        }
    }
    return Quaternion::identity();
}

Vector3 VirtualCamera::DesiredPosition() const {
    const Transform* target = follow.get();
    if (!target || body == CameraBody::None) return transform()->position();
    Quaternion space = BindingRotation();
    if (body == CameraBody::OrbitalTransposer)
        space = space * Quaternion::AngleAxis(horizontalAxis.value, Vector3::up());
    return target->position() + space * followOffset;
}

void VirtualCamera::UpdateState(float dt) {
    Transform* t = transform();
    if (body == CameraBody::OrbitalTransposer) horizontalAxis.Step(dt);

    Vector3 position = t->position();
    if (follow && body != CameraBody::None) {
        const Vector3 desired = DesiredPosition();
        if (hasState_ && damping > 0 && dt > 0) {
            // Exponential approach that covers 99% of the gap in `damping` seconds, whatever the
            // frame rate.
            const float remaining = std::exp(-dt * 4.60517f / damping);
            position = desired + (position - desired) * remaining;
        } else {
            position = desired;
        }
    }

    Quaternion rotation = t->rotation();
    if (aim == CameraAim::LookAt && lookAt) {
        const Vector3 toTarget = lookAt->position() - position;
        // Straight above or below the target the look direction is undefined: keep the rotation.
        if (toTarget.sqrMagnitude() > 1e-8f &&
            Vector3::Cross(toTarget.normalized(), Vector3::up()).sqrMagnitude() > 1e-8f)
            rotation = Quaternion::LookRotation(toTarget, Vector3::up());
    }
    t->SetPositionAndRotation(position, rotation);
    hasState_ = true;
}

void VirtualCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
    transform()->SetPositionAndRotation(position, rotation);
    if (body == CameraBody::OrbitalTransposer && follow) {
        // Take the heading that puts the offset through the forced position, so the orbit goes
        // on from there instead of jumping back.
        const Quaternion space = BindingRotation();
        Vector3 wanted = Quaternion::Inverse(space) * (position - follow->position());
        Vector3 base = followOffset;
        wanted.y = 0;
        base.y = 0;
        if (wanted.sqrMagnitude() > 1e-8f && base.sqrMagnitude() > 1e-8f) {
            horizontalAxis.value = Vector3::SignedAngle(base, wanted, Vector3::up());
            horizontalAxis.ApplyRange();
        }
    }
    // With damping the next update starts from the forced place; without, the body is rigid and
    // puts the camera where it belongs anyway.
    hasState_ = true;
}

}  // namespace engine
