#pragma once
// Collision: what OnCollisionEnter receives about a new contact, seen from the receiving object.
// Pointers are valid for the duration of the call.

#include <array>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    /// World point between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other collider towards the receiver's.
    Vector3 normal;
    /// Negative while the shapes overlap.
    float separation = 0.0f;
    /// The receiver's collider and the other one.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    /// The other side: its collider, its rigid body (or null), the collider's object, and the
    /// transform of its rigid body (or of the collider when it has none).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The receiver's velocity minus the other's, at first contact.
    Vector3 relativeVelocity;
    /// Total impulse of the contact's first step, pushing the receiver.
    Vector3 impulse;
    /// Up to four contact points.
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};
};

}  // namespace engine
