/*
 * Builds planes with a normalised normal, intersects them with rays and turns them round.
 */
#include "engine/math/Plane.h"

namespace engine {

// `normal` is declared before `distance` and so is set first; this->normal picks the normalised
// member, not the parameter.
Plane::Plane(const Vector3& normal, const Vector3& point)
    : normal(normal.normalized()), distance(-Vector3::Dot(this->normal, point)) {}

Plane::Plane(const Vector3& normal, float distance)
    : normal(normal.normalized()), distance(distance) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(this->normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    if (along == 0.0f) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto the floor y = 2, this is -3 / -1 = 3. An origin on the
    // plane gives 0, which counts as a miss.
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter > 0.0f;
}

Plane Plane::flipped() const {
    Plane p;
    p.normal = -normal;
    p.distance = -distance;
    return p;
}

void Plane::Flip() {
    *this = flipped();
}

}  // namespace engine
