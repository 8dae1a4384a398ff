/*
 * Checks the 4x4 matrix against results worked out another way: single steps of scaling, rotating
 * and translating, a product with the inverse, known points of a view volume, or a slower two-step
 * product. A shared table of transforms, one of them mirrored, feeds the tests of composing,
 * inverting and decomposing. Most comparisons allow a small error, but the fused affine product
 * has to match bit for bit.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/MathFormat.h"

namespace engine {
namespace {

// Compares element by element with an absolute tolerance and prints both matrices on failure. A
// tolerance of 0 demands equal values, though 0 and -0 still count as equal.
testing::AssertionResult SameMatrix(const Matrix4x4& a, const Matrix4x4& b,
                                    float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) {
            return testing::AssertionFailure() << "\n" << a << "\nis not\n" << b;
        }
    }
    return testing::AssertionSuccess();
}

// Input for TRS. The one negative scale lies on x because a matrix does not tell which axis was
// mirrored: flipping two axes is the same as half a turn. The decomposition puts the mirroring on
// x, so a negative y or z would not read back as written.
struct TrsCase {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-4, 0.5f, 10}, Quaternion::Euler(30, -45, 70), {2, 0.5f, 3}},
    {{7, -1, 2}, Quaternion::Euler(-80, 200, 10), {-1.5f, 2, 0.25f}},  // mirrored
};

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(5, 6, 7));
    // Element (row, column) lies at m[column * 4 + row], so the translation, column 3, starts at
    // index 12.
    EXPECT_EQ(t.m[12], 5);
    EXPECT_EQ(t.m[13], 6);
    EXPECT_EQ(t.m[14], 7);
    EXPECT_EQ(t(0, 3), 5);
    EXPECT_EQ(t.GetColumn(3), Vector4(5, 6, 7, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 5));
    Matrix4x4 m = Matrix4x4::zero();
    m(1, 2) = 9;
    EXPECT_EQ(m.m[2 * 4 + 1], 9);
    m.SetColumn(0, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m(3, 0), 4);
    // Writing row 3 touches the last element of all four columns, among them m[3 * 4 + 3] = m[15].
    m.SetRow(3, Vector4(8, 8, 8, 8));
    EXPECT_EQ(m.m[15], 8);
    // A default-constructed matrix is the identity, which is why its transpose still has (0, 0, 0,
    // 1) as the last row.
    EXPECT_EQ(Matrix4x4().transpose().GetRow(3), Vector4(0, 0, 0, 1));
    EXPECT_TRUE(SameMatrix(t.transpose().transpose(), t));
    EXPECT_EQ(t.transpose()(3, 0), 5);
}

TEST(Matrix4x4, TrsMatchesScalingRotatingAndTranslatingPoints) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}};
    for (const TrsCase& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        // The rightmost factor acts first: scale, then rotate, then translate.
        EXPECT_TRUE(SameMatrix(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) *
                                      Matrix4x4::Scale(c.scale)));
        for (const Vector3& p : points) {
            const Vector3 expected = c.rotation * Vector3::Scale(c.scale, p) + c.position;
            EXPECT_EQ(m.MultiplyPoint3x4(p), expected) << c.position << " " << p;
            // The bottom row of a TRS is (0, 0, 0, 1), so the divide by w in MultiplyPoint changes
            // nothing and both methods must agree.
            EXPECT_EQ(m.MultiplyPoint(p), expected) << c.position << " " << p;
            EXPECT_EQ(m * Vector4(p, 1), Vector4(expected, 1));
            // A direction has no position, so the translation is left out.
            EXPECT_EQ(m.MultiplyVector(p), c.rotation * Vector3::Scale(c.scale, p));
        }
    }
}

TEST(Matrix4x4, InverseUndoesTheMatrix) {
    for (const TrsCase& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        EXPECT_TRUE(SameMatrix(m.inverse() * m, Matrix4x4::identity())) << c.position;
        EXPECT_TRUE(SameMatrix(m * m.inverse(), Matrix4x4::identity())) << c.position;
        // Rotation and translation leave volume alone, so the determinant is the product of the
        // scales: 2 * 0.5 * 3 = 3 for the third case and -1.5 * 2 * 0.25 = -0.75 for the mirrored
        // one.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-5f);
    }
    // Not a TRS: a projection has a bottom row of its own.
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(SameMatrix(p.inverse() * p, Matrix4x4::identity(), 1e-4f));
    // A singular matrix has no inverse; the result is the zero matrix.
    EXPECT_TRUE(SameMatrix(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero(), 0));
    EXPECT_EQ(Matrix4x4::zero().determinant(), 0);
}

TEST(Matrix4x4, DecomposesBackIntoPositionRotationAndScale) {
    for (const TrsCase& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        EXPECT_EQ(m.GetPosition(), c.position);
        EXPECT_EQ(m.lossyScale(), c.scale);
        // Compared by angle because q and -q have different components but are the same rotation.
        EXPECT_LT(Quaternion::Angle(m.rotation(), c.rotation), 1e-3f) << c.rotation;
        EXPECT_TRUE(SameMatrix(Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale()), m));
    }
}

TEST(Matrix4x4, PerspectiveIsOpenGlClipSpaceLookingDownMinusZ) {
    const float zNear = 0.5f, zFar = 50;
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, zNear, zFar);
    // MultiplyPoint divides by w, which here is the distance in front of the eye, so the near
    // plane lands on -1 and the far plane on +1.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zNear)).z, -1, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zFar)).z, 1, 1e-4f);
    // With a 90 degree vertical field of view the top edge at depth d is at y = d, and the
    // aspect ratio widens x.
    EXPECT_EQ(p.MultiplyPoint(Vector3(0, 10, -10)),
              Vector3(0, 1, p.MultiplyPoint(Vector3(0, 0, -10)).z));
    // At depth 10 the half height is 10 and the aspect ratio of 2 makes the half width 20, so x =
    // 20 is the right edge.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(20, 0, -10)).x, 1, 1e-5f);
    // This row makes w = -z, which gives the perspective divide.
    EXPECT_EQ(p(3, 2), -1);
    EXPECT_EQ(p(3, 3), 0);

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // Near and far are distances, so the near plane at 1 is z = -1 and the far plane at 11 is z =
    // -11; opposite corners of the box go to opposite corners of the cube.
    EXPECT_EQ(o.MultiplyPoint(Vector3(-4, -2, -1)), Vector3(-1, -1, -1));
    EXPECT_EQ(o.MultiplyPoint(Vector3(4, 2, -11)), Vector3(1, 1, 1));

    // The view matrix a renderer builds: the inverse camera transform with z flipped puts a point
    // in front of the camera (its +z) at the centre of the screen, between near and far.
    const Matrix4x4 camera =
        Matrix4x4::TRS(Vector3(3, 1, -2), Quaternion::Euler(20, 70, 0), Vector3::one());
    const Matrix4x4 view = Matrix4x4::Scale(Vector3(1, 1, -1)) * camera.inverse();
    const Vector3 ahead = camera.MultiplyPoint3x4(Vector3(0, 0, 10));
    // The view is applied first, then the projection. The point ends up at depth 10, between 0.5
    // and 50, which gives a z of about 0.92.
    const Vector3 ndc = (p * view).MultiplyPoint(ahead);
    EXPECT_NEAR(ndc.x, 0, 1e-5f);
    EXPECT_NEAR(ndc.y, 0, 1e-5f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
}

TEST(Matrix4x4, LookAtPointsTheTransformsForwardAtTheTarget) {
    const Vector3 from(1, 2, 3), to(4, -2, 3);
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_EQ(m.GetPosition(), from);
    EXPECT_EQ(m.MultiplyVector(Vector3::forward()), (to - from).normalized());
    // The offset to the target is (3, -4, 0), which has length 5, so five units along local
    // forward reach it exactly.
    EXPECT_EQ(m.MultiplyPoint3x4(Vector3(0, 0, 5)), to);
    EXPECT_NEAR(m.MultiplyVector(Vector3::right()).y, 0, 1e-6f);  // no roll
}

TEST(Matrix4x4, MultiplyAffineTrsIsTheProductWithTheTrsToTheBit) {
    // Parents as a hierarchy makes them (turned, scaled, mirrored), poses of any length (a zero
    // quaternion included), scales negative, zero and signed zeros: the fused product must give
    // every bit of the two-step one.
    const Matrix4x4 parents[] = {
        Matrix4x4::identity(),
        Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 0.5f)),
        Matrix4x4::TRS(Vector3(-0.0f, 5, 1e-3f), Quaternion(0.3f, -0.1f, 0.8f, 0.2f),
                       Vector3(-1, 1, 3)),
    };
    const Quaternion rotations[] = {
        Quaternion::identity(),
        Quaternion::Euler(-40, 170, 5),
        Quaternion(0.1f, 0.2f, 0.3f, 0.9f),
        Quaternion(-0.0f, 0, 0, -1),
        Quaternion(0, 0, 0, 0),
        Quaternion(3, -4, 1e-3f, 0.5f),
    };
    const Vector3 scales[] = {Vector3::one(), Vector3(2, -1, 0.25f), Vector3(0, -0.0f, 1)};
    const Vector3 positions[] = {Vector3::zero(), Vector3(0.5f, -7, 1e4f), Vector3(-0.0f, 0, 0)};
    for (const Matrix4x4& parent : parents)
        for (const Quaternion& q : rotations)
            for (const Vector3& s : scales)
                for (const Vector3& p : positions) {
                    const Matrix4x4 fused = Matrix4x4::MultiplyAffineTRS(parent, p, q, s);
                    const Matrix4x4 twoSteps =
                        Matrix4x4::MultiplyAffine(parent, Matrix4x4::TRS(p, q, s));
                    // Compares bytes because a comparison of floats would let 0 pass for -0.
                    // ASSERT ends the test at the first mismatch, so one failing combination is
                    // printed instead of up to 162.
                    ASSERT_EQ(std::memcmp(fused.m, twoSteps.m, sizeof fused.m), 0)
                        << parent << q << s << p << "\n"
                        << fused << "\nis not\n"
                        << twoSteps;
                }
}

}  // namespace
}  // namespace engine
