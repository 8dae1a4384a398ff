// The victims' vision cones: 12 victims casting 50 rays each (600 rays a frame) across a 30 x 30 m
// level of 60 rotated static boxes. The engine's query path runs next to Bullet's own ray test on
// the same world; before timing, every ray is cast both ways and compared (see Level::Check).
//
// Goal: 0.15 microseconds per ray on average for the engine's path, with no allocation.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace {

using engine::Vector3;

struct Cast {
    Vector3 origin, direction;
};

constexpr float kViewRadius = 10.0f;

struct Level {
    std::unique_ptr<engine::Engine> engine;
    std::vector<Cast> casts;
    std::vector<const engine::BoxCollider*> boxes;
    int hits = 0;
    int agreed = 0;       // same collider as Bullet's, same distance within kAgree
    int bulletWrong = 0;  // disagreements where the exact reference sides with the engine
    int engineWrong = 0;  // must stay 0

    Level() {
        engine::Log::SetEcho(false);
        engine = std::make_unique<engine::Engine>(engine::Engine::Options{});
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
        for (int i = 0; i < 60; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Box");
            const Vector3 size(range(0.3f, 4.0f), range(0.5f, 3.0f), range(0.3f, 4.0f));
            go->transform()->SetPosition({range(-15, 15), size.y * 0.5f, range(-15, 15)});
            // Mostly turned about the vertical, some tilted as well.
            go->transform()->SetRotation(
                engine::Quaternion::Euler(range(-20, 20), range(0, 360), range(-20, 20)));
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->size = size;
            boxes.push_back(box);
        }
        engine::Physics::SyncTransforms();
        // Victims stand in free space, each looking its own way across a 90 degree cone.
        while (casts.size() < 600) {
            const Vector3 eye(range(-14, 14), 1.0f, range(-14, 14));
            if (engine::Physics::CheckSphere(eye, 0.3f)) continue;
            const float yaw = range(0, 360);
            for (int r = 0; r < 50; ++r) {
                const float a = (yaw - 45 + 90.0f * r / 49) * engine::Mathf::Deg2Rad;
                casts.push_back({eye, {std::sin(a), 0, std::cos(a)}});
            }
        }
        Check();
    }

    // Bullet's ray test runs a convex-cast solver that stops within a tolerance of the surface
    // (distances differ by up to about 0.02) and, for rays grazing a face, now and then reports
    // a hit on the face's plane well outside the box. Hits agree when both name the same collider
    // within kAgree; every disagreement is settled by an exact reference (marching along the ray
    // in steps of 1e-3 with point-in-box tests), which must side with the engine.
    static constexpr float kAgree = 0.05f;

    struct ReferenceHit {
        const engine::BoxCollider* box = nullptr;
        float distance = 0;
    };
    ReferenceHit Reference(const Cast& c) const {
        for (float t = 0; t <= kViewRadius; t += 1e-3f) {
            const Vector3 p = c.origin + c.direction * t;
            for (const engine::BoxCollider* box : boxes) {
                const engine::Transform* tr = box->transform();
                const Vector3 local =
                    engine::Quaternion::Inverse(tr->rotation()) * (p - tr->position());
                const Vector3 h = box->size * 0.5f;
                if (std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y &&
                    std::fabs(local.z) <= h.z)
                    return {box, t};
            }
        }
        return {};
    }

    void Check() {
        auto& world = engine::Engine::Current().GetOrAddSystem<engine::PhysicsWorld>();
        btCollisionWorld& bullet = world.bulletWorld();
        for (const Cast& c : casts) {
            engine::RaycastHit ours;
            const bool hitOurs = engine::Physics::Raycast(c.origin, c.direction, ours, kViewRadius);
            const btVector3 from = engine::ToBt(c.origin);
            const btVector3 to = engine::ToBt(c.origin + c.direction * kViewRadius);
            btCollisionWorld::ClosestRayResultCallback theirs(from, to);
            bullet.rayTest(from, to, theirs);
            hits += hitOurs;
            bool agree = hitOurs == theirs.hasHit();
            if (agree && hitOurs) {
                const auto* state = static_cast<const engine::ColliderState*>(
                    theirs.m_collisionObject->getUserPointer());
                const float distance = float(theirs.m_closestHitFraction) * kViewRadius;
                agree = state->collider == ours.collider.get() &&
                        std::fabs(distance - ours.distance) <= kAgree;
            }
            if (agree) {
                ++agreed;
                continue;
            }
            const ReferenceHit ref = Reference(c);
            const bool engineRight =
                (ref.box != nullptr) == hitOurs &&
                (!hitOurs || (ref.box == ours.collider.get() &&
                              std::fabs(ref.distance - ours.distance) <= 2e-3f));
            if (engineRight)
                ++bulletWrong;
            else
                ++engineWrong;
        }
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

void BM_Raycast600_Engine(benchmark::State& state) {
    Level& level = TheLevel();
    if (level.engineWrong) state.SkipWithError("the engine's hits differ from the exact reference");
    bench::AllocationCounter allocations;
    int found = 0;
    for (auto _ : state) {
        for (const Cast& c : level.casts) {
            engine::RaycastHit hit;
            found += engine::Physics::Raycast(c.origin, c.direction, hit, kViewRadius);
        }
        benchmark::DoNotOptimize(found);
    }
    const double rays = double(state.iterations()) * double(level.casts.size());
    state.counters["ns/ray"] =
        benchmark::Counter(rays * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/ray"] = double(allocations.count()) / rays;
    state.counters["hits/frame"] = level.hits;
    state.counters["agreed"] = level.agreed;
    state.counters["bulletWrong"] = level.bulletWrong;
    state.counters["engineWrong"] = level.engineWrong;
}
BENCHMARK(BM_Raycast600_Engine)->Unit(benchmark::kMicrosecond);

void BM_Raycast600_Bullet(benchmark::State& state) {
    Level& level = TheLevel();
    btCollisionWorld& bullet =
        engine::Engine::Current().GetOrAddSystem<engine::PhysicsWorld>().bulletWorld();
    int found = 0;
    for (auto _ : state) {
        for (const Cast& c : level.casts) {
            const btVector3 from = engine::ToBt(c.origin);
            const btVector3 to = engine::ToBt(c.origin + c.direction * kViewRadius);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            bullet.rayTest(from, to, cb);
            found += cb.hasHit();
        }
        benchmark::DoNotOptimize(found);
    }
    const double rays = double(state.iterations()) * double(level.casts.size());
    state.counters["ns/ray"] =
        benchmark::Counter(rays * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast600_Bullet)->Unit(benchmark::kMicrosecond);

// The five-times-a-second target search: one sphere overlap per victim.
void BM_OverlapSphere12(benchmark::State& state) {
    Level& level = TheLevel();
    engine::Collider* found[64];
    bench::AllocationCounter allocations;
    int total = 0;
    for (auto _ : state) {
        for (size_t v = 0; v < level.casts.size(); v += 50)
            total +=
                engine::Physics::OverlapSphereNonAlloc(level.casts[v].origin, kViewRadius, found);
        benchmark::DoNotOptimize(total);
    }
    state.counters["allocs/query"] =
        double(allocations.count()) / (double(state.iterations()) * 12);
}
BENCHMARK(BM_OverlapSphere12)->Unit(benchmark::kMicrosecond);

// A frame of simulation in steady state: 20 crates resting on a floor, a kinematic body walking
// through a trigger volume. The scene is built once, into the shared engine, however often the
// benchmark runs (each run used to add another floor and 20 more crates, so its figure grew with
// every repetition). Reports allocations per frame (the loop must not allocate).
struct CrateScene {
    engine::GameObject* walker = nullptr;
    int frame = 0;

    CrateScene() {
        TheLevel();  // its engine; the level's boxes are static scenery
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -50.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* crate = engine::GameObject::Create("Crate");
            crate->transform()->SetPosition(
                {float(i % 5) * 2 - 4, -49.5f + float(i / 5) * 0.01f, float(i / 5) * 2});
            crate->AddComponent<engine::BoxCollider>();
            crate->AddComponent<engine::Rigidbody>()->WakeUp();
        }
        engine::GameObject* volume = engine::GameObject::Create("Volume");
        volume->transform()->SetPosition({0, -49, -6});
        auto* trigger = volume->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2, 2, 2};
        walker = engine::GameObject::Create("Walker");
        walker->AddComponent<engine::BoxCollider>();
        walker->AddComponent<engine::Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 300; ++i) Step();  // the crates settle
    }
    void Step() {
        walker->transform()->SetPosition({float(frame % 120) * 0.1f - 6, -49, -6});
        ++frame;
        engine::Engine::Current().Tick();
    }
};

void BM_StepFrame(benchmark::State& state) {
    static CrateScene scene;
    bench::AllocationCounter allocations;
    for (auto _ : state) scene.Step();
    state.counters["allocs/frame"] = double(allocations.count()) / double(state.iterations());
}
BENCHMARK(BM_StepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
