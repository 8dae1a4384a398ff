/*
 * Turns the camera by writing to its orbital axis, not to its transform. Awake checks the camera
 * and stores it, and StartOrbit and Update both go through that stored reference.
 */
#include "game/camera/CMOrbitalIdle.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"

void CMOrbitalIdle::Reflect(engine::TypeBuilder<CMOrbitalIdle>& t) {
    t.PrivateField("_startOnAwake", &CMOrbitalIdle::_startOnAwake);
    t.Method("StartOrbit", &CMOrbitalIdle::StartOrbit);
}

void CMOrbitalIdle::Awake() {
    engine::VirtualCamera* vcam = GetComponent<engine::VirtualCamera>();
    if (!vcam || vcam->body != engine::CameraBody::OrbitalTransposer)
        throw std::logic_error(fmt::format(
            "CMOrbitalIdle on '{}': needs a VirtualCamera with the OrbitalTransposer body on the "
            "same object",
            gameObject()->path()));
    // Stored only once the check has passed, so a throw leaves the reference empty and Update does
    // nothing. StartOrbit below needs it set.
    _orbitalCM = vcam;
    if (_startOnAwake) StartOrbit();
}

void CMOrbitalIdle::StartOrbit() {
    if (engine::VirtualCamera* vcam = _orbitalCM.get())
        vcam->horizontalAxis.value = vcam->horizontalAxis.maxValue;
}

// Only the input is set here; the heading moves later in the frame, when
// VirtualCamera::UpdateState steps the axis.
void CMOrbitalIdle::Update() {
    if (engine::VirtualCamera* vcam = _orbitalCM.get())
        vcam->horizontalAxis.inputValue = kIdleInput;
}
