#pragma once
// SliceJob: one cut in flight. The main thread fills in copies of everything the cut needs (the
// meshes, their poses, the plane, the ragdoll's recorded positions); the worker thread cuts them
// and fills in the results; the main thread then takes them up. While the worker runs, nothing in
// the job refers to a scene object it would read (the renderer references are for the main
// thread's take-up only).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/reflect/Ref.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/SliceResult.h"

namespace engine {

class Renderer;

struct SliceJob {
    struct RendererInput {
        Ref<Renderer> renderer;  // main thread only
        SliceMeshData mesh;
        std::vector<Matrix4x4> bindposes;
        SlicePose pose;
        int capSubMesh = -1;
        int skin = -1;     // index in the ragdoll handling, for skinned meshes cut with a ragdoll
        std::string name;  // for messages
    };

    // -- In: filled on the main thread before the job is handed to the worker --
    SliceRequestData request;
    std::vector<RendererInput> renderers;
    /// Called on the worker right after cutting, with whether anything was cut.
    std::function<void(bool sliced, const SliceRequestData& data)> workerHook;

    // -- Out: filled by Run --
    std::vector<MeshCutResult> cuts;  // one per renderer
    bool sliced = false;
    /// Warnings about renderers that could not be cut (they stay whole with the negative piece).
    std::vector<std::string> warnings;
    /// Milliseconds the worker spent.
    double workerMilliseconds = 0;

    /// The worker's part: cuts every mesh, splits the ragdoll, re-weights the halves, calls the
    /// hook. Touches no scene object.
    void Run();
};

}  // namespace engine
