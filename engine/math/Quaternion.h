#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation, stored as a unit quaternion (x, y, z, w).
//
// Conventions (space is left-handed, +x right, +y up, +z forward; angles are degrees):
// - A positive rotation about +y turns +z towards +x (clockwise seen from above), about +x turns
//   +y towards +z (pitching the nose down), about +z turns +x towards +y.
// - Euler(x, y, z) rotates about z first, then x, then y, all about the world axes:
//   Euler(x, y, z) == Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z). So y is the yaw (heading),
//   x the pitch (positive looks down) and z the roll.
// - a * b applies b first, then a; q * v rotates the vector v.
//
// == is approximate and treats q and -q (the same rotation) as equal: |Dot(a, b)| > 1 - 1e-6,
// which is within about 0.16 degrees. Use Angle() for a finer measure.
// Default-constructed quaternions are the identity.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // The rotation about z by `z`, then about x by `x`, then about y by `y` (see above).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles of this rotation, each in [0, 360). Exact inverse of Euler for pitch in
    // (-90, 90): the read-back pitch then lies in [0, 90) or (270, 360). At a pitch of +-90 (where
    // yaw and roll turn about the same axis) the roll reads 0 and the yaw carries the whole turn.
    Vector3 eulerAngles() const;

    // A rotation of `angle` degrees about `axis` (any length; a zero axis gives the identity).
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // The inverse of AngleAxis: `angle` in [0, 360] and a unit `axis`. The identity gives 0 and
    // (1, 0, 0).
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // The rotation whose +z points along `forward` and whose +y is as close to `upwards` as
    // possible. A zero `forward` gives the identity; a `forward` parallel to `upwards` gives the
    // shortest turn from +z onto `forward` (looking straight up is then pitch -90, yaw 0).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // The shortest-arc rotation turning direction `from` onto direction `to`. Opposite directions
    // give a half turn about an axis perpendicular to `from`, preferring world up, so turning
    // forward onto back is a yaw. Zero vectors give the identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // `from` turned towards `to` by at most maxDegreesDelta; returns `to` itself once within reach,
    // so it never overshoots. A negative delta turns away, up to the opposite rotation (180
    // degrees).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    // The angle in degrees, in [0, 180], of the rotation taking a to b; 0 for equal rotations
    // (q and -q included). Accurate for small angles too.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The opposite rotation (for any non-zero quaternion, not only unit ones).
    static Quaternion Inverse(const Quaternion& q);

    // Spherical interpolation along the shorter arc at constant angular speed, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Slerp with t not clamped: t = 2 turns twice as far, t < 0 turns the other way.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // What SlerpUnclamped(a, b, t) works out from a and b alone, for a pair interpolated many
    // times (two keys of an animation curve): SlerpUnclamped(a, b, t) and SlerpPlanned(plan of a
    // and b, a, b, t) are the same to the bit.
    struct SlerpPlan {
        float x = 0, y = 0, z = 0, w = 1;      // a, of unit length
        float rx = 0, ry = 0, rz = 0, rw = 1;  // the relative rotation, the short way round
        float sinHalf = 0, halfAngle = 0;
    };
    static SlerpPlan PlanSlerp(const Quaternion& a, const Quaternion& b);
    static Quaternion SlerpPlanned(const SlerpPlan& plan, const Quaternion& a, const Quaternion& b,
                                   float t);
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1]: cheaper than
    // Slerp, with the same end points but a speed that varies along the way.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

    // This quaternion scaled to length 1; the identity when it is (nearly) zero. One whose squared
    // length is 1 exactly comes back as it is: its length is then 1, and dividing by 1 changes no
    // bit, so skipping the square root and the divisions gives the same result (poses normalised
    // again on the way into a transform mostly are such).
    Quaternion normalized() const {
        const float squared = Dot(*this, *this);
        if (squared == 1.0f) return *this;
        const float length = std::sqrt(squared);
        if (length < 1e-15f) return identity();
        return {x / length, y / length, z / length, w / length};
    }
    void Normalize() { *this = normalized(); }

    // 0 is x, 1 is y, 2 is z, 3 is w; any other index throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    // Composition: (a * b) * v == a * (b * v).
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // The vector v rotated by q (q should be unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // The same rotation with every component negated.
    constexpr Quaternion operator-() const { return {-x, -y, -z, -w}; }

    // Approximately the same rotation; see above.
    friend bool operator==(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
