#include "engine/slicing/SliceJob.h"

#include <chrono>

#include "engine/slicing/RagdollCharacterHandling.h"

namespace engine {

void SliceJob::Run() {
    const auto start = std::chrono::steady_clock::now();
    cuts.clear();
    cuts.reserve(renderers.size());
    sliced = false;
    for (const RendererInput& in : renderers) {
        MeshCutResult r = MeshSlicer::Cut(in.mesh, in.pose, request.plane, in.capSubMesh);
        if (r.status == MeshCutResult::Status::Failed) {
            warnings.push_back("\"" + in.name + "\" was not cut: " + r.error);
            // Kept whole with the piece that stays in place.
            r = MeshCutResult{};
            r.status = MeshCutResult::Status::AllNegative;
        }
        sliced |= r.status == MeshCutResult::Status::Cut;
        cuts.push_back(std::move(r));
    }
    if (sliced && request.ragdoll) {
        request.ragdoll->Split();
        for (size_t i = 0; i < renderers.size(); ++i) {
            if (renderers[i].skin < 0 || cuts[i].status != MeshCutResult::Status::Cut) continue;
            MeshSlicer::RemapBones(cuts[i].negative,
                                   request.ragdoll->BoneRemap(renderers[i].skin, false));
            MeshSlicer::RemapBones(cuts[i].positive,
                                   request.ragdoll->BoneRemap(renderers[i].skin, true));
        }
    }
    if (workerHook) workerHook(sliced, request);
    workerMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
