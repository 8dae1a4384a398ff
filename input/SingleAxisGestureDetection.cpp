/*
 * Turns presses and drags into a target on a single line through the ring's centre. OnStart and
 * OnMove only set `_targetJoyStickValue`; the published stick changes in OnUpdate, which eases it
 * toward that target.
 */
#include "input/SingleAxisGestureDetection.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"

namespace OrvoGames::Internal::VirtualInput {

using engine::Vector2;

// Projects v on the axis, then limits the length to 1. At 90 degrees the axis is (0, 1), so (0.6,
// 0.8) becomes (0, 0.8).
Vector2 SingleAxisGestureDetection::OnAxis(const Vector2& v, float orientation) {
    const float theta = orientation * engine::Mathf::Deg2Rad;
    const Vector2 axis(std::cos(theta), std::sin(theta));
    return Vector2::ClampMagnitude(axis * Vector2::Dot(v, axis), 1);
}

Vector2 SingleAxisGestureDetection::ComputeAxis(const Vector2& currentPosition,
                                                const Vector2& origin, float radius,
                                                float orientation) {
    return OnAxis(InRadii(currentPosition - origin, radius), orientation);
}

JoystickInput SingleAxisGestureDetection::OnStart(const engine::PointerEventData& eventData,
                                                  JoystickInput r) {
    Vector2 p;
    if (!AreaLocalPoint(eventData.pressPosition, eventData, p)) return r;
    ApplyFloating(p, r);
    // Read after ApplyFloating, so the aim uses the centre that call leaves in the record. With
    // useDelta the press is its own origin, which makes the target zero wherever the finger lands.
    _targetJoyStickValue =
        ComputeAxis(p, useDelta ? p : r.positionInRect, r.radius, r.orientationAngle);
    r.active = true;
    return r;
}

JoystickInput SingleAxisGestureDetection::OnMove(const engine::PointerEventData& eventData,
                                                 JoystickInput r) {
    if (!r.active) return r;
    Vector2 p;
    if (!AreaLocalPoint(eventData.position, eventData, p)) return r;
    // Delta steering adds to a target already limited to 1, so overshoot is not stored: at angle
    // 0, from (1, 0), a drag of +2 radii and then -0.5 gives 0.5.
    _targetJoyStickValue =
        useDelta ? OnAxis(_targetJoyStickValue + InRadii(delta, r.radius), r.orientationAngle)
                 : ComputeAxis(p, r.positionInRect, r.radius, r.orientationAngle);
    return r;
}

JoystickInput SingleAxisGestureDetection::OnEnd(const engine::PointerEventData& /*eventData*/,
                                                JoystickInput r) {
    return EndGesture(r);
}

JoystickInput SingleAxisGestureDetection::OnUpdate(JoystickInput r) {
    EaseTowardTarget(r);
    return r;
}

void SingleAxisGestureDetection::Reflect(engine::TypeBuilder<SingleAxisGestureDetection>& t) {
    t.StaticMethod("ComputeAxis", &SingleAxisGestureDetection::ComputeAxis);
}

}  // namespace OrvoGames::Internal::VirtualInput
