#pragma once
// SceneManager: scenes by build index (the list in content/scenes.json), the active scene, and the
// scene of objects that survive scene loads. Game code uses the static calls; a load asked for
// during a frame happens at the end of that frame, after deferred destruction, and replaces every
// object that was not marked to survive.
//
// content/scenes.json: {"scenes": ["scenes/Main.scene.json", ...]} — paths relative to the content
// folder.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Engine;
class GameObject;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // -- Game-facing calls on the current engine --
    /// Loads the scene at the end of this frame; throws std::out_of_range for an index outside the
    /// list.
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    /// Called after each scene load, with the new scene; returns an id for removal.
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);
    /// Moves a root object (and its subtree) into the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject& go);

    // -- Engine side --
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    /// The active scene, then the surviving one.
    std::array<Scene*, 2> loadedScenes() { return {active_.get(), persistent_.get()}; }
    /// The scene files by build index; the list is read on first use (ContentError when broken).
    const std::vector<std::string>& buildScenes();
    void RequestLoad(int buildIndex);
    bool hasPendingLoad() const { return pending_ >= 0; }
    /// Performs a requested load.
    void LoadPending();
    /// Replaces the active scene by scene `buildIndex` now.
    void LoadNow(int buildIndex);
    /// Destroys every object of the active and surviving scenes (engine shutdown).
    void UnloadAll();

private:
    void UnloadActive();

    Engine& engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::string> buildScenes_;
    bool buildListRead_ = false;
    int pending_ = -1;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
