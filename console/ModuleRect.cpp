#include "console/ModuleRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

void ModuleRect::Place(engine::GameObject& object, OrvoConsoleModule::DisplayMode mode,
                       engine::RectTransform* inGameRoot, engine::RectTransform* inConsoleRoot,
                       InGameOrder order) {
    engine::RectTransform* rect = engine::RectTransform::Of(&object);
    engine::Transform* t = rect->transform();
    if (mode == OrvoConsoleModule::DisplayMode::InGame) {
        t->SetParent(inGameRoot->transform(), false);
        if (order == InGameOrder::First) t->SetAsFirstSibling();
        if (order == InGameOrder::Last) t->SetAsLastSibling();
    } else if (mode == OrvoConsoleModule::DisplayMode::InConsole) {
        t->SetParent(inConsoleRoot->transform(), false);
    }
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    // Place the subtree for its new parent now: a scroll view inside would otherwise take its
    // content's old placement for a scroll.
    rect->Apply();
}

}  // namespace OrvoGames::OrvoConsole
