#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line from `origin` along `direction`. The constructor normalises the direction, so
// distances along the ray are world units; assign `direction` directly only with a unit vector.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    // A (nearly) zero direction becomes zero.
    Ray(const Vector3& origin, const Vector3& direction);

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
