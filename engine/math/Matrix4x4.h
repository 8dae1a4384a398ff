#pragma once

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

private:
    // a * b column by column, each column of the result a sum of a's columns scaled by b's
    // entries — four rows at once where the compiler offers vector types. `terms` 3 skips the
    // last term of the first three columns, which is 0 for affine b (bottom row 0 0 0 1); the sums
    // run in the same order as written out element by element, so the results are the same.
    static Matrix4x4 Product(const Matrix4x4& a, const Matrix4x4& b, int terms) {
        Matrix4x4 r;
#if defined(__GNUC__)
        typedef float Column __attribute__((vector_size(16)));
        // One load per column, kept in registers (an array of them went through the stack).
        Column ac[4];
        std::memcpy(&ac[0], &a.m[0], sizeof ac[0]);
        std::memcpy(&ac[1], &a.m[4], sizeof ac[1]);
        std::memcpy(&ac[2], &a.m[8], sizeof ac[2]);
        std::memcpy(&ac[3], &a.m[12], sizeof ac[3]);
        // Unrolled: the loop's bookkeeping would cost as much as its arithmetic.
#pragma GCC unroll 4
        for (int col = 0; col < 4; ++col) {
            const float* bc = &b.m[col * 4];
            Column sum = ac[0] * bc[0] + ac[1] * bc[1] + ac[2] * bc[2];
            if (terms == 4 || col == 3) sum += ac[3] * bc[3];
            std::memcpy(&r.m[col * 4], &sum, sizeof sum);
        }
#else
        for (int col = 0; col < 4; ++col) {
            const float* bc = &b.m[col * 4];
            for (int row = 0; row < 4; ++row) {
                float sum = a.m[row] * bc[0] + a.m[4 + row] * bc[1] + a.m[8 + row] * bc[2];
                if (terms == 4 || col == 3) sum += a.m[12 + row] * bc[3];
                r.m[col * 4 + row] = sum;
            }
        }
#endif
        return r;
    }

public:
    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
            c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 identity() {
        return {};
    }
    static constexpr Matrix4x4 zero() {
        return {Vector4::zero(), Vector4::zero(), Vector4::zero(), Vector4::zero()};
    }

    // Element (row, col), both 0..3 (not checked).
    constexpr float& operator()(int row, int col) {
        return m[col * 4 + row];
    }
    constexpr float operator()(int row, int col) const {
        return m[col * 4 + row];
    }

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

    // a * b for two affine matrices (bottom row 0 0 0 1, as every TRS is): the same result as
    // the general product with a little over half its multiplications — transforms and skins
    // chain these every frame.
    static Matrix4x4 MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b) {
        return Product(a, b, 3);
    }
    // MultiplyAffine(parent, TRS(position, rotation, scale)), the same to the bit, without building
    // the TRS matrix first: its nine rotation products and sums are worked out three at a time
    // (the same operations on the same operands, lane by lane), and each lane is then fed to the
    // product directly. A transform below a parent makes its world matrix this way every time it
    // moves.
    static Matrix4x4 MultiplyAffineTRS(const Matrix4x4& parent, const Vector3& position,
                                       const Quaternion& rotation, const Vector3& scale);

private:
    // Out of line: the fused path's callers then keep no registers for this rare case.
    [[gnu::noinline]] static Matrix4x4 MultiplyAffineTRSLongWay(const Matrix4x4& parent,
                                                                const Vector3& position,
                                                                const Quaternion& rotation,
                                                                const Vector3& scale) {
        return MultiplyAffine(parent, TRS(position, rotation, scale));
    }

public:
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        return Product(a, b, 4);
    }
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
    // A point through the full matrix, divided by the resulting w (for projections).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // A point through the upper 3x4 part: rotation, scale and translation, no projection.
    Vector3 MultiplyPoint3x4(const Vector3& point) const {
        return MultiplyVector(point) + GetPosition();
    }
    // A direction through the upper 3x3 part: rotation and scale, no translation.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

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
    Vector3 GetPosition() const {
        return {m[12], m[13], m[14]};
    }
    // The rotation of a TRS matrix, read from its forward and up columns (scale and slight skew
    // ignored). Together with lossyScale() it rebuilds the TRS.
    Quaternion rotation() const;
    // The lengths of the first three columns; x is negative when the matrix mirrors, which keeps
    // TRS(GetPosition(), rotation(), lossyScale()) equal to this matrix.
    Vector3 lossyScale() const;
};

// Inline: every transform builds its matrix with these when it moves.
inline Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // Scaling the products by 2 / |q|^2 gives the rotation of q normalised, without its square
    // root and four divisions (a zero quaternion gives the identity, as normalising it would).
    const float n = Quaternion::Dot(q, q);
    if (n < 1e-30f) return Matrix4x4();
    const float s = 2.0f / n;
    const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    Matrix4x4 r;
    r(0, 0) = 1.0f - (yy + zz);
    r(0, 1) = xy - wz;
    r(0, 2) = xz + wy;
    r(1, 0) = xy + wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(1, 2) = yz - wx;
    r(2, 0) = xz - wy;
    r(2, 1) = yz + wx;
    r(2, 2) = 1.0f - (xx + yy);
    return r;
}

inline Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                                const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
#pragma GCC unroll 3
    for (int row = 0; row < 3; ++row) {
        r.m[row] *= scale.x;
        r.m[4 + row] *= scale.y;
        r.m[8 + row] *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

#if defined(__SSE2__)
// Inlined into its callers whatever the compiler's size limits: a call would pass the pose
// through memory again.
__attribute__((always_inline))
#endif
inline Matrix4x4
Matrix4x4::MultiplyAffineTRS(const Matrix4x4& parent, const Vector3& position, const Quaternion& q,
                             const Vector3& scale) {
#if defined(__SSE2__)
    const float n = Quaternion::Dot(q, q);
    // A (nearly) zero quaternion turns into the identity in Rotate: rare, taken the long way.
    if (!(n >= 1e-30f)) return MultiplyAffineTRSLongWay(parent, position, q, scale);
    // Lanes are (x, y, z, w) and the like; the fourth lane of every step below is never used.
    auto lanes = [](__m128 v, auto pick) { return _mm_shuffle_ps(v, v, decltype(pick)::value); };
    using X_X_Y = std::integral_constant<int, _MM_SHUFFLE(3, 1, 0, 0)>;
    using Y_Z_Z = std::integral_constant<int, _MM_SHUFFLE(3, 2, 2, 1)>;
    using W_W_W = std::integral_constant<int, _MM_SHUFFLE(3, 3, 3, 3)>;
    using Y_X_X = std::integral_constant<int, _MM_SHUFFLE(3, 0, 0, 1)>;
    using Z_Z_Y = std::integral_constant<int, _MM_SHUFFLE(3, 1, 2, 2)>;
    using Z_Y_X = std::integral_constant<int, _MM_SHUFFLE(3, 0, 1, 2)>;
    using X_Z_Y = std::integral_constant<int, _MM_SHUFFLE(3, 1, 2, 0)>;
    using Y_X_Z = std::integral_constant<int, _MM_SHUFFLE(3, 2, 0, 1)>;
    using L0 = std::integral_constant<int, _MM_SHUFFLE(0, 0, 0, 0)>;
    using L1 = std::integral_constant<int, _MM_SHUFFLE(1, 1, 1, 1)>;
    using L2 = std::integral_constant<int, _MM_SHUFFLE(2, 2, 2, 2)>;
    const __m128 s = _mm_set1_ps(2.0f / n);
    static_assert(sizeof(Quaternion) == 4 * sizeof(float) && sizeof(Vector3) == 3 * sizeof(float));
    const __m128 v = _mm_loadu_ps(&q.x);
    // Rotate's products, lane by lane: (x*x)*s, (y*y)*s, (z*z)*s; (x*y)*s, (x*z)*s, (y*z)*s;
    // (w*x)*s, (w*y)*s, (w*z)*s.
    const __m128 squares = _mm_mul_ps(_mm_mul_ps(v, v), s);
    const __m128 mixed = _mm_mul_ps(_mm_mul_ps(lanes(v, X_X_Y()), lanes(v, Y_Z_Z())), s);
    const __m128 withW = _mm_mul_ps(_mm_mul_ps(lanes(v, W_W_W()), v), s);
    // The diagonal 1-(yy+zz), 1-(xx+zz), 1-(xx+yy); off it xy+wz, xz+wy, yz+wx and xy-wz,
    // xz-wy, yz-wx.
    const __m128 diagonal =
        _mm_sub_ps(_mm_set1_ps(1.0f), _mm_add_ps(lanes(squares, Y_X_X()), lanes(squares, Z_Z_Y())));
    const __m128 wReversed = lanes(withW, Z_Y_X());
    const __m128 plus = _mm_add_ps(mixed, wReversed);
    const __m128 minus = _mm_sub_ps(mixed, wReversed);
    // Each entry times the scale of its column, as TRS scales them: the diagonal's lanes lie in
    // columns 0, 1, 2, plus's in 0, 2, 1, minus's in 1, 0, 2.
    // (x, y) as one load, then z: no read past the vector's end.
    const __m128 sc =
        _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&scale.x)),
                      _mm_load_ss(&scale.z));
    const __m128 d = _mm_mul_ps(diagonal, sc);
    const __m128 p = _mm_mul_ps(plus, lanes(sc, X_Z_Y()));
    const __m128 m = _mm_mul_ps(minus, lanes(sc, Y_X_Z()));
    const __m128 a0 = _mm_loadu_ps(&parent.m[0]), a1 = _mm_loadu_ps(&parent.m[4]);
    const __m128 a2 = _mm_loadu_ps(&parent.m[8]), a3 = _mm_loadu_ps(&parent.m[12]);
    // Product's sums over the TRS columns (r00 r10 r20), (r01 r11 r21), (r02 r12 r22), (p 1).
    auto column = [&](__m128 b0, __m128 b1, __m128 b2) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, b0), _mm_mul_ps(a1, b1)), _mm_mul_ps(a2, b2));
    };
    Matrix4x4 r;
    _mm_storeu_ps(&r.m[0], column(lanes(d, L0()), lanes(p, L0()), lanes(m, L1())));
    _mm_storeu_ps(&r.m[4], column(lanes(m, L0()), lanes(d, L1()), lanes(p, L2())));
    _mm_storeu_ps(&r.m[8], column(lanes(p, L1()), lanes(m, L2()), lanes(d, L2())));
    // The last term is a3 * 1, which is a3 itself.
    _mm_storeu_ps(&r.m[12], _mm_add_ps(column(_mm_set1_ps(position.x), _mm_set1_ps(position.y),
                                              _mm_set1_ps(position.z)),
                                       a3));
    return r;
#else
    return MultiplyAffine(parent, TRS(position, q, scale));
#endif
}

}  // namespace engine
