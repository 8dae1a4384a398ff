/*
 * Drives a Tween through an Engine a fixed number of frames at a time and compares the result with
 * values worked out by hand. The fixture supplies a linear one-second tween of local position from
 * 0 to x = 10, so progress in x is ten times the seconds played. Each test adjusts the fields
 * first, then starts the tween, runs frames and reads the transform, colour or play state. Start
 * values are taken from the object when play begins, so anything that places the object must come
 * before the first Restart.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Something with a plain reflected colour, as UI graphics and materials have.
class Tinted : public Behaviour {
    ENGINE_TYPE(Tinted, Behaviour)
public:
    Color color = Color::black();
    static void Reflect(TypeBuilder<Tinted>& t) { t.Field("color", &Tinted::color); }
};

// 60 frames a second, so 30 frames are half a second of game time.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : engine_({.contentDir = "."}) {
        Log::SetEcho(false);
        object_ = GameObject::Create("Door");
        tween_ = object_->AddComponent<Tween>();
        // Off so that a test can finish its set-up and choose when to start; the auto-play test
        // turns it back on before the first frame.
        tween_->autoPlay = false;
        tween_->property = TweenProperty::LocalPosition;
        tween_->endValue = Vector3(10, 0, 0);
        tween_->duration = 1.0f;
        tween_->ease = Ease::Linear;
    }
    // The scale is set through a static call, not on engine_, and FollowsScaledGameTime leaves it
    // at 0.5. Without this reset a later test could advance at half speed.
    ~TweenTest() override { Time::SetTimeScale(1); }

    float x() const { return object_->transform()->localPosition().x; }

    Engine engine_;
    GameObject* object_;
    Tween* tween_;
};

TEST_F(TweenTest, RestartMidwayGoesBackToTheStartAndPlaysAgain) {
    object_->transform()->SetLocalPosition(Vector3(2, 0, 0));
    tween_->Restart();
    engine_.RunFrames(30);
    EXPECT_NEAR(x(), 6.0f, 1e-3f);  // halfway from 2 to 10
    tween_->Restart();
    EXPECT_NEAR(x(), 2.0f, 1e-5f);  // at once, before any frame
    engine_.RunFrames(15);
    // A quarter of the way from 2 to 10: 2 + 8 × 0.25 = 4.
    EXPECT_NEAR(x(), 4.0f, 1e-3f);
    // 15 + 60 frames overshoot the 60-frame length, so this also checks that the value stops
    // exactly at the end.
    engine_.RunFrames(60);
    EXPECT_NEAR(x(), 10.0f, 1e-5f);
    EXPECT_FALSE(tween_->isPlaying());
    EXPECT_TRUE(tween_->isComplete());
}

TEST_F(TweenTest, RestartReturnsToTheFirstStartValueWhateverMovedTheObject) {
    tween_->Restart();
    engine_.RunFrames(30);
    // Code moves the object between plays (a head turned before its look-around restarts).
    object_->transform()->SetLocalPosition(Vector3(-3, 0, 0));
    // The start of 0 captured by the first Restart is reused; capturing again here would give -3.
    tween_->Restart();
    EXPECT_NEAR(x(), 0.0f, 1e-5f);
}

TEST_F(TweenTest, PlayBackwardsMidwayReturnsToTheStart) {
    int rewinds = 0;
    tween_->onRewind.AddListener([&](auto) { ++rewinds; });
    tween_->Restart();
    engine_.RunFrames(30);
    tween_->PlayBackwards();
    EXPECT_TRUE(tween_->isBackwards());
    engine_.RunFrames(15);
    // Half a second forward reached 5, and a quarter of a second back takes off 2.5.
    EXPECT_NEAR(x(), 2.5f, 1e-3f);
    engine_.RunFrames(30);
    EXPECT_NEAR(x(), 0.0f, 1e-5f);
    EXPECT_FALSE(tween_->isPlaying());
    EXPECT_EQ(rewinds, 1);
    // Forward again from the start, like a door opened a second time.
    tween_->PlayForward();
    engine_.RunFrames(60);
    EXPECT_NEAR(x(), 10.0f, 1e-5f);
}

TEST_F(TweenTest, PlayBackwardsSkipsTheDelayThatRestartWaits) {
    tween_->delay = 0.5f;
    tween_->Restart();
    engine_.RunFrames(30);
    EXPECT_NEAR(x(), 0.0f, 1e-5f);  // still waiting
    engine_.RunFrames(30);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    tween_->PlayBackwards();
    engine_.RunFrames(6);
    // Six frames are 0.1 s, so x drops from 5 to 4; waiting out the delay again would leave it at
    // 5.
    EXPECT_NEAR(x(), 4.0f, 1e-3f);  // moving at once
}

TEST_F(TweenTest, PauseMidwayHoldsAndPlayContinuesInTheSameDirection) {
    tween_->Restart();
    engine_.RunFrames(30);
    tween_->Pause();
    engine_.RunFrames(30);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    EXPECT_FALSE(tween_->isPlaying());
    tween_->Play();
    engine_.RunFrames(15);
    EXPECT_NEAR(x(), 7.5f, 1e-3f);

    tween_->PlayBackwards();
    engine_.RunFrames(15);
    tween_->Pause();
    engine_.RunFrames(10);
    tween_->Play();
    engine_.RunFrames(15);
    // Back from 7.5 to 5, held for ten frames, then on to 2.5. Had Play reset the direction, x
    // would be 7.5 again.
    EXPECT_NEAR(x(), 2.5f, 1e-3f);  // still going backwards
}

TEST_F(TweenTest, FollowsScaledGameTime) {
    tween_->Restart();
    Time::SetTimeScale(0);
    engine_.RunFrames(30);
    EXPECT_NEAR(x(), 0.0f, 1e-5f);
    Time::SetTimeScale(0.5f);
    engine_.RunFrames(30);
    // Nothing accrued at scale 0, and 30 frames at half speed give 0.25 s of game time.
    EXPECT_NEAR(x(), 2.5f, 1e-3f);
}

TEST_F(TweenTest, AutoPlayStartsOnTheFirstFrameAndCompletesOnce) {
    int completions = 0;
    tween_->autoPlay = true;
    tween_->onComplete.AddListener([&](auto) { ++completions; });
    engine_.RunFrames(30);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    // Runs 30 frames past the end, where a repeated completion event would show up in the count.
    engine_.RunFrames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndEndlessLoopsNeverComplete) {
    tween_->loops = 2;
    tween_->loopType = TweenLoopType::Yoyo;
    tween_->Restart();
    engine_.RunFrames(90);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);  // halfway back
    // Two one-second passes end at frame 120; the second runs in reverse, so completion leaves x
    // at the start value.
    engine_.RunFrames(60);
    EXPECT_NEAR(x(), 0.0f, 1e-5f);
    EXPECT_TRUE(tween_->isComplete());

    tween_->loops = -1;
    tween_->loopType = TweenLoopType::Restart;
    tween_->Restart();
    // Five whole passes and 15 frames: the sixth pass is a quarter done, at 2.5.
    engine_.RunFrames(60 * 5 + 15);
    EXPECT_NEAR(x(), 2.5f, 1e-2f);
    EXPECT_TRUE(tween_->isPlaying());
}

TEST_F(TweenTest, AbsoluteRotationTakesTheShortWayAndRelativeMaySpin) {
    tween_->property = TweenProperty::LocalRotation;
    object_->transform()->SetLocalEulerAngles(Vector3(0, 350, 0));
    tween_->endValue = Vector3(0, 10, 0);
    tween_->Restart();
    engine_.RunFrames(30);
    // Halfway through a 20 degree turn across 0, not a 340 degree turn the long way.
    EXPECT_LT(Quaternion::Angle(object_->transform()->localRotation(), Quaternion::identity()),
              0.5f);

    object_->transform()->SetLocalRotation(Quaternion::identity());
    Tween* spin = object_->AddComponent<Tween>();
    spin->autoPlay = false;
    spin->property = TweenProperty::LocalRotation;
    spin->isRelative = true;
    spin->endValue = Vector3(0, 360, 0);
    spin->ease = Ease::Linear;
    // Both tweens write the same local rotation, and this one is only half done, so it must stop
    // before the other starts.
    tween_->Pause();
    spin->Restart();
    // Half of 360 degrees is 180. Taking the short way would treat a full turn as no turn and
    // leave the object at identity.
    engine_.RunFrames(30);
    EXPECT_LT(
        Quaternion::Angle(object_->transform()->localRotation(), Quaternion::Euler(0, 180, 0)),
        0.5f);
}

TEST_F(TweenTest, ScaleAndColourOfAnotherObject) {
    GameObject* other = GameObject::Create("Light");
    auto* tint = other->AddComponent<Tinted>();
    tween_->target = other;
    tween_->property = TweenProperty::Color;
    tween_->endColor = Color(1, 0.5f, 0, 0);
    tween_->Restart();
    engine_.RunFrames(30);
    EXPECT_NEAR(tint->color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(tint->color.g, 0.25f, 1e-3f);
    // Alpha is tweened with the other channels: halfway from black's 1 to 0.
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-3f);

    Tween* grow = object_->AddComponent<Tween>();
    grow->autoPlay = false;
    grow->target = other;
    grow->property = TweenProperty::Scale;
    grow->endValue = Vector3(3, 3, 3);
    grow->ease = Ease::Linear;
    grow->Restart();
    engine_.RunFrames(30);
    EXPECT_NEAR(other->transform()->localScale().y, 2.0f, 1e-3f);
    EXPECT_NEAR(x(), 0.0f, 1e-5f);  // the tweens' own object is untouched
}

TEST_F(TweenTest, ColourTweenWithoutAColourWarnsAndChangesNothing) {
    std::vector<std::string> warnings;
    const int id = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.message);
    });
    // The Door object has no component with a colour, so the tween finds nothing to drive.
    tween_->property = TweenProperty::Color;
    tween_->Restart();
    engine_.RunFrames(10);
    // The listener holds a reference to the local vector, and a failing ASSERT returns from the
    // test at once, so it is removed before the checks.
    Log::RemoveListener(id);
    // One warning for the whole run, not one for each of the ten frames.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Door"), std::string::npos);
}

// With no duration there is no fraction of time to compute, so a single tick must land on the end
// value, or on the start value when going backwards.
TEST_F(TweenTest, ZeroDurationJumpsToTheEnd) {
    tween_->duration = 0;
    tween_->Restart();
    engine_.Tick();
    EXPECT_NEAR(x(), 10.0f, 1e-5f);
    tween_->PlayBackwards();
    engine_.Tick();
    EXPECT_NEAR(x(), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
