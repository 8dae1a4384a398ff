/*
 * Derives a world-space capsule from the local fields and the transform, keeping round ends under
 * uneven scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ColliderGeometry CapsuleCollider::geometry() const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    // `direction` is a plain reflected integer, so values outside 0 to 2 are clamped before they
    // index the scale.
    const int axis = std::clamp(direction, 0, 2);
    const float along = std::fabs(s[axis]);
    const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    ColliderGeometry g;
    g.type = ColliderShapeType::Capsule;
    g.center = t->TransformPoint(center);
    g.rotation = t->rotation();
    g.axis = axis;
    g.radius = std::fabs(radius) * across;
    // Radius 0.5 and height 2 along y at scale (1, 2, 3) give radius 1.5 and half height 2 - 1.5 =
    // 0.5.
    g.halfHeight = std::max(0.0f, std::fabs(height) * along * 0.5f - g.radius);
    return g;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
