#pragma once
// MeshBuilder: low-poly geometry for the generators — convex shapes (lathed ellipsoids, capsules,
// rounded boxes) with smooth normals and boxes with flat ones, each vertex with up to four skin
// weights, and one triangle list per material slot. Shapes are built in a frame of their own and
// placed with a rotation and a translation. Triangles are turned to face away from the shape's
// centre, so they wind counter-clockwise seen from outside, as glTF expects.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace crewfall::tools {

/// Up to four joints with weights summing to 1 (unused slots: joint 0, weight 0).
struct SkinWeights {
    std::array<std::uint8_t, 4> joints{0, 0, 0, 0};
    std::array<float, 4> weights{1, 0, 0, 0};

    static SkinWeights Rigid(int joint);
    /// `joint a` with weight 1 - t and `joint b` with weight t (t clamped to 0..1, quantised so the
    /// two always sum to exactly 1).
    static SkinWeights Blend(int a, int b, float t);
};

/// A placement: rotation, then translation.
struct Placement {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
};

class MeshBuilder {
public:
    /// Chooses the weights of a vertex from its final (placed) position.
    using WeightFunction = std::function<SkinWeights(const engine::Vector3&)>;

    explicit MeshBuilder(int slotCount) : slots_(slotCount) {}

    /// A closed lathe around the local y axis: `profile` lists (radius, height) pairs from the
    /// bottom pole to the top pole (first and last radius 0). Rings have `segments` vertices and
    /// are stretched by `scaleX` and `scaleZ`; `squareness` > 0 rounds the rings towards squares
    /// (0 circles, 0.8 a rounded box).
    void AddLathe(int slot, std::span<const engine::Vector2> profile, int segments, float scaleX,
                  float scaleZ, float squareness, const Placement& at,
                  const WeightFunction& weights);
    /// An ellipsoid with the given radii (`rings` rings between the poles).
    void AddEllipsoid(int slot, const engine::Vector3& radii, int segments, int rings,
                      float squareness, const Placement& at, const WeightFunction& weights);
    /// A capsule along local y from `bottom` to `top` (the centres of its end caps).
    void AddCapsule(int slot, float radius, float bottom, float top, int segments, int capRings,
                    float scaleX, float scaleZ, const Placement& at, const WeightFunction& weights);
    /// An axis-aligned box (in the placement's frame) with flat faces.
    void AddBox(int slot, const engine::Vector3& min, const engine::Vector3& max,
                const Placement& at = {}, const SkinWeights& weights = SkinWeights::Rigid(0));

    /// A flat fan facing up at height `y`: a circle sector of `radius` opening `angle` degrees
    /// about +z (the floor drawing of a vision cone), in `segments` slices.
    void AddFan(int slot, float radius, float angle, int segments, float y);

    const std::vector<engine::Vector3>& positions() const { return positions_; }
    const std::vector<engine::Vector3>& normals() const { return normals_; }
    const std::vector<SkinWeights>& weights() const { return weights_; }
    const std::vector<std::uint32_t>& triangles(int slot) const { return slots_.at(slot); }
    int slotCount() const { return int(slots_.size()); }

    /// Positions and normals rounded to 1/4096 (see GltfBuilder::Quantize); call once, at the end.
    void Quantize();

private:
    // Appends a triangle of vertices from `first` on, turned to face away from `centre`.
    void AddTriangle(int slot, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                     const engine::Vector3& centre);
    // Smooth normals for the vertices from `first` on, from the triangles of `slot` added since
    // `firstTriangle`.
    void SmoothNormals(int slot, size_t firstVertex, size_t firstTriangle);

    std::vector<engine::Vector3> positions_;
    std::vector<engine::Vector3> normals_;
    std::vector<SkinWeights> weights_;
    std::vector<std::vector<std::uint32_t>> slots_;
};

}  // namespace crewfall::tools
