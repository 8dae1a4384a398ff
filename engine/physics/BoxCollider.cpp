/*
 * Derives a world-space box from the local centre and size and the transform's placement.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ColliderGeometry BoxCollider::geometry() const {
    const Transform* t = transform();
    const Vector3 s = Vector3::Scale(size, t->lossyScale());
    ColliderGeometry g;
    g.type = ColliderShapeType::Box;
    g.center = t->TransformPoint(center);
    g.rotation = t->rotation();
    // Mirrored scales must not give negative extents: size 2 at scale -3 is -6, so half of 6, or
    // 3.
    g.halfExtents = Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)) * 0.5f;
    return g;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

}  // namespace engine
