#pragma once
// ModuleLink: one entry of the console's module menu — a toggle in the menu's toggle group and the
// module's title. The shell makes one copy of its template per module.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace OrvoGames::OrvoConsole {

class OrvoConsoleModule;

class ModuleLink : public engine::Behaviour {
    ENGINE_TYPE(ModuleLink, engine::Behaviour)
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Text> title;

    /// Puts the toggle into `group`, subscribes `callback` to its changes, calls it once at once
    /// with the toggle's state, and shows the module's name.
    void Initialise(engine::ToggleGroup* group, std::function<void(bool)> callback,
                    const OrvoConsoleModule& moduleName);

    static void Reflect(engine::TypeBuilder<ModuleLink>& t);
};

}  // namespace OrvoGames::OrvoConsole
