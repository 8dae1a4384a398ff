/*
 * Registers two start-up hooks with the engine, one of which searches the packaged prefabs for a
 * console and copies the first match.
 */
#include "console/BootStrap.h"

#include <stdexcept>
#include <vector>

#include "console/OrvoConsole.h"
#include "console/creatives/CreativeDefaultDebugs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"

namespace OrvoGames::OrvoConsole {

void BootStrap::Install(engine::Engine& engine) {
    engine.AddStartupHook(&OnRuntimeMethodLoad);
    engine.AddStartupHook(&Creatives::CreativeDefaultDebugs::Init);
}

void BootStrap::OnRuntimeMethodLoad() {
    // The order of LoadAll decides which console wins when several are packaged.
    std::vector<engine::Prefab*> consoles;
    for (engine::Prefab* prefab : engine::Resources::LoadAll<engine::Prefab>(""))
        if (prefab->root()->GetComponent<OrvoConsole>()) consoles.push_back(prefab);
    // This test has to precede the copy, because front() on an empty vector is undefined.
    if (consoles.empty())
        throw std::out_of_range("no packaged OrvoConsole resource: the console does not start");
    engine::Instantiate(*consoles.front());
}

}  // namespace OrvoGames::OrvoConsole
