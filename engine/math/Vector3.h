#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector in the engine's space: left-handed, +x right, +y up, +z forward. A yaw of a degrees
// points at (sin a, 0, cos a).
//
// == is approximate: two vectors are equal when their squared distance is below
// Vector3::kEqualSqrDistance (about 1e-5 apart). Compare the members to test exact equality.
// Converts implicitly from a Vector2 (z = 0) and to a Vector2 (z dropped).
struct Vector3 {
    static constexpr float kEqualSqrDistance = 9.99999944e-11f;
    // normalized() gives zero below this length, where the direction is mostly rounding noise.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // 0 is x, 1 is y, 2 is z; any other index throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    // Inline, as are the other cheap operations: they run per vertex, bone and bound every frame.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // This vector scaled to length 1, or zero when it is shorter than kNormalizeEpsilon.
    Vector3 normalized() const {
        const float length = magnitude();
        return length > kNormalizeEpsilon ? Vector3(x / length, y / length, z / length) : zero();
    }
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual formula, read in left-handed space: Cross(right, up) == forward,
    // Cross(up, forward) == right, Cross(forward, right) == up.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    // a..b at t clamped to [0, 1]; exact at both ends.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // `current` moved towards `target` by at most maxDistanceDelta, never past it. A negative
    // delta moves away.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta);
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle() signed by the turn's sense about `axis`: positive when turning `from` to `to` is a
    // positive rotation about `axis` (about up: clockwise seen from above, forward towards right).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // The part of `v` along `onNormal` (any length); zero when onNormal is (nearly) zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // The part of `v` lying in the plane with normal `planeNormal`.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // `inDirection` mirrored off the plane with normal `inNormal` (which should be unit length).
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // `v` shortened to maxLength if longer; direction kept.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator*(const Vector3& v, float s) {
        return {v.x * s, v.y * s, v.z * s};
    }
    friend constexpr Vector3 operator*(float s, const Vector3& v) {
        return {v.x * s, v.y * s, v.z * s};
    }
    friend constexpr Vector3 operator/(const Vector3& v, float s) {
        return {v.x / s, v.y / s, v.z / s};
    }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    // Approximately equal; see kEqualSqrDistance.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return (a - b).sqrMagnitude() < kEqualSqrDistance;
    }
};

}  // namespace engine
