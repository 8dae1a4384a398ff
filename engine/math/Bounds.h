#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box given by its centre and extents (half its size): collider and renderer
// bounds, culling volumes. All tests include the box's surface. == is approximate, like Vector3's.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center, const Vector3& size)
        : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Grows the box (never shrinks it) to include the point or the other box.
    void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    void Encapsulate(const Bounds& bounds) {
        SetMinMax(Vector3::Min(min(), bounds.min()), Vector3::Max(max(), bounds.max()));
    }
    // Grows the size by `amount` along every axis (the extents by half of it).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // Squared distance from the point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    // The point of the box nearest to `point`; the point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    // True when the ray meets the box; `distance` is then how far along the ray it enters, or 0
    // when the origin is already inside. A box behind the ray is not hit.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const;

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace engine
