/*
 * Computes the sphere's world-space geometry from its transform at each call, keeping no cached
 * copy.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ColliderGeometry SphereCollider::geometry() const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    ColliderGeometry g;
    g.type = ColliderShapeType::Sphere;
    g.center = t->TransformPoint(center);
    g.rotation = t->rotation();
    // Absolute values keep mirrored objects valid: radius 0.5 under scale (1, -3, 2) gives 0.5 * 3
    // = 1.5.
    g.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return g;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
