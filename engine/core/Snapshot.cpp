/*
 * Turns the loaded scenes into one JSON document. Take goes through the roots of each scene, and
 * Add appends an object before recursing into its children, which gives a flat list with parents
 * first. Component fields are written through their reflected type with a SnapshotContext, which
 * describes a referenced object instead of following it. Write saves the same document to a file.
 */
#include "engine/core/Snapshot.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

using json = nlohmann::json;

class SnapshotContext : public SerializeContext {
public:
    SnapshotContext() : SerializeContext("(snapshot)") {}
    bool writesShownFields() const override { return true; }
    // Only a description of the target is written, so objects that refer to each other cannot
    // cause endless recursion. A component without an object gets an empty path, and a target of
    // none of the known kinds is identified by its instance id.
    void WriteReference(const Object* target, json& out) override {
        if (!target) {
            out = nullptr;
        } else if (auto* go = dynamic_cast<const GameObject*>(target)) {
            out = json{{"object", go->path()}};
        } else if (auto* c = dynamic_cast<const Component*>(target)) {
            out = json{{"object", c->gameObject() ? c->gameObject()->path() : ""},
                       {"component", c->GetType().name()}};
        } else if (auto* a = dynamic_cast<const Asset*>(target)) {
            out = json{{"asset", a->assetPath()}, {"name", a->name()}};
        } else {
            out = json{{"instance", target->GetInstanceID()}};
        }
    }
};

void Add(const GameObject& go, json& objects, SnapshotContext& ctx) {
    const Transform& t = *go.transform();
    json entry = {{"path", go.path()},         {"name", go.name()},
                  {"active", go.activeSelf()}, {"activeInHierarchy", go.activeInHierarchy()},
                  {"tag", go.tag()},           {"layer", go.layer()}};
    // Position and rotation are in world space, but the scale is the local one.
    const Vector3 p = t.position(), e = t.eulerAngles(), s = t.localScale();
    entry["position"] = json::array({p.x, p.y, p.z});
    entry["rotation"] = json::array({e.x, e.y, e.z});
    entry["localScale"] = json::array({s.x, s.y, s.z});
    json components = json::array();
    // Counting starts at 1, so an object with a single component gets an empty array.
    for (size_t i = 1; i < go.components().size(); ++i) {
        const Component& c = *go.components()[i];
        const TypeInfo& type = c.GetType();
        json fields = json::object();
        type.WriteFields(type.InstanceOf(const_cast<Component&>(c)), fields, ctx);
        components.push_back(
            json{{"type", type.name()}, {"enabled", c.enabled()}, {"fields", std::move(fields)}});
    }
    entry["components"] = std::move(components);
    // Inactive objects are listed too; "active" and "activeInHierarchy" tell them apart.
    objects.push_back(std::move(entry));
    for (Transform* child : t.children()) Add(*child->gameObject(), objects, ctx);
}

}  // namespace

json Snapshot::Take(Engine& engine) {
    SnapshotContext ctx;
    json objects = json::array();
    for (Scene* scene : engine.scenes().loadedScenes())
        for (GameObject* root : scene->roots) Add(*root, objects, ctx);
    return json{
        {"frame", Time::frameCount()}, {"time", Time::time()}, {"objects", std::move(objects)}};
}

void Snapshot::Write(Engine& engine, const std::filesystem::path& file) {
    // Taken before the file is opened, so an exception here leaves an existing file untouched.
    json doc = Take(engine);
    std::ofstream out(file, std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the snapshot file " + file.string());
    out << doc.dump(2) << '\n';
    if (!out) throw std::runtime_error("writing the snapshot file " + file.string() + " failed");
}

}  // namespace engine
