/*
 * Shows a 2D vector in two number fields and sends changes back through UpdateValue. `displayed`
 * holds the vector between events: SetDisplayedValue fills it, and typing or dragging changes one
 * component and sends the whole vector. Listeners are attached per axis and removed by the ids
 * kept in listeners_.
 */
#include "console/layout/DebuggableVector2GUI.h"

#include <any>
#include <span>
#include <string>

#include "console/layout/NumberText.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

void DebuggableVector2GUI::Awake() {
    for (auto* f : {&inputFieldX, &inputFieldY})
        (*f)->contentType = engine::ContentType::DecimalNumber;
    DebuggableFieldBaseGUI::Awake();
}

void DebuggableVector2GUI::SetDisplayedValue(const engine::Vector2& value) {
    displayed = value;
    // The texts are set without notifying, so showing a value does not come back through
    // FieldChanged as if it had been typed.
    inputFieldX->SetTextWithoutNotify(NumberText::Format(value.x));
    inputFieldY->SetTextWithoutNotify(NumberText::Format(value.y));
}

// With displayed (1, 2) and delta 0.5 the row shows and sends (1.5, 2).
void DebuggableVector2GUI::OnXDragged(float delta) {
    SetDisplayedValue({displayed.x + delta, displayed.y});
    UpdateValue(displayed);
}
void DebuggableVector2GUI::OnYDragged(float delta) {
    SetDisplayedValue({displayed.x, displayed.y + delta});
    UpdateValue(displayed);
}

void DebuggableVector2GUI::FieldChanged(int axis, const std::string& text) {
    // Text such as "-" does not parse, so the axis keeps its last number. The field is not
    // rewritten, which leaves half-typed text in place.
    if (auto v = NumberText::ParseFloat(text)) displayed[axis] = *v;
    UpdateValue(displayed);
}

void DebuggableVector2GUI::AttachListener() {
    engine::InputField* fields[2] = {inputFieldX, inputFieldY};
    for (int axis = 0; axis < 2; ++axis)
        listeners_[axis] =
            fields[axis]->onValueChanged.AddListener([this, axis](std::span<const std::any> a) {
                FieldChanged(axis, std::any_cast<const std::string&>(a[0]));
            });
}

void DebuggableVector2GUI::DetachListener() {
    engine::InputField* fields[2] = {inputFieldX, inputFieldY};
    for (int axis = 0; axis < 2; ++axis)
        if (fields[axis]) fields[axis]->onValueChanged.RemoveListener(listeners_[axis]);
}

bool DebuggableVector2GUI::IsEditing() const {
    return inputFieldX->isFocused() || inputFieldY->isFocused();
}

void DebuggableVector2GUI::Reflect(engine::TypeBuilder<DebuggableVector2GUI>& t) {
    t.Field("inputFieldX", &DebuggableVector2GUI::inputFieldX);
    t.Field("inputFieldY", &DebuggableVector2GUI::inputFieldY);
    t.Method("OnXDragged", &DebuggableVector2GUI::OnXDragged);
    t.Method("OnYDragged", &DebuggableVector2GUI::OnYDragged);
}

}  // namespace OrvoGames::OrvoConsole::Layout
