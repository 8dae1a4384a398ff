// Navigation speed: building the mesh of a 30 x 30 m level with 60 boxes (the standard Recast
// recipe at 0.15 m cells next to the game's settings, and a reload answered by the cache), and a
// crowd of 12 agents walking it (one frame of the agent step).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"

namespace {

using namespace engine;

struct Box {
    Vector3 center, size;
    float yaw;
};

// The floor and 60 crates and walls of 0.6 to 3 m, turned every which way, always the same.
std::vector<Box> LevelBoxes() {
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> place(-13.5f, 13.5f), side(0.6f, 3.0f), tall(1.0f, 3.0f),
        turn(0.0f, 360.0f);
    std::vector<Box> boxes{{Vector3(0, -0.25f, 0), Vector3(30, 0.5f, 30), 0}};
    for (int i = 0; i < 60; ++i) {
        const float h = tall(rng);
        boxes.push_back(
            {Vector3(place(rng), h / 2, place(rng)), Vector3(side(rng), h, side(rng)), turn(rng)});
    }
    return boxes;
}

NavMeshGeometry LevelGeometry() {
    NavMeshGeometry g;
    for (const Box& b : LevelBoxes())
        g.AddBox(Matrix4x4::TRS(b.center, Quaternion::Euler(0, b.yaw, 0), Vector3::one()),
                 Vector3::zero(), b.size);
    return g;
}

NavMeshBuildSettings StandardSettings() {
    // Recast's usual recipe: a third of a 0.45 m radius per cell, watershed regions, full detail.
    NavMeshBuildSettings s;
    s.cellSize = 0.15f;
    s.cellHeight = 0.1f;
    s.partition = NavMeshPartition::Watershed;
    s.detailSampleDistance = 6 * s.cellSize;
    s.detailSampleMaxError = s.cellHeight;
    return s;
}

void BuildWith(benchmark::State& state, const NavMeshBuildSettings& settings) {
    const NavMeshGeometry geometry = LevelGeometry();
    float area = 0;
    int polys = 0;
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::Build(geometry, settings);
        area = mesh->walkableArea();
        polys = mesh->polygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["walkable_m2"] = area;
    state.counters["polygons"] = polys;
}

void BM_NavMeshBuild_StandardRecipe(benchmark::State& state) {
    BuildWith(state, StandardSettings());
}
BENCHMARK(BM_NavMeshBuild_StandardRecipe)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuild_GameSettings(benchmark::State& state) {
    BuildWith(state, NavMeshBuildSettings{});
}
BENCHMARK(BM_NavMeshBuild_GameSettings)->Unit(benchmark::kMillisecond);

// The benchmark level as scene objects: a surface over the boxes, built once.
NavMeshSurface* BuildLevel() {
    GameObject* level = GameObject::Create("Level");
    auto* surface = level->AddComponent<NavMeshSurface>();
    for (const Box& b : LevelBoxes()) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetParent(level->transform());
        go->transform()->SetPositionAndRotation(b.center, Quaternion::Euler(0, b.yaw, 0));
        go->AddComponent<BoxCollider>()->size = b.size;
    }
    surface->BuildNavMesh();
    return surface;
}

// Level start through the component: collecting the colliders, then building (first load) or
// finding the mesh in the cache (a reload of the same level).
void LevelStart(benchmark::State& state, bool reload) {
    Log::SetEcho(false);
    Engine engine({.contentDir = "."});
    NavMeshSurface* surface = BuildLevel();
    for (auto _ : state) {
        if (!reload) NavigationSystem::Get().cache().Clear();
        surface->BuildNavMesh();
    }
    if (surface->lastBuildWasCached() != reload) state.SkipWithError("cache did not behave");
}
void BM_LevelStart_FirstLoad(benchmark::State& state) {
    LevelStart(state, false);
}
BENCHMARK(BM_LevelStart_FirstLoad)->Unit(benchmark::kMillisecond);
void BM_LevelStart_Reload(benchmark::State& state) {
    LevelStart(state, true);
}
BENCHMARK(BM_LevelStart_Reload)->Unit(benchmark::kMicrosecond);

// Twelve crew members walking between random free spots of the level, as victims walk between task
// stations; one iteration is one frame (the whole engine tick, of which the agent step is nearly
// all).
void BM_Crowd12Agents(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine({.contentDir = "."});
    BuildLevel();
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> place(-13.0f, 13.0f);
    auto spot = [&] {
        Vector3 p;
        while (
            !NavigationSystem::Get().SamplePosition(Vector3(place(rng), 0, place(rng)), 0.5f, p)) {
        }
        return p;
    };
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("Crew");
        go->transform()->SetPosition(spot());
        agents.push_back(go->AddComponent<NavMeshAgent>());
        goals.push_back(spot());
        agents.back()->SetDestination(goals.back());
    }
    engine.RunFrames(120);  // paths planned, everyone walking
    bench::AllocationCounter allocations;
    std::int64_t frames = 0, arrivals = 0;
    for (auto _ : state) {
        engine.Tick();
        ++frames;
        state.PauseTiming();
        for (size_t i = 0; i < agents.size(); ++i) {
            const Vector3 p = agents[i]->transform()->position();
            if (Vector3(p.x - goals[i].x, 0, p.z - goals[i].z).magnitude() < 0.3f) {
                goals[i] = spot();
                agents[i]->SetDestination(goals[i]);
                ++arrivals;
            }
        }
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = frames ? double(allocations.count()) / double(frames)
                                            : 0.0;  // includes the paused new goals
    state.counters["arrivals"] = double(arrivals);
}
BENCHMARK(BM_Crowd12Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
