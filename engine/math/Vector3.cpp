/*
 * Implements the parts of Vector3 that are not inline in its header: checked indexing,
 * interpolation, stepping, angles, projection and clamping. The functions build on one another, so
 * a change to LerpUnclamped, Angle or Project also reaches Lerp, SignedAngle or ProjectOnPlane.
 * Apart from the mutable operator[], which hands out a reference to a component, they leave their
 * inputs untouched.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
    }
    throw std::out_of_range("Vector3 index " + std::to_string(index) + " is not 0, 1 or 2");
}

float Vector3::operator[](int index) const {
    // Casting const away shares the bounds check; the reference is only read here.
    return const_cast<Vector3&>(*this)[index];
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Zero distance must return before the division below. Squaring loses the sign, so a negative
    // delta is excluded: from x = 0 with target x = 3, -2 gives x = -2.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (std::sqrt(from.sqrMagnitude() * to.sqrMagnitude()) < 1e-15f) return 0.0f;
    // atan2 of the cross and dot products stays accurate for tiny angles, where acos of the
    // normalised dot product rounds to 0.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the side `axis` lies on matters; its length does not scale the angle.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-15f) return zero();
    // Dividing by the squared length cancels the length of onNormal: (3, 4, 0) on (2, 0, 0) gives
    // 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // With normal (0, 1, 0), (1, -1, 0) has dot -1 and becomes (1, 1, 0).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    // Comparing squares spares vectors within the limit a square root and any rounding.
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

}  // namespace engine
