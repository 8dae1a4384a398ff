/*
 * Checks vector arithmetic, comparison, angles, projection and conversion against values worked
 * out by hand. The tests stand alone and share no changing state. Many results are compared with
 * the vectors' own ==, which accepts a small distance, so the equality test at the top underpins
 * the rest. Where an exact result matters, single components are compared instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/MathFormat.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

// Offsets from a base point, with whether they still count as equal (squared distance below
// 9.99999944e-11, i.e. about 1e-5 apart). The base components are small powers of two so that
// adding an offset rounds it by far less than the margins here.
struct EqualityCase {
    float dx, dy;
    bool equal;
};
constexpr EqualityCase kEqualityCases[] = {
    {0, 0, true},
    {9.99e-6f, 0, true},    // just inside
    {1.001e-5f, 0, false},  // just outside
    {0, -1.001e-5f, false},
    {7.0e-6f, 7.0e-6f, true},   // 9.8e-11 along a diagonal
    {7.1e-6f, 7.1e-6f, false},  // 1.008e-10
};

TEST(Vector, EqualityToleranceIsTheSameForEveryDimension) {
    const Vector2 a2(0.0625f, -0.125f);
    const Vector3 a3(0.0625f, -0.125f, 0.03125f);
    const Vector4 a4(0.0625f, -0.125f, 0.03125f, 0.25f);
    // Each offset goes into x and y, then into y and z, so a comparison that skips one of these
    // fails. For 7.1e-6 twice, each component alone is within 1e-5, but the squares sum to
    // 1.008e-10 and the vectors must differ.
    for (const EqualityCase& c : kEqualityCases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
        EXPECT_EQ(a2 == a2 + Vector2(c.dx, c.dy), c.equal);
        EXPECT_EQ(a3 == a3 + Vector3(c.dx, c.dy, 0), c.equal);
        EXPECT_EQ(a3 == a3 + Vector3(0, c.dx, c.dy), c.equal);
        EXPECT_EQ(a4 == a4 + Vector4(0, c.dx, c.dy, 0), c.equal);
        EXPECT_EQ(a3 != a3 + Vector3(c.dx, c.dy, 0), !c.equal);
    }
}

TEST(Vector, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // Swapping the operands flips the sign, so the pair from the first check now gives the
    // opposite axis.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
}

TEST(Vector, NormalizedIsZeroForVectorsShorterThan1e5) {
    // 9e-6 is below the cutoff, so the result is zero; dividing by the length would give a unit
    // vector.
    EXPECT_EQ(Vector3(9e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(2e-5f, 0, 0).normalized(), Vector3::right());
    EXPECT_EQ(Vector3(3, 0, -4).normalized(), Vector3(0.6f, 0, -0.8f));
    EXPECT_FLOAT_EQ(Vector3(3, 0, -4).magnitude(), 5);
    EXPECT_EQ(Vector2(9e-6f, 0).normalized(), Vector2::zero());
    EXPECT_EQ(Vector4(0, 0, 0, 2).normalized(), Vector4(0, 0, 0, 1));
    Vector3 v(0, 10, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3::up());
}

TEST(Vector, AnglesAreUnsignedDegreesAndSignedAboutAnAxis) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3(0, 0, -3)), 180);
    // A zero vector has no direction; the angle is 0 rather than NaN, which would fail this
    // comparison.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0);
    // Tiny angles stay accurate (acos of the dot product would read 0 here).
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1e-4f, 0)), 0.0057296f, 1e-6f);
    // The sign is positive when the cross product of the first two vectors points along the axis,
    // and negative when it points against it.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2(-1, 1)), 135);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::down()), -90);
}

TEST(Vector, ProjectionsAndReflection) {
    const Vector3 v(2, 3, 4);
    // The length of the vector projected onto cancels out: 15 / 25 * 5 = 3.
    EXPECT_EQ(Vector3::Project(v, Vector3::up() * 5), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(2, 0, 4));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    // The dot product with the normal is -1, so twice the normal is added and y goes from -1 to 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(4, 0, -4));
    EXPECT_EQ(Vector3::Min(v, Vector3(5, -1, 4)), Vector3(2, -1, 4));
    EXPECT_EQ(Vector3::Max(v, Vector3(5, -1, 4)), Vector3(5, 3, 4));
}

TEST(Vector, MovementNeverOvershoots) {
    const Vector3 target(3, 0, 4);
    // The target is 5 away, so a step of 2 covers two fifths of each component.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 2), Vector3(1.2f, 0, 1.6f));
    const Vector3 landed = Vector3::MoveTowards(Vector3::zero(), target, 10);
    // Components are compared exactly, since == would also accept a landing slightly off the
    // target.
    EXPECT_TRUE(landed.x == target.x && landed.y == target.y && landed.z == target.z);
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), target, 2), target);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), target, 2), target * 2);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0, 1), 5), Vector2(0, 1));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::zero(), target), 5);
}

TEST(Vector, ArithmeticAndIndexing) {
    Vector3 v(1, 2, 3);
    v += Vector3(1, 1, 1);
    v *= 2;
    EXPECT_EQ(v, Vector3(4, 6, 8));
    EXPECT_EQ(-v / 2, Vector3(-2, -3, -4));
    EXPECT_EQ(0.5f * v - Vector3::one(), Vector3(1, 2, 3));
    EXPECT_EQ(Vector2(2, 3) * Vector2(4, -1), Vector2(8, -3));  // component-wise
    // The index operator gives access to the component itself, so this write must show up in z.
    v[2] = 9;
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v.z, 9);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
}

TEST(Vector, ConversionsBetweenDimensions) {
    // Copy initialisation compiles only while the conversion is implicit. Growing fills the new
    // components with 0, w included, and shrinking drops the last ones.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(fromTwo, Vector3(1, 2, 0));
    const Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_EQ(fromThree, Vector2(1, 2));
    const Vector4 fromThreeToFour = Vector3(1, 2, 3);
    EXPECT_EQ(fromThreeToFour, Vector4(1, 2, 3, 0));
    const Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_EQ(fromFour, Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine
