#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 float matrix acting on column vectors (M * v), stored column-major as OpenGL expects:
// element (row r, column c) is m[c * 4 + r], so m can be uploaded as is.
//
// Transforms follow the engine's space (left-handed, +z forward): TRS(p, q, s) maps a local point
// to q * (s * point) + p, and its columns 0, 1, 2 are the local right, up and forward axes.
//
// Projections (Perspective, Ortho) produce OpenGL clip space and are the same matrices as glm's
// right-handed perspective/ortho: the camera looks down -z in view space and NDC z runs from -1
// (near) to +1 (far). A renderer therefore builds the view matrix as the inverse camera transform
// with z flipped:  view = Scale((1, 1, -1)) * cameraLocalToWorld.inverse().
//
// Default-constructed matrices are the identity.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
            c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() {
        return {Vector4::zero(), Vector4::zero(), Vector4::zero(), Vector4::zero()};
    }

    // Element (row, col), both 0..3 (not checked).
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    // Translation, then rotation, then scale, applied to points in the reverse order:
    // TRS == Translate(position) * Rotate(rotation) * Scale(scale).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);

    // OpenGL projection (see above): vertical field of view in degrees, width / height, and the
    // positive distances to the near and far planes.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // OpenGL orthographic projection of the view-space box [left, right] x [bottom, top] x
    // [-zNear, -zFar].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // The transform at `from` whose +z looks at `to`, its +y as close to `up` as possible
    // (Quaternion::LookRotation). This is an object's transform, not a view matrix.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r = Matrix4x4::zero();
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
                r(row, col) = sum;
            }
        }
        return r;
    }
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
    // A point through the full matrix, divided by the resulting w (for projections).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // A point through the upper 3x4 part: rotation, scale and translation, no projection.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // A direction through the upper 3x3 part: rotation and scale, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // The general 4x4 inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Columns and rows by index 0..3 (not checked).
    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);

    // The translation (column 3).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The rotation of a TRS matrix, read from its forward and up columns (scale and slight skew
    // ignored). Together with lossyScale() it rebuilds the TRS.
    Quaternion rotation() const;
    // The lengths of the first three columns; x is negative when the matrix mirrors, which keeps
    // TRS(GetPosition(), rotation(), lossyScale()) equal to this matrix.
    Vector3 lossyScale() const;
};

}  // namespace engine
