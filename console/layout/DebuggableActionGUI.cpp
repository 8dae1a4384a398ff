/*
 * Connects a button to a published method through the registry. The click listener lives from
 * enable to disable, and a click passes the row's group, property and target to
 * DebugConsole::Invoke.
 */
#include "console/layout/DebuggableActionGUI.h"

#include <any>
#include <span>

#include "console/core/DebugAction.h"
#include "console/core/DebugConsole.h"
#include "engine/ui/Button.h"

namespace OrvoGames::OrvoConsole::Layout {

const engine::TypeInfo& DebuggableActionGUI::DataType() const {
    return engine::TypeOf<Core::DebugAction>();
}

void DebuggableActionGUI::OnEnable() {
    // The base call refreshes the label; this override would otherwise skip it.
    DebuggableItemBaseGUI::OnEnable();
    listener_ = button->onClick.AddListener([this](std::span<const std::any>) { Click(); });
}

void DebuggableActionGUI::OnDisable() {
    // The button may already be gone when the row is disabled, so it is checked first.
    if (button) button->onClick.RemoveListener(listener_);
}

void DebuggableActionGUI::Click() {
    // The target is looked up at click time, so a replaced component is found again.
    DebugConsole::Invoke(Group(), Property(), SelectedObject());
}

void DebuggableActionGUI::Reflect(engine::TypeBuilder<DebuggableActionGUI>& t) {
    t.Field("button", &DebuggableActionGUI::button);
}

}  // namespace OrvoGames::OrvoConsole::Layout
