#pragma once
// Scene: a set of root objects loaded together from one scene file. Besides the scene loaded by
// build index there is one more, "DontDestroyOnLoad", holding the objects that survive scene loads.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    std::string name;
    std::string path;     // content-relative file, empty for scenes made in code
    int buildIndex = -1;  // -1 for scenes that are not in the build list
    bool isLoaded = false;
    /// Root objects in sibling order.
    std::vector<GameObject*> roots;

    const std::vector<GameObject*>& GetRootGameObjects() const { return roots; }
    int rootCount() const { return int(roots.size()); }
    void RemoveRoot(GameObject* go);
};

}  // namespace engine
