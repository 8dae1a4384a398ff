#include "engine/math/Quaternion.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Euler conversions run in double: reading angles back is ill-conditioned near a pitch of +-90,
// and the extra precision keeps the round trip within float rounding of the input.
struct QuatD {
    double x, y, z, w;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kDegPerRad = 180.0 / kPi;

// Below this cosine of the pitch, yaw and roll turn about the same axis and cannot be told apart;
// the roll is read as 0. It sits well above the cosine that float rounding leaves in rotations
// built at an exact pitch of +-90 (up to about 2e-7), and snapping there moves the rotation by at
// most 1e-5 radians.
constexpr double kGimbalCosine = 1e-5;

QuatD Multiply(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD Conjugate(const QuatD& q) {
    return {-q.x, -q.y, -q.z, q.w};
}

QuatD AboutX(double radians) {
    return {std::sin(radians / 2), 0.0, 0.0, std::cos(radians / 2)};
}
QuatD AboutY(double radians) {
    return {0.0, std::sin(radians / 2), 0.0, std::cos(radians / 2)};
}
QuatD AboutZ(double radians) {
    return {0.0, 0.0, std::sin(radians / 2), std::cos(radians / 2)};
}

Quaternion ToFloat(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

// Degrees into [0, 360), without -0 and without 360 itself once rounded to float.
float WrapDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    const float wrapped = static_cast<float>(degrees) + 0.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The rotation whose local axes are the orthonormal columns right, up, forward.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Shepperd's method: divide by the largest of the four candidate terms, which is never small.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

// Any unit vector perpendicular to the unit vector `v`, preferring the part of world up (then of
// world right) that is perpendicular to it.
Vector3 PerpendicularTo(const Vector3& v) {
    Vector3 axis = Vector3::up() - v * v.y;
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right() - v * v.x;
    return axis.normalized();
}

// `q` itself when it is of unit length within rounding (animation keys are), else normalised:
// interpolations run per bone per frame, and a square root and four divisions per input add up.
Quaternion UnitLength(const Quaternion& q) {
    const float d = Quaternion::Dot(q, q);
    return std::fabs(d - 1.0f) <= 4e-7f ? q : q.normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const QuatD q =
        Multiply(Multiply(AboutY(y * kRadPerDeg), AboutX(x * kRadPerDeg)), AboutZ(z * kRadPerDeg));
    return ToFloat(q);
}

Vector3 Quaternion::eulerAngles() const {
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0) return Vector3::zero();
    const QuatD q{x / n, y / n, z / n, w / n};

    // Row 1 of the rotation matrix Ry * Rx * Rz is (cos x sin z, cos x cos z, -sin x).
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double sinPitch = 2.0 * (q.w * q.x - q.y * q.z);
    const double cosPitch = std::hypot(m10, m11);

    double pitch, roll;
    if (cosPitch > kGimbalCosine) {
        pitch = std::atan2(sinPitch, cosPitch);
        roll = std::atan2(m10, m11);
    } else {
        pitch = sinPitch > 0.0 ? kPi / 2 : -kPi / 2;
        roll = 0.0;
    }
    // The yaw is whatever remains once pitch and roll are undone. Reading it from the matrix would
    // lose precision near the poles; this way the three angles always rebuild this rotation.
    const QuatD yawOnly = Multiply(q, Conjugate(Multiply(AboutX(pitch), AboutZ(roll))));
    const double yaw = 2.0 * std::atan2(yawOnly.y, yawOnly.w);

    return {WrapDegrees(pitch * kDegPerRad), WrapDegrees(yaw * kDegPerRad),
            WrapDegrees(roll * kDegPerRad)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    const double half = angle * kRadPerDeg / 2.0;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const float sinHalf = Vector3(q.x, q.y, q.z).magnitude();
    if (sinHalf < 1e-7f) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    angle = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    axis = Vector3(q.x, q.y, q.z) / sinHalf;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = Vector3::Cross(upwards.normalized(), f).normalized();
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        const Vector3 axis = PerpendicularTo(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    // Turning away stops at the opposite rotation: past it the angle to `to` would shrink again.
    const float t = Mathf::Max(maxDegreesDelta / angle, 1.0f - 180.0f / angle);
    return SlerpUnclamped(from, to, t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation's half angle from atan2 of its vector and scalar parts: independent of
    // the inputs' lengths, the same for q and -q, and accurate for tiny angles (unlike acos).
    const Quaternion r = Inverse(a) * b;
    const float sinHalf = Vector3(r.x, r.y, r.z).magnitude();
    return 2.0f * std::atan2(sinHalf, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength == 0.0f) return identity();
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpPlanned(PlanSlerp(a, b), a, b, t);
}

Quaternion::SlerpPlan Quaternion::PlanSlerp(const Quaternion& a, const Quaternion& b) {
    // a * r^t with r the relative rotation a^-1 * b taken the short way round (w >= 0): the
    // result is exactly t times the angle from a, which RotateTowards relies on.
    const Quaternion start = UnitLength(a);
    // The inverse of a unit quaternion is its conjugate (no division).
    Quaternion r = Quaternion(-start.x, -start.y, -start.z, start.w) * UnitLength(b);
    if (r.w < 0.0f) r = -r;
    SlerpPlan plan;
    plan.x = start.x, plan.y = start.y, plan.z = start.z, plan.w = start.w;
    plan.rx = r.x, plan.ry = r.y, plan.rz = r.z, plan.rw = r.w;
    plan.sinHalf = Vector3(r.x, r.y, r.z).magnitude();
    plan.halfAngle = plan.sinHalf < 1e-6f ? 0.0f : std::atan2(plan.sinHalf, r.w);
    return plan;
}

Quaternion Quaternion::SlerpPlanned(const SlerpPlan& plan, const Quaternion& a, const Quaternion& b,
                                    float t) {
    if (plan.sinHalf < 1e-6f) return LerpUnclamped(a, b, t);
    const float half = plan.halfAngle * t;
    const float s = std::sin(half) / plan.sinHalf;
    const Quaternion start(plan.x, plan.y, plan.z, plan.w);
    return (start * Quaternion(plan.rx * s, plan.ry * s, plan.rz * s, std::cos(half))).normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = Dot(a, b) < 0.0f ? -b : b;
    const float s = 1.0f - t;
    return Quaternion(a.x * s + end.x * t, a.y * s + end.y * t, a.z * s + end.z * t,
                      a.w * s + end.w * t)
        .normalized();
}

float& Quaternion::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
    }
    throw std::out_of_range("Quaternion index " + std::to_string(index) + " is not 0, 1, 2 or 3");
}

float Quaternion::operator[](int index) const {
    return const_cast<Quaternion&>(*this)[index];
}

bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace engine
