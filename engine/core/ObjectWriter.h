#pragma once
// ObjectWriter: writes an object tree in the document form that ObjectLoader reads. References to
// objects and components inside the tree become {"ref": "#n"}; references to anything outside it
// (other scene objects, assets, templates) become {"external": n} into `externals()`, so that a
// copy built from the document points at the same outside objects and at its own copies inside.

#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/reflect/SerializeContext.h"

namespace engine {

class GameObject;

class ObjectWriter : public SerializeContext {
public:
    ObjectWriter();

    /// The document of the tree below `root` (root included), local placement kept exactly.
    nlohmann::json Write(const GameObject& root);
    const std::vector<Object*>& externals() const { return externals_; }

    void WriteReference(const Object* target, nlohmann::json& out) override;

private:
    void AssignIds(const GameObject& go);
    nlohmann::json WriteObject(const GameObject& go);

    std::unordered_map<const Object*, std::string> ids_;
    std::vector<Object*> externals_;
};

}  // namespace engine
