/*
 * Checks the ends and the clamping of the easing curves by stepping through the enum, and values
 * inside the range for selected curves.
 */
#include <gtest/gtest.h>

#include "engine/anim/Easing.h"

namespace engine {
namespace {

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on consecutive enum values from Linear to InOutBounce. A curve added after
    // InOutBounce needs a new upper bound here.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 1.0f), 1.0f, 1e-5f);
        // Outside [0, 1] the time is clamped, so a late frame never overshoots the end.
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 1.5f), 1.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(Ease(e), -0.5f), 0.0f, 1e-5f);
    }
}

TEST(EasingTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InOutQuad at 0.25 is 2 × 0.25² = 0.125. OutBounce first touches 1 at t = 1/2.75. OutBack
    // mirrors InBack: 1 + 0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below 0 before it starts
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

}  // namespace
}  // namespace engine
