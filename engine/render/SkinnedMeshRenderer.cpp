#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

#if defined(__GNUC__) && !defined(__clang__)
typedef float Lanes __attribute__((vector_size(16)));
typedef int Mask __attribute__((vector_size(16)));

// The slot's box moved by the matrix with columns `col` into the slot, as TransformBounds moves
// it: with the columns as lanes, each axis gets the same products summed in the same order, so
// the same bits.
template <class Slot>
[[gnu::always_inline]] inline void MoveSlot(Slot& s, const Lanes (&col)[4]) {
    Lanes cx, cy, cz, ex, ey, ez;
    std::memcpy(&cx, s.cx, sizeof cx);
    std::memcpy(&cy, s.cy, sizeof cy);
    std::memcpy(&cz, s.cz, sizeof cz);
    std::memcpy(&ex, s.ex, sizeof ex);
    std::memcpy(&ey, s.ey, sizeof ey);
    std::memcpy(&ez, s.ez, sizeof ez);
    const Mask magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    auto abs = [&](const Lanes& v) { return Lanes(Mask(v) & magnitude); };
    const Lanes center = col[0] * cx + col[1] * cy + col[2] * cz + col[3];
    const Lanes extents = abs(col[0]) * ex + abs(col[1]) * ey + abs(col[2]) * ez;
    std::memcpy(s.moved.center, &center, sizeof center);
    std::memcpy(s.moved.extents, &extents, sizeof extents);
}

template <class Slot>
[[gnu::always_inline]] inline void MoveSlot(Slot& s, const Matrix4x4& m) {
    Lanes col[4];
    std::memcpy(col, m.m, sizeof col);
    MoveSlot(s, col);
}

// The skin matrix bone * bind, as Matrix4x4::MultiplyAffine makes it (the same products summed
// in the same order), into `skin` and, for a used slot, the slot's box moved by it: straight
// from the registers the product's columns were made in rather than read back from the matrix
// just stored.
template <class Slot>
[[gnu::always_inline]] inline void SkinAndMove(Matrix4x4& skin, const Matrix4x4& bone,
                                               const Matrix4x4& bind, Slot& s) {
    Lanes ac[4], col[4];
    std::memcpy(ac, bone.m, sizeof ac);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        const float* bc = &bind.m[k * 4];
        Lanes sum = ac[0] * bc[0] + ac[1] * bc[1] + ac[2] * bc[2];
        if (k == 3) sum += ac[3] * bc[3];  // the bottom row of an affine bind pose is 0 0 0 1
        col[k] = sum;
    }
    std::memcpy(skin.m, col, sizeof col);
    if (s.used) MoveSlot(s, col);
}
#else
template <class Slot>
void MoveSlot(Slot& s, const Matrix4x4& m) {
    Bounds local;
    local.center = Vector3(s.cx[0], s.cy[0], s.cz[0]);
    local.extents = Vector3(s.ex[0], s.ey[0], s.ez[0]);
    const Bounds b = TransformBounds(local, m);
    s.moved = {{b.center.x, b.center.y, b.center.z, 0}, {b.extents.x, b.extents.y, b.extents.z, 0}};
}

template <class Slot>
void SkinAndMove(Matrix4x4& skin, const Matrix4x4& bone, const Matrix4x4& bind, Slot& s) {
    skin = Matrix4x4::MultiplyAffine(bone, bind);
    if (s.used) MoveSlot(s, skin);
}
#endif

// Boxes joined one after another as Bounds::Encapsulate joins them (to its minimum and maximum,
// then back to centre and extents, rounding alike), with the three axes side by side: the same
// operations on each axis in the same order, so the same bits, in a third of the instructions.
struct JoinedBox {
#if defined(__GNUC__) && !defined(__clang__)
    typedef float Lanes __attribute__((vector_size(16)));
    Lanes center{}, extents{};
    bool any = false;
    template <class Box>
    void Add(const Box& b) {
        if (any)
            Join(b);
        else
            Start(b);
    }
    /// The first box.
    template <class Box>
    void Start(const Box& b) {
        std::memcpy(&center, b.center, sizeof center);
        std::memcpy(&extents, b.extents, sizeof extents);
        any = true;
    }
    /// A box after the first.
    template <class Box>
    void Join(const Box& b) {
        Lanes c, e;
        std::memcpy(&c, b.center, sizeof c);
        std::memcpy(&e, b.extents, sizeof e);
        const Lanes min = center - extents, max = center + extents;
        const Lanes bmin = c - e, bmax = c + e;
        // As Vector3::Min and Max: the first operand unless the second is smaller (larger).
        const Lanes lo = min < bmin ? min : bmin;
        const Lanes hi = max > bmax ? max : bmax;
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    Bounds bounds() const {
        Bounds out;
        out.center = Vector3(center[0], center[1], center[2]);
        out.extents = Vector3(extents[0], extents[1], extents[2]);
        return out;
    }
#else
    Bounds box;
    bool any = false;
    template <class Box>
    void Add(const Box& b) {
        Bounds next;
        next.center = Vector3(b.center[0], b.center[1], b.center[2]);
        next.extents = Vector3(b.extents[0], b.extents[1], b.extents[2]);
        if (any) {
            box.Encapsulate(next);
        } else {
            box = next, any = true;
        }
    }
    template <class Box>
    void Start(const Box& b) {
        Add(b);
    }
    template <class Box>
    void Join(const Box& b) {
        Add(b);
    }
    Bounds bounds() const {
        return box;
    }
#endif
};

}  // namespace

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Matrix4x4>& out) const {
    const Mesh* mesh = sharedMesh.get();
    // Cover every bind pose, so vertices of bones the list lacks get the renderer's transform
    // rather than whatever the shader's uniform array held.
    const size_t poses = mesh ? mesh->bindposes().size() : 0;
    const size_t n = std::min<size_t>(std::max(bones.size(), poses), kMaxBones);
    out.resize(n);
    const Matrix4x4& self = transform()->localToWorldMatrix();
    for (size_t i = 0; i < n; ++i) {
        const Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
        if (!bone || !mesh || i >= mesh->bindposes().size()) {
            out[i] = self;
            continue;
        }
        // Bind poses are inverses of rest placements: affine, like the bones' own matrices.
        out[i] = Matrix4x4::MultiplyAffine(bone->localToWorldMatrix(), mesh->bindposes()[i]);
    }
}

bool SkinnedMeshRenderer::RefreshBoneBounds() const {
    const Mesh* mesh = sharedMesh.get();
    if (mesh == boundsMesh_ && mesh && mesh->version() == boundsVersion_) return false;
    RebuildBoneBounds(mesh);
    return true;
}

// Out of line: the check above, made every frame, then needs no registers saved.
[[gnu::noinline]] void SkinnedMeshRenderer::RebuildBoneBounds(const Mesh* mesh) const {
    boundsMesh_ = mesh;
    boundsVersion_ = mesh ? mesh->version() : 0;
    boneBounds_.assign(kMaxBones + 1, Bounds());
    boneUsed_.assign(kMaxBones + 1, 0);
    usedBones_.clear();
    if (!mesh) return;
    const auto& vertices = mesh->vertices();
    const auto& weights = mesh->boneWeights();
    auto add = [&](size_t slot, const Vector3& p) {
        if (!boneUsed_[slot]) {
            boneBounds_[slot] = Bounds(p, Vector3::zero());
            boneUsed_[slot] = 1;
        } else {
            boneBounds_[slot].Encapsulate(p);
        }
    };
    for (size_t i = 0; i < vertices.size(); ++i) {
        bool weighted = false;
        if (i < weights.size()) {
            for (int k = 0; k < 4; ++k) {
                const int b = weights[i].boneIndex[size_t(k)];
                if (weights[i].weight[size_t(k)] <= 0 || b < 0) continue;
                // Bones past the shader's limit leave the vertex to the renderer's transform.
                add(b < kMaxBones ? size_t(b) : size_t(kMaxBones), vertices[i]);
                weighted = true;
            }
        }
        if (!weighted) add(kMaxBones, vertices[i]);
    }
    usedBones_.clear();
    for (int b = 0; b < kMaxBones; ++b)
        if (boneUsed_[size_t(b)]) usedBones_.push_back(b);
}

Bounds SkinnedMeshRenderer::BoundsFor(const std::vector<Matrix4x4>& skin) const {
    RefreshBoneBounds();
    Bounds out;
    bool any = false;
    auto join = [&](const Bounds& b) {
        if (any) {
            out.Encapsulate(b);
        } else {
            out = b;
            any = true;
        }
    };
    const Matrix4x4& self = transform()->localToWorldMatrix();
    for (int b : usedBones_) {
        const size_t i = size_t(b);
        // A bone the renderer does not list moves its vertices with the renderer itself.
        join(TransformBounds(boneBounds_[i], i < skin.size() ? skin[i] : self));
    }
    if (boneUsed_[size_t(kMaxBones)]) join(TransformBounds(boneBounds_[size_t(kMaxBones)], self));
    if (!any) out = Bounds(transform()->position(), Vector3::zero());
    return out;
}

void SkinnedMeshRenderer::UpdateSkin() const {
    // The same work as ComputeSkinMatrices and BoundsFor, in the same order, skipping only what
    // would give what is kept already.
    const Mesh* mesh = sharedMesh.get();
    const bool boxesRebuilt = RefreshBoneBounds();
    const size_t poses = mesh ? mesh->bindposes().size() : 0;
    const size_t n = std::min<size_t>(std::max(bones.size(), poses), kMaxBones);
    const Transform* own = transform();
    const std::uint64_t selfVersion = own->worldVersion();
    const bool all = !skinValid_ || boxesRebuilt || mesh != skinMesh_ ||
                     (mesh && mesh->version() != skinMeshVersion_) || n != skin_.size();
    if (all) {
        skin_.resize(n);
        slots_.resize(kMaxBones + 1);
        for (size_t k = 0; k <= size_t(kMaxBones); ++k) {
            Slot& slot = slots_[k];
            const Bounds& b = boneBounds_[k];
            for (int lane = 0; lane < 4; ++lane) {
                slot.cx[lane] = b.center.x, slot.cy[lane] = b.center.y, slot.cz[lane] = b.center.z;
                slot.ex[lane] = b.extents.x, slot.ey[lane] = b.extents.y;
                slot.ez[lane] = b.extents.z;
            }
            slot.used = boneUsed_[k] != 0;
            slot.from = nullptr;
            slot.version = 0;
            slot.handle = nullptr;
            slot.bone = nullptr;
        }
    }
    const bool selfMoved = all || selfVersion != selfVersion_;
    const Matrix4x4& self = own->localToWorldMatrix();
    bool changed = selfMoved;
    // Skin matrices below `posed` come from their bone when it is there; the rest (no mesh, no
    // bind pose, not listed) from the renderer itself. Every bone is looked at every frame (a
    // list entry replaced or its bone destroyed shows at once), through pointers taken here:
    // stores into the skin would otherwise make the compiler fetch each list's start again.
    const size_t posed = mesh ? std::min({bones.size(), poses, n}) : 0;
    const Matrix4x4* bindposes = mesh ? mesh->bindposes().data() : nullptr;
    const Ref<Transform>* refs = bones.data();
    Slot* slots = slots_.data();
    Matrix4x4* skins = skin_.data();
    auto fromSelf = [&](size_t i) {
        Slot& slot = slots[i];
        if (slot.from == own && slot.version == selfVersion) return;
        slot.from = own, slot.version = selfVersion;
        skins[i] = self;
        if (slot.used) MoveSlot(slot, self);
        changed = true;
    };
    // While no object died since the bones were last read, an entry still holding the same
    // handle leads where it led then.
    const std::uint64_t deaths = Object::destroyedCount();
    const bool noneDied = !all && deaths == deathsSeen_;
    deathsSeen_ = deaths;
    size_t i = 0;
    for (; i < posed; ++i) {
        Slot& slot = slots[i];
        const ObjectHandle* handle = refs[i].handleId();
        if (!noneDied || handle != slot.handle) {
            slot.handle = handle;
            slot.bone = refs[i].get();
        }
        const Transform* bone = slot.bone;
        if (!bone) {
            fromSelf(i);
            continue;
        }
        const std::uint64_t version = bone->worldVersion();
        if (slot.from == bone && slot.version == version) continue;
        slot.from = bone, slot.version = version;
        // The bone's box moves with its matrix (boxes are independent: their order is free).
        SkinAndMove(skins[i], bone->localToWorldMatrix(), bindposes[i], slot);
        changed = true;
    }
    for (; i < n; ++i) fromSelf(i);
    skinMesh_ = mesh;
    skinMeshVersion_ = mesh ? mesh->version() : 0;
    selfVersion_ = selfVersion;
    skinValid_ = true;
    if (!changed) return;
    if (selfMoved) {
        // Bones past the skin matrices, and the unweighted vertices, move with the renderer.
        for (size_t k = n; k <= size_t(kMaxBones); ++k)
            if (slots[k].used) MoveSlot(slots[k], self);
    }
    JoinedBox joined;
    const int* order = usedBones_.data();
    const int* const end = order + usedBones_.size();
    // The first box is taken as it is, the others joined to it: no "any yet" test per box.
    if (order != end) joined.Start(slots[size_t(*order++)].moved);
    for (; order != end; ++order) joined.Join(slots[size_t(*order)].moved);
    if (slots[kMaxBones].used) joined.Add(slots[kMaxBones].moved);
    skinBounds_ = joined.any ? joined.bounds() : Bounds(own->position(), Vector3::zero());
}

Bounds SkinnedMeshRenderer::bounds() const {
    UpdateSkin();
    return skinBounds_;
}

void SkinnedMeshRenderer::SetAsideStorage() {
    Renderer::SetAsideStorage();
    RefreshBoneBounds();
    usedBones_.reserve(kMaxBones);
    // The kept skin, sized for this mesh (a cut's piece keeps its bind poses).
    const Mesh* mesh = sharedMesh.get();
    const size_t poses = mesh ? mesh->bindposes().size() : 0;
    const size_t n = std::min<size_t>(std::max(bones.size(), poses), kMaxBones);
    skin_.reserve(n);
    slots_.reserve(kMaxBones + 1);
}

Mesh* SkinnedMeshRenderer::SetOwnedMesh(std::unique_ptr<Mesh> m) {
    owned_ = std::move(m);
    sharedMesh = owned_.get();
    return owned_.get();
}

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    t.Field("bones", &SkinnedMeshRenderer::bones);
    t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

}  // namespace engine
