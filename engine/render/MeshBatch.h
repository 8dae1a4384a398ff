#pragma once
// MeshBatch: several renderers' meshes that share a material, drawn as one mesh in world space —
// static level pieces, the vision cones of every victim. Members are (mesh, sub-mesh, placement);
// their vertices are moved into world space (normals by the inverse transpose, so non-uniform
// scales light as they did) and appended in member order, so the triangles keep the order the
// members came in. The combined mesh is rebuilt only when the member list, a member's placement
// or a member mesh's version differs from the last Update; a still level costs a comparison per
// member and nothing else. Missing channels get the values the GPU back end gives them (normal
// up, white, uv 0); a channel no member has is left out of the combined mesh altogether. The combined mesh is marked dynamic (it may change every frame). Its storage is
// grown to the sum of the members' own room (their capacity) and kept, so members that change
// shape within the room they set aside cost no allocation.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/math/Matrix4x4.h"
#include "engine/reflect/Ref.h"

namespace engine {

class MeshBatch {
public:
    struct Member {
        const Mesh* mesh;
        int subMesh;
        const Matrix4x4* model;
    };

    MeshBatch();

    /// Brings the combined mesh up to date; true when it had to be rebuilt.
    bool Update(std::span<const Member> members);
    const Mesh& mesh() const { return mesh_; }
    /// Grows the storage to hold `members` members of `vertices` and `indices` in all (never
    /// shrinks): room for members that are not in the batch yet, set aside before they join.
    void SetAside(size_t members, size_t vertices, size_t indices);

    /// Members with more vertices than this are drawn on their own (copying them each time they
    /// move would cost more than the draw it saves).
    static constexpr size_t kMaxMemberVertices = 4096;

private:
    struct Key {
        Ref<Mesh> mesh;
        std::uint64_t version;
        int subMesh;
        Matrix4x4 model;
    };
    bool Matches(std::span<const Member> members) const;
    void Rebuild(std::span<const Member> members);
    /// Room for every member at the largest it has room for itself (never shrinks).
    void Reserve(std::span<const Member> members);

    std::vector<Key> keys_;
    Mesh mesh_;
    std::vector<Vector3> positions_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
