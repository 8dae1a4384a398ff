#pragma once
// Performance_ExtensionMethods: switching lists of the overlay's objects on and off. Each returns
// the list it was given; null entries (destroyed objects) are skipped.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Image.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_ExtensionMethods {
public:
    static const std::vector<engine::Ref<engine::GameObject>>& SetAllActive(
        const std::vector<engine::Ref<engine::GameObject>>& gameObjects, bool active);
    /// The objects of the images.
    static const std::vector<engine::Ref<engine::Image>>& SetAllActive(
        const std::vector<engine::Ref<engine::Image>>& images, bool active);
    /// Activates the object of image `active` and deactivates the others.
    static const std::vector<engine::Ref<engine::Image>>& SetOneActive(
        const std::vector<engine::Ref<engine::Image>>& images, int active);
};

}  // namespace OrvoGames::OrvoConsole::Performance
