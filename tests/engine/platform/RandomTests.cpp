/*
 * Pins the outputs of the seeded generator and checks the limits of its integer and float ranges.
 * The generator is shared static state, so each test seeds it before drawing, and the number and
 * order of draws decide what comes next.
 */
#include "engine/platform/Random.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Pinned outputs: a change of generator or mapping breaks every recorded play-test and seeded run,
// so it must show up here.
TEST(RandomTest, AFixedSeedGivesTheSameNumbersEverywhere) {
    Random::InitState(12345);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
    // Continues the sequence after the eight integers, so adding, removing or moving a draw
    // changes the values expected below.
    const float v = Random::value();
    const float f = Random::Range(-1.5f, 2.5f);
    // The width here is 2^32 - 1, which does not fit in an int.
    const int wide = Random::Range(INT_MIN, INT_MAX);

    EXPECT_EQ(ints, (std::vector<int>{90, 81, 85, 53, 84, 37, 10, 58}));
    EXPECT_FLOAT_EQ(v, 0.567725062f);
    EXPECT_FLOAT_EQ(f, 0.628311872f);
    EXPECT_EQ(wide, 410361373);

    Random::InitState(12345);
    EXPECT_EQ(Random::Range(0, 100), ints[0]);

    Random::InitState(0);
    EXPECT_EQ(Random::Range(0, 1000), 44);
}

TEST(RandomTest, IntegerRangesStayInsideAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    // The maximum is exclusive: {-5, -2} allows -5, -4 and -3. The pairs at INT_MAX and INT_MIN
    // would expose overflow at the edges.
    for (const Case c : {Case{0, 1}, Case{0, 6}, Case{-5, -2}, Case{-3, 3},
                         Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        Random::InitState(7);
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            seen.insert(r);
        }
        // The count of distinct values must equal the width, so {0, 6} needs all six within 500
        // draws.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
    }

    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        const int r = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(r, INT_MAX);
    }
}

TEST(RandomTest, AnEmptyIntegerRangeReturnsItsMinimumWithoutDrawing) {
    Random::InitState(99);
    const int expected = Random::Range(0, 1000);

    Random::InitState(99);
    // None of these three calls may use up a number; otherwise the last draw would come later in
    // the sequence than the one stored in expected.
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::Range(9, 3), 9);
    EXPECT_EQ(Random::Range(-2, -8), -2);
    EXPECT_EQ(Random::Range(0, 1000), expected);
}

TEST(RandomTest, FloatRangesIncludeTheirEndsInEitherOrder) {
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        // 1 is allowed here, unlike the excluded maximum of integer ranges.
        ASSERT_LE(v, 1.0f);
        const float up = Random::Range(-3.0f, -1.0f);
        ASSERT_GE(up, -3.0f);
        ASSERT_LE(up, -1.0f);
        // Swapped ends are accepted and cover the same span, whereas a swapped integer range
        // returns its first argument.
        const float down = Random::Range(5.0f, -5.0f);
        ASSERT_GE(down, -5.0f);
        ASSERT_LE(down, 5.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace engine
