#pragma once
// SliceableAsync: the slicing kit's base component for sliceable characters. Cutting an object
// cuts every mesh renderer and skinned mesh renderer at or below it (meshes rebuilt every frame
// are left alone) along a world-space plane, caps the cuts with `capMaterial`, and makes two
// pieces: the negative side is the object itself, the positive side a full copy of it (every
// component, as Instantiate copies) under the same parent.
//
// A cut, from the request to the pieces:
//   1. SliceAsync(plane, callback), main thread: refused with std::logic_error when no cap material
//      is set; PrepareData(plane) is asked for the request data (nothing refuses the cut); copies
//      of the meshes and their current poses are made.
//   2. Worker thread (with `asynchronous`; else at once): the meshes (and, when the request data
//      carries a RagdollCharacterHandling, the ragdoll) are cut; OnSliceFinishedWorkerThread runs
//      there. It must touch no scene object.
//   3. Main thread, at the start of the next frame (see SlicingSystem): the copy is made, both
//      pieces get their halves, the ragdoll is split; with `addDeferredRunner` both pieces get a
//      DeferredActionRunner; OnSliceFinished(result) runs, then the callback, then the pieces'
//      deferred actions.
// When nothing was cut (the plane missed, or the cut was refused on the worker) no copy is made and
// the hooks get a result with `sliced` false.
//
// Skinned meshes are sorted against the plane in their current pose and cut in bind space (see
// MeshSlicer). One cut at a time per object: a request while one is in flight is refused.
//
// The copy can be made ahead (MakePieceAhead, when the object starts): it then waits out of the
// world, and the cut brings it up to date and places it (InstantiateReusing) instead of copying
// the object through a document at that moment; the piece is the same either way.

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Plane.h"
#include "engine/render/Material.h"
#include "engine/slicing/ISliceable.h"
#include "engine/slicing/SliceResult.h"

namespace engine {

class Mesh;
struct SliceJob;

class SliceableAsync : public Behaviour {
    ENGINE_TYPE(SliceableAsync, Behaviour)
public:
    SliceableAsync() = default;
    ~SliceableAsync() override;

    /// The material of the cut faces (the flesh); cutting without one is an error.
    Ref<Material> capMaterial;
    /// Cut on the worker thread and take the pieces up on the next frame (else at once).
    bool asynchronous = true;
    /// Give both pieces a DeferredActionRunner, run after the completion hook.
    bool addDeferredRunner = false;

    /// The kit's cut operation. Returns false when the cut is refused (PrepareData gave nothing,
    /// or a cut is already in flight); throws std::logic_error without a cap material.
    bool SliceAsync(const Plane& worldPlane, SliceCallback callback = {});
    /// A cut asked for and not yet taken up.
    bool sliceInFlight() const { return job_ != nullptr; }
    /// The copy made ahead for the next cut (MakePieceAhead), out of the world; null when none.
    GameObject* pieceAhead() const {
        return spare_ && spare_->isTemplate() ? spare_.get() : nullptr;
    }
    /// The mesh a renderer draws when it is one the kit cuts, else null: meshes rebuilt every
    /// frame (a vision cone, a trail) are not part of a body.
    static const Mesh* CuttableMesh(const Renderer& r);

    static void Reflect(TypeBuilder<SliceableAsync>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

    /// Main thread, when a cut is asked for: the request data, or nothing to refuse the cut. The
    /// default cuts the meshes only.
    virtual std::optional<SliceRequestData> PrepareData(const Plane& plane);
    /// Worker thread, after cutting. Touches no scene object.
    virtual void OnSliceFinishedWorkerThread(bool /*sliced*/, const SliceRequestData& /*data*/) {}
    /// Main thread, once the pieces exist (or nothing was cut).
    virtual void OnSliceFinished(const SliceResult& /*result*/) {}
    /// Makes the detached copy of this object that the next cut turns into its copy (see above),
    /// replacing one made before. For an object that will be cut: the copy costs what the object
    /// does, and waits until the cut or the object's destruction.
    void MakePieceAhead();

private:
    void Capture(SliceJob& job);
    void TakeUp(const std::shared_ptr<SliceJob>& job, const SliceCallback& callback);
    void BuildPieces(SliceJob& job, SliceResult& result);
    void DropSpare();

    std::shared_ptr<SliceJob> job_;
    Ref<GameObject> spare_;  // the copy made ahead, out of the world until a cut places it
};

}  // namespace engine
