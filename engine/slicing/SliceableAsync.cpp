#include "engine/slicing/SliceableAsync.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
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

// Room in a mesh made ahead for a half: a half keeps fewer vertices than the whole and gains those
// on the cut and its cap (as the slicer's own room for a half).
constexpr size_t HalfRoom(size_t vertices) {
    return vertices + vertices / 4 + 64;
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
    // The copy joins this object's parent when placed.
    if (Transform* parent = transform()->parent()) parent->ExpectChild();
    // The piece that stays is this object: what the copy sets aside for the colliders, bodies and
    // joints that join the world at the cut (a ragdoll's, switched on then), it sets aside too.
    Engine::Current().GetOrAddSystem<PhysicsWorld>().SetAsideStorageUnder(*gameObject());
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

void SliceableAsync::PrepareCuts() {
    if (job_) return;  // a cut in flight uses the kept job
    GameObject& self = *gameObject();
    self.GetComponentsInChildren<Renderer>(found_, true);
    spareMeshes_.clear();
    spareMaterials_.clear();
    size_t cuttable = 0;
    const Renderer* first = nullptr;
    for (Renderer* r : found_)
        if (CuttableMesh(*r)) ++cuttable, first = first ? first : r;
    if (!first) return;
    spareMeshes_.reserve(cuttable * 2);
    spareMaterials_.reserve(cuttable * 2);
    size_t mostMaterials = 0;
    for (Renderer* r : found_) {
        const Mesh* mesh = CuttableMesh(*r);
        if (!mesh) continue;
        for (int side = 0; side < 2; ++side) {
            auto half = std::make_unique<Mesh>();
            half->SetName(mesh->name());
            // A cap sub-mesh more, with room for a cap as large as the slicer's own.
            half->ReserveLike(*mesh, HalfRoom(mesh->vertices().size()),
                              mesh->vertices().size() / 2 + 96, 1);
            spareMeshes_.push_back(std::move(half));
        }
        mostMaterials =
            std::max({mostMaterials, r->sharedMaterials.size(), size_t(mesh->subMeshCount())});
    }
    for (size_t i = 0; i < cuttable * 2; ++i)
        spareMaterials_.emplace_back().reserve(mostMaterials + 1);
    theirs_.reserve(found_.size());
    counterparts_.Reserve(found_.size());

    // A trial cut through the middle of the first body mesh, into a job the system keeps: it
    // gives the job, and the thread that cuts, room for this object's cuts. Its results are
    // dropped; nothing of the scene changes.
    const Mesh* mesh = CuttableMesh(*first);
    const Vector3 centre =
        first->transform()->localToWorldMatrix().MultiplyPoint3x4(mesh->bounds().center);
    const Plane plane(Vector3(0.3f, 1.0f, 0.2f).normalized(), centre);
    std::optional<SliceRequestData> data = PrepareData(plane);
    if (!data) data = SliceRequestData{plane, nullptr};
    auto& system = Engine::Current().GetOrAddSystem<SlicingSystem>();
    std::shared_ptr<SliceJob> job = system.AcquireJob();
    job->request = std::move(*data);
    Capture(*job);
    job->result.renderers.reserve(job->rendererCount);
    job->failed.reserve(job->rendererCount);
    if (asynchronous)
        system.RunOnWorker(job);
    else
        job->Run();
    system.ReleaseJob(std::move(job));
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
    auto& system = Engine::Current().GetOrAddSystem<SlicingSystem>();
    std::shared_ptr<SliceJob> job = system.AcquireJob();
    job->request = std::move(*data);
    Capture(*job);
    // The component outlives the worker's use of it: its destruction waits for the job.
    job->workerHookOwner = this;
    job->workerHook = &SliceableAsync::WorkerHook;
    job->owner = this;
    job->takeUp = &SliceableAsync::TakeUpJob;
    job->callback = std::move(callback);
    job_ = job;
    if (!asynchronous) {
        job->Run();
        TakeUp(*job);
        system.ReleaseJob(std::move(job));
        return true;
    }
    system.Submit(std::move(job));
    return true;
}

void SliceableAsync::WorkerHook(SliceableAsync& self, bool sliced, const SliceRequestData& data) {
    self.OnSliceFinishedWorkerThread(sliced, data);
}

void SliceableAsync::TakeUpJob(SliceJob& job) {
    if (auto* self = static_cast<SliceableAsync*>(job.owner.get())) self->TakeUp(job);
}

void SliceableAsync::Capture(SliceJob& job) {
    gameObject()->GetComponentsInChildren<Renderer>(found_, true);
    job.rendererCount = 0;
    for (Renderer* r : found_) {
        const Mesh* mesh = CuttableMesh(*r);
        if (!mesh || r->destroyRequested()) continue;
        SliceJob::RendererInput& in = job.AddRenderer();
        in.renderer = r;
        in.mesh.CopyFrom(*mesh);
        in.bindposes = mesh->bindposes();
        in.pose.meshToWorld = r->transform()->localToWorldMatrix();
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            skinned->ComputeSkinMatrices(in.pose.skin);
            if (job.request.ragdoll) in.skin = job.request.ragdoll->AddSkin(*skinned);
        }
        const auto& materials = r->sharedMaterials;
        if (!materials.empty() && materials.back() == capMaterial.get() &&
            size_t(mesh->subMeshCount()) == materials.size())
            in.capSubMesh = mesh->subMeshCount() - 1;
    }
}

void SliceableAsync::TakeUp(SliceJob& job) {
    job_.reset();
    for (size_t i : job.failed) {
        const Renderer* r = job.renderers[i].renderer.get();
        Log::Warning("cutting \"{}\" was not cut: {}", r ? r->gameObject()->path() : "?",
                     job.cuts[i].error);
    }
    SliceResult& result = job.result;
    result.sliced = false;
    result.error.clear();
    result.negative = nullptr;
    result.positive = nullptr;
    result.renderers.clear();
    if (job.sliced) BuildPieces(job, result);
    OnSliceFinished(result);
    if (job.callback) job.callback(result);
    // The outlines go back to the job's cuts, whose storage the next cut reuses.
    for (RendererSliceResult& r : result.renderers) {
        r.negativeOutlines.swap(job.cuts[r.cut].negative.outlines);
        r.positiveOutlines.swap(job.cuts[r.cut].positive.outlines);
    }
    if (!result.sliced) return;
    for (const Ref<GameObject>& piece : {result.negative, result.positive})
        if (piece)
            if (auto* runner = piece->GetComponent<DeferredActionRunner>()) runner->RunDeferred();
}

std::unique_ptr<Mesh> SliceableAsync::TakeMesh() {
    if (spareMeshes_.empty()) return std::make_unique<Mesh>();
    std::unique_ptr<Mesh> mesh = std::move(spareMeshes_.back());
    spareMeshes_.pop_back();
    return mesh;
}

// Gives `r` its half of the cut, with the cap material on the cap's sub-mesh.
void SliceableAsync::AssignHalf(Renderer& r, const SliceMeshData& half,
                                const std::vector<Matrix4x4>& bindposes, int capSubMesh) {
    std::unique_ptr<Mesh> mesh = TakeMesh();
    const Mesh* old = CuttableMesh(r);
    const std::string& name = old ? old->name() : r.objectName();
    if (mesh->name() != name) mesh->SetName(name);
    half.WriteTo(*mesh);
    mesh->SetBindposes(bindposes);
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r))
        skinned->SetOwnedMesh(std::move(mesh));
    else if (auto* filter = r.GetComponent<MeshFilter>())
        filter->SetOwnedMesh(std::move(mesh));
    if (capSubMesh >= 0) return;  // the caps went into the cap material's sub-mesh
    std::vector<Ref<Material>> materials;
    if (!spareMaterials_.empty()) {
        materials.swap(spareMaterials_.back());
        spareMaterials_.pop_back();
    }
    materials.assign(r.sharedMaterials.begin(), r.sharedMaterials.end());
    // Sub-meshes beyond the list drew with the last material: keep them so before the cap's slot.
    const size_t before = half.subMeshes.size() - 1;
    while (!materials.empty() && materials.size() < before) materials.push_back(materials.back());
    materials.resize(before);
    materials.push_back(capMaterial.get());
    r.SetSharedMaterials(std::move(materials));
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
    counterparts_.Gather(self, *copy);
    theirs_.clear();
    for (size_t i = 0; i < job.rendererCount; ++i)
        theirs_.push_back(counterparts_.Of(job.renderers[i].renderer.get()));
    for (size_t i = 0; i < job.rendererCount; ++i) {
        Renderer* mine = job.renderers[i].renderer.get();
        MeshCutResult& cut = job.cuts[i];
        if (cut.status == MeshCutResult::Status::AllNegative) {
            Drop(theirs_[i]);
        } else if (cut.status == MeshCutResult::Status::AllPositive) {
            Drop(mine);
        } else if (mine && theirs_[i]) {
            const auto& in = job.renderers[i];
            AssignHalf(*mine, cut.negative.mesh, in.bindposes, in.capSubMesh);
            AssignHalf(*theirs_[i], cut.positive.mesh, in.bindposes, in.capSubMesh);
            // The outlines are lent to the result and given back after the hooks (see TakeUp).
            RendererSliceResult& r = result.renderers.emplace_back();
            r.negative = mine;
            r.positive = theirs_[i];
            r.cut = i;
            r.negativeOutlines.swap(cut.negative.outlines);
            r.positiveOutlines.swap(cut.positive.outlines);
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
