/*
 * Checks the scalar helpers that the rest of the math rests on, chiefly where a plain formula goes
 * wrong: ties in rounding, int overflow, angle wrap-around, float rounding at the end of a range,
 * and division by an empty range. Exact comparison is used where the result must be exact, and a
 * tolerant one elsewhere.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>

namespace engine {
namespace {

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        float expected;
    };
    const Case cases[] = {
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-2.5f, -2.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {-1.5f, -2.0f},
        {2.4f, 2.0f},
        {2.6f, 3.0f},
        {-2.6f, -3.0f},
        // The largest float below 0.5: adding 0.5 and flooring would round it up to 1.
        {0.49999997f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.value), c.expected) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.expected)) << c.value;
    }
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    // 3e9 lies beyond the int range of about ±2.147e9, and casting such a float directly is
    // undefined behaviour in C++. NaN has no nearest int and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // The result lies above -180 and up to 180 inclusive, so an exact half turn is reported as
    // +180, even from -90 to 90. Going from 0 to 540 drops one full turn first.
    const Case cases[] = {
        {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {0, 540, 180}, {720, 0, 0},   {-90, 90, 180},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta)
            << c.current << " -> " << c.target;
    }
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);  // lands on the target as given
    // The short way from 350 to 10 is +20, so halfway is 360. The result is not wrapped back into
    // 0 to 360.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2), 370);  // t is clamped to 1
}

TEST(Mathf, RepeatStaysInsideTheHalfOpenRange) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);
    EXPECT_EQ(Mathf::Repeat(360, 360), 0);
    // 360 - 1e-5 rounds to 360 in float; the result must still be below 360.
    const float r = Mathf::Repeat(-1e-5f, 360);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 360);
    // The value climbs to 2 and falls back with a period of 4: 3 is one past the top, 5 is one
    // into the next climb, and -1 mirrors to 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 2), 1);
}

TEST(Mathf, InterpolationIsExactAtTheEndsAndClamped) {
    EXPECT_EQ(Mathf::Lerp(0.1f, 0.7f, 1), 0.7f);
    EXPECT_EQ(Mathf::Lerp(0.1f, 0.7f, 0), 0.1f);
    EXPECT_EQ(Mathf::Lerp(0.1f, 0.7f, 3), 0.7f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    // An empty range would divide by zero, so it yields 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    // 3t² - 2t³ at 0.25 is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1);  // no overshoot
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
}

TEST(Mathf, SmallHelpers) {
    // Zero counts as positive, so the sign is never 0.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1);
    EXPECT_TRUE(Mathf::Approximately(1, 1 + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0, 0));
    // Mixed literals take the type of the clamped value instead of being ambiguous.
    EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp01(-2), 0);
    EXPECT_EQ(Mathf::Min(1.5f, 2), 1.5f);
    EXPECT_EQ(Mathf::Max(-3, 2), 2);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
}

}  // namespace
}  // namespace engine
