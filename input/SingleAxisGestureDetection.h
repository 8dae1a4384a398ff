#pragma once
// SingleAxisGestureDetection: a stick that moves along one axis only, the record's
// orientationAngle (degrees; the axis is (cos a, sin a)). Presses, floating, delta steering,
// release and easing work as for the two-axis stick; the ring never follows the finger.

#include "input/JoystickGestureDetection.h"

namespace OrvoGames::Internal::VirtualInput {

class SingleAxisGestureDetection : public JoystickGestureDetection {
    ENGINE_TYPE(SingleAxisGestureDetection, JoystickGestureDetection)
public:
    /// (current - origin) / radius projected on the axis at `orientation` degrees, at most 1 long;
    /// zero for a radius of 0 or less.
    static engine::Vector2 ComputeAxis(const engine::Vector2& currentPosition,
                                       const engine::Vector2& origin, float radius,
                                       float orientation);

    static void Reflect(engine::TypeBuilder<SingleAxisGestureDetection>& t);

protected:
    JoystickInput OnUpdate(JoystickInput input) override;
    JoystickInput OnStart(const engine::PointerEventData& eventData,
                          JoystickInput joystickData) override;
    JoystickInput OnEnd(const engine::PointerEventData& eventData,
                        JoystickInput joystickData) override;
    JoystickInput OnMove(const engine::PointerEventData& eventData,
                         JoystickInput joystickData) override;

private:
    static engine::Vector2 OnAxis(const engine::Vector2& v, float orientation);
};

}  // namespace OrvoGames::Internal::VirtualInput
