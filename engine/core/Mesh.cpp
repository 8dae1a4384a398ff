/*
 * Edits triangle geometry while keeping its parts consistent: a per-vertex channel is either empty
 * or as long as the positions, and index lists are checked against the vertex count at the time
 * they are set. Positions therefore go in first, then channels and sub-meshes, and the setters
 * that check do so before they change anything. New positions pass through ChannelsResized, which
 * drops channels that no longer fit and refreshes the bounds. Setters end by taking a fresh
 * version from one counter shared by the meshes of the process.
 */
#include "engine/core/Mesh.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace engine {

// fetch_add returns the value before the addition, so the first version handed out is 1. Relaxed
// order is enough because only the uniqueness of the number matters; it does not publish other
// data between threads.
std::uint64_t Mesh::NextVersion() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    Assign(vertices_, vertices);
    ChannelsResized();
}

void Mesh::SwapVertices(std::vector<Vector3>& values) {
    vertices_.swap(values);
    ChannelsResized();
}

// Only lengths are compared: replacing 4 positions by 4 others keeps the old normals, while going
// from 4 to 6 clears them. Must run after vertices_ has its new contents, since the bounds are
// computed from it.
void Mesh::ChannelsResized() {
    const size_t n = vertices_.size();
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    if (boneWeights_.size() != n) boneWeights_.clear();
    RecalculateBounds();
    Touch();
}

namespace {
// An empty span passes because it means the mesh has no such channel, so setting one removes it.
// Otherwise the lengths must match: 3 normals for 4 vertices throw "normals: 3 values for 4
// vertices".
template <class T>
void CheckLength(std::span<const T> data, size_t vertices, const char* what) {
    if (!data.empty() && data.size() != vertices)
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(data.size()) +
                                    " values for " + std::to_string(vertices) + " vertices");
}
}  // namespace

void Mesh::SetNormals(std::span<const Vector3> normals) {
    CheckLength(normals, vertices_.size(), "normals");
    Assign(normals_, normals);
    Touch();
}

void Mesh::SetUVs(std::span<const Vector2> uv) {
    CheckLength(uv, vertices_.size(), "uv");
    Assign(uv_, uv);
    Touch();
}

void Mesh::SetColors(std::span<const Color> colors) {
    CheckLength(colors, vertices_.size(), "colors");
    Assign(colors_, colors);
    Touch();
}

void Mesh::SwapNormals(std::vector<Vector3>& values) {
    CheckLength(std::span<const Vector3>(values), vertices_.size(), "normals");
    normals_.swap(values);
    Touch();
}

void Mesh::SwapUVs(std::vector<Vector2>& values) {
    CheckLength(std::span<const Vector2>(values), vertices_.size(), "uv");
    uv_.swap(values);
    Touch();
}

void Mesh::SwapColors(std::vector<Color>& values) {
    CheckLength(std::span<const Color>(values), vertices_.size(), "colors");
    colors_.swap(values);
    Touch();
}

void Mesh::SetBoneWeights(std::span<const BoneWeight> weights) {
    CheckLength(weights, vertices_.size(), "bone weights");
    Assign(boneWeights_, weights);
    Touch();
}

// Bind poses are not per vertex, so their number is not checked against the positions.
void Mesh::SetBindposes(std::span<const Matrix4x4> bindposes) {
    Assign(bindposes_, bindposes);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh remains, which Reserve and the default sub-mesh 0 of the triangle
    // calls rely on.
    if (count < 1) count = 1;
    // Sub-meshes dropped keep their storage for when the count grows again (a UI canvas whose
    // batches come and go every few frames), emptied so that they come back empty.
    for (size_t i = size_t(count); i < size_t(subMeshCount_); ++i) subMeshes_[i].clear();
    // The vector only grows. Going from 5 to 2 empties lists 2 to 4 but keeps all five; going on
    // to 4 needs no resize and shows lists 2 and 3 empty.
    if (subMeshes_.size() < size_t(count)) subMeshes_.resize(size_t(count));
    subMeshCount_ = count;
    Touch();
}

void Mesh::CheckTriangles(std::span<const std::uint32_t> triangles, int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::out_of_range("sub-mesh " + std::to_string(subMesh) + " of " +
                                std::to_string(subMeshCount()));
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("triangle indices come in threes, got " +
                                    std::to_string(triangles.size()));
    // The largest index decides (a loop without a branch, for meshes remade every frame); the
    // message names the first index that is out.
    std::uint32_t largest = 0;
    for (std::uint32_t i : triangles) largest = std::max(largest, i);
    // With 4 vertices a largest index of 3 passes; a 4 starts the second loop, which is then sure
    // to find an index to report.
    if (!triangles.empty() && largest >= vertices_.size())
        for (std::uint32_t i : triangles)
            if (i >= vertices_.size())
                throw std::invalid_argument("triangle index " + std::to_string(i) +
                                            " is outside the " + std::to_string(vertices_.size()) +
                                            " vertices");
}

void Mesh::SetTriangles(std::span<const std::uint32_t> triangles, int subMesh) {
    CheckTriangles(triangles, subMesh);
    Assign(subMeshes_[size_t(subMesh)], triangles);
    Touch();
}

void Mesh::SwapTriangles(std::vector<std::uint32_t>& values, int subMesh) {
    CheckTriangles(values, subMesh);
    subMeshes_[size_t(subMesh)].swap(values);
    Touch();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::out_of_range("sub-mesh " + std::to_string(subMesh) + " of " +
                                std::to_string(subMeshCount()));
    return subMeshes_[size_t(subMesh)];
}

// Indices are joined unchanged, since the sub-meshes all index the same vertex array; the borders
// between sub-meshes are lost. Each call builds a new vector.
std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& s : subMeshes()) all.insert(all.end(), s.begin(), s.end());
    return all;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes()) n += s.size() / 3;
    return n;
}

// Capacity is not content, so the version stays as it is.
void Mesh::Reserve(size_t vertices, size_t indices, bool uvsAndColors) {
    vertices_.reserve(vertices);
    normals_.reserve(vertices);
    if (uvsAndColors) {
        uv_.reserve(vertices);
        colors_.reserve(vertices);
    }
    subMeshes_[0].reserve(indices);
}

void Mesh::ReserveTriangles(int subMesh, size_t indices) {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::out_of_range("sub-mesh " + std::to_string(subMesh) + " of " +
                                std::to_string(subMeshCount()));
    subMeshes_[size_t(subMesh)].reserve(indices);
}

// For a `like` with sub-meshes of 30 and 12 indices, 6 extra indices and 1 extra sub-mesh, the
// lists get room for 36, 18 and 6.
void Mesh::ReserveLike(const Mesh& like, size_t vertices, size_t extraIndices, int extraSubMeshes) {
    vertices_.reserve(vertices);
    if (!like.normals_.empty()) normals_.reserve(vertices);
    if (!like.uv_.empty()) uv_.reserve(vertices);
    if (!like.colors_.empty()) colors_.reserve(vertices);
    if (!like.boneWeights_.empty()) boneWeights_.reserve(vertices);
    bindposes_.reserve(like.bindposes_.size());
    // Sub-meshes past the count are storage kept for when it grows (see SetSubMeshCount).
    const size_t subs = size_t(like.subMeshCount_) + size_t(std::max(extraSubMeshes, 0));
    // subMeshCount_ is left alone: the added lists stay out of sight until SetSubMeshCount raises
    // the count, which then finds them already there.
    if (subMeshes_.size() < subs) subMeshes_.resize(subs);
    for (size_t s = 0; s < subs; ++s)
        subMeshes_[s].reserve((s < size_t(like.subMeshCount_) ? like.subMeshes_[s].size() : 0) +
                              extraIndices);
}

// The sub-mesh count survives; each list just becomes empty.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    for (auto& s : subMeshes_) s.clear();
    bounds_ = Bounds();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box of a
    // mesh that lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Adds each triangle's normal to its three corners, then normalises the sums, replacing the
// normals held before. Indices are used without a check here, so they must still fit the current
// positions.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::zero());
    for (const auto& s : subMeshes()) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3& a = vertices_[s[i]];
            const Vector3& b = vertices_[s[i + 1]];
            const Vector3& c = vertices_[s[i + 2]];
            // Unnormalised: its length is twice the area, which weights the average.
            Vector3 n = Vector3::Cross(b - a, c - a);
            normals_[s[i]] += n;
            normals_[s[i + 1]] += n;
            normals_[s[i + 2]] += n;
        }
    }
    for (Vector3& n : normals_) n = n.normalized();
    Touch();
}

}  // namespace engine
