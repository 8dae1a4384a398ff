/*
 * Shows, hides and moves the debug page's own object, leaving the placement to ModuleRect.
 */
#include "console/LiveDebugModule.h"

#include "console/ModuleRect.h"
#include "engine/core/GameObject.h"

namespace OrvoGames::OrvoConsole {

void LiveDebugModule::Awake() {
    Instance = this;
}

void LiveDebugModule::SetIsVisible(bool visible) {
    isVisible_ = visible;
    gameObject()->SetActive(visible);
}

void LiveDebugModule::SetDisplayMode(DisplayMode displayMode) {
    // Place uses only the root that belongs to the given mode, so the other may be unset during
    // that call.
    ModuleRect::Place(*gameObject(), displayMode, inGameRoot, inConsoleRoot);
}

void LiveDebugModule::Reflect(engine::TypeBuilder<LiveDebugModule>& t) {
    t.Field("inGameRoot", &LiveDebugModule::inGameRoot);
    t.Field("inConsoleRoot", &LiveDebugModule::inConsoleRoot);
}

}  // namespace OrvoGames::OrvoConsole
