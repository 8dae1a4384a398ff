#pragma once
// JoystickInput: the virtual joystick's whole state, copied by value into the data bank each frame.

#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

namespace OrvoGames::Internal::VirtualInput {

struct JoystickInput {
    ENGINE_STRUCT(JoystickInput)

    /// The stick: x right, y up, in units of the ring radius; never longer than 1.
    engine::Vector2 joystick;
    /// The ring's centre in the touch area's local UI units, origin at the area's centre.
    engine::Vector2 positionInRect;
    /// The ring radius, in the same units.
    float radius = 0;
    /// Degrees; below 0 the stick moves on both axes, else along this axis only.
    float orientationAngle = 0;
    /// From press to release.
    bool active = false;

    /// True when `screenPosition` lies less than `radius` from the ring's centre.
    bool IsTouchInRadius(const engine::Vector2& screenPosition) const {
        return (screenPosition - positionInRect).magnitude() < radius;
    }

    // Exact comparison: the data bank stores and notifies on any change, however small.
    friend bool operator==(const JoystickInput& a, const JoystickInput& b) {
        return a.joystick.x == b.joystick.x && a.joystick.y == b.joystick.y &&
               a.positionInRect.x == b.positionInRect.x &&
               a.positionInRect.y == b.positionInRect.y && a.radius == b.radius &&
               a.orientationAngle == b.orientationAngle && a.active == b.active;
    }

    static void Reflect(engine::TypeBuilder<JoystickInput>& t) {
        t.Field("joystick", &JoystickInput::joystick);
        t.Field("positionInRect", &JoystickInput::positionInRect);
        t.Field("radius", &JoystickInput::radius);
        t.Field("orientationAngle", &JoystickInput::orientationAngle);
        t.Field("active", &JoystickInput::active);
        t.Method("IsTouchInRadius", &JoystickInput::IsTouchInRadius);
    }
};

}  // namespace OrvoGames::Internal::VirtualInput
