#pragma once
// Prefab: an object tree stored in a file (*.prefab.json, a document with exactly one root object)
// to be instanced in scenes or copied at run time. Its template is built on first use: dormant
// objects that belong to no scene, get no lifecycle calls and are only ever copied.

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace engine {

class GameObject;

class Prefab : public Asset {
    ENGINE_TYPE(Prefab, Asset)
public:
    Prefab() = default;
    ~Prefab() override;

    const nlohmann::json& document() const { return document_; }
    /// The template's root object, built from the document on first call.
    GameObject* root();

    /// Checks the document's outline and keeps it (ContentError when it is not a one-root
    /// document).
    void SetDocument(nlohmann::json document, const std::string& file);

private:
    nlohmann::json document_;
    Ref<GameObject> root_;
    bool built_ = false;
};

}  // namespace engine
