// Animators of a level's worth of crew members: 20 copies of the crew model, each running a
// controller that blends idle and walk by "Velocity" (the victims' walk). Reports microseconds of
// CPU per frame for all of them and heap allocations per frame (the goal is 0 in steady state).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/AllocationCounter.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ModelAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/platform/Log.h"

namespace {

void BM_TwentyCrewAnimatorsPerFrame(benchmark::State& state) {
    constexpr int kCrew = 20;
    engine::Log::SetEcho(false);
    engine::RegisterAnimationModule();
    engine::Engine engine({.contentDir = CREWFALL_CONTENT_DIR});
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "model": "models/Crew.gltf",
        "parameters": [{"name": "Velocity", "type": "float"}],
        "layers": [{"states": [{"name": "WalkTree", "blend": {"parameter": "Velocity",
            "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 0.6}]}}]}]
    })"),
                                                           "bench");
    auto& model = *engine.assets().Load<engine::ModelAsset>("models/Crew.gltf");
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < kCrew; ++i) {
        engine::GameObject* crew = engine::Instantiate(model);
        auto* animator = crew->AddComponent<engine::Animator>();
        animator->controller = controller.get();
        animator->SetFloat("Velocity", 0.3f + 0.01f * float(i));  // mid-blend: both clips run
        animators.push_back(animator);
    }
    auto& system = *engine.GetSystem<engine::AnimationSystem>();
    system.AfterUpdate();  // binds every animator

    bench::AllocationCounter allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        system.AfterUpdate();
        ++frames;
    }
    state.counters["allocs/frame"] =
        double(allocations.count()) / double(std::max<std::int64_t>(frames, 1));
}
// One iteration is one frame of all twenty animators.
BENCHMARK(BM_TwentyCrewAnimatorsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
