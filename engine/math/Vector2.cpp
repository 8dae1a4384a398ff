/*
 * Implements the 2D vector operations that need roots, trigonometry, clamping or a throw. Lengths
 * pass from sqrMagnitude() through magnitude() to normalized(), which ClampMagnitude builds on.
 * Lerp and SignedAngle wrap LerpUnclamped and Angle.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
    }
    throw std::out_of_range("Vector2 index " + std::to_string(index) + " is not 0 or 1");
}

float Vector2::operator[](int index) const {
    // The cast only shares the index check; the component is returned by value, so the const
    // vector is not changed.
    return const_cast<Vector2&>(*this)[index];
}

float Vector2::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > kNormalizeEpsilon ? *this / length : zero();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    // std::lerp returns b exactly at t = 1, which a + (b - a) * t can miss through rounding.
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Zero distance must return here, or the division below is 0 / 0. The sign test is needed
    // because squaring hides it: delta -5 at distance 3 would pass as 25 >= 9, but should end 8
    // away.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    if (std::sqrt(from.sqrMagnitude() * to.sqrMagnitude()) < 1e-15f) return 0.0f;
    // atan2 of the cross and dot products stays accurate for tiny angles, where acos of the
    // normalised dot product rounds to 0.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // From (1, 0) to (0, -1) the cross product is -1, so the result is -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // With normal (0, 1), (1, -1) has dot product -1 and becomes (1, 1).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

}  // namespace engine
