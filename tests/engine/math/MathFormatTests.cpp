/*
 * Pins the text form of the math types, which failure messages in the other math tests rely on,
 * for both ToString and stream output.
 */
#include "engine/math/MathFormat.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

TEST(MathFormat, PrintsTwoDecimalsWithoutNegativeZero) {
    EXPECT_EQ(ToString(Vector3(1, -2.5f, 0.126f)), "(1.00, -2.50, 0.13)");
    // Plain two-decimal formatting would print "-0.00" for the first two components.
    EXPECT_EQ(ToString(Vector3(-0.001f, -0.0f, 0)), "(0.00, 0.00, 0.00)");
    EXPECT_EQ(ToString(Vector2(3, 4)), "(3.00, 4.00)");
    EXPECT_EQ(ToString(Vector4(1, 2, 3, 4)), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(ToString(Quaternion::identity()), "(0.00, 0.00, 0.00, 1.00)");
    EXPECT_EQ(ToString(Color(1, 0.5f, 0.25f)), "(1.00, 0.50, 0.25, 1.00)");
    // Bytes must print as numbers, not as characters.
    EXPECT_EQ(ToString(Color32(255, 0, 7, 128)), "(255, 0, 7, 128)");

    std::ostringstream out;
    out << Vector3::up() << " " << Quaternion::identity() << " " << Color::red();
    EXPECT_EQ(out.str(), "(0.00, 1.00, 0.00) (0.00, 0.00, 0.00, 1.00) (1.00, 0.00, 0.00, 1.00)");
}

}  // namespace
}  // namespace engine
