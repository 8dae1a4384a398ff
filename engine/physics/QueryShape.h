#pragma once
// QueryShape: a box, sphere or capsule collider frozen at its world placement, with the exact
// analytic tests the queries use (rays, sphere overlaps, closest points). Kept small and flat so
// the query structures can scan thousands per millisecond.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

struct QueryShape {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's
    /// 1 << the object's layer when the shape was taken: queries filter on it without reading the
    /// object (the physics world takes the shapes again when any layer changes).
    std::uint32_t layerBit = 0;
    ColliderShapeType type = ColliderShapeType::Box;
    /// Box and sphere: the centre. Capsule: one end of its core segment.
    Vector3 center;
    /// Capsule: the other end of its core segment.
    Vector3 end;
    /// Box: world directions of its local axes, and its half size along them.
    Vector3 axisX, axisY, axisZ;
    Vector3 half;
    /// Sphere and capsule radius.
    float radius = 0;
    Vector3 boundsMin, boundsMax;

    /// The shape of a box, sphere or capsule geometry (meshes are not query shapes).
    static QueryShape From(Collider* collider, const ColliderGeometry& g);
};

/// Whether the shape's bounds meet the box [min, max] (touching counts).
inline bool BoundsMeet(const QueryShape& s, const Vector3& min, const Vector3& max) {
    return s.boundsMin.x <= max.x && s.boundsMax.x >= min.x && s.boundsMin.y <= max.y &&
           s.boundsMax.y >= min.y && s.boundsMin.z <= max.z && s.boundsMax.z >= min.z;
}
/// The ray o + t d (d unit length) against the shape, for t in [0, maxT]. A ray that starts inside
/// the shape does not hit it. On a hit: t and the outward unit normal there.
bool RayShape(const QueryShape& s, const Vector3& o, const Vector3& d, float maxT, float& t,
              Vector3& normal);
/// Whether a sphere overlaps the shape (touching counts).
bool SphereOverlapsShape(const QueryShape& s, const Vector3& center, float radius);
/// The point of the shape nearest to p (p itself when inside).
Vector3 ClosestPointOnShape(const QueryShape& s, const Vector3& p);

}  // namespace engine
