/*
 * Owns one active scene and one persistent scene and replaces the active one on each load. The
 * static calls go to the current engine's instance. A load request only records a checked index;
 * LoadPending later hands it to LoadNow, which parses the file, destroys the old objects, builds
 * and activates the new ones, then calls the listeners. Indexes refer to the scene list, which is
 * read from disk on first need and kept.
 */
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/ContentPath.h"
#include "engine/reflect/SerializeContext.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
    active_->name = "Untitled";
    active_->isLoaded = true;
    persistent_->name = "DontDestroyOnLoad";
    persistent_->isLoaded = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().scenes().RequestLoad(buildIndex);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().scenes().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
    return int(Engine::Current().scenes().buildScenes().size());
}

// Ids count up and are not handed out again after a removal, so an old id cannot remove a later
// listener.
int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    SceneManager& sm = Engine::Current().scenes();
    int id = sm.nextListenerId_++;
    sm.listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    auto& list = Engine::Current().scenes().listeners_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == id) {
            list.erase(it);
            return;
        }
    }
}

// UnloadActive destroys what the active scene's root list holds, so leaving that list is what lets
// a tree survive a load.
void SceneManager::DontDestroyOnLoad(GameObject& go) {
    SceneManager& sm = Engine::Current().scenes();
    Transform* t = go.transform();
    if (t->parent()) {
        // Only whole trees can survive; the root is what moves.
        DontDestroyOnLoad(*t->root()->gameObject());
        return;
    }
    // A root that has already moved must not be pushed a second time, or the persistent list would
    // hold it twice.
    if (go.scene() == sm.persistent_.get() || !go.scene()) return;
    go.scene()->RemoveRoot(&go);
    go.MoveToScene(sm.persistent_.get());
    sm.persistent_->roots.push_back(&go);
}

const std::vector<std::string>& SceneManager::buildScenes() {
    if (buildListRead_) return buildScenes_;
    const std::filesystem::path& contentDir = engine_.options().contentDir;
    const auto file = contentDir / "scenes.json";
    const std::string name = file.string();
    nlohmann::json doc = ContentJson::Read(file, name);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(name, "", "expected {\"scenes\": [\"path\", ...]}");
    if (doc["scenes"].empty())
        throw ContentError(name, "/scenes", "expected at least one scene path, found none");
    std::vector<std::string> list;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const std::string at = "/scenes/" + std::to_string(i);
        const nlohmann::json& entry = doc["scenes"][i];
        if (!entry.is_string())
            throw ContentError(name, at,
                               "expected a scene path, found " + SerializeContext::Describe(entry));
        // Checked now, so no entry can make a later load open a file outside the content.
        ContentPath::Resolve(contentDir, entry.get<std::string>(), name, at);
        list.push_back(ContentPath::Normalise(entry.get<std::string>(), nullptr));
    }
    // Stored only once every entry has passed, so a list that throws stays unread and the next
    // call reads the file again.
    buildScenes_ = std::move(list);
    buildListRead_ = true;
    return buildScenes_;
}

void SceneManager::RequestLoad(int buildIndex) {
    const auto& list = buildScenes();
    if (buildIndex < 0 || buildIndex >= int(list.size()))
        throw std::out_of_range("scene build index " + std::to_string(buildIndex) +
                                " (the list has " + std::to_string(list.size()) + ")");
    // Index 0 is a real scene, so -1 marks no request. A second request before the load replaces
    // the first.
    pending_ = buildIndex;
}

void SceneManager::LoadPending() {
    if (pending_ < 0) return;
    int index = pending_;
    // Cleared before loading, so a request made while the scene loads is kept for the next
    // LoadPending, and a load that throws is not repeated.
    pending_ = -1;
    LoadNow(index);
}

void SceneManager::UnloadActive() {
    // Walks a copy, so changes to the scene's root list during destruction cannot disturb the
    // loop.
    std::vector<GameObject*> roots = active_->roots;
    for (GameObject* go : roots) Lifecycle::DestroyNow(*go);
    active_->roots.clear();
    active_->isLoaded = false;
}

void SceneManager::LoadNow(int buildIndex) {
    const auto& list = buildScenes();
    if (buildIndex < 0 || buildIndex >= int(list.size()))
        throw std::out_of_range("scene build index " + std::to_string(buildIndex) +
                                " (the list has " + std::to_string(list.size()) + ")");
    // The list does not change after its first successful read, so this reference stays valid
    // through the whole load.
    const std::string& path = list[size_t(buildIndex)];
    // Parse before tearing down, so a broken file leaves the running scene alone.
    nlohmann::json doc = ObjectLoader::ReadDocument(engine_.options().contentDir, path);
    UnloadActive();
    active_ = std::make_unique<Scene>();
    active_->path = path;
    active_->buildIndex = buildIndex;
    // The name is the file name up to its first dot: "scenes/Main.scene.json" becomes
    // "Main.scene.json" and then "Main".
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    active_->name = file.substr(0, file.find('.'));
    ObjectLoader loader(engine_, path);
    loader.LoadDocument(doc, active_.get(), nullptr);
    // Set before activation, so code that runs on activation already sees the scene as loaded.
    active_->isLoaded = true;
    loader.Activate();
    EventLog::Write("scene_loaded", {{"index", buildIndex}});
    // Listeners may add or remove listeners while being called; the copy keeps this loop valid,
    // and such changes count from the next load on.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(*active_);
}

// Both scene objects stay in place afterwards with empty root lists, so references to them remain
// usable.
void SceneManager::UnloadAll() {
    UnloadActive();
    std::vector<GameObject*> roots = persistent_->roots;
    for (GameObject* go : roots) Lifecycle::DestroyNow(*go);
    persistent_->roots.clear();
}

}  // namespace engine
