// The frame profiler's accounts: who is charged, that nested work is charged once, and that a
// profiler that is off measures nothing.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using engine::FrameProfiler;

namespace {

void Spin(std::chrono::microseconds how_long) {
    const auto end = std::chrono::steady_clock::now() + how_long;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Spends 200 µs in each Update, and starts a routine there that spends 300 µs at once and again
// in each later frame: the routine's time runs inside the Update that starts it.
class Busy : public engine::Behaviour {
    ENGINE_TYPE(Busy, engine::Behaviour)
public:
    bool started = false;
    void Update() override {
        Spin(std::chrono::microseconds(200));
        if (!started) StartCoroutine(Work());
        started = true;
    }
    engine::Routine Work() {
        for (;;) {
            Spin(std::chrono::microseconds(300));
            co_await engine::NextFrame();
        }
    }
};

class Idle : public engine::Behaviour {
    ENGINE_TYPE(Idle, engine::Behaviour)
public:
    void Update() override {}
};

class FrameProfilerTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override {
        Start();
        engine::GameObject::Create("B")->AddComponent<Busy>();
        engine::GameObject::Create("I")->AddComponent<Idle>();
        FrameProfiler::Clear();
    }
    void TearDown() override {
        FrameProfiler::SetEnabled(false);
        FrameProfiler::Clear();
    }
    static const FrameProfiler::Account* Find(const std::type_info& who) {
        for (const auto& a : FrameProfiler::accounts())
            if (*a.who == who) return &a;
        return nullptr;
    }
};

}  // namespace

TEST_F(FrameProfilerTest, ChargesBehavioursAndTheirRoutinesToTheirTypeOnce) {
    FrameProfiler::SetEnabled(true);
    const auto begin = std::chrono::steady_clock::now();
    engine().RunFrames(10);
    const auto total = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - begin)
                           .count();
    const FrameProfiler::Account* busy = Find(typeid(Busy));
    ASSERT_NE(busy, nullptr);
    // Ten Updates and ten resumptions of the routine (its start included): 5 ms of spinning.
    EXPECT_GE(busy->nanoseconds, 5'000'000);
    const FrameProfiler::Account* idle = Find(typeid(Idle));
    ASSERT_NE(idle, nullptr);
    EXPECT_LT(idle->nanoseconds, busy->nanoseconds / 10);
    // Both get the same lifecycle calls; the routine's ten resumptions are the difference.
    EXPECT_EQ(busy->calls - idle->calls, 10);
    // Nested scopes are charged once: the accounts add up to no more than the time that passed.
    std::int64_t sum = 0;
    for (const auto& a : FrameProfiler::accounts()) sum += a.nanoseconds;
    EXPECT_LE(sum, total);

    FrameProfiler::Clear();
    EXPECT_EQ(Find(typeid(Busy))->nanoseconds, 0);
    EXPECT_EQ(Find(typeid(Busy))->calls, 0);
}

TEST_F(FrameProfilerTest, AProfilerThatIsOffMeasuresNothing) {
    engine().RunFrames(3);
    for (const auto& a : FrameProfiler::accounts()) EXPECT_EQ(a.calls, 0) << a.who->name();
}
