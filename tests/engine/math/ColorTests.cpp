/*
 * Checks colour conversion to and from HSV and bytes, interpolation and arithmetic. Channels are
 * floats that may leave the range 0 to 1; clamping happens in the conversion to bytes and not in
 * the operators.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathFormat.h"

namespace engine {
namespace {

TEST(Color, HsvRoundTrips) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn. For (0.2, 0.4, 0.3) the largest channel is green and the
    // spread is 0.2, so h = (2 + (0.3 - 0.2) / 0.2) / 6 = 2.5 / 6 and s = 0.2 / 0.4 = 0.5. Greys
    // have no hue and report 0.
    const Case cases[] = {
        {Color::red(), 0, 1, 1},
        {Color::green(), 1.0f / 3, 1, 1},
        {Color::blue(), 2.0f / 3, 1, 1},
        {Color::magenta(), 5.0f / 6, 1, 1},
        {Color(0.5f, 0.25f, 0), 1.0f / 12, 1, 0.5f},
        {Color(0.2f, 0.4f, 0.3f), 2.5f / 6, 0.5f, 0.4f},
        {Color(0.9f, 0.1f, 0.5f), 0.9166667f, 0.8888889f, 0.9f},
        {Color::gray(), 0, 0, 0.5f},
        {Color::black(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 exposes an output that is never written, since 0 is a valid result.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f) << c.rgb;
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f) << c.rgb;
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f) << c.rgb;
        EXPECT_EQ(back.a, 1);
    }
    EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red());  // hue wraps
    EXPECT_EQ(Color::HSVToRGB(0.5f, 0, 0.25f), Color(0.25f, 0.25f, 0.25f));
}

TEST(Color, ConvertsToAndFromBytesWithRounding) {
    const Color32 bytes = Color(1, 0.5f, 0.2f, 0.25f);
    // 0.5 * 255 = 127.5 goes up to 128, and 0.25 * 255 = 63.75 goes to 64.
    EXPECT_EQ(bytes, Color32(255, 128, 51, 64));
    EXPECT_EQ(Color32(Color(1.5f, -0.5f, 0, 1)), Color32(255, 0, 0, 255));  // clamped
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1, 0, 0.2f, 1));
    // No byte value may drift on the way through float and back.
    for (int i = 0; i < 256; ++i) {
        const auto byte = static_cast<std::uint8_t>(i);
        EXPECT_EQ(Color32(Color(Color32(byte, byte, byte, byte))).r, byte);
    }
}

TEST(Color, LerpEndsExactlyOnTheTarget) {
    const Color a(0.1f, 0.3f, 0.7f, 0.9f), b(0.7f, 0.2f, 0.15f, 0.35f);
    EXPECT_EQ(Color::Lerp(a, b, 1), b);  // == is exact
    EXPECT_EQ(Color::Lerp(a, b, 0), a);
    EXPECT_EQ(Color::Lerp(a, b, 4), b);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(0.5f, 0.5f, 0.5f, 0.5f), 2),
              Color::white());
}

TEST(Color, ArithmeticAndSummaries) {
    EXPECT_EQ(Color().a, 1);
    EXPECT_EQ(Color::grey(), Color::gray());
    // Alpha is added like the other channels, hence 2.
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 0, 1), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1);
    EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
    // The alpha of 5 is left out of the maximum.
    EXPECT_EQ(Color(0.2f, 0.9f, 0.4f, 5).maxColorComponent(), 0.9f);
}

}  // namespace
}  // namespace engine
