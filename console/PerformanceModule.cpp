/*
 * Applies the shell's two calls to the overlay: visibility switches both objects together, while a
 * mode change moves only the manager's object.
 */
#include "console/PerformanceModule.h"

#include "console/ModuleRect.h"
#include "engine/core/GameObject.h"

namespace OrvoGames::OrvoConsole {

void PerformanceModule::SetIsVisible(bool visible) {
    isVisible_ = visible;
    gameObject()->SetActive(visible);
    // Switched separately, because the display mode re-parents this object and it need not sit
    // under the module's own.
    performanceManager->gameObject()->SetActive(visible);
}

void PerformanceModule::SetDisplayMode(DisplayMode displayMode) {
    ModuleRect::Place(*performanceManager->gameObject(), displayMode, inGameRoot, inConsoleRoot,
                      ModuleRect::InGameOrder::First);
}

void PerformanceModule::Reflect(engine::TypeBuilder<PerformanceModule>& t) {
    t.Field("inGameRoot", &PerformanceModule::inGameRoot);
    t.Field("inConsoleRoot", &PerformanceModule::inConsoleRoot);
    t.Field("performanceManager", &PerformanceModule::performanceManager);
}

}  // namespace OrvoGames::OrvoConsole
