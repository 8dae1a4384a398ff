/*
 * Checks when coroutines owned by a behaviour run, wait, end and fail, by driving a test engine
 * frame by frame. A small behaviour supplies the routines and writes down a step at the points
 * they reach. A test starts one, advances the engine with Tick or RunFrames, and compares the
 * recorded steps with the order and frame numbers it expects. The engine's count of live routines
 * tells whether one has ended. Two tests also count heap allocations, to show that coroutine
 * frames are reused from a pool.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Time.h"
#include "engine/platform/MemoryCounters.h"
#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using engine::GameObject;

namespace {

class Runner : public engine::Behaviour {
    ENGINE_TYPE(Runner, engine::Behaviour)
public:
    std::vector<std::string> steps;

    // One step stands on each side of the wait, so a single entry means still waiting, and the
    // frame number in the second tells when the routine resumed.
    engine::Routine Timed(float seconds) {
        steps.push_back("begin");
        co_await engine::WaitForSeconds(seconds);
        steps.push_back("after " + std::to_string(engine::Time::frameCount()));
    }
    // Three waits need three later frames: started in frame 0, it writes frames 0, 1 and 2 and
    // ends in frame 3.
    engine::Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            steps.push_back("frame " + std::to_string(engine::Time::frameCount()));
            co_await engine::NextFrame();
        }
    }
    engine::Routine Inner() {
        steps.push_back("inner");
        co_await engine::NextFrame();
        steps.push_back("inner done");
    }
    engine::Routine Outer() {
        co_await Inner();
        steps.push_back("outer done");
    }
    engine::Routine EndOfFrame() {
        co_await engine::WaitForEndOfFrame();
        steps.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
    }
    int waits = 0;
    // Counts in an int instead of writing a step, so that resuming builds no string while
    // allocations are being counted.
    engine::Routine Pause(float seconds) {
        co_await engine::WaitForSeconds(seconds);
        ++waits;
    }
    // The wait comes first so that the exception is thrown while the engine resumes the routine,
    // not inside the test's own StartCoroutine call.
    engine::Routine Failing() {
        co_await engine::NextFrame();
        throw std::runtime_error("routine broke");
    }
};

class Routines : public ::testing::Test, public EngineFixture {
protected:
    // A plain pointer to a component of the running engine: once its object is destroyed it must
    // not be used.
    Runner* runner = nullptr;
    void SetUp() override {
        Start();
        runner = GameObject::Create("R")->AddComponent<Runner>();
    }
};

}  // namespace

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeInLaterFrames) {
    runner->StartCoroutine(runner->Frames());
    EXPECT_EQ(runner->steps, std::vector<std::string>{"frame 0"});
    engine().RunFrames(2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
    // The third step is written, but the routine is still suspended on its last wait and counts as
    // live for one more frame.
    EXPECT_EQ(engine().routines().count(), 1u);
    engine().Tick();
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, TimedWaitsFollowGameTimeAndFreezeAtTimeScaleZero) {
    runner->StartCoroutine(runner->Timed(0.5f));
    // Frames at scale 0 raise the frame count but add no game time. The wait of 0.5 s then takes
    // 30 frames of 1/60 s, so it ends in frame 120 + 29 + 1 = 150.
    engine::Time::SetTimeScale(0);
    engine().RunFrames(120);
    EXPECT_EQ(runner->steps.size(), 1u);
    engine::Time::SetTimeScale(1);
    engine().RunFrames(29);  // 29/60 s of game time: not yet
    EXPECT_EQ(runner->steps.size(), 1u);
    engine().Tick();
    EXPECT_EQ(runner->steps.back(), "after 150");
}

TEST_F(Routines, NestedRoutinesRunToTheirEndBeforeTheAwaitingOneGoesOn) {
    runner->StartCoroutine(runner->Outer());
    EXPECT_EQ(runner->steps, std::vector<std::string>{"inner"});
    engine().Tick();
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(Routines, EndOfFrameWaitsResumeInTheSameFrameAfterTheUpdates) {
    engine().Tick();
    runner->StartCoroutine(runner->EndOfFrame());
    engine().Tick();  // started outside a frame: resumes at the end of the next one
    EXPECT_EQ(runner->steps, std::vector<std::string>{"end of frame 2"});
}

TEST_F(Routines, SurviveDisablingButEndWithDeactivationDestructionOrStop) {
    runner->StartCoroutine(runner->Frames());
    runner->SetEnabled(false);
    engine().Tick();
    EXPECT_EQ(runner->steps.size(), 2u);  // disabled: still running
    runner->gameObject()->SetActive(false);
    EXPECT_EQ(engine().routines().count(), 0u);
    runner->gameObject()->SetActive(true);
    // Stopping this handle alone brings the count to 0, which also shows that reactivation did not
    // revive the earlier routine.
    engine::RoutineHandle h = runner->StartCoroutine(runner->Frames());
    runner->StopCoroutine(h);
    EXPECT_EQ(engine().routines().count(), 0u);
    runner->StartCoroutine(runner->Frames());
    // One Tick leaves a fresh Frames with waits to go, so the zero count below comes from the
    // destruction and not from a normal end.
    engine::Destroy(runner->gameObject());
    engine().Tick();
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObjectAndLogFailures) {
    std::vector<std::string> errors;
    int id =
        engine::Log::AddListener([&](const engine::LogEntry& l) { errors.push_back(l.message); });
    runner->StartCoroutine(runner->Failing());
    engine().Tick();
    runner->gameObject()->SetActive(false);
    runner->StartCoroutine(runner->Frames());
    // Removed before the ASSERT, which can leave the test early: the listener holds a reference to
    // the local list of errors.
    engine::Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("a routine of Runner on \"R\" failed: routine broke"),
              std::string::npos);
    EXPECT_NE(errors[1].find("is inactive"), std::string::npos);
    // Frames writes a step as soon as its body runs, so an empty list shows that the refused
    // routine did not begin.
    EXPECT_TRUE(runner->steps.empty());
}

TEST_F(Routines, StartingAndEndingRoutinesAllocatesNothingOnceWarm) {
    if (!engine::RoutineFramePool::pooling()) GTEST_SKIP() << "frames are not pooled under ASan";
    auto cycle = [&] {
        // 0.01 s is shorter than a 1/60 s frame and Outer needs one frame, so both have ended
        // before the three frames are over and the next cycle can reuse their memory.
        runner->StartCoroutine(runner->Pause(0.01f));
        runner->StartCoroutine(runner->Outer());
        engine().RunFrames(3);
    };
    cycle();  // lists and pools grown
    // A cycle writes three steps, 33 in eleven cycles, so the vector does not grow during the
    // measurement.
    runner->steps.reserve(64);
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    for (int i = 0; i < 10; ++i) cycle();
    const std::uint64_t made = engine::MemoryCounters::allocationCount() - before;
    EXPECT_EQ(runner->waits, 11);
    // Outer and Inner write their steps as strings short enough to stay in place.
    EXPECT_EQ(made, 0u);
}

TEST(RoutineFramePool, ACrowdThatKeepsGrowingReachesItsPeakInFewAllocatingSteps) {
    if (!engine::RoutineFramePool::pooling()) GTEST_SKIP() << "frames are not pooled under ASan";
    // A size no routine of the test program has: its list starts empty.
    constexpr std::size_t kSize = 4000;
    std::vector<void*> live;
    // Reserved up front so that push_back adds no allocation to those being counted.
    live.reserve(100);
    // Seven steps give 1 + 1 + 2 + 4 + 8 + 16 + 32 = 64 frames; the eighth brings 64 more, enough
    // for the 100.
    int allocatingSteps = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t before = engine::MemoryCounters::allocationCount();
        live.push_back(engine::RoutineFramePool::Allocate(kSize));
        if (engine::MemoryCounters::allocationCount() != before) ++allocatingSteps;
    }
    // Doubling: 1, 1, 2, 4, ... 64 frames at a time, not one new frame at each new high.
    EXPECT_LE(allocatingSteps, 8);
    for (void* frame : live) engine::RoutineFramePool::Free(frame, kSize);
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    for (void*& frame : live) frame = engine::RoutineFramePool::Allocate(kSize);
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    for (void* frame : live) engine::RoutineFramePool::Free(frame, kSize);
}
