/*
 * Keeps a prefab's JSON and turns it into template objects when root() is first called; the
 * one-root check in SetDocument is what lets root() take front() of the loaded list.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLoader.h"
#include "engine/reflect/ContentError.h"

namespace engine {

Prefab::~Prefab() = default;

void Prefab::SetDocument(nlohmann::json document, const std::string& file) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array() ||
        document["objects"].size() != 1)
        throw ContentError(file, "/objects", "a prefab holds exactly one root object");
    document_ = std::move(document);
}

GameObject* Prefab::root() {
    if (!built_) {
        // Set before loading, so the document is loaded at most once.
        built_ = true;
        ObjectLoader loader(Engine::Current(), assetPath());
        root_ = loader.LoadDocument(document_, nullptr, nullptr).front();
        root_->SetName(name());
    }
    return root_.get();
}

}  // namespace engine
