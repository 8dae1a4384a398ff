/*
 * Turns sideways drags on an input field into float steps for onDragged, and suspends typing in
 * the field meanwhile.
 */
#include "console/layout/ValueSlider.h"

#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"

namespace OrvoGames::OrvoConsole::Layout {

void ValueSlider::Awake() {
    inputField = GetComponent<engine::InputField>();
}

void ValueSlider::OnBeginDrag(engine::PointerEventData&) {
    if (inputField) inputField->DeactivateInputField();
}

void ValueSlider::OnDrag(engine::PointerEventData& e) {
    // At the default sensibility of 0.5, a move of 6 pixels to the left sends -3; vertical
    // movement is ignored.
    onDragged.InvokeWith(sensibility * e.delta.x);
}

void ValueSlider::OnEndDrag(engine::PointerEventData&) {
    if (inputField) inputField->ActivateInputField();
}

void ValueSlider::Reflect(engine::TypeBuilder<ValueSlider>& t) {
    t.Field("sensibility", &ValueSlider::sensibility);
    t.Field("onDragged", &ValueSlider::onDragged);
}

}  // namespace OrvoGames::OrvoConsole::Layout
