// 20 skinned crew members on a floor, lit, with blob shadows, drawn every frame: draw calls per
// frame and the CPU milliseconds the renderer spends per frame (culling, skin matrices, sorting and
// issuing the draws), on the null back end (the renderer alone) and through EGL offscreen (with
// the GL driver's work; Mesa's software rasteriser when there is no GPU).

#include <benchmark/benchmark.h>

#include "bench/engine/render/CrewRig.h"
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/EglSurfacelessDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

namespace {

using bench_render::CrewRig;
using engine::Color;
using engine::Vector3;

// Builds a 20 x 20 quad at y = 0 whose normals point up. The two triangles share the diagonal from
// corner 0 to corner 2 and run clockwise seen from above, the same winding CrewRig::BuildMesh
// gives its outer faces. The caller owns the mesh.
std::unique_ptr<engine::Mesh> FloorMesh() {
    auto m = std::make_unique<engine::Mesh>();
    const Vector3 v[4] = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    const Vector3 n[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    const std::uint32_t t[6] = {0, 1, 2, 0, 2, 3};
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetTriangles(t);
    return m;
}

// Builds the whole scene anew on each call, and the benchmark library may call it several times
// while it settles on an iteration count. Setup and warm-up come before the state loop, so they
// stay out of the timing. The timed part is a full frame, posing and Tick included, whereas
// rendererCpuMs covers only what the renderer reports.
void RunCrew(benchmark::State& state, std::unique_ptr<engine::RenderDevice> device) {
    engine::Log::SetEcho(false);
    engine::Engine engine({.contentDir = CREWFALL_CONTENT_DIR});
    engine::RegisterRenderModule();
    auto& render = engine.AddSystem<engine::RenderSystem>(std::move(device));

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vector3(0, 11, -13));
    cam->transform()->LookAt(Vector3(0, 0, 1));
    cam->AddComponent<engine::Camera>()->fieldOfView = 60;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
    sun->AddComponent<engine::Light>();

    engine::Material floorMat("Standard");
    floorMat.SetColor("_Color", Color(0.6f, 0.62f, 0.68f, 1));
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->AddComponent<engine::MeshFilter>()->SetOwnedMesh(FloorMesh());
    auto* floorRenderer = floor->AddComponent<engine::MeshRenderer>();
    floorRenderer->SetSharedMaterial(&floorMat);
    floorRenderer->castShadows = false;

    // Spawn takes raw pointers to the mesh and materials, so these locals must stay in scope for
    // as long as frames are drawn.
    auto mesh = CrewRig::BuildMesh();
    engine::Material visor("Standard");
    visor.SetColor("_Color", Color(0.6f, 0.85f, 1, 1));
    std::vector<std::unique_ptr<engine::Material>> bodies;
    std::vector<CrewRig> crew;
    // Lays out five columns by four rows. Member 7 has column 2 and row 1, so it stands at x = 0,
    // z = -0.5, with hue 0.35 and yaw 259. Each body has a material of its own, while the visor
    // material is shared by all.
    for (int i = 0; i < 20; ++i) {
        auto body = std::make_unique<engine::Material>("Standard");
        body->SetColor("_Color", Color::HSVToRGB(float(i) / 20.0f, 0.8f, 0.9f));
        crew.push_back(CrewRig::Spawn(mesh.get(), body.get(), &visor,
                                      Vector3(float(i % 5) * 2.5f - 5, 0, float(i / 5) * 2.5f - 3),
                                      float(i) * 37));
        // Moving the unique_ptr leaves the Material at its address, so the pointer given to Spawn
        // stays valid even when the vector grows.
        bodies.push_back(std::move(body));
    }
    // Poses are set before Tick so that the frame drawn inside it uses them; the time read here is
    // the clock as it stood before that Tick.
    auto frame = [&] {
        const float t = engine::Time::time();
        for (const CrewRig& c : crew) c.Pose(t);
        engine.Tick();
    };
    for (int i = 0; i < 5; ++i) frame();  // programs compiled, buffers made, lists grown

    // Created after the warm-up so that first-frame allocations are not counted.
    bench::AllocationCounter allocations;
    double rendererMs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        rendererMs += render.stats().cpuMilliseconds;
        ++frames;
    }
    // Read once after the loop, so these show the stats left by the last frame, unlike the
    // renderer time, which is summed and averaged.
    state.counters["drawCalls/frame"] = double(render.stats().drawCalls);
    state.counters["rendererCpuMs/frame"] = rendererMs / double(frames);
    state.counters["visibleRenderers"] = double(render.stats().visibleRenderers);
    state.counters["shadows"] = double(render.stats().shadows);
    state.counters["allocs/frame"] = double(allocations.count()) / double(frames);
}

void BM_TwentySkinnedCrew_NullDevice(benchmark::State& state) {
    RunCrew(state, std::make_unique<engine::NullDevice>(540, 960));
}
BENCHMARK(BM_TwentySkinnedCrew_NullDevice)->Unit(benchmark::kMillisecond);

// Uses the same 540 x 960 size as the null device, so the two results differ by back end only.
// Without a device it reports the reason and returns before any scene is built.
void BM_TwentySkinnedCrew_EglOffscreen(benchmark::State& state) {
    std::string why;
    auto device = engine::EglSurfacelessDevice::Create(540, 960, why);
    if (!device) {
        state.SkipWithError(("EGL surfaceless cannot start: " + why).c_str());
        return;
    }
    RunCrew(state, std::move(device));
}
BENCHMARK(BM_TwentySkinnedCrew_EglOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
