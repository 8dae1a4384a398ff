/*
 * Records the requested visibility and switches the page's object on or off to match.
 */
#include "console/SystemInfoModule.h"

#include "engine/core/GameObject.h"

namespace OrvoGames::OrvoConsole {

void SystemInfoModule::SetIsVisible(bool visible) {
    isVisible_ = visible;
    gameObject()->SetActive(visible);
}

}  // namespace OrvoGames::OrvoConsole
