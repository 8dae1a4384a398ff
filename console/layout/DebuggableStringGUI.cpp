/*
 * Binds one text field to a string member: edits go out through UpdateValue from the listener,
 * while Poll carries changes made elsewhere back into the field.
 */
#include "console/layout/DebuggableStringGUI.h"

#include <any>
#include <optional>
#include <span>

#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

void DebuggableStringGUI::Awake() {
    text->contentType = engine::ContentType::Standard;
    DebuggableFieldBaseGUI::Awake();
}

std::string DebuggableStringGUI::DisplayedValue() const {
    return text->text();
}

void DebuggableStringGUI::SetDisplayedValue(const std::string& value) {
    text->SetText(value);
}

void DebuggableStringGUI::Poll() {
    const std::optional<std::string> current =
        DebugConsole::Get<std::optional<std::string>>(Group(), Property(), SelectedObject());
    // An empty optional leaves the text alone, while a string that is present but empty does clear
    // it. Equal text is skipped, so the field is not set again on each poll.
    if (current && *current != text->text()) SetDisplayedValue(*current);
}

void DebuggableStringGUI::AttachListener() {
    listener_ = text->onValueChanged.AddListener([this](std::span<const std::any> a) {
        UpdateValue(std::any_cast<const std::string&>(a[0]));
    });
}

void DebuggableStringGUI::DetachListener() {
    // The field may already be gone when the row is torn down.
    if (text) text->onValueChanged.RemoveListener(listener_);
}

bool DebuggableStringGUI::IsEditing() const {
    return text->isFocused();
}

void DebuggableStringGUI::Reflect(engine::TypeBuilder<DebuggableStringGUI>& t) {
    t.Field("text", &DebuggableStringGUI::text);
}

}  // namespace OrvoGames::OrvoConsole::Layout
