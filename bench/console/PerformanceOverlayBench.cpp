// The performance overlay's per-frame cost in its fullest mode (FPS, RAM and audio modules all
// FULL, full shaders, default resolutions, a tone playing so that the audio analysis runs), on one
// core: microseconds and heap allocations per frame.
//   - Frame/Empty:   an engine frame with the overlay's object inactive (the loop and UI baseline);
//   - Frame/Overlay: the same frame with the overlay running and drawn (null back end);
// the overlay's own cost is the difference (goal: at most 30 us per frame). Components/Overlay
// reports that difference directly, measured per frame in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "console/performance/PerformanceManager.h"
#include "console/performance/PerformanceOverlayModule.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"

namespace {

namespace P = OrvoGames::OrvoConsole::Performance;

class OverlayScene {
public:
    OverlayScene() {
        engine::Log::SetEcho(false);
        engine::Screen::SetSize(1080, 1920);
        P::RegisterPerformanceOverlayModule();
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{
            .contentDir = CREWFALL_CONTENT_DIR, .fixedClock = true, .frameDeltaTime = 1.0f / 60});
        engine_->AddSystem<engine::RenderSystem>(std::make_unique<engine::NullDevice>(1080, 1920));
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<engine::AudioListener>();
        PlayTone();
        engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("In-game root");
        auto* prefab = engine_->assets().Load<engine::Prefab>(
            "console/performance/PerformanceOverlay.prefab.json");
        manager_ = engine::Instantiate(*prefab->root(), canvas->transform())
                       ->GetComponent<P::PerformanceManager>();
        Tick(2);
        manager_->SetPreset(P::ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
        Tick(300);  // texts, arrays and atlases at their working size
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick();
    }
    void SetOverlay(bool on) { manager_->gameObject()->SetActive(on); }

private:
    void PlayTone() {
        std::vector<float> samples(48000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * float(std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000));
        auto* clip = static_cast<engine::AudioClip*>(engine_->assets().Add(
            "bench/tone", engine::AudioClip::Create("tone", samples, 1, 48000)));
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->Play();
    }

    std::unique_ptr<engine::Engine> engine_;
    P::PerformanceManager* manager_ = nullptr;
};

void Frame(benchmark::State& state, bool overlay) {
    OverlayScene scene;
    scene.SetOverlay(overlay);
    scene.Tick(10);
    bench::AllocationCounter allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        scene.Tick();
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocations.count()) / double(frames);
}

// Alternating blocks of frames with and without the overlay in one run, so both sides see the same
// caches and clock: the mean difference per frame is the overlay's cost.
void Components(benchmark::State& state) {
    OverlayScene scene;
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 50;
    double with = 0, without = 0;
    std::int64_t blocks = 0;
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            scene.SetOverlay(side == 0);
            scene.Tick();  // the switch itself is not a steady frame
            const auto start = Clock::now();
            scene.Tick(kBlock);
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            (side == 0 ? with : without) += us;
        }
        ++blocks;
    }
    const double frames = double(blocks) * kBlock;
    state.counters["overlay_us/frame"] = (with - without) / frames;
    state.counters["frame_with_us"] = with / frames;
    state.counters["frame_without_us"] = without / frames;
    (void)allocations;
}

}  // namespace

BENCHMARK_CAPTURE(Frame, Empty, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, Overlay, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(Components)->Unit(benchmark::kMillisecond)->Iterations(40);

BENCHMARK_MAIN();
