#pragma once
// Collider: the shape of an object for the physics — contacts, trigger volumes and queries.
// Concrete shapes are BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
//
// A collider belongs to the nearest enabled Rigidbody at or above its object (attachedRigidbody()):
// it then moves with that body and, unless it is a trigger, gives it its shape and mass
// distribution. A collider with no rigid body is static: it follows its transform when code moves
// or re-parents it, but never collides with other static colliders.
//
// A trigger volume (`isTrigger`) reports entries (OnTriggerEnter) instead of colliding. Contacts
// reach behaviours on both objects once per new contact; a trigger entry needs a rigid body
// (dynamic or kinematic) on at least one side, a collision needs a dynamic one.
//
// Disabled colliders and colliders on inactive objects take part in nothing: no contacts, no
// queries.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
class Rigidbody;
class PhysicsWorld;
struct ColliderState;

enum class ColliderShapeType { Box, Sphere, Capsule, Mesh };

/// A collider's shape in world units at its current placement. The physics builds its shapes from
/// it; tools that gather level geometry (the navigation builder) may read it too.
struct ColliderGeometry {
    ColliderShapeType type = ColliderShapeType::Box;
    /// World centre of the shape (for meshes, the object's origin).
    Vector3 center;
    /// World rotation of the shape: the object's rotation.
    Quaternion rotation;
    /// Box: half its size along its own axes, scale included.
    Vector3 halfExtents;
    /// Sphere and capsule radius, scale included.
    float radius = 0;
    /// Capsule: half the distance between the centres of its two end spheres.
    float halfHeight = 0;
    /// Capsule: the local axis it lies along (0 x, 1 y, 2 z).
    int axis = 1;
    /// Mesh: the mesh (null when missing), whether it is used as its convex hull, and the world
    /// scale that its vertices get before rotation and translation.
    const Mesh* mesh = nullptr;
    bool convex = false;
    Vector3 scale = Vector3::one();
};

class Collider : public Behaviour {
    ENGINE_TYPE(Collider, Behaviour)
public:
    Collider();
    ~Collider() override;

    /// A trigger volume reports entries and does not collide.
    bool isTrigger = false;

    /// The nearest enabled Rigidbody at or above this object, or null (a static collider).
    Rigidbody* attachedRigidbody() const;
    /// The world-space axis-aligned box around the shape.
    Bounds bounds() const;
    /// The shape at the collider's current placement.
    virtual ColliderGeometry geometry() const = 0;
    /// The point of the shape nearest to `point` (the point itself when inside). Meshes answer with
    /// their bounds.
    Vector3 ClosestPoint(const Vector3& point) const;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Its state in the physics world, made ahead (PhysicsWorld::SetAsideCollider).
    void SetAsideStorage() override;

private:
    friend class PhysicsWorld;
    ColliderState* state_ = nullptr;           // set while the physics world knows the collider
    std::unique_ptr<ColliderState> setAside_;  // made ahead, taken when the collider joins
};

}  // namespace engine
