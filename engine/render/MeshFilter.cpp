/*
 * Takes ownership of a mesh built at run time, destroying any previously owned one, and points
 * sharedMesh at it.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::SetOwnedMesh(std::unique_ptr<Mesh> m) {
    owned_ = std::move(m);
    sharedMesh = owned_.get();
    return owned_.get();
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    t.Field("sharedMesh", &MeshFilter::sharedMesh);
}

}  // namespace engine
