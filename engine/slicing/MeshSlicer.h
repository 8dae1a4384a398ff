#pragma once
// MeshSlicer: cuts one mesh in two along a plane and caps both cuts — the geometry at the heart of
// the slicing kit. It works on plain copies (SliceMeshData), touches no engine object and keeps no
// state, so the kit runs it on its worker thread.
//
// Posing. The plane is given in world space. A static mesh is placed by `pose.meshToWorld`; a
// skinned mesh by its skin matrices (bone i: bone.localToWorld * bindpose[i]), blended by each
// vertex's bone weights, exactly as the renderer draws it. Vertices are sorted against the plane in
// that pose, and the mesh is cut in its own (bind) space: both halves keep every vertex channel and
// keep skinning to the same skeleton. New vertices on the cut interpolate position, normal, UV,
// colour and the four bone weights (the heaviest four kept, renormalised to sum to 1).
//
// Caps. The cut rims are chained into closed outlines, which are filled (holes included) in the
// plane, with one new sub-mesh (or `capSubMesh`) on each side: normals along the plane's normal,
// out of each piece, UVs planar in world units. Each side also gets its outlines, in mesh space.
//
// Degenerate input. Vertices within kOnPlaneDistance of the plane count as on it and belong to the
// negative side; a plane that only touches the mesh (a face or a vertex on the plane, nothing
// across it) cuts nothing. Duplicated vertices (UV seams) are joined by position for the outlines,
// so seams leave no gaps. An open mesh whose rim does not close is refused with an error rather
// than given a cap with a hole.

#include <span>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/slicing/SliceMeshData.h"

namespace engine {

/// Where a mesh is in the world when it is cut.
struct SlicePose {
    /// Static meshes, and skinned vertices without weights (they follow the renderer).
    Matrix4x4 meshToWorld;
    /// Skinned meshes: one matrix per bone, bind space to world; empty for a static mesh.
    std::vector<Matrix4x4> skin;
};

/// One half of a cut mesh.
struct MeshCutSide {
    SliceMeshData mesh;
    std::vector<SliceOutline> outlines;
    /// Outlines of an earlier cut, emptied and kept with their storage for the next one.
    std::vector<SliceOutline> spareOutlines;

    /// Empties the half and its outlines, keeping every buffer for the next cut into it.
    void Clear();
};

struct MeshCutResult {
    enum class Status {
        /// The plane crosses the mesh: both sides hold a closed half.
        Cut,
        /// Nothing crosses: the whole mesh is on one side (or on the plane).
        AllNegative,
        AllPositive,
        /// Refused; `error` says why. Neither side is filled.
        Failed,
    };
    Status status = Status::Failed;
    std::string error;
    MeshCutSide negative;
    MeshCutSide positive;

    /// Empties both halves (keeping their storage) and sets `status`.
    void Reset(Status status);
};

class MeshSlicer {
public:
    /// Vertices nearer the plane than this (in world units) lie on it.
    static constexpr float kOnPlaneDistance = 1e-5f;

    /// Cuts `mesh`. `capSubMesh` is the sub-mesh that receives the caps (an existing one, e.g. a
    /// cap of an earlier cut); -1 appends a new one on both sides.
    static MeshCutResult Cut(const SliceMeshData& mesh, const SlicePose& pose,
                             const Plane& worldPlane, int capSubMesh = -1);
    /// The same cut into `out`, reusing the storage of its halves and outlines: together with
    /// the per-thread working buffers, a thread that cuts into kept results allocates nothing
    /// once it has met its largest mesh and outline count.
    static void CutInto(const SliceMeshData& mesh, const SlicePose& pose, const Plane& worldPlane,
                        int capSubMesh, MeshCutResult& out);

    /// The bone weights of `a` and `b` mixed as (1 - t) a + t b, merged per bone, the heaviest four
    /// kept (the lower bone first on equal weights) and renormalised.
    static BoneWeight BlendWeights(const BoneWeight& a, const BoneWeight& b, float t);
    /// Moves every weight of bone i to bone remap[i] (negative entries and bones past the list stay
    /// where they are), merging and renormalising as BlendWeights does. Outlines included. Each
    /// re-weighted vertex (and its normal) is moved in bind space so that, in `pose`, it stays
    /// exactly where it was drawn: the half does not jump when its skinning changes.
    static void RemapBones(MeshCutSide& side, std::span<const int> remap, const SlicePose& pose);
    /// The skinning matrix of one vertex: its bones' matrices blended by weight.
    static Matrix4x4 VertexMatrix(const BoneWeight& w, const SlicePose& pose);
};

}  // namespace engine
