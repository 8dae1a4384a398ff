#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// The checks asked for every renderer every frame are inline and short; looking the filter up
// and working the box out, which need more registers kept, are calls of their own, made only when
// something changed.
[[gnu::noinline]] void MeshRenderer::FindFilter() const {
    const GameObject* go = gameObject();
    filter_ = go->GetComponent<MeshFilter>();
    filterVersion_ = go->componentsVersion();
}

inline const MeshFilter* MeshRenderer::filter() const {
    if (gameObject()->componentsVersion() != filterVersion_) FindFilter();
    return filter_;
}

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* f = filter();
    return f ? f->mesh() : nullptr;
}

[[gnu::noinline]] void MeshRenderer::WorkOutBounds(const Mesh* m, std::uint64_t meshVersion,
                                                   std::uint64_t world) const {
    const Bounds local = m ? m->bounds() : Bounds();
    bounds_ = TransformBounds(local, transform()->localToWorldMatrix());
    boundsMesh_ = m;
    boundsMeshVersion_ = meshVersion;
    boundsWorld_ = world;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = drawnMesh();
    const std::uint64_t world = transform()->worldVersion();
    const std::uint64_t meshVersion = m ? m->version() : 0;
    if (m != boundsMesh_ || meshVersion != boundsMeshVersion_ || world != boundsWorld_)
        WorkOutBounds(m, meshVersion, world);
    return bounds_;
}

}  // namespace engine
