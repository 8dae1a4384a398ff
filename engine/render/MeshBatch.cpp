#include "engine/render/MeshBatch.h"

#include <cstring>

#include "engine/core/Room.h"

namespace engine {

MeshBatch::MeshBatch() {
    mesh_.SetName("Batch");
    mesh_.MarkDynamic();
}

bool MeshBatch::Matches(std::span<const Member> members) const {
    if (members.size() != keys_.size()) return false;
    for (size_t i = 0; i < members.size(); ++i) {
        const Key& k = keys_[i];
        const Member& m = members[i];
        if (k.mesh.get() != m.mesh || k.version != m.mesh->version() || k.subMesh != m.subMesh ||
            std::memcmp(k.model.m, m.model->m, sizeof k.model.m) != 0)
            return false;
    }
    return true;
}

bool MeshBatch::Update(std::span<const Member> members) {
    if (Matches(members)) return false;
    keys_.resize(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        keys_[i] = {const_cast<Mesh*>(members[i].mesh), members[i].mesh->version(),
                    members[i].subMesh, *members[i].model};
    Rebuild(members);
    return true;
}

void MeshBatch::Reserve(std::span<const Member> members) {
    // Members remade every frame (sight cones) set their room aside once for the largest shape
    // they can take, so the sum of their room is what this batch can need while these members
    // last: a cone turning from a wall onto open floor grows nothing.
    size_t vertices = 0, indices = 0;
    for (const Member& m : members) {
        vertices += m.mesh->vertices().capacity();
        indices += m.mesh->GetTriangles(m.subMesh).capacity();
    }
    SetAside(members.size(), vertices, indices);
}

void MeshBatch::SetAside(size_t members, size_t vertices, size_t indices) {
    // Doubling when it grows at all: a member joining that was never active before (a cone shown
    // again) then mostly fits in the slack.
    SetAsideRoom(keys_, members);
    SetAsideRoom(positions_, vertices);
    SetAsideRoom(normals_, vertices);
    SetAsideRoom(uv_, vertices);
    SetAsideRoom(colors_, vertices);
    SetAsideRoom(indices_, indices);
    mesh_.Reserve(positions_.capacity(), indices_.capacity(), true);
}

void MeshBatch::Rebuild(std::span<const Member> members) {
    positions_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    Reserve(members);
    // A channel no member has is left out: the GPU back end gives it the values filled in here.
    bool anyUv = false, anyColor = false;
    for (const Member& m : members) {
        anyUv = anyUv || !m.mesh->uv().empty();
        anyColor = anyColor || !m.mesh->colors().empty();
    }
    for (const Member& m : members) {
        const Mesh& mesh = *m.mesh;
        const Matrix4x4& model = *m.model;
        const Matrix4x4 normalMatrix = model.inverse().transpose();
        const auto base = std::uint32_t(positions_.size());
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& c = mesh.colors();
        // A mesh's channels are whole or empty: one pass per channel, copies where nothing moves.
        // Written in place: the room is there, and a push per value would check it every time.
        positions_.resize(base + v.size());
        Vector3* position = positions_.data() + base;
        for (size_t i = 0; i < v.size(); ++i) position[i] = model.MultiplyPoint3x4(v[i]);
        if (n.empty()) {
            normals_.insert(normals_.end(), v.size(), normalMatrix.MultiplyVector(Vector3::up()));
        } else {
            normals_.resize(base + n.size());
            Vector3* normal = normals_.data() + base;
            for (size_t i = 0; i < n.size(); ++i) normal[i] = normalMatrix.MultiplyVector(n[i]);
        }
        if (anyUv) {
            if (uv.empty())
                uv_.insert(uv_.end(), v.size(), Vector2(0, 0));
            else
                uv_.insert(uv_.end(), uv.begin(), uv.end());
        }
        if (anyColor) {
            if (c.empty())
                colors_.insert(colors_.end(), v.size(), Color::white());
            else
                colors_.insert(colors_.end(), c.begin(), c.end());
        }
        const auto& triangles = mesh.GetTriangles(m.subMesh);
        const size_t first = indices_.size();
        indices_.resize(first + triangles.size());
        std::uint32_t* index = indices_.data() + first;
        for (size_t i = 0; i < triangles.size(); ++i) index[i] = base + triangles[i];
    }
    // Handed over by exchange: the mesh's last contents come back as next time's storage.
    mesh_.Clear();
    mesh_.SwapVertices(positions_);
    mesh_.SwapNormals(normals_);
    mesh_.SwapUVs(uv_);
    mesh_.SwapColors(colors_);
    mesh_.SwapTriangles(indices_, 0);
}

}  // namespace engine
