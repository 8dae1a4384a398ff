#pragma once
// SkinnedMeshRenderer: draws a mesh deformed by a skeleton on the GPU. Each vertex follows up to
// four of `bones` by its bone weights; bone i moves it by bones[i].localToWorld *
// mesh.bindposes()[i] (the bind pose takes mesh space into the bone's space at rest). At most
// kMaxBones bones reach the shader (meshes must not weight vertices to bone indices beyond that).
// Vertices weighted to a missing bone (a null entry, or an index past `bones`) follow the
// renderer's own transform, as do vertices with no weights at all.

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    ENGINE_TYPE(SkinnedMeshRenderer, Renderer)
public:
    static constexpr int kMaxBones = 64;

    Ref<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    /// The skeleton's root (informational for tools and the slicing kit; skinning uses `bones`).
    Ref<Transform> rootBone;

    /// The renderer keeps `m` alive for its own lifetime and draws it (meshes built at run time,
    /// such as the halves of a cut). A copy of the renderer refers to the same mesh without owning
    /// it, so give a copy its own mesh when the original may go first.
    Mesh* SetOwnedMesh(std::unique_ptr<Mesh> m);

    const Mesh* drawnMesh() const override { return sharedMesh.get(); }
    /// The boxes of each bone's vertices (in mesh space) moved by that bone's skin matrix, joined:
    /// conservative, since a blended vertex lies between the places its bones would put it.
    Bounds bounds() const override;
    const SkinnedMeshRenderer* asSkinned() const override { return this; }

    /// The current skin matrices, one per bone (up to kMaxBones), into `out` (resized, its
    /// capacity reused).
    void ComputeSkinMatrices(std::vector<Matrix4x4>& out) const;
    /// The box around the mesh moved by the given skin matrices.
    Bounds BoundsFor(const std::vector<Matrix4x4>& skin) const;

    /// The skin matrices (as ComputeSkinMatrices gives them) for the bones' placement now, and
    /// into `box` the box around the mesh (as BoundsFor gives it, and bounds()), kept from the
    /// last call: a bone whose world placement did not change since (Transform::worldVersion)
    /// keeps its skin matrix and its moved box, so a still bone costs a comparison and a still
    /// skeleton its box too. Everything is redone when the mesh, its version or the number of
    /// skin matrices changes. The results are bit for bit those of the uncached calls. The
    /// reference stays valid until the next call.
    /// Inline: the renderer asks for every skinned renderer every frame.
    const std::vector<Matrix4x4>& CurrentSkin(Bounds& box) const {
        UpdateSkin();
        box = skinBounds_;
        return skin_;
    }

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);

protected:
    /// Also finds each bone's box for the mesh it has now, which sizes that storage for the mesh
    /// it is given once placed (a part of this one).
    void SetAsideStorage() override;

private:
    /// True when the boxes were rebuilt (a new mesh or version).
    bool RefreshBoneBounds() const;
    /// RefreshBoneBounds' work for a new mesh or version.
    void RebuildBoneBounds(const Mesh* mesh) const;
    void UpdateSkin() const;

    std::unique_ptr<Mesh> owned_;

    // Per bone, the mesh-space box of the vertices it moves; the last entry holds the unweighted
    // ones. Rebuilt when the mesh or its version changes.
    mutable std::vector<Bounds> boneBounds_;
    mutable std::vector<unsigned char> boneUsed_;  // bytes, not bits: read for every bone
    mutable std::vector<int> usedBones_;           // the bones that move some vertex, ascending
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable std::uint64_t boundsVersion_ = 0;

    // CurrentSkin's kept results, one record per bone box slot (as boneBounds_; the first ones
    // stand for the skin matrices too, so the per-bone loop walks one list): the slot's box with
    // each component in all four lanes (moving it multiplies the matrix's columns by them), that
    // box moved by its matrix (kept for used slots only), and the transform the skin matrix was
    // made from (the bone, or the renderer's own for a missing bone) with that transform's world
    // version then. Version 0 never matches.
    // A moved box as four lanes each of centre and extents (x, y, z, unused), so that joining
    // them works on all three axes at once.
    struct alignas(16) MovedBox {
        float center[4];
        float extents[4];
    };
    struct alignas(16) Slot {
        float cx[4], cy[4], cz[4], ex[4], ey[4], ez[4];
        MovedBox moved;
        const Transform* from = nullptr;
        std::uint64_t version = 0;
        // The bone list's entry as last read: its handle and what it led to (see
        // Object::destroyedCount; bones are not asked for again while no object died).
        const ObjectHandle* handle = nullptr;
        const Transform* bone = nullptr;
        bool used = false;
    };
    mutable std::vector<Matrix4x4> skin_;
    mutable std::vector<Slot> slots_;
    mutable Bounds skinBounds_;
    mutable const Mesh* skinMesh_ = nullptr;
    mutable std::uint64_t skinMeshVersion_ = 0;
    mutable std::uint64_t selfVersion_ = 0;  // the renderer's own transform, when last updated
    mutable bool skinValid_ = false;
    mutable std::uint64_t deathsSeen_ = 0;  // Object::destroyedCount() when the bones were read
};

}  // namespace engine
