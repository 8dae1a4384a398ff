#pragma once
// RaycastHit: one hit of a ray or sphere cast.

#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    /// The collider hit; reads as null once that collider is destroyed.
    Ref<Collider> collider;
    /// World point of contact and the surface normal there. For a sphere cast that starts
    /// overlapping a collider: the point of the collider nearest to the cast's origin, the normal
    /// against the cast's direction and distance 0.
    Vector3 point;
    Vector3 normal;
    /// Distance along the cast from its origin.
    float distance = 0.0f;

    /// The rigid body the collider belongs to, or null.
    Rigidbody* rigidbody() const;
    /// The object that was hit: the rigid body's object when the collider belongs to one, else the
    /// collider's own object. Null once the collider is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
