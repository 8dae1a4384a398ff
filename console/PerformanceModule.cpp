#include "console/PerformanceModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

void PerformanceModule::SetIsVisible(bool visible) {
    isVisible_ = visible;
    gameObject()->SetActive(visible);
    performanceManager->gameObject()->SetActive(visible);
}

void PerformanceModule::SetDisplayMode(DisplayMode displayMode) {
    engine::RectTransform* overlay = engine::RectTransform::Of(performanceManager->gameObject());
    if (displayMode == DisplayMode::InGame) {
        overlay->transform()->SetParent(inGameRoot->transform(), false);
        overlay->transform()->SetAsFirstSibling();
    } else if (displayMode == DisplayMode::InConsole) {
        overlay->transform()->SetParent(inConsoleRoot->transform(), false);
    }
    overlay->SetOffsetMin({0, 0});
    overlay->SetOffsetMax({0, 0});
}

void PerformanceModule::Reflect(engine::TypeBuilder<PerformanceModule>& t) {
    t.Field("inGameRoot", &PerformanceModule::inGameRoot);
    t.Field("inConsoleRoot", &PerformanceModule::inConsoleRoot);
    t.Field("performanceManager", &PerformanceModule::performanceManager);
}

}  // namespace OrvoGames::OrvoConsole
