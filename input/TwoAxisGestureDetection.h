#pragma once
// TwoAxisGestureDetection: the game's stick. A press aims the stick from the ring's centre toward
// the finger (in ring radii, at most 1); drags keep aiming it; the published stick eases toward
// that target each frame. With `dynamic` the ring follows a finger that leaves it, so the finger
// stays on the ring's edge.
//
// A record with orientationAngle >= 0 keeps the stick in one half-plane: the side of the axis
// (cos a, sin a) that lies to its right, that is toward (sin a, -cos a), plus the axis itself.
// Anything on the other side is pressed onto the axis; at angle 0 the stick cannot point up.

#include "input/JoystickGestureDetection.h"

namespace OrvoGames::Internal::VirtualInput {

class TwoAxisGestureDetection : public JoystickGestureDetection {
    ENGINE_TYPE(TwoAxisGestureDetection, JoystickGestureDetection)
public:
    /// Drag the ring's centre along when the finger leaves the ring.
    bool dynamic = false;

    static void Reflect(engine::TypeBuilder<TwoAxisGestureDetection>& t);

protected:
    JoystickInput OnUpdate(JoystickInput input) override;
    JoystickInput OnStart(const engine::PointerEventData& eventData,
                          JoystickInput joystickData) override;
    JoystickInput OnEnd(const engine::PointerEventData& eventData,
                        JoystickInput joystickData) override;
    JoystickInput OnMove(const engine::PointerEventData& eventData,
                         JoystickInput joystickData) override;
};

}  // namespace OrvoGames::Internal::VirtualInput
