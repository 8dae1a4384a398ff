#pragma once
// Shared by the render tests: an engine over the real content folder (for the shaders), meshes
// built in code and objects carrying them.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"

namespace render_test {

/// A quad in the XY plane facing -z (front faces clockwise seen from a camera at -z).
inline std::unique_ptr<engine::Mesh> Quad(float halfWidth, float halfHeight) {
    auto m = std::make_unique<engine::Mesh>();
    const engine::Vector3 v[4] = {{-halfWidth, -halfHeight, 0},
                                  {-halfWidth, halfHeight, 0},
                                  {halfWidth, halfHeight, 0},
                                  {halfWidth, -halfHeight, 0}};
    const engine::Vector3 n[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const std::uint32_t t[6] = {0, 1, 2, 0, 2, 3};
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetTriangles(t);
    return m;
}

/// A unit cube centred on the origin (only its bounds matter to culling).
inline std::unique_ptr<engine::Mesh> Cube() {
    auto m = Quad(0.5f, 0.5f);
    std::vector<engine::Vector3> v(m->vertices());
    v.push_back({0, 0, -0.5f});
    v.push_back({0, 0, 0.5f});
    const std::vector<std::uint32_t> t = m->GetTriangles();
    m->SetVertices(v);
    m->SetTriangles(t);
    return m;
}

inline std::unique_ptr<engine::Material> Colored(const char* shader, engine::Color c) {
    auto m = std::make_unique<engine::Material>(shader);
    m->SetColor("_Color", c);
    return m;
}

/// An engine over the game's content folder, quiet, with the render module registered.
class RenderEngine {
public:
    RenderEngine() {
        engine::Log::SetEcho(false);
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        engine::RegisterRenderModule();
    }
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }

    /// An object at `position` drawing `mesh` (kept alive here) with `material`.
    engine::MeshRenderer* Object(const char* name, std::unique_ptr<engine::Mesh> mesh,
                                 engine::Material* material, engine::Vector3 position = {}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->SetOwnedMesh(std::move(mesh));
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }

    /// A camera tagged MainCamera at `position` looking along +z.
    engine::Camera* MainCamera(engine::Vector3 position = {}) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        return go->AddComponent<engine::Camera>();
    }

    /// Materials made by the test, kept for the engine's lifetime.
    engine::Material* Keep(std::unique_ptr<engine::Material> m) {
        materials_.push_back(std::move(m));
        return materials_.back().get();
    }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::unique_ptr<engine::Material>> materials_;
};

}  // namespace render_test
