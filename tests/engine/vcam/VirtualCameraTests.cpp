/*
 * Checks the numbers a virtual camera produces: the stepping of its orbital axis, the offset from
 * its target, its aim, damping and forced placement. Most tests build a target and a camera with
 * the fixture helpers, tick the engine and read the camera's transform, because the state is
 * computed during a frame. The last test adds a script and a brain to pin down the order of work
 * inside one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/vcam/OrbitalAxis.h"
#include "tests/engine/vcam/VcamFixture.h"

using namespace vcam_test;
using engine::CameraBinding;
using engine::CameraBody;
using engine::OrbitalAxis;
using engine::Quaternion;
using engine::Vector3;

TEST(OrbitalAxisTest, StepWrapsOrClampsIntoItsRange) {
    struct Case {
        const char* what;
        float value, input, dt;
        bool wrap;
        float min, max, expected;
    };
    // The expected values rest on the axis's default speed of 300 degrees per second: 0.05 * 300 *
    // 1 = 15. Past the top, 170 + 30 = 200 becomes 200 - 360 = -160.
    const Case cases[] = {
        {"plain step", 0, 0.05f, 1, true, -180, 180, 15},
        {"past the top wraps to the bottom", 170, 0.1f, 1, true, -180, 180, -160},
        {"past the bottom wraps to the top", -170, -0.1f, 1, true, -180, 180, 160},
        {"a huge jump wraps by whole turns", 0, 1, 10, true, -180, 180, 120},  // 3000 = 8*360 + 120
        {"the top itself is kept", 180, 0, 1, true, -180, 180, 180},
        {"an arc clamps at its top", 40, 1, 1, false, -45, 45, 45},
        {"an arc clamps at its bottom", -40, -1, 1, false, -45, 45, -45},
        {"an empty range pins the value", 30, 1, 1, true, 10, 10, 10},
    };
    for (const Case& c : cases) {
        // A fresh axis for each case keeps the default speed and carries nothing over from the
        // case before.
        OrbitalAxis axis;
        axis.value = c.value;
        axis.inputValue = c.input;
        axis.wrap = c.wrap;
        axis.minValue = c.min;
        axis.maxValue = c.max;
        axis.Step(c.dt);
        EXPECT_NEAR(axis.value, c.expected, 1e-3f) << c.what;
    }
}

class VirtualCameraTest : public VcamTest {};

TEST_F(VirtualCameraTest, TransposerKeepsTheFollowOffsetInItsBindingSpace) {
    struct Case {
        CameraBinding binding;
        Vector3 expected;
    };
    // A target at (1, 0, 2) turned 90 degrees (facing +x); offset 3 up and 4 behind.
    const Case cases[] = {
        {CameraBinding::World, {1, 3, -2}},
        {CameraBinding::Target, {-3, 3, 2}},
        {CameraBinding::TargetYaw, {-3, 3, 2}},
    };
    // World adds the offset unturned: (1, 0, 2) + (0, 3, -4) = (1, 3, -2). The other two turn it
    // by the 90 degree yaw first, so -4 along z becomes -4 along x and the sum is (-3, 3, 2).
    auto* target = Target({1, 0, 2}, 90);
    for (const Case& c : cases) {
        auto* cam = Vcam("Cam", 10, target);
        cam->bindingMode = c.binding;
        cam->followOffset = {0, 3, -4};
        engine().Tick();
        ExpectNear(cam->transform()->position(), c.expected);
        engine::Destroy(cam->gameObject());
    }
    // Pitching the target changes the full binding but not the heading-only one.
    target->SetRotation(Quaternion::Euler(30, 90, 0));
    auto* full = Vcam("Full", 10, target);
    full->bindingMode = CameraBinding::Target;
    full->followOffset = {0, 3, -4};
    auto* yaw = Vcam("Yaw", 10, target);
    yaw->bindingMode = CameraBinding::TargetYaw;
    yaw->followOffset = {0, 3, -4};
    engine().Tick();
    ExpectNear(yaw->transform()->position(), {-3, 3, 2});
    // The expected place uses the target's whole rotation, pitch included, so a binding that kept
    // just the heading would fail here.
    ExpectNear(full->transform()->position(),
               target->position() + target->rotation() * Vector3{0, 3, -4});
}

TEST_F(VirtualCameraTest, FollowsAMovingTargetAndLooksAtItsLookAtTarget) {
    auto* target = Target({0, 0, 0});
    auto* cam = Vcam("Cam", 10, target);
    // The target is not turned in this test, so the binding mode makes no difference: (2, 0, 3) +
    // (0, 5, -5) = (2, 5, -2).
    cam->followOffset = {0, 5, -5};
    cam->lookAt = target;
    cam->aim = engine::CameraAim::LookAt;
    engine().Tick();
    target->SetPosition({2, 0, 3});
    engine().Tick();
    ExpectNear(cam->transform()->position(), {2, 5, -2});
    // Looking down at 45 degrees towards +z.
    ExpectNear(cam->transform()->forward(), Vector3{0, -1, 1}.normalized());

    // Without an aim the rotation is left as it is; without a follow target the position is.
    cam->aim = engine::CameraAim::None;
    cam->transform()->SetRotation(Quaternion::identity());
    cam->follow = nullptr;
    // Moving the target after clearing follow exposes a leftover link, which would carry the
    // camera to (9, 14, 4).
    target->SetPosition({9, 9, 9});
    engine().Tick();
    ExpectNear(cam->transform()->position(), {2, 5, -2});
    ExpectNear(cam->transform()->forward(), {0, 0, 1});
}

TEST_F(VirtualCameraTest, ADestroyedTargetLeavesTheCameraWhereItWas) {
    auto* target = Target({0, 0, 0});
    auto* cam = Vcam("Cam", 10, target);
    cam->followOffset = {0, 2, -2};
    cam->lookAt = target;
    cam->aim = engine::CameraAim::LookAt;
    engine().Tick();
    const Quaternion before = cam->transform()->rotation();
    engine::Destroy(target->gameObject());
    engine().RunFrames(2);
    // The reference reads as empty once its target is destroyed, so position and rotation keep
    // their last values instead of falling back to the origin.
    EXPECT_FALSE(cam->follow);
    ExpectNear(cam->transform()->position(), {0, 2, -2});
    EXPECT_NEAR(Quaternion::Angle(cam->transform()->rotation(), before), 0, 1e-3f);
}

TEST_F(VirtualCameraTest, OrbitalBodyTurnsTheOffsetByItsAxisAndItsInput) {
    auto* target = Target({1, 0, 1});
    auto* cam = Vcam("Orbit", 10, target);
    cam->body = CameraBody::OrbitalTransposer;
    cam->followOffset = {0, 2, -4};
    cam->horizontalAxis.value = 90;
    engine().Tick();
    // 90 degrees about up turns "behind" (-z) into "to the left" (-x).
    ExpectNear(cam->transform()->position(), {-3, 2, 1});

    // A constant input of 0.05 turns 15 degrees per second and goes on turning.
    cam->horizontalAxis.value = 0;
    cam->horizontalAxis.inputValue = 0.05f;
    engine().RunFrames(60);
    EXPECT_NEAR(cam->horizontalAxis.value, 15, 1e-2f);
    engine().RunFrames(60);
    EXPECT_NEAR(cam->horizontalAxis.value, 30, 1e-2f);
    const Vector3 expected =
        Vector3{1, 0, 1} + Quaternion::AngleAxis(30, Vector3::up()) * Vector3{0, 2, -4};
    // One frame turns 0.25 degrees, about 0.017 units at radius 4. That exceeds the tolerance, so
    // the position has to use the axis value stepped in the same frame.
    ExpectNear(cam->transform()->position(), expected);
}

TEST_F(VirtualCameraTest, ForcedPlacementIsTheStartOfADampedFollow) {
    auto* target = Target({0, 0, 0});
    auto* cam = Vcam("Cam", 10, target);
    cam->followOffset = {0, 5, -5};
    cam->damping = 1.0f;
    engine().Tick();  // the first state after enabling is not damped
    ExpectNear(cam->transform()->position(), {0, 5, -5});

    target->SetPosition({10, 0, 0});
    engine().Tick();
    const float moved = cam->transform()->position().x;
    EXPECT_GT(moved, 0.0f);
    // If about 1% of the gap is left after a second of exponential approach, one frame covers 1 -
    // 0.01^(1/60), about 7%: roughly 0.74 of these 10 units.
    EXPECT_LT(moved, 1.0f);  // one frame of a one-second damping covers a small part of the way
    engine().RunFrames(60);
    EXPECT_NEAR(cam->transform()->position().x, 10, 0.15f);  // about 99% after a second

    const Quaternion forcedRotation = Quaternion::Euler(20, 0, 0);
    cam->ForceCameraPosition({-10, 5, -5}, forcedRotation);
    // Read without a tick in between: forcing writes the transform at once.
    ExpectNear(cam->transform()->position(), {-10, 5, -5});
    EXPECT_NEAR(Quaternion::Angle(cam->transform()->rotation(), forcedRotation), 0, 1e-3f);
    engine().Tick();
    // Damped from the forced place, not from where the camera was before.
    EXPECT_LT(cam->transform()->position().x, -8.0f);
}

TEST_F(VirtualCameraTest, ForcingAnOrbitalCameraTakesTheHeadingFromThePosition) {
    auto* target = Target({0, 0, 0});
    auto* cam = Vcam("Orbit", 10, target);
    cam->body = CameraBody::OrbitalTransposer;
    cam->followOffset = {0, 1, -4};
    engine().Tick();
    // This point has the offset's own height of 1 and radius of 4, so a heading alone can
    // reproduce it and the next tick leaves the camera there.
    cam->ForceCameraPosition({4, 1, 0}, Quaternion::identity());
    // (0, 0, -4) turned by -90 degrees about up points to +x.
    EXPECT_NEAR(cam->horizontalAxis.value, -90, 1e-2f);
    engine().Tick();
    ExpectNear(cam->transform()->position(), {4, 1, 0});
}

namespace {

// Moves its object in LateUpdate, as a game script may: the cameras must see it the same frame.
class LateMover : public engine::Behaviour {
    ENGINE_TYPE(LateMover, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<LateMover>&) {}

protected:
    // One unit per frame, so the distance travelled counts the LateUpdates that have run.
    void LateUpdate() override { transform()->Translate({1, 0, 0}, engine::Space::World); }
};

}  // namespace

TEST_F(VirtualCameraTest, StateIsComputedAfterEveryLateUpdate) {
    auto* target = Target({0, 0, 0});
    target->gameObject()->AddComponent<LateMover>();
    auto* cam = Vcam("Cam", 10, target);
    cam->followOffset = {0, 1, 0};
    auto* brain = Brain(0);
    engine().RunFrames(3);
    // Three frames put the target at x = 3. A camera computed before the script's LateUpdate would
    // show 2, and a brain that ran before the camera would lag in the same way.
    ExpectNear(cam->transform()->position(), {3, 1, 0});
    ExpectNear(brain->transform()->position(), {3, 1, 0});
}
