#pragma once
// JoystickHand: the bot's thumb on the on-screen joystick. It presses in the middle of the
// joystick's touch area, drags to where the stick should point and lets go to stop, through the
// same input queue as a player's touches — so the bot steers exactly as a player can, damping,
// ring and all, and nothing the bot does reaches the player controller any other way.
//
//     JoystickHand hand;
//     if (hand.Find()) hand.Steer({0, 1});      // walk towards world +z at full speed
//     hand.Release();                          // let go: the stick springs back
//
// Stick directions are in world terms, as the player controller reads them: x is world +x, y is
// world +z. One call per frame at most; each queues at most one event.

#include "engine/math/Vector2.h"

namespace crewfall::bot {

class JoystickHand {
public:
    /// Finds the joystick's touch area in the loaded scenes and measures it on the screen.
    bool Find();
    /// Holds the stick at `stick` (length up to 1).
    void Steer(engine::Vector2 stick);
    void Release();
    bool pressed() const { return down_; }

private:
    engine::Vector2 center_;  // screen pixels from the bottom-left
    float radius_ = 0;        // the ring's radius in screen pixels
    bool down_ = false;
    engine::Vector2 last_;
};

}  // namespace crewfall::bot
