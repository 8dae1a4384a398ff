/*
 * Switches game objects on or off, directly or through the images attached to them. The given list
 * is returned by reference, not copied, so calls can be chained while that list lives.
 */
#include "console/performance/Performance_ExtensionMethods.h"

namespace OrvoGames::OrvoConsole::Performance {

using engine::GameObject;
using engine::Image;
using engine::Ref;

const std::vector<Ref<GameObject>>& Performance_ExtensionMethods::SetAllActive(
    const std::vector<Ref<GameObject>>& gameObjects, bool active) {
    for (const Ref<GameObject>& go : gameObjects)
        if (go) go->SetActive(active);
    return gameObjects;
}

const std::vector<Ref<Image>>& Performance_ExtensionMethods::SetAllActive(
    const std::vector<Ref<Image>>& images, bool active) {
    for (const Ref<Image>& image : images)
        if (image) image->gameObject()->SetActive(active);
    return images;
}

const std::vector<Ref<Image>>& Performance_ExtensionMethods::SetOneActive(
    const std::vector<Ref<Image>>& images, int active) {
    // An index outside the list, such as -1, matches no entry and so deactivates every image's
    // object.
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->gameObject()->SetActive(int(i) == active);
    return images;
}

}  // namespace OrvoGames::OrvoConsole::Performance
