/*
 * Adapts a toggle to the value-row base class. User changes travel from the toggle's event to
 * UpdateValue and on to the registry, while the base's polling brings member changes back through
 * SetDisplayedValue.
 */
#include "console/layout/DebuggableBoolGUI.h"

#include <any>
#include <span>

#include "engine/ui/Toggle.h"

namespace OrvoGames::OrvoConsole::Layout {

bool DebuggableBoolGUI::DisplayedValue() const {
    return toggle->isOn();
}

void DebuggableBoolGUI::SetDisplayedValue(const bool& value) {
    toggle->SetIsOn(value);
}

void DebuggableBoolGUI::AttachListener() {
    // The event's first argument must hold exactly a bool; any_cast throws on any other type.
    listener_ = toggle->onValueChanged.AddListener(
        [this](std::span<const std::any> a) { UpdateValue(std::any_cast<bool>(a[0])); });
}

void DebuggableBoolGUI::DetachListener() {
    if (toggle) toggle->onValueChanged.RemoveListener(listener_);
}

void DebuggableBoolGUI::Reflect(engine::TypeBuilder<DebuggableBoolGUI>& t) {
    t.Field("toggle", &DebuggableBoolGUI::toggle);
}

}  // namespace OrvoGames::OrvoConsole::Layout
