#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// The plane of points p with Dot(normal, p) + distance == 0; `normal` is unit length and points to
// the plane's positive side. Signed distances are positive on that side.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // The plane through `point` facing `normal` (normalised here).
    Plane(const Vector3& normal, const Vector3& point);
    // The plane facing `normal` (normalised here) with the given `distance` term:
    // Plane(up, -2) is the floor y = 2.
    Plane(const Vector3& normal, float distance);
    // The plane through three points. In the engine's left-handed space the normal faces the side
    // from which a, b, c appear clockwise: (0,0,0), (0,0,1), (1,0,0) gives a floor facing up.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    float GetDistanceToPoint(const Vector3& point) const {
        return Vector3::Dot(normal, point) + distance;
    }
    // True on the positive side (strictly).
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    // True when both points lie on the same side (points on the plane count as the negative side).
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    // Where the ray crosses the plane: `enter` is the distance along the ray. Returns false when
    // the ray is parallel (enter = 0) or points away (enter is then negative: the crossing lies
    // behind the origin).
    bool Raycast(const Ray& ray, float& enter) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // The same plane facing the other way.
    Plane flipped() const;
    void Flip();
};

}  // namespace engine
