#pragma once
// SphereCollider: a sphere of `radius` at `center` (local). Under a non-uniform scale the radius
// follows the largest axis scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_TYPE(SphereCollider, Collider)
public:
    Vector3 center = Vector3::zero();
    float radius = 0.5f;

    ColliderGeometry geometry() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
