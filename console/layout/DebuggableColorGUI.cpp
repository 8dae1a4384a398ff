/*
 * Adapts a colour picker to the value-row base class. Picked colours go through UpdateValue to the
 * registry, and the base compares the picker's colour with the member after each frame's updates
 * to decide whether to call SetDisplayedValue.
 */
#include "console/layout/DebuggableColorGUI.h"

#include <any>
#include <span>

#include "engine/ui/ColorPicker.h"

namespace OrvoGames::OrvoConsole::Layout {

engine::Color DebuggableColorGUI::DisplayedValue() const {
    return colorPicker->color();
}

void DebuggableColorGUI::SetDisplayedValue(const engine::Color& value) {
    colorPicker->SetColor(value);
}

void DebuggableColorGUI::AttachListener() {
    // The event's first argument must hold an engine::Color, or any_cast throws.
    listener_ = colorPicker->onColorChanged.AddListener(
        [this](std::span<const std::any> a) { UpdateValue(std::any_cast<engine::Color>(a[0])); });
}

void DebuggableColorGUI::DetachListener() {
    if (colorPicker) colorPicker->onColorChanged.RemoveListener(listener_);
}

void DebuggableColorGUI::Reflect(engine::TypeBuilder<DebuggableColorGUI>& t) {
    t.Field("colorPicker", &DebuggableColorGUI::colorPicker);
}

}  // namespace OrvoGames::OrvoConsole::Layout
