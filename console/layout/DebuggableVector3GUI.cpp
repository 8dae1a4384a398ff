/*
 * Shows a 3D vector in three number fields, with `displayed` as the state that typing and dragging
 * both work on. A drag goes through SetDisplayedValue, which rewrites the texts, and then
 * UpdateValue; typing goes through FieldChanged, which leaves the texts as typed. Axis numbers 0,
 * 1 and 2 stand for x, y and z in the field arrays, listeners_ and displayed[axis].
 */
#include "console/layout/DebuggableVector3GUI.h"

#include <any>
#include <span>
#include <string>

#include "console/layout/NumberText.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

void DebuggableVector3GUI::Awake() {
    for (auto* f : {&inputFieldX, &inputFieldY, &inputFieldZ})
        (*f)->contentType = engine::ContentType::DecimalNumber;
    DebuggableFieldBaseGUI::Awake();
}

void DebuggableVector3GUI::SetDisplayedValue(const engine::Vector3& value) {
    // Kept as numbers beside the texts, so drags add to this value and do not need to parse the
    // fields again.
    displayed = value;
    inputFieldX->SetTextWithoutNotify(NumberText::Format(value.x));
    inputFieldY->SetTextWithoutNotify(NumberText::Format(value.y));
    inputFieldZ->SetTextWithoutNotify(NumberText::Format(value.z));
}

void DebuggableVector3GUI::OnXDragged(float delta) {
    SetDisplayedValue({displayed.x + delta, displayed.y, displayed.z});
    UpdateValue(displayed);
}
void DebuggableVector3GUI::OnYDragged(float delta) {
    SetDisplayedValue({displayed.x, displayed.y + delta, displayed.z});
    UpdateValue(displayed);
}
// From (1, 2, 3) a delta of -0.5 shows and sends (1, 2, 2.5); x and y are passed through
// unchanged.
void DebuggableVector3GUI::OnZDragged(float delta) {
    SetDisplayedValue({displayed.x, displayed.y, displayed.z + delta});
    UpdateValue(displayed);
}

void DebuggableVector3GUI::FieldChanged(int axis, const std::string& text) {
    if (auto v = NumberText::ParseFloat(text)) displayed[axis] = *v;
    UpdateValue(displayed);
}

void DebuggableVector3GUI::AttachListener() {
    engine::InputField* fields[3] = {inputFieldX, inputFieldY, inputFieldZ};
    // axis is captured by value, so each listener keeps its own index after the loop has moved on.
    for (int axis = 0; axis < 3; ++axis)
        listeners_[axis] =
            fields[axis]->onValueChanged.AddListener([this, axis](std::span<const std::any> a) {
                FieldChanged(axis, std::any_cast<const std::string&>(a[0]));
            });
}

void DebuggableVector3GUI::DetachListener() {
    engine::InputField* fields[3] = {inputFieldX, inputFieldY, inputFieldZ};
    // A field that is already gone is skipped, and the others still lose their listeners.
    for (int axis = 0; axis < 3; ++axis)
        if (fields[axis]) fields[axis]->onValueChanged.RemoveListener(listeners_[axis]);
}

bool DebuggableVector3GUI::IsEditing() const {
    return inputFieldX->isFocused() || inputFieldY->isFocused() || inputFieldZ->isFocused();
}

void DebuggableVector3GUI::Reflect(engine::TypeBuilder<DebuggableVector3GUI>& t) {
    t.Field("inputFieldX", &DebuggableVector3GUI::inputFieldX);
    t.Field("inputFieldY", &DebuggableVector3GUI::inputFieldY);
    t.Field("inputFieldZ", &DebuggableVector3GUI::inputFieldZ);
    t.Method("OnXDragged", &DebuggableVector3GUI::OnXDragged);
    t.Method("OnYDragged", &DebuggableVector3GUI::OnYDragged);
    t.Method("OnZDragged", &DebuggableVector3GUI::OnZDragged);
}

}  // namespace OrvoGames::OrvoConsole::Layout
