/*
 * Keeps the joystick's picture in step with its data-bank record. Awake publishes the ring's
 * starting centre and draws once; from OnEnable until OnDisable or OnDestroy, Draw runs as the
 * handler for changes to the record. The subscription is held as a key and a flag, so it can be
 * undone without asking joystickData again.
 */
#include "input/UIJoystick.h"

#include "databank/core/DataProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::Internal::VirtualInput {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
void SetSize(RectTransform& rect, float size) {
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size);
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size);
}
}  // namespace

void UIJoystick::Awake() {
    _rectTransform = RectTransform::Of(gameObject());
    if (!joystickData) {
        engine::Log::Warning("UIJoystick on \"{}\" has no joystickData; it draws nothing",
                             gameObject()->path());
        return;
    }
    // Reads the record before writing it back, so that only the ring's centre is replaced and the
    // other stored fields survive.
    JoystickInput record;
    joystickData->TryGetValue(record);
    const Vector3& local = transform()->localPosition();
    record.positionInRect = Vector2(local.x, local.y);
    joystickData->SetValue(record);
    Draw(record);
}

void UIJoystick::OnEnable() {
    if (!joystickData) return;
    // Drops an earlier subscription first, so enabling twice cannot leave two, one of them under a
    // forgotten key.
    Unsubscribe();
    subscribedKey_ = joystickData->Key();
    DataBank::DataProvider<JoystickInput>::RegisterOnValueChange(
        subscribedKey_, DataBank::Handler<JoystickInput>(this, &UIJoystick::Draw));
    subscribed_ = true;
}

void UIJoystick::OnDisable() {
    Unsubscribe();
}

void UIJoystick::OnDestroy() {
    Unsubscribe();
}

// The flag makes repeated calls harmless, as when OnDestroy follows OnDisable. The handler is
// built anew from the same object and method as in OnEnable; the two must stay alike for the table
// to match them.
void UIJoystick::Unsubscribe() {
    if (!subscribed_) return;
    DataBank::DataProvider<JoystickInput>::UnregisterOnValueChange(
        subscribedKey_, DataBank::Handler<JoystickInput>(this, &UIJoystick::Draw));
    subscribed_ = false;
}

// Each part is drawn only if its reference is set. With radius 100, joystick (0.5, 0) and the
// default factors, the ring is 200 wide and the knob 150, placed at (50, 0).
void UIJoystick::Draw(const JoystickInput& r) {
    if (RectTransform* ring = background.get()) {
        SetSize(*ring, 2 * r.radius);
        ring->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, r.orientationAngle));
        // Without autoHide the active state is left as it stands, not forced on.
        if (autoHide) ring->gameObject()->SetActive(r.active);
    }
    if (RectTransform* knob = handle.get()) {
        SetSize(*knob, r.radius * handleSize);
        knob->transform()->SetLocalPosition(Vector3(handlePosition * r.joystick.x * r.radius,
                                                    handlePosition * r.joystick.y * r.radius, 0));
        if (autoHide) knob->gameObject()->SetActive(r.active);
    }
    if (RectTransform* own = _rectTransform.get()) {
        own->SetAnchoredPosition(r.positionInRect);
        // Lay the tree out now, so that the knob's move is in its rectangle before anyone reads it.
        own->Apply();
    }
}

void UIJoystick::Reflect(engine::TypeBuilder<UIJoystick>& t) {
    t.Field("joystickData", &UIJoystick::joystickData);
    t.Field("handle", &UIJoystick::handle);
    t.Field("background", &UIJoystick::background);
    t.Field("handlePosition", &UIJoystick::handlePosition);
    t.Field("handleSize", &UIJoystick::handleSize);
    t.Field("autoHide", &UIJoystick::autoHide);
    t.Field("_rectTransform", &UIJoystick::_rectTransform, engine::FieldFlags::None);
}

}  // namespace OrvoGames::Internal::VirtualInput
