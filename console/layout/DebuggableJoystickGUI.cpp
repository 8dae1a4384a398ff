/*
 * Turns pointer events on a pad into a joystick value and a knob position. Press and drag go
 * through Deflect, pointer up and drag end through Release; both update PointPosition first and
 * then write it to the member, so the base's polling compares against the new value.
 */
#include "console/layout/DebuggableJoystickGUI.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace OrvoGames::OrvoConsole::Layout {

using engine::Vector2;

void DebuggableJoystickGUI::OnPointerDown(engine::PointerEventData& e) {
    Deflect(e);
}

void DebuggableJoystickGUI::OnDrag(engine::PointerEventData& e) {
    Deflect(e);
}

void DebuggableJoystickGUI::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void DebuggableJoystickGUI::OnEndDrag(engine::PointerEventData&) {
    Release();
}

void DebuggableJoystickGUI::Deflect(const engine::PointerEventData& e) {
    Vector2 local;
    // If the point cannot be mapped into the pad, value and knob stay as they were.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*Background, e.position,
                                                                          nullptr, local))
        return;
    const engine::Rect pad = Background->rect();
    const engine::Rect knob = Knob->rect();
    const Vector2 centre(pad.x + pad.width * 0.5f, pad.y + pad.height * 0.5f);
    // Half the knob's travel, used as a divisor below, so the pad must be larger than the knob on
    // both axes. A 200 wide pad with a 50 wide knob gives 75.
    const float halfX = (pad.width - knob.width) * 0.5f;
    const float halfY = (pad.height - knob.height) * 0.5f;
    Vector2 v((local.x - centre.x) / halfX, (local.y - centre.y) / halfY);
    // With a half travel of 75, a pointer 30 right of centre gives 0.4; one at 150 gives 2 and is
    // cut to 1, which puts the knob at 75 when offset is 1.
    if (v.magnitude() > 1) v = v.normalized();
    PointPosition.value = v;
    Knob->SetAnchoredPosition({offset * v.x * halfX, offset * v.y * halfY});
    UpdateValue(PointPosition);
}

void DebuggableJoystickGUI::Release() {
    // Pointer up and drag end can both arrive for one gesture; the second just writes the same
    // zeros.
    PointPosition.value = Vector2(0, 0);
    Knob->SetAnchoredPosition({0, 0});
    UpdateValue(PointPosition);
}

void DebuggableJoystickGUI::Reflect(engine::TypeBuilder<DebuggableJoystickGUI>& t) {
    t.Field("Background", &DebuggableJoystickGUI::Background);
    t.Field("Knob", &DebuggableJoystickGUI::Knob);
    t.Field("offset", &DebuggableJoystickGUI::offset);
}

}  // namespace OrvoGames::OrvoConsole::Layout
