#include "engine/slicing/SliceableAsync.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/slicing/Counterpart.h"
#include "engine/slicing/DeferredActionRunner.h"
#include "engine/slicing/RagdollCharacterHandling.h"
#include "engine/slicing/SliceJob.h"
#include "engine/slicing/SlicingSystem.h"

namespace engine {

namespace {

// Gives `r` its half of the cut, with the cap material on the cap's sub-mesh.
void AssignHalf(Renderer& r, const SliceMeshData& half, const std::vector<Matrix4x4>& bindposes,
                int capSubMesh, Material* cap) {
    auto mesh = std::make_unique<Mesh>();
    const Mesh* old = SliceableAsync::CuttableMesh(r);
    mesh->SetName(old ? old->name() : r.objectName());
    half.WriteTo(*mesh);
    mesh->SetBindposes(bindposes);
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r))
        skinned->SetOwnedMesh(std::move(mesh));
    else if (auto* filter = r.GetComponent<MeshFilter>())
        filter->SetOwnedMesh(std::move(mesh));
    if (capSubMesh >= 0) return;  // the caps went into the cap material's sub-mesh
    std::vector<Ref<Material>> materials = r.sharedMaterials;
    // Sub-meshes beyond the list drew with the last material: keep them so before the cap's slot.
    const size_t before = half.subMeshes.size() - 1;
    while (!materials.empty() && materials.size() < before) materials.push_back(materials.back());
    materials.resize(before);
    materials.push_back(cap);
    r.SetSharedMaterials(std::move(materials));
}

void Drop(Renderer* r) {
    if (!r) return;
    r->SetEnabled(false);
    Destroy(r);
}

}  // namespace

const Mesh* SliceableAsync::CuttableMesh(const Renderer& r) {
    const Mesh* mesh = nullptr;
    if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r))
        mesh = skinned->sharedMesh.get();
    else if (dynamic_cast<const MeshRenderer*>(&r))
        if (auto* filter = r.GetComponent<MeshFilter>()) mesh = filter->mesh();
    if (!mesh || mesh->isDynamic() || mesh->vertices().empty()) return nullptr;
    return mesh;
}

SliceableAsync::~SliceableAsync() {
    // The worker may still be inside this object's worker hook.
    if (job_)
        if (Engine* e = Engine::TryCurrent())
            if (auto* system = e->GetSystem<SlicingSystem>()) system->WaitFor(*job_);
}

void SliceableAsync::Awake() {
    // Made here rather than at the first cut, which may come from inside another system's phase.
    Engine::Current().GetOrAddSystem<SlicingSystem>();
}

void SliceableAsync::MakePieceAhead() {
    DropSpare();
    spare_ = InstantiateDetached(*gameObject());
}

void SliceableAsync::DropSpare() {
    if (spare_ && spare_->isTemplate()) DestroyImmediate(spare_.get());
    spare_.reset();
}

void SliceableAsync::OnDestroy() {
    DropSpare();
    if (!job_) return;
    Engine::Current().GetOrAddSystem<SlicingSystem>().WaitFor(*job_);
    job_.reset();
}

std::optional<SliceRequestData> SliceableAsync::PrepareData(const Plane& plane) {
    return SliceRequestData{plane, nullptr};
}

bool SliceableAsync::SliceAsync(const Plane& worldPlane, SliceCallback callback) {
    if (!capMaterial)
        throw std::logic_error(fmt::format(
            "cannot cut \"{}\": its SliceableAsync has no cap material for the cut faces",
            gameObject()->path()));
    if (job_) {
        Log::Warning("\"{}\" is already being cut: the new cut is refused", gameObject()->path());
        return false;
    }
    std::optional<SliceRequestData> data = PrepareData(worldPlane);
    if (!data) return false;
    auto job = std::make_shared<SliceJob>();
    job->request = std::move(*data);
    Capture(*job);
    // The component outlives the worker's use of it: its destruction waits for the job.
    job->workerHook = [this](bool sliced, const SliceRequestData& d) {
        OnSliceFinishedWorkerThread(sliced, d);
    };
    job_ = job;
    if (!asynchronous) {
        job->Run();
        TakeUp(job, callback);
        return true;
    }
    Ref<SliceableAsync> self = this;
    Engine::Current().GetOrAddSystem<SlicingSystem>().Submit(job, [self, job, callback] {
        if (self) self->TakeUp(job, callback);
    });
    return true;
}

void SliceableAsync::Capture(SliceJob& job) {
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
        const Mesh* mesh = CuttableMesh(*r);
        if (!mesh || r->destroyRequested()) continue;
        SliceJob::RendererInput in;
        in.renderer = r;
        in.mesh = SliceMeshData::From(*mesh);
        in.bindposes = mesh->bindposes();
        in.pose.meshToWorld = r->transform()->localToWorldMatrix();
        in.name = r->gameObject()->path();
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            skinned->ComputeSkinMatrices(in.pose.skin);
            if (job.request.ragdoll) in.skin = job.request.ragdoll->AddSkin(*skinned);
        }
        const auto& materials = r->sharedMaterials;
        if (!materials.empty() && materials.back() == capMaterial.get() &&
            size_t(mesh->subMeshCount()) == materials.size())
            in.capSubMesh = mesh->subMeshCount() - 1;
        job.renderers.push_back(std::move(in));
    }
}

void SliceableAsync::TakeUp(const std::shared_ptr<SliceJob>& job, const SliceCallback& callback) {
    job_.reset();
    for (const std::string& w : job->warnings) Log::Warning("cutting {}", w);
    SliceResult result;
    if (job->sliced) BuildPieces(*job, result);
    OnSliceFinished(result);
    if (callback) callback(result);
    if (!result.sliced) return;
    for (const Ref<GameObject>& piece : {result.negative, result.positive})
        if (piece)
            if (auto* runner = piece->GetComponent<DeferredActionRunner>()) runner->RunDeferred();
}

void SliceableAsync::BuildPieces(SliceJob& job, SliceResult& result) {
    GameObject& self = *gameObject();
    GameObject* copy = nullptr;
    if (GameObject* spare = spare_.get()) {
        spare_.reset();
        copy = InstantiateReusing(*spare, self, transform()->parent(), true);
    } else {
        copy = Instantiate(self, transform()->parent(), true);
    }
    const Counterparts<Renderer> counterparts(self, *copy);
    std::vector<Renderer*> theirs;
    theirs.reserve(job.renderers.size());
    for (const auto& in : job.renderers) theirs.push_back(counterparts.Of(in.renderer.get()));
    for (size_t i = 0; i < job.renderers.size(); ++i) {
        Renderer* mine = job.renderers[i].renderer.get();
        MeshCutResult& cut = job.cuts[i];
        if (cut.status == MeshCutResult::Status::AllNegative) {
            Drop(theirs[i]);
        } else if (cut.status == MeshCutResult::Status::AllPositive) {
            Drop(mine);
        } else if (mine && theirs[i]) {
            const auto& in = job.renderers[i];
            AssignHalf(*mine, cut.negative.mesh, in.bindposes, in.capSubMesh, capMaterial.get());
            AssignHalf(*theirs[i], cut.positive.mesh, in.bindposes, in.capSubMesh,
                       capMaterial.get());
            result.renderers.push_back(RendererSliceResult{mine, theirs[i],
                                                           std::move(cut.negative.outlines),
                                                           std::move(cut.positive.outlines)});
        }
    }
    if (job.request.ragdoll) job.request.ragdoll->Apply(self, *copy);
    if (addDeferredRunner) {
        if (!self.GetComponent<DeferredActionRunner>()) self.AddComponent<DeferredActionRunner>();
        if (!copy->GetComponent<DeferredActionRunner>()) copy->AddComponent<DeferredActionRunner>();
    }
    result.sliced = true;
    result.negative = &self;
    result.positive = copy;
}

void SliceableAsync::Reflect(TypeBuilder<SliceableAsync>& t) {
    t.Field("capMaterial", &SliceableAsync::capMaterial);
    t.Field("asynchronous", &SliceableAsync::asynchronous);
    t.Field("addDeferredRunner", &SliceableAsync::addDeferredRunner);
}

}  // namespace engine
