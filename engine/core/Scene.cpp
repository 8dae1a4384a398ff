/*
 * Takes a root out of a scene's list, keeping the others in order; an object not listed is
 * ignored.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(roots.begin(), roots.end(), go);
    if (it != roots.end()) roots.erase(it);
}

}  // namespace engine
