// Audio per frame: 16 looping sources mixed on the null device (800 samples at 60 frames a
// second), and the overlay's reading of the output (512 samples, then a 512-bin Blackman
// spectrum). Reports microseconds and heap allocations per frame (the goal is 0 in steady state).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace {

void BM_MixSixteenSourcesAndAnalyse(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine engine({.contentDir = "."});
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.05f * float(std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000.0));
    auto* clip = static_cast<engine::AudioClip*>(
        engine.assets().Add("bench/tone", engine::AudioClip::Create("tone", tone, 1, 44100)));
    for (int i = 0; i < 16; ++i) {
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->pitch = 1.0f + 0.01f * float(i);
        source->Play();
    }
    std::vector<float> samples(512), spectrum(512);
    engine.RunFrames(3);
    engine::AudioListener::GetSpectrumData(spectrum, 0, engine::FFTWindow::Blackman);

    bench::AllocationCounter allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Tick();
        engine::AudioListener::GetOutputData(samples, 0);
        engine::AudioListener::GetSpectrumData(spectrum, 0, engine::FFTWindow::Blackman);
        benchmark::DoNotOptimize(spectrum.data());
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocations.count()) / double(frames);
}
BENCHMARK(BM_MixSixteenSourcesAndAnalyse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
