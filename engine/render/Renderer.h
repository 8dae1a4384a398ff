#pragma once
// Renderer: the base of everything drawn with materials (MeshRenderer, SkinnedMeshRenderer). It
// holds one material per sub-mesh, shared with other renderers, and hands out per-renderer copies
// on request:
//   sharedMaterials / sharedMaterial()  the materials as assigned (writing a shared one changes
//                                       every renderer that uses it);
//   material() / materials()            this renderer's own instances, made on first use from the
//                                       shared ones and put in their place: writing them changes
//                                       this renderer only.
// An instance lives as long as a renderer that made or copied it (Instantiate keeps the copy's
// material working when the original goes away).
//
// isVisible() answers whether some enabled camera saw the renderer in the last rendered frame
// (frustum and culling mask); IsVisibleFrom() asks a given camera now.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/math/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class MergedMaterials;
class SkinnedMeshRenderer;

class Renderer : public Component {
    ENGINE_TYPE(Renderer, Component)
public:
    Renderer();
    ~Renderer() override;

    /// One material per sub-mesh (sub-meshes beyond the list reuse the last material).
    std::vector<Ref<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    Material* sharedMaterial() const;
    /// Replaces slot 0 (adds it when the list is empty).
    void SetSharedMaterial(Material* m);
    void SetSharedMaterials(std::vector<Ref<Material>> materials);

    /// This renderer's own copy of slot 0, made on first use (a white "Standard" material when the
    /// slot is empty).
    Material* material();
    /// Assigns `m` to slot 0 as is (like SetSharedMaterial; it is the caller's material).
    void SetMaterial(Material* m) { SetSharedMaterial(m); }
    /// This renderer's own copies of every slot, made on first use.
    const std::vector<Ref<Material>>& materials();
    /// Makes slot 0's own copy now and keeps it aside, unseen (the slot still holds the shared
    /// material), so that the first material() call in play takes nothing from the heap: what a
    /// wall that may fade prepares. material() then brings the copy up to date with the shared
    /// material as it is by then. Nothing happens when slot 0 already holds its own copy.
    void PrepareMaterial();

    /// The material that draws sub-mesh `subMesh`, or null. Inline: the renderer asks for every
    /// sub-mesh drawn, every frame.
    Material* MaterialFor(int subMesh) const {
        if (sharedMaterials.empty()) return nullptr;
        const size_t i = std::min(size_t(subMesh < 0 ? 0 : subMesh), sharedMaterials.size() - 1);
        return sharedMaterials[i].get();
    }

    /// Seen by some enabled camera in the last rendered frame.
    bool isVisible() const { return visible_; }
    /// True when the renderer is enabled, on an active object, in `camera`'s culling mask and its
    /// bounds meet the camera's view volume.
    bool IsVisibleFrom(const Camera& camera) const;

    /// The mesh drawn (null draws nothing).
    virtual const Mesh* drawnMesh() const = 0;
    /// World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    /// This renderer as a skinned one, or null (the renderer asks every frame: no type check).
    virtual const SkinnedMeshRenderer* asSkinned() const { return nullptr; }

    static void Reflect(TypeBuilder<Renderer>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Room for the material copies it keeps once awake (see RetainInstances), and its sub-meshes
    /// merged now with room for a cut's piece of them (MergedMaterials::SetAside).
    void SetAsideStorage() override;

private:
    friend class RenderSystem;
    Material* OwnInstance(size_t slot);
    void RetainInstances();

    std::vector<std::shared_ptr<Material>> keptInstances_;
    std::vector<const Material*> ownInstances_;  // per slot: the copy this renderer made
    // Slot 0's copy made ahead (PrepareMaterial) and the shared material it was made from.
    std::shared_ptr<Material> preparedInstance_;
    const Material* preparedFrom_ = nullptr;
    std::unique_ptr<MergedMaterials> merged_;  // the renderer's sub-meshes drawn as one
    bool visible_ = false;
    CullMemo cull_;  // the last camera's answer for its box: still ones are not tested again
};

/// The world-space box around `local` moved by `m` (exact for the box's corners). Inline: skinned
/// renderers call it for every bone every frame.
inline Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // Arvo: the new extents are |M| (the upper 3x3 with absolute values) applied to the old ones.
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    const Vector3& e = local.extents;
    out.extents =
        Vector3(std::fabs(m.m[0]) * e.x + std::fabs(m.m[4]) * e.y + std::fabs(m.m[8]) * e.z,
                std::fabs(m.m[1]) * e.x + std::fabs(m.m[5]) * e.y + std::fabs(m.m[9]) * e.z,
                std::fabs(m.m[2]) * e.x + std::fabs(m.m[6]) * e.y + std::fabs(m.m[10]) * e.z);
    return out;
}

}  // namespace engine
