#include "engine/render/MergedMaterials.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace engine {

namespace {

const int kColorId = Material::PropertyToID("_Color");
constexpr std::string_view kMergedSuffix = " (merged)";

// Whether `name` already is `base` + the suffix, so a rebuild need not build the string again.
bool IsMergedName(std::string_view name, std::string_view base) {
    return name.size() == base.size() + kMergedSuffix.size() && name.starts_with(base) &&
           name.ends_with(kMergedSuffix);
}

bool SameValue(const Material::Property* a, const Material::Property* b) {
    if (!a || !b) return a == b;
    if (a->kind != b->kind) return false;
    switch (a->kind) {
        case Material::PropertyKind::Color:
            return a->color.r == b->color.r && a->color.g == b->color.g &&
                   a->color.b == b->color.b && a->color.a == b->color.a;
        case Material::PropertyKind::Float:
            return a->floatValue == b->floatValue;
        case Material::PropertyKind::Int:
            return a->intValue == b->intValue;
        case Material::PropertyKind::FloatArray:
            return a->floatArray == b->floatArray;
        case Material::PropertyKind::Texture:
            return a->texture.get() == b->texture.get();
    }
    return false;
}

Shader* TryShader(const Material& m) {
    try {
        return m.shader();
    } catch (const std::exception&) {
        return nullptr;  // drawn with the stand-in, sub-mesh by sub-mesh
    }
}

}  // namespace

bool MergedMaterials::CanMerge(std::span<const Material* const> slots) {
    if (slots.size() < 2 || !slots[0]) return false;
    const Material& first = *slots[0];
    Shader* shader = TryShader(first);
    if (!shader || !shader->mergesMainColor()) return false;
    for (const Material* m : slots.subspan(1)) {
        if (!m) return false;
        if (m == &first) continue;
        if (m->shaderName() != first.shaderName() || m->renderQueue != first.renderQueue ||
            m->cull != first.cull || m->isTransparent() != first.isTransparent())
            return false;
        for (int id : shader->propertyIds())
            if (id != kColorId && !SameValue(m->Find(id), first.Find(id))) return false;
    }
    return true;
}

bool MergedMaterials::SameSlots(std::span<const Material* const> slots) const {
    if (slots.size() != keys_.size()) return false;
    for (size_t i = 0; i < slots.size(); ++i)
        if (!keys_[i].Matches(slots[i])) return false;
    return true;
}

bool MergedMaterials::Update(const Mesh& mesh, std::span<const Material* const> slots) {
    // The first merge gives both key lists room for one slot more: a mesh cut in two comes back
    // with a cap sub-mesh and its material, and its next merge then grows no list.
    if (keys_.capacity() == 0) {
        keys_.reserve(slots.size() + 1);
        scratch_.reserve(slots.size() + 1);
    }
    if (source_.get() == &mesh && sourceVersion_ == mesh.version() && SameSlots(slots))
        return mergeable_;
    scratch_.clear();
    for (const Material* m : slots)
        scratch_.push_back({const_cast<Material*>(m), m ? m->version() : 0,
                            m ? m->renderQueue : RenderQueue::Auto, m ? m->cull : CullMode::Back});
    source_ = const_cast<Mesh*>(&mesh);
    sourceVersion_ = mesh.version();
    keys_.swap(scratch_);
    // The next frame's keys go into the storage the old ones leave: room for as many.
    scratch_.reserve(keys_.size());
    mergeable_ = CanMerge(slots);
    if (mergeable_) Rebuild(mesh, slots);
    return mergeable_;
}

void MergedMaterials::NameMerged(Object& object, std::string_view base) {
    // Spelt in kept storage and copied into the object's own: no string is made for it.
    name_.assign(base);
    name_.append(kMergedSuffix);
    object.SetName(name_);
}

void MergedMaterials::SetAside(const Mesh& mesh, std::span<const Material* const> slots,
                               size_t vertices, size_t indices) {
    Update(mesh, slots);
    if (!mergeable_) return;
    positions_.reserve(vertices);
    normals_.reserve(vertices);
    uv_.reserve(vertices);
    weights_.reserve(vertices);
    base_.reserve(vertices);
    colors_.reserve(vertices);
    owner_.reserve(vertices);
    remap_.reserve(vertices);
    indices_.reserve(indices);
    // Room for the names once placed: the slot's material may give way to an instance of its own
    // (a renderer's material() made after the copy), named after it with a suffix.
    const size_t slotName = slots.empty() || !slots[0] ? 0 : slots[0]->name().size();
    const size_t name = std::max(mesh.name().size(), slotName + Material::kInstanceSuffix.size()) +
                        kMergedSuffix.size();
    name_.reserve(name);
    mesh_.ReserveName(name);
    material_->ReserveName(name);
    // The merged mesh's own storage: the channels it has now, for as many vertices.
    const size_t merged = mesh_.GetTriangles(0).size();
    mesh_.ReserveLike(mesh_, vertices, indices > merged ? indices - merged : 0, 0);
}

void MergedMaterials::Rebuild(const Mesh& source, std::span<const Material* const> slots) {
    const size_t n = source.vertices().size();
    positions_.assign(source.vertices().begin(), source.vertices().end());
    normals_.assign(source.normals().begin(), source.normals().end());
    uv_.assign(source.uv().begin(), source.uv().end());
    weights_.assign(source.boneWeights().begin(), source.boneWeights().end());
    base_.assign(source.colors().begin(), source.colors().end());
    if (base_.size() != n) base_.assign(n, Color::white());
    colors_.assign(base_.begin(), base_.end());
    owner_.assign(n, -1);
    indices_.clear();
    // Every index of every sub-mesh lands in the one list: its room at once, not by doubling.
    size_t indices = 0;
    for (int s = 0; s < source.subMeshCount(); ++s) indices += source.GetTriangles(s).size();
    indices_.reserve(indices);
    for (int s = 0; s < source.subMeshCount(); ++s) {
        const Material* m = slots[std::min(size_t(s), slots.size() - 1)];
        const Color tint = m->color();
        remap_.assign(n, UINT32_MAX);
        for (std::uint32_t i : source.GetTriangles(s)) {
            if (owner_[i] < 0) {
                owner_[i] = s;
                colors_[i] = base_[i] * tint;
            } else if (owner_[i] != s) {
                // Shared with a sub-mesh of another colour: this one gets its own copy.
                if (remap_[i] == UINT32_MAX) {
                    remap_[i] = std::uint32_t(positions_.size());
                    positions_.push_back(source.vertices()[i]);
                    if (!normals_.empty()) normals_.push_back(source.normals()[i]);
                    if (!uv_.empty()) uv_.push_back(source.uv()[i]);
                    if (!weights_.empty()) weights_.push_back(source.boneWeights()[i]);
                    colors_.push_back(base_[i] * tint);
                }
                i = remap_[i];
            }
            indices_.push_back(i);
        }
    }
    mesh_.Clear();
    if (!IsMergedName(mesh_.name(), source.name())) NameMerged(mesh_, source.name());
    mesh_.SetVertices(positions_);
    mesh_.SetNormals(normals_);
    mesh_.SetUVs(uv_);
    mesh_.SetColors(colors_);
    mesh_.SetBoneWeights(weights_);
    mesh_.SetBindposes(source.bindposes());
    mesh_.SetSubMeshCount(1);
    mesh_.SetTriangles(indices_, 0);

    if (!material_) material_ = std::make_shared<Material>();
    material_->CopyPropertiesFrom(*slots[0]);
    if (!IsMergedName(material_->name(), slots[0]->name()))
        NameMerged(*material_, slots[0]->name());
    material_->SetColor(kColorId, Color::white());
    // The slots' colours decided the pass (Auto); with white the copy would always be opaque.
    material_->renderQueue = slots[0]->isDecal()         ? RenderQueue::Decal
                             : slots[0]->isTransparent() ? RenderQueue::Transparent
                                                         : RenderQueue::Opaque;
}

}  // namespace engine
