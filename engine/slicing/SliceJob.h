#pragma once
// SliceJob: one cut in flight. The main thread fills in copies of everything the cut needs (the
// meshes, their poses, the plane, the ragdoll's recorded positions); the worker thread cuts them
// and fills in the results; the main thread then takes them up. While the worker runs, nothing in
// the job refers to a scene object it would read (the renderer references are for the main
// thread's take-up only).
//
// Jobs are kept by the SlicingSystem and used again for later cuts: every list in a job keeps its
// storage, so a cut no larger than the ones before it allocates nothing. A job goes back to the
// system only once it has been taken up, so the main thread never refills a job the worker is
// still writing.

#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/reflect/Ref.h"
#include "engine/slicing/ISliceable.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/SliceResult.h"

namespace engine {

class Object;
class Renderer;
class SliceableAsync;

struct SliceJob {
    struct RendererInput {
        Ref<Renderer> renderer;  // main thread only
        SliceMeshData mesh;
        std::vector<Matrix4x4> bindposes;
        SlicePose pose;
        int capSubMesh = -1;
        int skin = -1;  // index in the ragdoll handling, for skinned meshes cut with a ragdoll
    };

    // -- In: filled on the main thread before the job is handed to the worker --
    SliceRequestData request;
    /// The first `rendererCount` entries are this cut's; the others keep their storage.
    std::vector<RendererInput> renderers;
    size_t rendererCount = 0;
    /// Called on the worker right after cutting, with whether anything was cut (unless empty).
    SliceableAsync* workerHookOwner = nullptr;
    void (*workerHook)(SliceableAsync& owner, bool sliced, const SliceRequestData& data) = nullptr;
    /// Called on the main thread when the cut is taken up; `owner` reads as null once destroyed.
    Ref<Object> owner;
    void (*takeUp)(SliceJob& job) = nullptr;
    SliceCallback callback;

    // -- Out: filled by Run --
    std::vector<MeshCutResult> cuts;  // one per renderer (the first rendererCount)
    bool sliced = false;
    /// Renderers that could not be cut (they stay whole with the negative piece); the reason is
    /// their cut's `error`.
    std::vector<size_t> failed;
    /// Milliseconds the worker spent.
    double workerMilliseconds = 0;

    /// Kept for the take-up on the main thread, which fills it in.
    SliceResult result;

    /// The next renderer input to fill (its lists keep their storage).
    RendererInput& AddRenderer();
    /// The worker's part: cuts every mesh, splits the ragdoll, re-weights the halves, calls the
    /// hook. Touches no scene object.
    void Run();
    /// Lets go of what refers to objects and callbacks, keeping the storage, once taken up.
    void Release();
};

}  // namespace engine
