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
// Memory set aside: PrepareCuts (for an object that is going to be cut, e.g. a living character
// when it starts) makes two meshes per cuttable renderer with room for a half and more, and warms
// a kept job of the SlicingSystem with a trial cut on the worker thread (results dropped). A cut
// then takes its halves from those meshes and fills kept lists; a half larger than its mesh's room
// grows it, and a cut without meshes made ahead makes its own.
//
// The copy can be made ahead (MakePieceAhead, when the object starts): it then waits out of the
// world, and the cut brings it up to date and places it (InstantiateReusing) instead of copying
// the object through a document at that moment; the piece is the same either way. The physics
// state of the colliders, bodies and joints under the object that are not in the world yet is set
// aside then as well (PhysicsWorld::SetAsideStorageUnder), for both pieces.

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/render/Material.h"
#include "engine/slicing/Counterpart.h"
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
    /// Sets aside what a cut of this object needs (see above); again after its meshes changed.
    void PrepareCuts();
    /// Meshes made ahead and not yet given to a half.
    size_t spareMeshCount() const { return spareMeshes_.size(); }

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
    static void TakeUpJob(SliceJob& job);
    static void WorkerHook(SliceableAsync& self, bool sliced, const SliceRequestData& data);
    void TakeUp(SliceJob& job);
    void BuildPieces(SliceJob& job, SliceResult& result);
    void AssignHalf(Renderer& r, const SliceMeshData& half, const std::vector<Matrix4x4>& bindposes,
                    int capSubMesh);
    std::unique_ptr<Mesh> TakeMesh();
    void DropSpare();

    std::shared_ptr<SliceJob> job_;
    // Made ahead by PrepareCuts: meshes for the halves and material lists for their renderers.
    std::vector<std::unique_ptr<Mesh>> spareMeshes_;
    std::vector<std::vector<Ref<Material>>> spareMaterials_;
    // Kept between cuts.
    std::vector<Renderer*> found_;
    std::vector<Renderer*> theirs_;
    Counterparts<Renderer> counterparts_;
    Ref<GameObject> spare_;  // the copy made ahead, out of the world until a cut places it
};

}  // namespace engine
