#pragma once
// CapsuleCollider: a capsule at `center` (local) along local axis `direction` (0 x, 1 y, 2 z),
// `height` long from end to end (caps included) and `radius` thick. A height below twice the radius
// makes a sphere. The radius follows the larger scale of the two other axes.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_TYPE(CapsuleCollider, Collider)
public:
    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderGeometry geometry() const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
