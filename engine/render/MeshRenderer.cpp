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
    const Bounds local = m ? m->bounds() : Bounds();
    return TransformBounds(local, transform()->localToWorldMatrix());
}

}  // namespace engine
