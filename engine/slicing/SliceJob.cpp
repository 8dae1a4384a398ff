/*
 * Carries one cut through its worker step and then empties the job for reuse. AddRenderer hands
 * out input slots, Run turns each slot into the entry of `cuts` with the same index, and Release
 * drops the references. That shared index also links `failed` to its renderers, so the slots must
 * keep their order until the job is released.
 */
#include "engine/slicing/SliceJob.h"

#include <chrono>

#include "engine/slicing/RagdollCharacterHandling.h"

namespace engine {

// A reused slot still holds its former mesh, bind poses and meshToWorld, so the caller must
// overwrite those it needs. The returned reference may dangle after the next call, which can grow
// the list.
SliceJob::RendererInput& SliceJob::AddRenderer() {
    if (renderers.size() <= rendererCount) renderers.emplace_back();
    RendererInput& in = renderers[rendererCount++];
    in.renderer = nullptr;
    in.pose.skin.clear();
    in.capSubMesh = -1;
    in.skin = -1;
    return in;
}

void SliceJob::Run() {
    const auto start = std::chrono::steady_clock::now();
    if (cuts.size() < rendererCount) cuts.resize(rendererCount);
    failed.clear();
    sliced = false;
    for (size_t i = 0; i < rendererCount; ++i) {
        const RendererInput& in = renderers[i];
        MeshCutResult& r = cuts[i];
        MeshSlicer::CutInto(in.mesh, in.pose, request.plane, in.capSubMesh, r);
        if (r.status == MeshCutResult::Status::Failed) {
            // Kept whole with the piece that stays in place; the error stays for the message.
            failed.push_back(i);
            r.negative.Clear();
            r.positive.Clear();
            // Set after the error is recorded, so that one refused mesh does not stop the others
            // from being cut.
            r.status = MeshCutResult::Status::AllNegative;
        }
        sliced |= r.status == MeshCutResult::Status::Cut;
    }
    if (sliced && request.ragdoll) {
        request.ragdoll->Split();
        for (size_t i = 0; i < rendererCount; ++i) {
            if (renderers[i].skin < 0 || cuts[i].status != MeshCutResult::Status::Cut) continue;
            MeshSlicer::RemapBones(cuts[i].negative,
                                   request.ragdoll->BoneRemap(renderers[i].skin, false),
                                   renderers[i].pose);
            MeshSlicer::RemapBones(cuts[i].positive,
                                   request.ragdoll->BoneRemap(renderers[i].skin, true),
                                   renderers[i].pose);
        }
    }
    // Runs even when nothing was cut, and its time counts towards workerMilliseconds.
    if (workerHook && workerHookOwner) workerHook(*workerHookOwner, sliced, request);
    workerMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SliceJob::Release() {
    request.ragdoll.reset();
    // Needs the old rendererCount, so the count is zeroed only afterwards.
    for (size_t i = 0; i < rendererCount; ++i) renderers[i].renderer = nullptr;
    rendererCount = 0;
    workerHookOwner = nullptr;
    workerHook = nullptr;
    owner = nullptr;
    takeUp = nullptr;
    callback = nullptr;
    result.negative = nullptr;
    result.positive = nullptr;
    result.renderers.clear();
}

}  // namespace engine
