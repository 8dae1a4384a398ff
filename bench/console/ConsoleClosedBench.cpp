// What the closed developer console adds to a frame of the first level (headless, null back end,
// fixed step): microseconds and heap allocations per frame with and without the console started.
//   Frame/Game:    the level alone;
//   Frame/Console: the level with the console and the creative tools started, the console closed;
//   Frame/ShellOnly and Frame/CreativeToolsOnly: each half of that on its own;
//   DrawnFrame/*: the same frames drawn through OpenGL ES into an offscreen 540 x 960 frame.
// Goal: Console within 2 % of Game, and no allocation per frame from the console.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameModules.h"
#include "app/RenderSetup.h"
#include "bench/support/AllocationCounter.h"
#include "console/BootStrap.h"
#include "console/creatives/CreativeDefaultDebugs.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

namespace {

enum class With { Nothing, Console, ShellOnly, CreativeToolsOnly };

std::unique_ptr<engine::Engine> Level(With with, bool drawn = false) {
    engine::Log::SetEcho(false);
    engine::Screen::SetSize(1080, 1920);
    crewfall::RegisterGameModules();
    auto e = std::make_unique<engine::Engine>(engine::Engine::Options{
        .contentDir = CREWFALL_CONTENT_DIR, .fixedClock = true, .frameDeltaTime = 1.0f / 60});
    crewfall::RenderOptions render;
    // Drawn: the real GL path into an offscreen phone-sized frame (no file is written).
    render.headless = !drawn;
    if (drawn) {
        render.screenshotFile = "unused.png";
        render.width = 540;
        render.height = 960;
    }
    crewfall::InstallRenderer(*e, render);
    if (with == With::Console) OrvoGames::OrvoConsole::BootStrap::Install(*e);
    if (with == With::ShellOnly)
        e->AddStartupHook(&OrvoGames::OrvoConsole::BootStrap::OnRuntimeMethodLoad);
    if (with == With::CreativeToolsOnly)
        e->AddStartupHook(&OrvoGames::OrvoConsole::Creatives::CreativeDefaultDebugs::Init);
    e->Start(0);
    // Past the level's start-up (navigation mesh, pools, the console's first frame).
    e->RunFrames(120);
    return e;
}

// The measured loop on its own, so that an instruction counter can be limited to it:
//     valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*' console_closed_bench
//         --benchmark_filter=FixedFrames/Console
// (FixedFrames/* run the same 2000 frames each, so their instruction counts compare exactly,
// where timings on a shared machine wander by more than the difference sought.)
[[gnu::noinline]] std::int64_t MeasuredFrames(benchmark::State& state, engine::Engine& e) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        e.Tick();
        ++frames;
    }
    return frames;
}

void Frame(benchmark::State& state, With with, bool drawn = false) {
    auto e = Level(with, drawn);
    bench::AllocationCounter allocations;
    const std::int64_t frames = MeasuredFrames(state, *e);
    state.counters["allocs/frame"] = double(allocations.count()) / double(frames);
}

void BM_Frame_Game(benchmark::State& state) {
    Frame(state, With::Nothing);
}
void BM_Frame_Console(benchmark::State& state) {
    Frame(state, With::Console);
}
void BM_DrawnFrame_Game(benchmark::State& state) {
    Frame(state, With::Nothing, true);
}
void BM_DrawnFrame_Console(benchmark::State& state) {
    Frame(state, With::Console, true);
}
void BM_Frame_Shell(benchmark::State& state) {
    Frame(state, With::ShellOnly);
}
void BM_Frame_CreativeTools(benchmark::State& state) {
    Frame(state, With::CreativeToolsOnly);
}

BENCHMARK(BM_Frame_Game)->Name("Frame/Game")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Frame_Console)->Name("Frame/Console")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Frame_Game)->Name("FixedFrames/Game")->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_Frame_Console)
    ->Name("FixedFrames/Console")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);
BENCHMARK(BM_DrawnFrame_Game)->Name("DrawnFrame/Game")->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_DrawnFrame_Console)
    ->Name("DrawnFrame/Console")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);
// Where the difference comes from.
BENCHMARK(BM_Frame_Shell)->Name("Frame/ShellOnly")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Frame_CreativeTools)
    ->Name("Frame/CreativeToolsOnly")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
