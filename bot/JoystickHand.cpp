#include "bot/JoystickHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ObjectLifetime.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "input/TwoAxisGestureDetection.h"

namespace crewfall::bot {

using engine::InputEvent;
using engine::Vector2;

namespace {

void Queue(InputEvent::Type type, Vector2 position) {
    InputEvent e;
    e.type = type;
    e.position = position;
    engine::Input::Enqueue(std::move(e));
}

}  // namespace

bool JoystickHand::Find() {
    using OrvoGames::Internal::VirtualInput::TwoAxisGestureDetection;
    auto* area = engine::FindObjectOfType<TwoAxisGestureDetection>();
    if (!area) return false;
    auto* rect = area->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const Vector2 b = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    center_ = (a + b) * 0.5f;
    // The ring's radius is in the canvas's units; the canvas scales them to the screen.
    float scale = 1;
    if (auto* canvas = area->gameObject()->GetComponentInParent<engine::Canvas>())
        scale = canvas->scaleFactor();
    const float radius = area->joystickData ? area->CurrentRecord().radius : 0;
    radius_ = radius > 0 ? radius * scale : std::min(b.x - a.x, b.y - a.y) * 0.25f;
    return radius_ > 0;
}

void JoystickHand::Steer(Vector2 stick) {
    if (!down_) {
        // Pressed on the ring's resting centre: the stick starts at rest, the drags then lead it.
        Queue(InputEvent::Type::PointerDown, center_);
        down_ = true;
        last_ = center_;
        return;
    }
    // A little past the ring for a full deflection, so that rounding never leaves it short.
    const float length = stick.magnitude();
    const Vector2 target = center_ + stick * (radius_ * (length > 0.99f ? 1.1f : 1.0f));
    if ((target - last_).sqrMagnitude() < 0.25f) return;
    Queue(InputEvent::Type::PointerMove, target);
    last_ = target;
}

void JoystickHand::Release() {
    if (!down_) return;
    Queue(InputEvent::Type::PointerUp, last_);
    down_ = false;
}

}  // namespace crewfall::bot
