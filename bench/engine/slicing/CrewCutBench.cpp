// Cutting the generated crew member across the trunk, as a stabbed victim is cut, split in the
// slicing kit's two halves of the work:
//   Worker        the worker thread's part (SliceJob::Run: both meshes cut and capped, the
//                 ragdoll split, the halves re-weighted);        goal: at most 2 ms.
//   MainThread    the main thread's part: the request (copies of the mesh and its pose) plus the
//                 take-up on the next frame (the copy of the character, its halves, the ragdoll
//                 split applied), the worker's time left out;  goal: at most 0.3 ms.
//   FrameInFlight whole engine frames of a scene of eight crew members while one of them is being
//                 cut (the request frame and the take-up frame); goal: no frame above 4 ms
//                 (reported as the counter max_frame_ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/ModelAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/slicing/RagdollCharacterHandling.h"
#include "engine/slicing/SliceJob.h"
#include "engine/slicing/SliceableAsync.h"
#include "engine/slicing/SlicingModule.h"
#include "engine/slicing/SlicingSystem.h"

namespace {

using engine::GameObject;
using engine::Plane;
using engine::Vector3;
using Clock = std::chrono::steady_clock;

// The kit's component with the crew member's ragdoll handed over, as the victim slicer does.
class CrewSliceable : public engine::SliceableAsync {
    ENGINE_TYPE(CrewSliceable, engine::SliceableAsync)
public:
    static void Reflect(engine::TypeBuilder<CrewSliceable>&) {}

protected:
    std::optional<engine::SliceRequestData> PrepareData(const Plane& plane) override {
        auto colliders = gameObject()->GetComponentsInChildren<engine::Collider>(true);
        return engine::SliceRequestData{plane, std::make_shared<engine::RagdollCharacterHandling>(
                                                   *gameObject(), plane, colliders)};
    }
};

const Plane kCut(Vector3(0.15f, 1, 0), Vector3(0, 0.75f, 0));

struct Scene {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Material> flesh;
    engine::ModelAsset* model = nullptr;

    Scene() {
        engine::Log::SetEcho(false);
        engine::RegisterPhysicsModule();
        engine::RegisterRenderModule();
        engine::RegisterAnimModule();
        engine::RegisterAnimationModule();
        engine::RegisterSlicingModule();
        engine::TypeRegistry::Instance().Register(
            "slicing_bench", "1.0.0",
            [](engine::CodeModule& m) { m.Add<CrewSliceable>("CrewSliceable"); });
        // The skinned renderer the game's model hook gives a model (materials left out).
        engine::ModelAsset::SetRendererHook([](const engine::ModelAsset&,
                                               const engine::ModelRenderer& r,
                                               nlohmann::json& components) {
            if (!r.skinned) return;
            nlohmann::json bones = nlohmann::json::array();
            for (const std::string& id : r.boneIds) bones.push_back({{"ref", id}});
            components.push_back(
                {{"type", "engine::SkinnedMeshRenderer"},
                 {"fields", {{"sharedMesh", {{"asset", r.meshPath}}}, {"bones", bones}}}});
        });
        engine = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        flesh = std::make_unique<engine::Material>("Standard");
        model = engine->assets().Load<engine::ModelAsset>("models/Crew.gltf");
    }
    ~Scene() {
        engine.reset();
        engine::ModelAsset::SetRendererHook(nullptr);
    }

    // A crew member with a two-body ragdoll (hips and chest) and the kit's component.
    CrewSliceable* Crew(const Vector3& at) {
        GameObject* root = GameObject::Create("Crew Member");
        root->transform()->SetPosition(at);
        GameObject* body = engine::Instantiate(*model->root(), root->transform(), false);
        auto bone = [&](const char* path, const Vector3& size, float y) {
            GameObject* b = body->transform()->Find(path)->gameObject();
            auto* box = b->AddComponent<engine::BoxCollider>();
            box->size = size;
            box->center = {0, y, 0};
            b->AddComponent<engine::Rigidbody>()->isKinematic = true;
            return b;
        };
        GameObject* hips = bone("Crew/Hips", {0.62f, 0.4f, 0.56f}, -0.02f);
        GameObject* chest = bone("Crew/Hips/Spine", {0.6f, 0.84f, 0.56f}, 0.34f);
        chest->AddComponent<engine::CharacterJoint>()->connectedBody =
            hips->GetComponent<engine::Rigidbody>();
        auto* s = root->AddComponent<CrewSliceable>();
        s->capMaterial = flesh.get();
        return s;
    }
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Worker(benchmark::State& state) {
    Scene& scene = Shared();
    CrewSliceable* crew = scene.Crew({0, 0, 0});
    auto* renderer = crew->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    for (auto _ : state) {
        state.PauseTiming();
        engine::SliceJob job;
        job.request.plane = kCut;
        auto colliders = crew->gameObject()->GetComponentsInChildren<engine::Collider>(true);
        job.request.ragdoll = std::make_shared<engine::RagdollCharacterHandling>(
            *crew->gameObject(), kCut, colliders);
        engine::SliceJob::RendererInput in;
        in.mesh = engine::SliceMeshData::From(*renderer->sharedMesh);
        renderer->ComputeSkinMatrices(in.pose.skin);
        in.pose.meshToWorld = renderer->transform()->localToWorldMatrix();
        in.skin = job.request.ragdoll->AddSkin(*renderer);
        job.renderers.push_back(std::move(in));
        state.ResumeTiming();
        job.Run();
        benchmark::DoNotOptimize(job.cuts);
        if (!job.sliced) state.SkipWithError("the cut missed the crew member");
    }
    engine::DestroyImmediate(crew->gameObject());
}

void MainThread(benchmark::State& state) {
    Scene& scene = Shared();
    auto& system = scene.engine->GetOrAddSystem<engine::SlicingSystem>();
    for (auto _ : state) {
        CrewSliceable* crew = scene.Crew({0, 0, 0});
        const auto t0 = Clock::now();
        crew->SliceAsync(kCut);
        const auto t1 = Clock::now();
        system.WaitForAll();  // the worker's time is measured above
        const auto t2 = Clock::now();
        system.Flush();
        const auto t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
        for (GameObject* root :
             std::vector<GameObject*>(engine::SceneManager::GetActiveScene().roots))
            engine::Destroy(root);
        scene.engine->Tick();
    }
}

void FrameInFlight(benchmark::State& state) {
    Scene& scene = Shared();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CrewSliceable*> crew;
        for (int i = 0; i < 8; ++i)
            crew.push_back(scene.Crew({float(i % 4) * 2, 0, float(i / 4) * 2}));
        scene.engine->Tick();
        state.ResumeTiming();
        // The request frame and the take-up frame.
        for (int frame = 0; frame < 2; ++frame) {
            const auto t0 = Clock::now();
            if (frame == 0) crew[3]->SliceAsync(kCut);
            scene.engine->Tick();
            worst = std::max(worst, Ms(Clock::now() - t0));
        }
        state.PauseTiming();
        for (GameObject* root :
             std::vector<GameObject*>(engine::SceneManager::GetActiveScene().roots))
            engine::Destroy(root);
        scene.engine->Tick();
        state.ResumeTiming();
    }
    state.counters["max_frame_ms"] = worst;
}

}  // namespace

BENCHMARK(Worker)->Unit(benchmark::kMillisecond);
BENCHMARK(MainThread)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FrameInFlight)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_MAIN();
