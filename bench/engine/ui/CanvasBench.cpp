// A 200-element canvas (100 panels with 100 labels, in a vertical layout inside a scroll view,
// over a few icons) laid out and drawn every frame: microseconds and heap allocations per frame,
//   - steady: nothing changes (the goal is no allocation and no batch rebuild);
//   - one text changes per frame (a counter): its canvas rebuilds its batches;
//   - forced layout: the whole layout rebuilt every frame (LayoutRebuilder).
// On the null back end (the UI's own work) and through EGL offscreen (with the GL driver).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/EglSurfacelessDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::Color;
using engine::DefaultControls;
using engine::Vector2;

enum class Mode { Steady, TextChanges, ForcedLayout };

struct Scene {
    engine::Text* counter = nullptr;
    engine::RectTransform* content = nullptr;
};

Scene Build() {
    Scene s;
    engine::Canvas* canvas = DefaultControls::CreateCanvas();
    engine::ScrollRect* scroll =
        DefaultControls::CreateScrollView("List", canvas->transform(), {1000, 1700});
    s.content = scroll->content.get();
    auto* layout = s.content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childControlHeight = false;
    for (int i = 0; i < 100; ++i) {
        engine::Image* row = DefaultControls::CreateImage(
            "Row", s.content->transform(), Color(0.2f, 0.22f, 0.3f, 1), {1000, 60});
        engine::Text* t = DefaultControls::CreateText(
            "Label", row->transform(), "Row " + std::to_string(i) + " value", 30, {900, 60});
        t->SetColor(Color::white());
        if (i == 0) s.counter = t;
    }
    return s;
}

void Run(benchmark::State& state, std::unique_ptr<engine::RenderDevice> device, Mode mode) {
    engine::Log::SetEcho(false);
    engine::Screen::SetSize(1080, 1920);
    engine::Engine engine({.contentDir = CREWFALL_CONTENT_DIR});
    engine::RegisterRenderModule();
    engine::RegisterUiModule();
    Scene scene = Build();
    engine::UiSystem& ui = engine.GetOrAddSystem<engine::UiSystem>();
    // Warm up: layout, atlases, batches, GPU buffers.
    for (int i = 0; i < 3; ++i) {
        ui.Refresh();
        ui.Draw(*device, true);
        device->EndFrame();
    }
    std::string text;
    int frame = 0, rebuilds = 0;
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        device->BeginFrame();
        if (mode == Mode::TextChanges) {
            text = "Frame ";
            text += std::to_string(frame % 1000);
            scene.counter->SetText(text);
        } else if (mode == Mode::ForcedLayout) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.content);
        }
        ui.Refresh();
        ui.Draw(*device, true);
        device->EndFrame();
        rebuilds += ui.stats().rebuilds;
        ++frame;
    }
    state.counters["allocs/frame"] = double(allocations.count()) / double(frame);
    state.counters["rebuilds/frame"] = double(rebuilds) / double(frame);
    state.counters["graphics"] = ui.stats().graphics;
    state.counters["drawCalls"] = ui.stats().drawCalls;
}

void NullBackEnd(benchmark::State& state, Mode mode) {
    Run(state, std::make_unique<engine::NullDevice>(1080, 1920), mode);
}

void EglBackEnd(benchmark::State& state, Mode mode) {
    std::string why;
    auto device = engine::EglSurfacelessDevice::Create(1080, 1920, why);
    if (!device) {
        state.SkipWithError(("EGL surfaceless rendering cannot start here: " + why).c_str());
        return;
    }
    Run(state, std::move(device), mode);
}

}  // namespace

BENCHMARK_CAPTURE(NullBackEnd, Steady, Mode::Steady)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NullBackEnd, TextChanges, Mode::TextChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NullBackEnd, ForcedLayout, Mode::ForcedLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EglBackEnd, Steady, Mode::Steady)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EglBackEnd, TextChanges, Mode::TextChanges)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
