/*
 * Connects one menu toggle to a callback and labels it with a module's name.
 */
#include "console/ModuleLink.h"

#include <any>
#include <span>

#include "console/OrvoConsoleModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace OrvoGames::OrvoConsole {

void ModuleLink::Initialise(engine::ToggleGroup* group, std::function<void(bool)> callback,
                            const OrvoConsoleModule& moduleName) {
    toggle->SetGroup(group);
    // The listener holds its own copy of the callback, which therefore outlives this call.
    toggle->onValueChanged.AddListener(
        [callback](std::span<const std::any> a) { callback(std::any_cast<bool>(a[0])); });
    // Subscribing reports only later changes, so the toggle's present state is passed on by hand.
    callback(toggle->isOn());
    title->SetText(moduleName.moduleName);
}

void ModuleLink::Reflect(engine::TypeBuilder<ModuleLink>& t) {
    t.Field("toggle", &ModuleLink::toggle);
    t.Field("title", &ModuleLink::title);
}

}  // namespace OrvoGames::OrvoConsole
