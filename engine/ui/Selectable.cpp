/*
 * Pointer and selection events set or clear flags, then UpdateTransition asks currentState which
 * state wins and tints the target graphic to match. The state itself is not stored: it is worked
 * out again from the flags, the interactable switch and the enabled state. A flag changed without
 * a following UpdateTransition call stays invisible until the next one.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateTransition();
}

void Selectable::OnDisable() {
    // The matching exit or up event may not arrive while disabled, and a stale flag would show the
    // control as hovered or pressed after enabling. selected_ is kept.
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::white());
}

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Drops a press in progress, so switching back on before the release does not show Pressed.
    if (!on) pointerDown_ = false;
    UpdateTransition();
}

SelectionState Selectable::currentState() const {
    // The order is the priority: a control both selected and hovered shows Pressed while held,
    // then Selected after the release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTransition() {
    Graphic* g = targetGraphic.get();
    if (!g || transition != SelectionTransition::ColorTint) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        default:
            break;
    }
    g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Unlike the press, this does not test IsInteractable, so the flag clears even if the control
    // was switched off meanwhile.
    pointerDown_ = false;
    UpdateTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    UpdateTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    UpdateTransition();
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.PrivateField("interactable", &Selectable::interactable_);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Property("Interactable", &Selectable::interactable, &Selectable::SetInteractable);
}

}  // namespace engine
