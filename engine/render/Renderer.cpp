/*
 * Gives each renderer its own material copies on demand and keeps it in the registry list that
 * fits its state. material() and materials() both go through OwnInstance, which puts the copy into
 * sharedMaterials itself, so MaterialFor() finds it like any assigned material. Three members work
 * together there: ownInstances_ tells per slot which copy was made here, keptInstances_ holds the
 * owning pointers, and preparedInstance_ waits for slot 0. Awake, OnEnable and OnDisable move the
 * renderer between the waiting and the drawn lists.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MergedMaterials.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Renderer::Renderer() {
    RenderRegistry::created().push_back(this);
}

// The lists hold raw pointers, and a renderer can die in any state, so it leaves all four; an
// entry left behind would dangle.
Renderer::~Renderer() {
    RenderRegistry::Remove(RenderRegistry::renderers(), this);
    RenderRegistry::Remove(RenderRegistry::created(), this);
    RenderRegistry::Remove(RenderRegistry::dormant(), this);
    RenderRegistry::Remove(RenderRegistry::setAside(), this);
}

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void Renderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(m);
    else
        sharedMaterials[0] = m;
    // The new material may be an instance made by another renderer; this one then becomes a
    // co-owner. ownInstances_ stays as it was, so the next material() call sees a foreign pointer
    // in the slot and makes a fresh copy.
    RetainInstances();
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    sharedMaterials = std::move(materials);
    RetainInstances();
}

Material* Renderer::OwnInstance(size_t slot) {
    if (sharedMaterials.size() <= slot) sharedMaterials.resize(slot + 1);
    if (ownInstances_.size() <= slot) ownInstances_.resize(slot + 1, nullptr);
    Material* current = sharedMaterials[slot].get();
    // Compared by pointer: a slot reassigned since the last call, or one holding another
    // renderer's instance, no longer matches and is copied anew.
    if (current && current == ownInstances_[slot]) return current;
    std::shared_ptr<Material> copy;
    // The copy made ahead serves only while slot 0 still holds the material it was made from.
    // After a reassignment the slot takes the ordinary path below.
    if (slot == 0 && preparedInstance_ && current && current == preparedFrom_) {
        copy = std::move(preparedInstance_);
        copy->CopyPropertiesFrom(*current);  // what changed in the shared one since
        preparedFrom_ = nullptr;
    } else if (current) {
        copy = Material::CopyOf(*current);
    } else {
        Material blank("Standard");
        blank.SetName("Default-Material");
        blank.SetColor("_Color", Color::white());
        copy = Material::CopyOf(blank);
    }
    // Ownership is stored first: the two lines below keep only what get() returns, and `copy`
    // itself ends with this call. Entries are not dropped when a slot changes, so pointers handed
    // out earlier stay valid as long as the renderer.
    keptInstances_.push_back(copy);
    ownInstances_[slot] = copy.get();
    sharedMaterials[slot] = copy.get();
    return copy.get();
}

Material* Renderer::material() {
    return OwnInstance(0);
}

void Renderer::PrepareMaterial() {
    Material* current = sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
    if (!current || (!ownInstances_.empty() && current == ownInstances_[0])) return;
    // Repeated calls cost nothing while slot 0 is unchanged; a different material there replaces
    // the earlier preparation.
    if (preparedInstance_ && preparedFrom_ == current) return;
    preparedInstance_ = Material::CopyOf(*current);
    preparedFrom_ = current;
    // OwnInstance(0) will need one entry in each of these two lists, so their room is taken now
    // along with the copy.
    if (ownInstances_.empty()) ownInstances_.resize(1, nullptr);
    keptInstances_.reserve(keptInstances_.size() + 1);
}

const std::vector<Ref<Material>>& Renderer::materials() {
    // An empty list counts as one slot, so the result has at least one material, the white
    // default.
    const size_t n = sharedMaterials.empty() ? 1 : sharedMaterials.size();
    for (size_t i = 0; i < n; ++i) OwnInstance(i);
    return sharedMaterials;
}

void Renderer::RetainInstances() {
    for (const Ref<Material>& ref : sharedMaterials) {
        Material* m = ref.get();
        // Materials that are not instances are left out: the renderer does not own them.
        if (!m || !m->isInstance()) continue;
        bool kept = false;
        // One entry per instance is enough, even when several slots use the same one.
        for (const auto& k : keptInstances_) kept = kept || k.get() == m;
        if (!kept) keptInstances_.push_back(m->shared_from_this());
    }
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    if (!isActiveAndEnabled() || !camera.isActiveAndEnabled() || !drawnMesh()) return false;
    // Layer n is bit n of the mask: layer 3 is tested against 8.
    if ((camera.cullingMask & (1 << gameObject()->layer())) == 0) return false;
    return Frustum::FromMatrix(camera.viewProjectionMatrix()).Intersects(bounds());
}

void Renderer::Awake() {
    RetainInstances();
}
void Renderer::SetAsideStorage() {
    // RetainInstances adds at most one entry per slot, so this is enough for Awake.
    keptInstances_.reserve(sharedMaterials.size());
    RenderRegistry::Add(RenderRegistry::setAside(), this);
    RenderRegistry::KeepRoomForWaiting();
    // A copy made ahead is placed later as a cut's piece: a part of this mesh with a cap
    // sub-mesh, drawn as one (see MergedMaterials). Merging the whole mesh now, with a margin for
    // the cap's rim and vertices split along the cut, gives that merge its storage.
    const Mesh* mesh = drawnMesh();
    if (!mesh || mesh->subMeshCount() < 2 || merged_) return;
    std::vector<const Material*> slots;
    for (int s = 0; s < mesh->subMeshCount(); ++s) slots.push_back(MaterialFor(s));
    merged_ = std::make_unique<MergedMaterials>();
    size_t indices = 0;
    for (int s = 0; s < mesh->subMeshCount(); ++s) indices += mesh->GetTriangles(s).size();
    const size_t vertices = mesh->vertices().size();
    // Half as much again for each: 1000 vertices and 3000 indices set aside room for 1500 and
    // 4500.
    merged_->SetAside(*mesh, slots, vertices + vertices / 2, indices + indices / 2);
}
void Renderer::OnEnable() {
    RenderRegistry::Remove(RenderRegistry::setAside(), this);
    RenderRegistry::Remove(RenderRegistry::dormant(), this);
    RenderRegistry::Add(RenderRegistry::renderers(), this);
}
void Renderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::renderers(), this);
    RenderRegistry::Add(RenderRegistry::dormant(), this);
    RenderRegistry::KeepRoomForWaiting();
    // RenderRegistry::renderers() no longer holds it, so the last frame's answer must not linger
    // in isVisible().
    visible_ = false;
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("sharedMaterials", &Renderer::sharedMaterials);
    t.Field("castShadows", &Renderer::castShadows);
    t.Field("receiveShadows", &Renderer::receiveShadows);
    t.Property("isVisible", &Renderer::isVisible);
}

}  // namespace engine
