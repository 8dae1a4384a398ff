// The frame loop's own cost: 2,000 objects with one updating behaviour each. Reports nanoseconds
// per object per frame and heap allocations per frame (the goal is 0 in steady state).

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace {

// A typical light behaviour: reads the clock and turns its object a little.
class Spinner : public engine::Behaviour {
    ENGINE_TYPE(Spinner, engine::Behaviour)
public:
    float degreesPerSecond = 90;
    void Update() override {
        transform()->Rotate(engine::Vector3(0, degreesPerSecond * engine::Time::deltaTime(), 0));
    }
};

void BM_FrameWith2000UpdatingObjects(benchmark::State& state) {
    constexpr int kObjects = 2000;
    engine::Engine engine({.contentDir = "."});
    for (int i = 0; i < kObjects; ++i)
        engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    engine.RunFrames(3);  // starts done, lists grown

    bench::AllocationCounter allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Tick();
        ++frames;
    }
    state.counters["ns/object/frame"] = benchmark::Counter(
        double(frames) * kObjects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = double(allocations.count()) / double(frames);
}
BENCHMARK(BM_FrameWith2000UpdatingObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
