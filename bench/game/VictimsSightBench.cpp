// Twelve victims' sight in one frame on one core: every cone redrawn (a fan of 46 rays across 90
// degrees with edges refined by 4 bisection steps, and the mesh rebuilt in place) and every target
// search run (a sphere overlap and one ray per candidate), in a 30 x 30 level of 40 walls and
// crates with the impostor hidden behind one of them. The searches run five times a second in the
// game; here all twelve run every frame, the worst frame.
//
// Goal: at most 0.15 ms for the whole frame (BM_Sight12_Frame), and 0 heap allocations per frame,
// also in the engine's own frame loop (BM_Sight12_EngineTick). BM_Cones12_BulletRays casts the
// same rays as the cones through Bullet's own ray test, for comparison.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "game/victims/FieldOfView.h"
#include "game/victims/VictimsModule.h"

namespace {

using engine::Vector3;

constexpr int kVictims = 12;
constexpr float kRadius = 8.0f;
constexpr float kAngle = 90.0f;
constexpr float kResolution = 0.5f;
constexpr int kEdgeIterations = 4;
constexpr float kEdgeThreshold = 0.5f;

struct Level {
    std::unique_ptr<engine::Engine> engine;
    std::vector<FieldOfView*> views;

    Level() {
        engine::Log::SetEcho(false);
        engine::RegisterPhysicsModule();
        engine::RegisterRenderModule();
        RegisterVictimsModule();
        engine = std::make_unique<engine::Engine>(engine::Engine::Options{});
        std::mt19937 rng(4321);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
        for (int i = 0; i < 40; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Wall");
            const Vector3 size(range(0.3f, 5.0f), 2.5f, range(0.2f, 1.5f));
            go->transform()->SetPosition({range(-15, 15), 1.25f, range(-15, 15)});
            go->transform()->SetRotation(engine::Quaternion::Euler(0, range(0, 180), 0));
            go->AddComponent<engine::BoxCollider>()->size = size;
        }
        // The impostor stands behind a wall in the middle, inside several radii but out of sight.
        engine::GameObject* shield = engine::GameObject::Create("Shield");
        shield->transform()->SetPosition({0, 1.25f, 0});
        shield->AddComponent<engine::BoxCollider>()->size = {3, 2.5f, 3};
        engine::GameObject* player = engine::GameObject::Create("Player");
        player->SetLayer(7);
        player->transform()->SetPosition({0, 0, 0});
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->radius = 0.4f;
        capsule->center = {0, 0.8f, 0};
        player->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::Physics::SyncTransforms();

        auto* look = static_cast<engine::Material*>(engine->assets().Add(
            "materials/BenchCone.material.json", std::make_unique<engine::Material>("Unlit")));
        while (int(views.size()) < kVictims) {
            const float angle = float(views.size()) * (360.0f / kVictims);
            const Vector3 at(std::sin(angle * engine::Mathf::Deg2Rad) * range(4, 12), 0.06f,
                             std::cos(angle * engine::Mathf::Deg2Rad) * range(4, 12));
            if (engine::Physics::CheckSphere(at + Vector3(0, 0.5f, 0), 0.5f)) continue;
            views.push_back(AddView(at, angle + 180 + range(-40, 40), look));
        }
    }

    static FieldOfView* AddView(const Vector3& at, float yaw, engine::Material* look) {
        engine::GameObject* go = engine::GameObject::Create("FieldOfView");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        auto* filter = go->AddComponent<engine::MeshFilter>();
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(look);
        auto* fov = go->AddComponent<FieldOfView>();
        fov->viewRadius = kRadius;
        fov->viewAngle = kAngle;
        fov->targetMask = (1 << 7) | (1 << 10);
        fov->obstacleMask = 1;
        fov->searchMaterial = fov->suspectfulMaterial = fov->detectedMaterial = look;
        fov->meshResolution = kResolution;
        fov->edgeResolveIterations = kEdgeIterations;
        fov->edgeDstThreshold = kEdgeThreshold;
        fov->viewMeshRenderer = renderer;
        fov->viewMeshFilter = filter;
        go->SetActive(true);
        fov->Init();
        return fov;
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

void Report(benchmark::State& state, const bench::AllocationCounter& allocations) {
    state.counters["allocs/frame"] = double(allocations.count()) / double(state.iterations());
}

void BM_Sight12_Frame(benchmark::State& state) {
    Level& level = TheLevel();
    for (FieldOfView* v : level.views) v->DrawFieldOfView();  // buffers at their working size
    bench::AllocationCounter allocations;
    for (auto _ : state) {
        for (FieldOfView* v : level.views) {
            v->DrawFieldOfView();
            v->FindVisibleTargets();
        }
    }
    Report(state, allocations);
    size_t points = 0;
    for (FieldOfView* v : level.views) points += v->viewPoints().size();
    state.counters["viewPoints/frame"] = double(points);
    int seen = 0;
    for (FieldOfView* v : level.views) seen += v->playerIsDetected;
    state.counters["playerSeen"] = seen;  // must stay 0: the impostor is hidden
}
BENCHMARK(BM_Sight12_Frame)->Unit(benchmark::kMicrosecond);

void BM_Cones12(benchmark::State& state) {
    Level& level = TheLevel();
    bench::AllocationCounter allocations;
    for (auto _ : state)
        for (FieldOfView* v : level.views) v->DrawFieldOfView();
    Report(state, allocations);
}
BENCHMARK(BM_Cones12)->Unit(benchmark::kMicrosecond);

void BM_Searches12(benchmark::State& state) {
    Level& level = TheLevel();
    bench::AllocationCounter allocations;
    for (auto _ : state)
        for (FieldOfView* v : level.views) v->FindVisibleTargets();
    Report(state, allocations);
}
BENCHMARK(BM_Searches12)->Unit(benchmark::kMicrosecond);

// The cones' rays (fan and bisection, the same algorithm and the same rays) through Bullet's own
// ray test, without building the mesh: what the cones would cost on Bullet's query path.
class BulletCone {
public:
    explicit BulletCone(btCollisionWorld& world) : world_(world) {}

    size_t Cast(const FieldOfView& v) {
        origin_ = v.transform()->position();
        size_t points = 0;
        const int steps = engine::Mathf::RoundToInt(kAngle * kResolution);
        const float step = kAngle / float(steps);
        const float first = v.transform()->eulerAngles().y - kAngle * 0.5f;
        ViewCastInfo old;
        for (int i = 0; i <= steps; ++i) {
            const ViewCastInfo cast = Ray(step * float(i) + first);
            if (i > 0 && (old.hit != cast.hit ||
                          (old.hit && std::fabs(old.dst - cast.dst) > kEdgeThreshold)))
                points += Edge(old, cast);
            ++points;
            old = cast;
        }
        return points;
    }

private:
    ViewCastInfo Ray(float yaw) {
        const float a = yaw * engine::Mathf::Deg2Rad;
        const Vector3 dir(std::sin(a), 0, std::cos(a));
        const btVector3 from = engine::ToBt(origin_);
        const btVector3 to = engine::ToBt(origin_ + dir * kRadius);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return {false, origin_ + dir * kRadius, kRadius, yaw};
        const float d = float(cb.m_closestHitFraction) * kRadius;
        return {true, origin_ + dir * d, d, yaw};
    }

    size_t Edge(const ViewCastInfo& lo, const ViewCastInfo& hi) {
        float a = lo.angle, b = hi.angle;
        bool foundA = false, foundB = false;
        for (int i = 0; i < kEdgeIterations; ++i) {
            const float mid = (a + b) * 0.5f;
            const ViewCastInfo c = Ray(mid);
            if (c.hit == lo.hit && std::fabs(lo.dst - c.dst) <= kEdgeThreshold) {
                a = mid;
                foundA = true;
            } else {
                b = mid;
                foundB = true;
            }
        }
        return size_t(foundA) + size_t(foundB);
    }

    btCollisionWorld& world_;
    Vector3 origin_;
};

void BM_Cones12_BulletRays(benchmark::State& state) {
    Level& level = TheLevel();
    BulletCone cone(engine::Engine::Current().GetOrAddSystem<engine::PhysicsWorld>().bulletWorld());
    size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (FieldOfView* v : level.views) points += cone.Cast(*v);
        benchmark::DoNotOptimize(points);
    }
    // Close to the engine's count: Bullet's hits differ slightly near grazing edges.
    state.counters["viewPoints/frame"] = double(points);
}
BENCHMARK(BM_Cones12_BulletRays)->Unit(benchmark::kMicrosecond);

// The engine's own frame loop with the twelve fields of view searching and drawing: its
// allocations per frame in steady state.
void BM_Sight12_EngineTick(benchmark::State& state) {
    Level& level = TheLevel();
    engine::Engine& engine = *level.engine;
    for (int i = 0; i < 120; ++i) engine.Tick();
    bench::AllocationCounter allocations;
    for (auto _ : state) engine.Tick();
    Report(state, allocations);
}
BENCHMARK(BM_Sight12_EngineTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
