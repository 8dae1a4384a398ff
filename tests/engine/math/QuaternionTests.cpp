/*
 * Checks the quaternion's axis conventions, its conversions to and from Euler angles and
 * axis-angle, its constructors from directions, and its interpolation. Expected values come from
 * hand-computed vectors or from a second way to build the same rotation. Two helpers do much of
 * the comparing: one measures the angle between two rotations, the other compares Euler angles
 * around the circle. The last two tests instead compare bytes, because there a faster path has to
 * give the same bits as the plain one.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/MathFormat.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Tighter than Quaternion's own == (about 0.16 degrees).
testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                      float toleranceDeg = 1e-3f) {
    // Going by angle lets q and -q, which are the same rotation, compare equal.
    const float angle = Quaternion::Angle(a, b);
    if (angle <= toleranceDeg) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " and " << b << " differ by " << angle << " degrees";
}

// Euler angles compared modulo 360, and each read-back angle in [0, 360).
testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected,
                                    float toleranceDeg = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // rejected too.
        if (!(actual[i] >= 0.0f && actual[i] < 360.0f)) {
            return testing::AssertionFailure() << actual << " has a component outside [0, 360)";
        }
        // DeltaAngle takes the short way round the circle, so 359.9995 and 0 differ by 0.0005. The
        // expected angle may lie outside [0, 360): 390 matches 30.
        if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > toleranceDeg) {
            return testing::AssertionFailure() << actual << " is not " << expected;
        }
    }
    return testing::AssertionSuccess();
}

TEST(Quaternion, RotationsFollowTheEngineAxes) {
    struct Case {
        Quaternion rotation;
        Vector3 input, expected;
    };
    // Sine and cosine of 30 degrees: a yaw of 30 takes forward, (0, 0, 1), to (0.5, 0, 0.866).
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    // The positive quarter turns follow one cycle: about x, up goes to forward; about y, forward
    // goes to right; about z, right goes to up. A sign error in one axis breaks its case.
    const Case cases[] = {
        {Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3(1, 0, 0)},  // yaw 90 is +x
        {Quaternion::Euler(0, 30, 0), Vector3::forward(), Vector3(s30, 0, c30)},
        {Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {Quaternion::AngleAxis(90, Vector3::right()), Vector3::up(), Vector3::forward()},
        {Quaternion::AngleAxis(90, Vector3::forward()), Vector3::right(), Vector3::up()},
        {Quaternion::Euler(30, 0, 0), Vector3::forward(),
         Vector3(0, -s30, c30)},  // pitch looks down
        {Quaternion::Euler(0, 0, 90), Vector3::up(), Vector3::left()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rotation * c.input, c.expected) << c.rotation << " * " << c.input;
    }
}

TEST(Quaternion, EulerRotatesAboutZThenXThenY) {
    const Vector3 angles[] = {{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {20, 130, -40}, {-75, 10, 200}};
    for (const Vector3& e : angles) {
        // The rightmost factor acts first, so this product rolls about z, then pitches about x,
        // then yaws about y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << e;
    }
    // a * b applies b first: pitch the nose down, then yaw (it stays down); yaw, then pitch about
    // world right (it stays right).
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_EQ(yaw * pitch * Vector3::forward(), Vector3::down());
    EXPECT_EQ(pitch * yaw * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, EulerAnglesInvertEuler) {
    struct Case {
        Vector3 input, expected;
    };
    // The angles (x, y, z) and (180 - x, y + 180, z + 180) describe one rotation, so the pitches
    // stay within 90 degrees of level, where the input itself can be expected back modulo 360.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 45, 60}, {330, 45, 60}},
        {{89, 10, 20}, {89, 10, 20}},  // next to the pole
        {{-89, 200, 350}, {271, 200, 350}},
        {{89.9f, 300, 5}, {89.9f, 300, 5}},
        {{45, -90, 180}, {45, 270, 180}},
        {{0, 359.99f, 0}, {0, 359.99f, 0}},
        {{-0.001f, 0, -0.001f}, {359.999f, 0, 359.999f}},
        {{80, 170, -170}, {80, 170, 190}},
        {{0, 720 + 15, 0}, {0, 15, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.input);
        const Vector3 e = q.eulerAngles();
        EXPECT_TRUE(SameAngles(e, c.expected, 2e-3f)) << "Euler" << c.input;
        // The angles may be right within tolerance and still lose the rotation near a pole, so the
        // way back is checked as well.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << "Euler" << c.input;
    }
}

TEST(Quaternion, StraightUpOrDownReadsZeroRoll) {
    // Take the yaw of a rotation (90 here) and look straight up with a yaw 65 less.
    const float yaw = Quaternion::LookRotation(Vector3::right()).eulerAngles().y;
    // The numbers below rest on this yaw: 90 - 65 = 25.
    ASSERT_NEAR(yaw, 90, 1e-3f);
    const Quaternion up = Quaternion::Euler(-90, yaw - 65, 0);
    EXPECT_TRUE(SameAngles(up.eulerAngles(), Vector3(270, 25, 0)));
    EXPECT_TRUE(SameRotation(up, Quaternion::Euler(-90, 25, 0)));

    // At the poles yaw and roll are one turn: the roll folds into the yaw.
    const Quaternion down = Quaternion::Euler(90, 30, 40);
    const Vector3 e = down.eulerAngles();
    EXPECT_TRUE(SameAngles(e, Vector3(90, 350, 0))) << e;
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), down));
    // Forward alone leaves the turn about the vertical open here, so the rotated up vector is
    // passed along to fix it.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e),
                             Quaternion::LookRotation(Vector3::down(), down * Vector3::up())));
}

TEST(Quaternion, AddingToTheReadBackYawTurnsAboutWorldUp) {
    // The pitches stay away from 90 degrees, because at the poles the read-back folds roll into
    // yaw.
    const Vector3 starts[] = {{0, 0, 0},      {0, 30, 0},     {0, 300, 0},   {20, 45, 0},
                              {-35, 120, 15}, {10, 300, -40}, {60, 200, 170}};
    const Quaternion quarterTurn = Quaternion::AngleAxis(90, Vector3::up());
    for (const Vector3& start : starts) {
        const Quaternion q = Quaternion::Euler(start);
        const Vector3 e = q.eulerAngles();
        // Yaw is the outermost factor of Euler, so adding 90 to it equals multiplying by a quarter
        // turn about world up on the left. A start yaw of 300 gives 390, which must read back as
        // 30.
        const Quaternion turned = Quaternion::Euler(e.x, e.y + 90, e.z);
        EXPECT_TRUE(SameRotation(turned, quarterTurn * q)) << start;
        EXPECT_TRUE(SameAngles(turned.eulerAngles(), Vector3(e.x, e.y + 90, e.z))) << start;
    }
}

TEST(Quaternion, RotateTowardsStepsExactlyAndNeverOvershoots) {
    const Quaternion from = Quaternion::Euler(10, 20, 30);
    const Quaternion to = Quaternion::Euler(-40, 150, 5);
    const float total = Quaternion::Angle(from, to);
    // Keeps the largest single step below, 45 degrees, well short of the target.
    ASSERT_GT(total, 100);

    // A step beyond the remaining angle lands on the target itself, bit for bit.
    const Quaternion landed = Quaternion::RotateTowards(from, to, 360);
    // Compares components because the == of Quaternion accepts a difference of a fraction of a
    // degree and would hide a result that is merely close.
    EXPECT_TRUE(landed.x == to.x && landed.y == to.y && landed.z == to.z && landed.w == to.w);

    // Small steps move exactly that far.
    for (const float step : {0.01f, 0.5f, 7.0f, 45.0f}) {
        const Quaternion moved = Quaternion::RotateTowards(from, to, step);
        EXPECT_NEAR(Quaternion::Angle(from, moved), step, 1e-3f) << step;
        // Together with the check above, this shows that the step stays on the direct arc: the
        // angle covered and the angle left add up to the total.
        EXPECT_NEAR(Quaternion::Angle(moved, to), total - step, 1e-3f) << step;
    }

    // Stepping repeatedly closes in monotonically and ends exactly on the target.
    Quaternion current = from;
    int steps = 0;
    float remaining = total;
    while (!(current.x == to.x && current.y == to.y && current.z == to.z && current.w == to.w)) {
        // Ends the loop if the target is not reached exactly. At 7 degrees a step, even 180
        // degrees takes no more than 26 steps.
        ASSERT_LT(++steps, 100);
        current = Quaternion::RotateTowards(current, to, 7);
        const float now = Quaternion::Angle(current, to);
        EXPECT_LE(now, remaining);
        remaining = now;
    }
    // The last step may be shorter than 7 degrees but still counts as one, hence the rounding up.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 7)));

    // A negative step turns away, but never past the opposite rotation.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -10), to), total + 10, 1e-3f);
    // The largest angle between two rotations is 180 degrees, so a step of -500 has to stop there
    // instead of coming round to the target again.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -500), to), 180, 1e-3f);
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUp) {
    EXPECT_TRUE(
        SameAngles(Quaternion::LookRotation(Vector3(1, 0, 0)).eulerAngles(), Vector3(0, 90, 0)));
    // Looking down is a positive pitch.
    EXPECT_TRUE(
        SameAngles(Quaternion::LookRotation(Vector3(0, -1, 1)).eulerAngles(), Vector3(45, 0, 0)));
    // A zero vector gives no direction to look in, and the result is the identity.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));

    struct Case {
        Vector3 forward, up;
    };
    // The later cases take away the usual way of finding a sideways axis, since the cross product
    // of up and forward is zero when they are parallel or when up is zero.
    const Case cases[] = {
        {{3, -2, 5}, Vector3::up()},  {{0, 0, -1}, Vector3::up()},
        {{1, 1, 0}, {0, 0, 1}},       {{0, 1, 0}, Vector3::up()},  // parallel to up
        {{0, -4, 0}, Vector3::up()},                               // anti-parallel
        {{1, 0, 0}, Vector3::zero()},                              // no up at all
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // Has to hold for the degenerate cases too, where a division by a zero length would show
        // up as NaN.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f) << c.forward;
        EXPECT_EQ(q * Vector3::forward(), c.forward.normalized()) << c.forward;
        // The local up is the part of `up` perpendicular to forward, when there is one.
        const Vector3 wantedUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
        // The projection is zero when up is parallel to forward or is itself zero. Roll is then
        // free, and the test asks nothing more of it.
        if (wantedUp != Vector3::zero()) {
            EXPECT_EQ(q * Vector3::up(), wantedUp) << c.forward;
        }
    }
}

TEST(Quaternion, FromToRotationTakesTheShortestArc) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // Lengths differ on purpose, as the result may depend on direction alone. For opposite vectors
    // many axes give a half turn, so those cases check where the vector lands and the angle, not
    // the axis.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1), Vector3::Angle({1, 2, 3}, {-2, 0.5f, 1})},
        {Vector3::forward(), Vector3::back(), 180},
        {Vector3::up(), Vector3::down() * 3, 180},
        {Vector3(1, 1, 0), Vector3(-2, -2, 0), 180},
        {Vector3::right(), Vector3::right() * 2, 0},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_EQ(q * c.from.normalized(), c.to.normalized()) << c.from << " -> " << c.to;
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), c.angle, 1e-3f) << c.from;
    }
    // Turning forward round onto back is a yaw, not a somersault.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(),
              Vector3::up());
    // With no direction to start from there is no arc, and the result is the identity.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()),
                             Quaternion::identity()));
}

TEST(Quaternion, AngleAndEqualityTreatNegatedQuaternionsAsTheSame) {
    const Quaternion q = Quaternion::Euler(12, 34, 56);
    const Quaternion negated = -q;
    EXPECT_NEAR(Quaternion::Angle(q, q), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0, 1e-4f);
    EXPECT_TRUE(q == negated);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 30, 0)), 30, 1e-4f);
    // A turn this small tests precision: the cosine of half of it differs from 1 by about 4e-9,
    // which a float near 1 cannot hold, so an arc cosine of the dot product would give 0.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(0.01f, Vector3::up()) * q), 0.01f,
                1e-5f);
    // A yaw of 270 is 90 degrees the other way, and Angle reports the shorter turn.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90, 1e-4f);
    // These two lines bracket the tolerance of ==: 1 degree is a different rotation, 0.05 degrees
    // is not.
    EXPECT_FALSE(q == Quaternion::AngleAxis(1, Vector3::up()) * q);
    EXPECT_TRUE(q == Quaternion::AngleAxis(0.05f, Vector3::up()) * q);
}

TEST(Quaternion, InterpolationFollowsTheShorterArc) {
    const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // A fraction of 0.2 of the 90 degree turn is 18 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.2f), Quaternion::Euler(0, 18, 0)));
    // Slerp limits t to the range 0 to 1, so 2 gives b; the unclamped version goes on to twice the
    // turn, 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
    // Lerp is compared halfway, where by symmetry a normalised straight blend gives the same
    // rotation as Slerp.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1), a));
    // The same target given as -q still takes the short way.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, -b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, -b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // From 350 to 10 degrees of yaw is a 20 degree turn through 0.
    EXPECT_TRUE(SameRotation(
        Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.25f),
        Quaternion::Euler(0, 355, 0)));
}

TEST(Quaternion, InverseAndAngleAxisRoundTrip) {
    const Quaternion q = Quaternion::Euler(25, -60, 110);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    const Vector3 v(1, -2, 0.5f);
    EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v);

    struct Case {
        float angle;
        Vector3 axis;
    };
    const Case cases[] = {
        {270, Vector3::up()}, {40, Vector3(1, 2, 3).normalized()}, {180, Vector3::right()}};
    for (const Case& c : cases) {
        float angle = 0;
        Vector3 axis;
        // The axis is scaled by 4 to show that its length does not matter, and the unit axis must
        // come back. The 270 degree case has to stay 270 about the same axis, not turn into 90
        // about the opposite one.
        Quaternion::AngleAxis(c.angle, c.axis * 4).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_EQ(axis, c.axis);
    }
    // Starts at 1 so that the 0 expected below must have been written by the call.
    float angle = 1;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    // The identity has no axis of its own, so right is given instead of a zero vector.
    EXPECT_EQ(axis, Vector3::right());
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity()));
}

}  // namespace
TEST(Quaternion, APlannedSlerpIsTheSlerpToTheBit) {
    // Keys of animation curves: far apart, nearly equal (the straight blend), on opposite sides
    // (the short way round), not quite of unit length.
    const Quaternion pairs[][2] = {
        {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-40, 170, 5)},
        {Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 30.00001f, 0)},
        {Quaternion(0, 0, 0, 1), Quaternion(0, 0.1f, 0, -0.995f)},
        {Quaternion(0.1f, 0.2f, 0.3f, 0.9f), Quaternion(-0.5f, 0.5f, 0.5f, 0.6f)},
    };
    for (const auto& pair : pairs) {
        // The plan is made once for a pair and serves many values of t; it has to be used with the
        // same two quaternions in the same order.
        const Quaternion::SlerpPlan plan = Quaternion::PlanSlerp(pair[0], pair[1]);
        // Values outside 0 to 1 are included because neither function clamps t.
        for (const float t : {0.0f, 0.25f, 0.5f, 0.9999f, 1.0f, 1.5f, -0.5f}) {
            const Quaternion direct = Quaternion::SlerpUnclamped(pair[0], pair[1], t);
            const Quaternion planned = Quaternion::SlerpPlanned(plan, pair[0], pair[1], t);
            EXPECT_EQ(std::memcmp(&direct, &planned, sizeof direct), 0) << pair[0] << " t " << t;
        }
    }
}

TEST(Quaternion, NormalizedIsTheDivisionByTheLengthToTheBit) {
    // The quick return for a squared length of exactly 1 must give what the square root and the
    // divisions give: checked on quaternions of any length and on ones normalised once, twice and
    // three times (as poses are on their way from a clip into a transform), signed zeros included.
    auto longWay = [](const Quaternion& q) {
        const float length = std::sqrt(Quaternion::Dot(q, q));
        // Below this length the direction is taken as lost, and the identity stands in for it.
        if (length < 1e-15f) return Quaternion::identity();
        return Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
    };
    // Counts inputs whose squared length is exactly 1. For those the root is 1 and dividing by 1
    // keeps the bits, -0 included, so returning the input unchanged is correct.
    int quick = 0;
    for (int i = 0; i < 2000; ++i) {
        Quaternion q(std::sin(i * 1.3f), std::cos(i * 0.7f) * 2, std::sin(i * 0.11f) * 0.5f,
                     i % 7 == 0 ? -0.0f : std::cos(i * 2.9f));
        // Pass 0 takes the raw quaternion and each later pass the previous result, which is how
        // inputs of almost or exactly unit length arise.
        for (int pass = 0; pass < 4; ++pass) {
            const Quaternion got = q.normalized(), want = longWay(q);
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << q << " pass " << pass;
            if (Quaternion::Dot(q, q) == 1.0f) ++quick;
            q = got;
        }
    }
    EXPECT_GT(quick, 0);  // the quick return was taken
    // The square of 1e-20 is about 1e-40, tiny but not zero in a float, so this tests the length
    // limit and not just a length of zero.
    const Quaternion zero(0, 0, 0, 0), tiny(1e-20f, 0, 0, 0);
    EXPECT_EQ(zero.normalized(), Quaternion::identity());
    EXPECT_EQ(tiny.normalized(), Quaternion::identity());
}

}  // namespace engine
