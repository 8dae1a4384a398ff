/*
 * Maps an int member to an editable text field. The change listener parses the text and calls
 * UpdateValue, while drag and stepper calls change only the text and depend on that listener to
 * reach the member.
 */
#include "console/layout/DebuggableIntGUI.h"

#include <any>
#include <span>
#include <string>

#include "console/layout/NumberText.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

void DebuggableIntGUI::Awake() {
    // Must precede the base Awake, which puts the default 0 into the field.
    inputField->contentType = engine::ContentType::IntegerNumber;
    DebuggableFieldBaseGUI::Awake();
}

int DebuggableIntGUI::DisplayedValue() const {
    return NumberText::ParseInt(inputField->text()).value_or(0);
}

void DebuggableIntGUI::SetDisplayedValue(const int& value) {
    inputField->SetText(NumberText::Format(value));
}

void DebuggableIntGUI::OnDragged(float delta) {
    // The cast drops the fraction before adding: 7 with a delta of 2.9 gives 9, and with -0.9
    // stays 7.
    SetDisplayedValue(DisplayedValue() + int(delta));
}

void DebuggableIntGUI::Increment(float delta) {
    SetDisplayedValue(DisplayedValue() + int(delta));
}

void DebuggableIntGUI::AttachListener() {
    listener_ = inputField->onValueChanged.AddListener([this](std::span<const std::any> a) {
        // Text that does not parse yields no value and leaves the member untouched.
        if (auto v = NumberText::ParseInt(std::any_cast<const std::string&>(a[0]))) UpdateValue(*v);
    });
}

void DebuggableIntGUI::DetachListener() {
    if (inputField) inputField->onValueChanged.RemoveListener(listener_);
}

bool DebuggableIntGUI::IsEditing() const {
    // While this is true the base skips its poll, so the user's unfinished number stays.
    return inputField->isFocused();
}

void DebuggableIntGUI::Reflect(engine::TypeBuilder<DebuggableIntGUI>& t) {
    t.Field("inputField", &DebuggableIntGUI::inputField);
    t.Method("OnDragged", &DebuggableIntGUI::OnDragged);
    t.Method("Increment", &DebuggableIntGUI::Increment);
}

}  // namespace OrvoGames::OrvoConsole::Layout
