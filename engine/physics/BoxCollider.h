#pragma once
// BoxCollider: a box along the object's axes, `size` long, centred at `center` (both local).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_TYPE(BoxCollider, Collider)
public:
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();

    ColliderGeometry geometry() const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
