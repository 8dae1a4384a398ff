/*
 * Turns an object tree into JSON in two passes. AssignIds first walks the whole tree and gives
 * each object and component a "#n" id in ids_; WriteObject then walks it again and writes the
 * fields. WriteReference looks targets up in ids_, so a reference to an object further down the
 * tree is already known to be inside.
 */
#include "engine/core/ObjectWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using json = nlohmann::json;

ObjectWriter::ObjectWriter() : SerializeContext("(copy)") {}

json ObjectWriter::Write(const GameObject& root) {
    // One writer can serve several calls: ids and external indexes start again each time, which
    // also drops the externals() list of the previous document.
    ids_.clear();
    externals_.clear();
    AssignIds(root);
    return json{{"objects", json::array({WriteObject(root)})}};
}

void ObjectWriter::AssignIds(const GameObject& go) {
    // The number is the map's size before the insert. Object and Transform share an id but take
    // two entries, so ids have gaps: a root gets #0, its first component #2, and a child after
    // that #3.
    const std::string id = "#" + std::to_string(ids_.size());
    ids_[&go] = id;
    // The Transform is written as the object's placement, not as a component of its own: a
    // reference to it names the object, which the loader turns back into its Transform.
    ids_[go.transform()] = id;
    // Slot 0 is the Transform, which already has its id.
    for (size_t i = 1; i < go.components().size(); ++i)
        ids_[go.components()[i].get()] = "#" + std::to_string(ids_.size());
    for (Transform* child : go.transform()->children()) AssignIds(*child->gameObject());
}

json ObjectWriter::WriteObject(const GameObject& go) {
    const Transform& t = *go.transform();
    json entry = {{"id", ids_[&go]},
                  {"name", go.name()},
                  {"tag", go.tag()},
                  {"layer", go.layer()},
                  {"active", go.activeSelf()}};
    TypeOf<Vector3>().Write(&t.localPosition(), entry["position"], *this);
    TypeOf<Quaternion>().Write(&t.localRotation(), entry["rotation"], *this);
    TypeOf<Vector3>().Write(&t.localScale(), entry["scale"], *this);
    json components = json::array();
    for (size_t i = 1; i < go.components().size(); ++i) {
        const Component& c = *go.components()[i];
        const TypeInfo& type = c.GetType();
        json fields = json::object();
        type.WriteFields(type.InstanceOf(const_cast<Component&>(c)), fields, *this);
        components.push_back(json{{"type", type.fullName()},
                                  {"id", ids_[&c]},
                                  {"enabled", c.enabled()},
                                  {"fields", std::move(fields)}});
    }
    entry["components"] = std::move(components);
    json children = json::array();
    for (Transform* child : t.children()) children.push_back(WriteObject(*child->gameObject()));
    entry["children"] = std::move(children);
    return entry;
}

void ObjectWriter::WriteReference(const Object* target, json& out) {
    if (!target) {
        out = nullptr;
        return;
    }
    if (auto it = ids_.find(target); it != ids_.end()) {
        out = json{{"ref", it->second}};
        return;
    }
    // No search for an earlier entry: a target referenced twice is listed twice, under two
    // indexes.
    externals_.push_back(const_cast<Object*>(target));
    out = json{{"external", externals_.size() - 1}};
}

}  // namespace engine
