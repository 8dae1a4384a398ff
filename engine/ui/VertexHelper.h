#pragma once
// VertexHelper: the triangles one graphic draws, in its own rectangle's space — positions,
// colours and texture coordinates, three indices per triangle. Graphics fill it when their look
// changes; the canvas copies it into its batches. Clearing keeps the storage.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct UiVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int vertexCount() const { return int(vertices_.size()); }
    /// Room for `vertices` more vertices and `indices` more indices: a graphic whose triangles
    /// come and go with its size (a sliced bar filling up) then grows its storage once.
    void Reserve(size_t vertices, size_t indices) {
        vertices_.reserve(vertices_.size() + vertices);
        indices_.reserve(indices_.size() + indices);
    }
    void AddVert(const Vector3& position, const Color& color, const Vector2& uv) {
        vertices_.push_back({position, color, uv});
    }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(std::uint32_t(a));
        indices_.push_back(std::uint32_t(b));
        indices_.push_back(std::uint32_t(c));
    }
    /// An axis-aligned quad from (x0, y0) to (x1, y1) with texture coordinates (u0, v0)-(u1, v1).
    void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const Color& color) {
        const int i = vertexCount();
        AddVert({x0, y0, 0}, color, {u0, v0});
        AddVert({x0, y1, 0}, color, {u0, v1});
        AddVert({x1, y1, 0}, color, {u1, v1});
        AddVert({x1, y0, 0}, color, {u1, v0});
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i, i + 2, i + 3);
    }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
