/*
 * Maps a float member to an editable text field. Typed text is parsed in the change listener and
 * written through UpdateValue; scrubbing and stepping only rewrite the text, so they reach the
 * member through that same listener.
 */
#include "console/layout/DebuggableFloatGUI.h"

#include <any>
#include <span>
#include <string>

#include "console/layout/NumberText.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

void DebuggableFloatGUI::Awake() {
    // Set before the base Awake writes the default text, so the field already has its number mode
    // by then.
    inputField->contentType = engine::ContentType::DecimalNumber;
    DebuggableFieldBaseGUI::Awake();
}

float DebuggableFloatGUI::DisplayedValue() const {
    return NumberText::ParseFloat(inputField->text()).value_or(0);
}

void DebuggableFloatGUI::SetDisplayedValue(const float& value) {
    inputField->SetText(NumberText::Format(value));
}

void DebuggableFloatGUI::OnDragged(float delta) {
    // Unparsable text counts as 0 here: with an empty field, a delta of 0.25 shows 0.25, and from
    // 1.5 it shows 1.75.
    SetDisplayedValue(DisplayedValue() + delta);
}

void DebuggableFloatGUI::Increment(float delta) {
    SetDisplayedValue(DisplayedValue() + delta);
}

void DebuggableFloatGUI::AttachListener() {
    listener_ = inputField->onValueChanged.AddListener([this](std::span<const std::any> a) {
        // Half-typed text such as "-" does not parse, so the member keeps its last value.
        if (auto v = NumberText::ParseFloat(std::any_cast<const std::string&>(a[0])))
            UpdateValue(*v);
    });
}

void DebuggableFloatGUI::DetachListener() {
    if (inputField) inputField->onValueChanged.RemoveListener(listener_);
}

bool DebuggableFloatGUI::IsEditing() const {
    // Focus pauses the base's polling, which would otherwise overwrite text while it is being
    // typed.
    return inputField->isFocused();
}

void DebuggableFloatGUI::Reflect(engine::TypeBuilder<DebuggableFloatGUI>& t) {
    t.Field("inputField", &DebuggableFloatGUI::inputField);
    t.Method("OnDragged", &DebuggableFloatGUI::OnDragged);
    t.Method("Increment", &DebuggableFloatGUI::Increment);
}

}  // namespace OrvoGames::OrvoConsole::Layout
