/*
 * Looks the mesh up through the object's MeshFilter on each call and derives world bounds from it;
 * with no filter or mesh, a default Bounds is transformed instead.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->mesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = drawnMesh();
    const Bounds local = m ? m->bounds() : Bounds();
    return TransformBounds(local, transform()->localToWorldMatrix());
}

}  // namespace engine
