#pragma once
// ObjectLoader: builds objects from a scene or prefab document, and resolves the references written
// in it. Used for scene loads, prefab templates and copies (Instantiate).
//
// Document: {"objects": [entry, ...]}. An entry is either an object
//     {"id": "player", "name": "Player", "tag": "Player", "layer": 7, "active": true,
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "PlayerController", "id": "pc", "enabled": true, "fields": {...}}],
//      "children": [entry, ...]}
// or an instance of a prefab, with the same object keys applied to the instance's root, changes to
// objects inside it and extra children:
//     {"prefab": "prefabs/Victim.prefab.json", "id": "v1", "position": [3, 0, 2],
//      "overrides": [{"path": "Body/Head", "component": "FieldOfView", "fields": {"viewRadius":
//      6}},
//                    {"path": "Backpack", "active": false},
//                    {"path": "Body/Hips", "components": [{"type": "Rigidbody", "id": "hips"}]}],
//      "children": [...]}
// An override's "components" are added to the object at its path, as an object's own are.
// Positions, rotations and scales are local to the parent; rotations are Euler degrees [x, y, z] or
// quaternion components [x, y, z, w].
//
// References in fields: null; {"ref": "id"} to an object or component of the same file (a prefab's
// own ids are private to it), optionally with "path" (a child path below it) and "component" (a
// type on that object); {"asset": "path/in/content.ext"}; a reference to an object where a
// component is expected takes that object's first component of the expected type.
//
// Every problem throws a ContentError naming the file, the JSON path and what was expected there.

#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/SerializeContext.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class ObjectLoader : public SerializeContext {
public:
    ObjectLoader(Engine& engine, std::string file);

    /// Reads and parses a content file (ContentError when missing or not valid JSON).
    static nlohmann::json ReadDocument(const std::filesystem::path& contentDir,
                                       const std::string& path);

    /// Builds every object of `doc` into `scene` (null builds prefab templates), under `parent`
    /// when given. Returns the new top-level objects. Lifecycle calls wait for Activate.
    std::vector<GameObject*> LoadDocument(const nlohmann::json& doc, Scene* scene,
                                          Transform* parent);
    /// Runs Awake and OnEnable, in hierarchy order, on what was loaded into a scene.
    void Activate();

    /// Copies: {"external": n} resolves to externals[n].
    void SetExternals(const std::vector<Object*>* externals) { externals_ = externals; }

    Object* ReadReference(const nlohmann::json& in, const TypeInfo& expected) override;

private:
    struct IdScope {
        std::string file;
        std::unordered_map<std::string, Object*> ids;
    };
    struct PendingFields {
        Object* target;
        const nlohmann::json* fields;
        IdScope* scope;
        std::vector<std::string> path;
    };

    GameObject* Build(const nlohmann::json& entry, Transform* parent, IdScope& scope, int depth);
    GameObject* BuildPrefabInstance(const nlohmann::json& entry, Transform* parent, IdScope& scope,
                                    int depth);
    void BuildChildren(const nlohmann::json& entry, GameObject& parent, IdScope& scope, int depth);
    void ReadObjectKeys(const nlohmann::json& entry, GameObject& go);
    void ReadComponents(const nlohmann::json& list, GameObject& go, IdScope& scope);
    const TypeInfo& ComponentType(const nlohmann::json& name);
    void ApplyOverrides(const nlohmann::json& list, GameObject& root, IdScope& scope);
    void AddId(const nlohmann::json& entry, Object& target, IdScope& scope);
    void ApplyPendingFields();
    void CheckKeys(const nlohmann::json& entry, std::initializer_list<const char*> allowed,
                   const char* what);
    Object* Coerce(Object* o, const TypeInfo& expected);
    IdScope& NewScope(std::string file);

    Engine& engine_;
    Scene* scene_ = nullptr;
    std::deque<IdScope> scopes_;
    IdScope* current_ = nullptr;
    std::vector<PendingFields> pending_;
    std::vector<GameObject*> roots_;
    const std::vector<Object*>* externals_ = nullptr;
};

}  // namespace engine
