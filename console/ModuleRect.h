#pragma once
// ModuleRect: where a console module puts a rectangle in each display mode — under its in-game
// root (as the first child, the last child, or wherever it lands) or under its in-console root —
// and the stretch over the new parent (both corner offsets zero) that ends every display-mode
// call, also for a mode value that moves nothing.

#include "console/OrvoConsoleModule.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

class ModuleRect {
public:
    enum class InGameOrder { Keep, First, Last };

    static void Place(engine::GameObject& object, OrvoConsoleModule::DisplayMode mode,
                      engine::RectTransform* inGameRoot, engine::RectTransform* inConsoleRoot,
                      InGameOrder order = InGameOrder::Keep);
};

}  // namespace OrvoGames::OrvoConsole
