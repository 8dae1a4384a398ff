/*
 * Keeps a two-axis target in `_targetJoyStickValue`, set by presses and drags, and lets OnUpdate
 * ease the published stick toward it. The half-plane limit of the record's angle is applied only
 * there, to the published stick, so the target keeps the finger's full aim.
 */
#include "input/TwoAxisGestureDetection.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"

namespace OrvoGames::Internal::VirtualInput {

using engine::Vector2;

JoystickInput TwoAxisGestureDetection::OnStart(const engine::PointerEventData& eventData,
                                               JoystickInput r) {
    Vector2 p;
    if (!AreaLocalPoint(eventData.pressPosition, eventData, p)) return r;
    ApplyFloating(p, r);
    const Vector2 target = useDelta ? Vector2::zero() : InRadii(p - r.positionInRect, r.radius);
    _targetJoyStickValue = Vector2::ClampMagnitude(target, 1);
    r.active = true;
    return r;
}

JoystickInput TwoAxisGestureDetection::OnMove(const engine::PointerEventData& eventData,
                                              JoystickInput r) {
    if (!r.active) return r;
    Vector2 p;
    if (!AreaLocalPoint(eventData.position, eventData, p)) return r;
    // Moves the centre just far enough to put the finger on the edge: centre (0, 0), radius 50 and
    // finger (80, 0) move it by 30 to (30, 0). This comes before the target is computed, which
    // then has length 1.
    if (dynamic) {
        const Vector2 offset = p - r.positionInRect;
        const float d = offset.magnitude();
        if (d > r.radius) r.positionInRect += offset / d * (d - r.radius);
    }
    const Vector2 target = useDelta ? _targetJoyStickValue + InRadii(delta, r.radius)
                                    : InRadii(p - r.positionInRect, r.radius);
    _targetJoyStickValue = Vector2::ClampMagnitude(target, 1);
    return r;
}

JoystickInput TwoAxisGestureDetection::OnEnd(const engine::PointerEventData& /*eventData*/,
                                             JoystickInput r) {
    return EndGesture(r);
}

JoystickInput TwoAxisGestureDetection::OnUpdate(JoystickInput r) {
    if (!EaseTowardTarget(r)) return r;
    if (r.orientationAngle >= 0) {
        const float theta = r.orientationAngle * engine::Mathf::Deg2Rad;
        const Vector2 axis(std::cos(theta), std::sin(theta));
        // The axis turned a quarter clockwise. At angle 0 it is (0, -1), so a stick of (0.6, 0.8)
        // gives -0.8 and is pressed to (0.6, 0).
        const Vector2 right(std::sin(theta), -std::cos(theta));
        if (Vector2::Dot(r.joystick, right) < 0) r.joystick = axis * Vector2::Dot(r.joystick, axis);
    }
    return r;
}

void TwoAxisGestureDetection::Reflect(engine::TypeBuilder<TwoAxisGestureDetection>& t) {
    t.Field("dynamic", &TwoAxisGestureDetection::dynamic);
}

}  // namespace OrvoGames::Internal::VirtualInput
