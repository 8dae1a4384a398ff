#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const MeshFilter* MeshRenderer::filter() const {
    const GameObject* go = gameObject();
    if (go->componentsVersion() != filterVersion_) {
        filter_ = go->GetComponent<MeshFilter>();
        filterVersion_ = go->componentsVersion();
    }
    return filter_;
}

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* f = filter();
    return f ? f->mesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = drawnMesh();
    const Transform* t = transform();
    const std::uint64_t world = t->worldVersion();
    const std::uint64_t meshVersion = m ? m->version() : 0;
    if (m == boundsMesh_ && meshVersion == boundsMeshVersion_ && world == boundsWorld_)
        return bounds_;
    const Bounds local = m ? m->bounds() : Bounds();
    bounds_ = TransformBounds(local, t->localToWorldMatrix());
    boundsMesh_ = m;
    boundsMeshVersion_ = meshVersion;
    boundsWorld_ = world;
    return bounds_;
}

}  // namespace engine
