#pragma once
// MergedMaterials: one draw for a mesh whose sub-meshes' materials differ only in their main
// colour — a crew member's body and visor. When every slot's material has the same shader, that
// shader declares "#pragma merge_main_color" (its colour is _Color times the vertex colour), and
// the materials agree on the render queue, culling, transparency and every other property the
// shader reads, the renderer draws instead:
//   - a copy of the mesh with one sub-mesh (all triangles, in sub-mesh order) whose vertex colours
//     are the original ones times their sub-mesh's _Color (a vertex shared by sub-meshes of
//     different colours is duplicated), skinning data and bind poses kept;
//   - a copy of the first slot's material with _Color white.
// Both are rebuilt only when the mesh (its version), a material (its version, queue or culling)
// or the slot list changes. The pixels are the same as drawing each sub-mesh on its own.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Material.h"

namespace engine {

class MergedMaterials {
public:
    /// Brings the merged mesh and material up to date for `mesh` drawn with `slots` (one material
    /// per sub-mesh, as Renderer::MaterialFor gives them). False when they cannot be merged (the
    /// caller then draws sub-mesh by sub-mesh).
    bool Update(const Mesh& mesh, std::span<const Material* const> slots);

    /// Merges `mesh` drawn with `slots` now (as Update does) and keeps room for a mesh of up to
    /// `vertices` vertices and `indices` indices drawn with one slot more. For a renderer of a
    /// copy made ahead (a cut's second piece, drawn once placed with a part of this mesh and a cap
    /// sub-mesh of its own): bringing its merge up to date then allocates nothing. Does nothing
    /// more than Update when the slots cannot be merged.
    void SetAside(const Mesh& mesh, std::span<const Material* const> slots, size_t vertices,
                  size_t indices);

    /// Whether Update would find nothing changed for `mesh` drawn with the materials `slots`
    /// gives, spread over the sub-meshes as Renderer::MaterialFor spreads them (sub-mesh s takes
    /// slot s, the last slot repeating; none at all gives null). True only after an Update, and
    /// then Update would return mergeable(). Read in place: no slot list is made for the check.
    /// Inline: every merged renderer asks every frame.
    bool UpToDate(const Mesh& mesh, std::span<const Ref<Material>> slots) const {
        if (source_.get() != &mesh || sourceVersion_ != mesh.version()) return false;
        const size_t count = size_t(mesh.subMeshCount());
        if (keys_.size() != count) return false;
        for (size_t i = 0; i < count; ++i) {
            const Material* m =
                slots.empty() ? nullptr : slots[std::min(i, slots.size() - 1)].get();
            if (!keys_[i].Matches(m)) return false;
        }
        return true;
    }
    /// What the last Update returned.
    bool mergeable() const { return mergeable_; }

    const Mesh& mesh() const { return mesh_; }
    const Material& material() const { return *material_; }

    /// Whether `slots` (at least two) can be drawn as one (see above).
    static bool CanMerge(std::span<const Material* const> slots);

private:
    struct SlotKey {
        Ref<Material> material;  // weak: a material freed and another made in its place differ
        std::uint64_t version;
        RenderQueue queue;
        CullMode cull;
        /// Whether `m` (maybe null) is the material this key was made from, as it was then.
        /// Inline: every merged renderer asks for each of its slots every frame.
        bool Matches(const Material* m) const {
            return material.get() == m && version == (m ? m->version() : 0) &&
                   queue == (m ? m->renderQueue : RenderQueue::Auto) &&
                   cull == (m ? m->cull : CullMode::Back);
        }
    };
    /// True when `slots` are those of keys_, as they were then: compared in place, since making
    /// the keys takes a weak reference per slot, and an unchanged merge (every frame) needs none.
    bool SameSlots(std::span<const Material* const> slots) const;
    void Rebuild(const Mesh& source, std::span<const Material* const> slots);
    /// Names `object` `base` + " (merged)".
    void NameMerged(Object& object, std::string_view base);

    Ref<Mesh> source_;
    std::uint64_t sourceVersion_ = 0;
    std::vector<SlotKey> keys_, scratch_;
    bool mergeable_ = false;
    Mesh mesh_;
    std::shared_ptr<Material> material_;
    // Kept between rebuilds, so that redoing the merge (a slot's colour changed) allocates nothing.
    std::vector<Vector3> positions_, normals_;
    std::vector<Vector2> uv_;
    std::vector<BoneWeight> weights_;
    std::vector<Color> base_, colors_;
    std::vector<int> owner_;
    std::vector<std::uint32_t> remap_, indices_;
    std::string name_;
};

}  // namespace engine
