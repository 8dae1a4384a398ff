// The touch areas driven by real pointer events through the event system: where a press puts the
// ring and the target, how drags, releases, damping and the half-plane shape the published stick,
// and which fingers the stick listens to. The record is centred on the area with a radius of 100
// unless a case says otherwise.

#include <cmath>

#include "engine/core/ObjectLifetime.h"
#include "input/SingleAxisGestureDetection.h"
#include "input/TwoAxisGestureDetection.h"
#include "tests/input/JoystickFixture.h"

namespace {

using engine::Vector2;
using joystick_test::JoystickFixture;
using OrvoGames::Internal::VirtualInput::JoystickInput;
using OrvoGames::Internal::VirtualInput::SingleAxisGestureDetection;
using OrvoGames::Internal::VirtualInput::TwoAxisGestureDetection;

struct PressCase {
    const char* name;
    bool floating;
    Vector2 press;
    Vector2 centre;
    Vector2 target;
};

class Press : public JoystickFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Press, PlacesTheRingAndAimsTheStick) {
    const PressCase& c = GetParam();
    SetRecord(-1);
    auto* stick = AddDetector<TwoAxisGestureDetection>(
        [&](TwoAxisGestureDetection& d) { d.floating = c.floating; });
    Down(c.press);
    const JoystickInput r = Record();
    EXPECT_TRUE(r.active);
    EXPECT_VEC2_NEAR(r.positionInRect, c.centre.x, c.centre.y);
    EXPECT_VEC2_NEAR(stick->targetJoystickValue(), c.target.x, c.target.y);
    // Damping 0: the published stick is at the target in the frame of the press.
    EXPECT_VEC2_NEAR(r.joystick, c.target.x, c.target.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Press,
    ::testing::Values(PressCase{"OnTheCentre", false, {0, 0}, {0, 0}, {0, 0}},
                      PressCase{"TwoRadiiRight", false, {200, 0}, {0, 0}, {1, 0}},
                      PressCase{"HalfARadiusDown", false, {0, -50}, {0, 0}, {0, -0.5f}},
                      PressCase{"FloatingOutside", true, {250, -120}, {250, -120}, {0, 0}},
                      PressCase{"FloatingInside", true, {60, 0}, {0, 0}, {0.6f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickFixture, DynamicRingFollowsAFingerThatLeavesIt) {
    SetRecord(-1);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection& d) { d.dynamic = true; });
    Down({0, 0});
    Move({150, 0});
    Move({300, 0});  // three radii right of the centre
    JoystickInput r = Record();
    EXPECT_VEC2_NEAR(r.positionInRect, 200, 0);
    EXPECT_VEC2_NEAR(r.joystick, 1, 0);
    Move({300, 100});  // the finger stays on the ring's edge as it swings
    r = Record();
    EXPECT_NEAR((Vector2(300, 100) - r.positionInRect).magnitude(), kRadius, 1e-3f);
    EXPECT_NEAR(r.joystick.magnitude(), 1, 1e-4f);
}

TEST_F(JoystickFixture, WithoutDynamicTheRingStaysAndTheStickIsCapped) {
    SetRecord(-1);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection&) {});
    Down({0, 0});
    Move({300, 300});
    const JoystickInput r = Record();
    EXPECT_VEC2_NEAR(r.positionInRect, 0, 0);
    EXPECT_VEC2_NEAR(r.joystick, std::sqrt(0.5f), std::sqrt(0.5f));
}

TEST_F(JoystickFixture, ReleaseKeepsTheStickUnlessAutoReset) {
    for (bool autoReset : {false, true}) {
        SCOPED_TRACE(autoReset ? "autoReset" : "no autoReset");
        SetRecord(-1);
        auto* stick = AddDetector<TwoAxisGestureDetection>(
            [&](TwoAxisGestureDetection& d) { d.autoReset = autoReset; });
        Down({200, 0});
        Up({200, 0});
        JoystickInput r = Record();
        EXPECT_FALSE(r.active);
        if (autoReset)
            EXPECT_VEC2_NEAR(r.joystick, 0, 0);
        else
            EXPECT_VEC2_NEAR(r.joystick, 1, 0);  // the player keeps walking
        // Moving the pointer after the release steers nothing.
        Move({0, 200});
        engine_->RunFrames(3);
        EXPECT_VEC2_NEAR(Record().joystick, autoReset ? 0 : 1, 0);
        engine::DestroyImmediate(stick);
    }
}

struct HalfPlaneCase {
    const char* name;
    float orientation;
    Vector2 drag;
    Vector2 stick;
};

class HalfPlane : public JoystickFixture, public ::testing::WithParamInterface<HalfPlaneCase> {};

TEST_P(HalfPlane, KeepsTheStickOnTheAxisRightSide) {
    const HalfPlaneCase& c = GetParam();
    SetRecord(c.orientation);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection&) {});
    Down({0, 0});
    Move(c.drag);
    engine_->RunFrames(2);
    EXPECT_VEC2_NEAR(Record().joystick, c.stick.x, c.stick.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, HalfPlane,
                         ::testing::Values(HalfPlaneCase{"FreeUp", -1, {0, 100}, {0, 1}},
                                           HalfPlaneCase{"Angle0Up", 0, {0, 100}, {0, 0}},
                                           HalfPlaneCase{"Angle0UpRight", 0, {60, 80}, {0.6f, 0}},
                                           HalfPlaneCase{"Angle0Down", 0, {0, -100}, {0, -1}},
                                           HalfPlaneCase{"Angle90Left", 90, {-100, 0}, {0, 0}},
                                           HalfPlaneCase{"Angle90Right", 90, {100, 0}, {1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickFixture, DampingEasesAShareOfTheRemainingDistancePerFrame) {
    SetRecord(-1);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection& d) { d.damping = 0.8f; });
    Down({100, 0});  // target (1, 0); the press's frame takes the first step
    float expected = 0.2f;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_NEAR(Record().joystick.x, expected, 1e-5f) << "frame " << frame;
        engine_->Tick();
        expected += (1 - expected) * 0.2f;
    }
    // Damping 1 never moves.
    auto* stick = area_->GetComponent<TwoAxisGestureDetection>();
    stick->damping = 1;
    const float held = Record().joystick.x;
    Move({-100, 0});
    engine_->RunFrames(3);
    EXPECT_EQ(Record().joystick.x, held);
}

TEST_F(JoystickFixture, AStickWithin0_00001OfItsTargetSkipsTheHalfPlaneToo) {
    SetRecord(-1);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection&) {});
    Down({0, 100});
    ASSERT_NEAR(Record().joystick.y, 1, 1e-6f);
    // The axis becomes 0 while the stick points up: arrived, so it is left as it is...
    JoystickInput r = Record();
    r.orientationAngle = 0;
    r.joystick = Vector2(0, 1 - 5e-6f);
    data_->SetValue(r);
    engine_->Tick();
    EXPECT_NEAR(Record().joystick.y, 1 - 5e-6f, 1e-7f);
    // ...while a stick still on its way is pressed onto the axis.
    r.joystick = Vector2(0, 0.9f);
    data_->SetValue(r);
    engine_->Tick();
    EXPECT_VEC2_NEAR(Record().joystick, 0, 0);
}

TEST_F(JoystickFixture, OnlyTheFingerThatPressedSteers) {
    SetRecord(-1);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection& d) { d.autoReset = true; });
    Down({100, 0}, 1);
    Down({-100, 0}, 2);  // a second finger on the area changes nothing
    Move({0, -100}, 2);
    Up({0, -100}, 2);
    JoystickInput r = Record();
    EXPECT_TRUE(r.active);
    EXPECT_VEC2_NEAR(r.joystick, 1, 0);
    Move({0, 100}, 1);
    EXPECT_VEC2_NEAR(Record().joystick, 0, 1);
    Up({0, 100}, 1);
    EXPECT_FALSE(Record().active);
    EXPECT_VEC2_NEAR(Record().joystick, 0, 0);
}

TEST_F(JoystickFixture, DisablingTheAreaWhilePressedReleasesTheStick) {
    SetRecord(-1);
    auto* stick = AddDetector<TwoAxisGestureDetection>(
        [](TwoAxisGestureDetection& d) { d.autoReset = true; });
    Down({100, 0});
    stick->SetEnabled(false);
    EXPECT_FALSE(Record().active);
    EXPECT_VEC2_NEAR(stick->targetJoystickValue(), 0, 0);
}

TEST_F(JoystickFixture, AZeroRadiusLeavesTheStickAtRestInsteadOfNotANumber) {
    SetRecord(-1, 0);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection& d) { d.useDelta = true; });
    Down({50, 0});
    Move({80, 30});
    engine_->Tick();
    const JoystickInput r = Record();
    EXPECT_TRUE(r.active);
    EXPECT_VEC2_NEAR(r.joystick, 0, 0);
}

TEST_F(JoystickFixture, DeltaSteeringAddsTheMovementToTheTarget) {
    SetRecord(-1);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection& d) { d.useDelta = true; });
    Down({300, 300});  // wherever the finger lands, the stick starts at rest
    EXPECT_VEC2_NEAR(Record().joystick, 0, 0);
    Move({330, 300});
    Move({330, 260});
    EXPECT_VEC2_NEAR(Record().joystick, 0.3f, -0.4f);
    Move({530, 260});  // capped at one radius
    EXPECT_NEAR(Record().joystick.magnitude(), 1, 1e-4f);
}

TEST_F(JoystickFixture, SingleAxisStickMovesAlongItsAxisOnly) {
    SetRecord(90);  // a vertical axis
    auto* stick = AddDetector<SingleAxisGestureDetection>([](SingleAxisGestureDetection&) {});
    Down({40, 50});
    EXPECT_VEC2_NEAR(Record().joystick, 0, 0.5f);
    Move({-80, -300});  // no half-plane: down is allowed, and capped
    EXPECT_VEC2_NEAR(Record().joystick, 0, -1);
    Up({-80, -300});
    EXPECT_FALSE(Record().active);
    EXPECT_VEC2_NEAR(stick->targetJoystickValue(), 0, -1);  // no autoReset

    EXPECT_VEC2_NEAR(SingleAxisGestureDetection::ComputeAxis({30, 40}, {0, 0}, 100, 0), 0.3f, 0);
    EXPECT_VEC2_NEAR(SingleAxisGestureDetection::ComputeAxis({10, 10}, {0, 0}, 10, 45),
                     std::sqrt(0.5f), std::sqrt(0.5f));
}

}  // namespace
