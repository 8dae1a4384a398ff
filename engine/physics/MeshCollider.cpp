/*
 * Describes a mesh collider to the physics as mesh, convex flag and world placement, read afresh
 * on each call, and registers its two editable fields under their names.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Transform.h"

namespace engine {

ColliderGeometry MeshCollider::geometry() const {
    const Transform* t = transform();
    ColliderGeometry g;
    g.type = ColliderShapeType::Mesh;
    g.center = t->position();
    g.rotation = t->rotation();
    g.mesh = sharedMesh.get();
    g.convex = convex;
    g.scale = t->lossyScale();
    return g;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("sharedMesh", &MeshCollider::sharedMesh);
    t.Field("convex", &MeshCollider::convex);
}

}  // namespace engine
