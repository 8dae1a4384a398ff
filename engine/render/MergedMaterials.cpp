#include "engine/render/MergedMaterials.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace engine {

namespace {

const int kColorId = Material::PropertyToID("_Color");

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

bool MergedMaterials::Update(const Mesh& mesh, std::span<const Material* const> slots) {
    scratch_.clear();
    for (const Material* m : slots)
        scratch_.push_back({const_cast<Material*>(m), m ? m->version() : 0,
                            m ? m->renderQueue : RenderQueue::Auto, m ? m->cull : CullMode::Back});
    if (source_.get() == &mesh && sourceVersion_ == mesh.version() && scratch_ == keys_)
        return mergeable_;
    source_ = const_cast<Mesh*>(&mesh);
    sourceVersion_ = mesh.version();
    keys_.swap(scratch_);
    mergeable_ = CanMerge(slots);
    if (mergeable_) Rebuild(mesh, slots);
    return mergeable_;
}

void MergedMaterials::Rebuild(const Mesh& source, std::span<const Material* const> slots) {
    const size_t n = source.vertices().size();
    std::vector<Vector3> positions(source.vertices());
    std::vector<Vector3> normals(source.normals());
    std::vector<Vector2> uv(source.uv());
    std::vector<BoneWeight> weights(source.boneWeights());
    std::vector<Color> base(source.colors());
    if (base.size() != n) base.assign(n, Color::white());
    std::vector<Color> colors(base);
    std::vector<int> owner(n, -1);
    std::vector<std::uint32_t> remap, indices;
    for (int s = 0; s < source.subMeshCount(); ++s) {
        const Material* m = slots[std::min(size_t(s), slots.size() - 1)];
        const Color tint = m->color();
        remap.assign(n, UINT32_MAX);
        for (std::uint32_t i : source.GetTriangles(s)) {
            if (owner[i] < 0) {
                owner[i] = s;
                colors[i] = base[i] * tint;
            } else if (owner[i] != s) {
                // Shared with a sub-mesh of another colour: this one gets its own copy.
                if (remap[i] == UINT32_MAX) {
                    remap[i] = std::uint32_t(positions.size());
                    positions.push_back(source.vertices()[i]);
                    if (!normals.empty()) normals.push_back(source.normals()[i]);
                    if (!uv.empty()) uv.push_back(source.uv()[i]);
                    if (!weights.empty()) weights.push_back(source.boneWeights()[i]);
                    colors.push_back(base[i] * tint);
                }
                i = remap[i];
            }
            indices.push_back(i);
        }
    }
    mesh_.Clear();
    mesh_.SetName(source.name() + " (merged)");
    mesh_.SetVertices(positions);
    mesh_.SetNormals(normals);
    mesh_.SetUVs(uv);
    mesh_.SetColors(colors);
    mesh_.SetBoneWeights(weights);
    mesh_.SetBindposes(source.bindposes());
    mesh_.SetSubMeshCount(1);
    mesh_.SetTriangles(indices, 0);

    material_ = Material::CopyOf(*slots[0]);
    material_->SetName(slots[0]->name() + " (merged)");
    material_->SetColor(kColorId, Color::white());
    // The slots' colours decided the pass (Auto); with white the copy would always be opaque.
    material_->renderQueue = slots[0]->isDecal()         ? RenderQueue::Decal
                             : slots[0]->isTransparent() ? RenderQueue::Transparent
                                                         : RenderQueue::Opaque;
}

}  // namespace engine
