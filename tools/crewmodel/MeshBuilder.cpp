/*
 * Builds triangle meshes from lathed shapes, boxes and flat fans, in parallel arrays of positions,
 * normals and skin weights that the slots' index lists share. Ellipsoids and capsules are just
 * profiles for AddLathe, which places rings of vertices, joins them through AddTriangle and has
 * SmoothNormals fill in the normals; boxes and fans write theirs directly. Each shape appends to
 * what is there, so one mesh can hold several, and Quantize comes after the last.
 */
#include "tools/crewmodel/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

#include "engine/math/Vector2.h"
#include "tools/crewmodel/GltfBuilder.h"

namespace crewfall::tools {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// A superellipse point: the circle's cosine and sine bent towards a square's.
float Bend(float c, float squareness) {
    if (squareness <= 0) return c;
    // An exponent below 1 pushes values towards 1 or -1 while 0 stays put: squareness 0.5 turns
    // 0.25 into 0.5. The power is taken of the absolute value, since a negative base with a
    // fractional exponent gives NaN, and the sign is put back afterwards.
    const float e = 1.0f - squareness;
    return std::copysign(std::pow(std::fabs(c), e), c);
}

}  // namespace

SkinWeights SkinWeights::Rigid(int joint) {
    SkinWeights w;
    w.joints = {std::uint8_t(joint), 0, 0, 0};
    w.weights = {1, 0, 0, 0};
    return w;
}

SkinWeights SkinWeights::Blend(int a, int b, float t) {
    // A multiple of 1/4096 has an exact float complement: 0.3 becomes 1229/4096 and leaves exactly
    // 2867/4096 for `a`.
    t = GltfBuilder::Quantize(std::clamp(t, 0.0f, 1.0f));
    // Tested after rounding, so a tiny t such as 0.00001, which rounds to 0, yields one joint
    // rather than a second one with no weight.
    if (t <= 0) return Rigid(a);
    if (t >= 1) return Rigid(b);
    SkinWeights w;
    w.joints = {std::uint8_t(a), std::uint8_t(b), 0, 0};
    w.weights = {1.0f - t, t, 0, 0};
    return w;
}

// Callers may pass the corners in either order: the face normal is compared with the direction
// from `centre` to the triangle's middle, and b and c are swapped if they disagree. This holds for
// convex shapes with `centre` inside; a hollow in the shape could get faces turned inwards. The
// three vertices must already be in positions_.
void MeshBuilder::AddTriangle(int slot, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                              const Vector3& centre) {
    const Vector3& pa = positions_[a];
    const Vector3 n = Vector3::Cross(positions_[b] - pa, positions_[c] - pa);
    const Vector3 mid = (pa + positions_[b] + positions_[c]) / 3.0f;
    auto& list = slots_.at(slot);
    if (Vector3::Dot(n, mid - centre) >= 0)
        list.insert(list.end(), {a, b, c});
    else
        list.insert(list.end(), {a, c, b});
}

void MeshBuilder::SmoothNormals(int slot, size_t firstVertex, size_t firstTriangle) {
    // New vertices start at zero so that face normals can be summed into them; those of earlier
    // shapes keep their values.
    normals_.resize(positions_.size(), Vector3::zero());
    const auto& list = slots_.at(slot);
    // Starting at `firstTriangle` keeps earlier shapes in the slot from being added again to
    // normals that are already normalised.
    for (size_t i = firstTriangle; i + 2 < list.size(); i += 3) {
        const Vector3& a = positions_[list[i]];
        // Unnormalised: larger triangles weigh more.
        const Vector3 n = Vector3::Cross(positions_[list[i + 1]] - a, positions_[list[i + 2]] - a);
        for (int k = 0; k < 3; ++k) normals_[list[i + k]] += n;
    }
    for (size_t v = firstVertex; v < normals_.size(); ++v) normals_[v] = normals_[v].normalized();
}

// The profile needs at least three points to enclose a volume. P points and S segments give 2 + (P
// - 2) * S vertices and 2 * S * (P - 2) triangles: 5 points and 8 segments make 26 vertices and 48
// triangles.
void MeshBuilder::AddLathe(int slot, std::span<const Vector2> profile, int segments, float scaleX,
                           float scaleZ, float squareness, const Placement& at,
                           const WeightFunction& weights) {
    const size_t firstVertex = positions_.size();
    const size_t firstTriangle = slots_.at(slot).size();
    auto place = [&](const Vector3& local) {
        const Vector3 p = at.position + at.rotation * local;
        positions_.push_back(p);
        weights_.push_back(weights(p));
        return std::uint32_t(positions_.size() - 1);
    };
    float lo = profile.front().y, hi = profile.back().y;
    // Midway between the poles on the axis; AddTriangle needs this point inside the shape to tell
    // outside from inside.
    const Vector3 centre = at.position + at.rotation * Vector3(0, (lo + hi) / 2, 0);

    // Poles are single vertices and rings share their seam vertex, so the smooth normals have no
    // seam.
    const std::uint32_t bottom = place({0, profile.front().y, 0});
    std::vector<std::uint32_t> previous(size_t(segments), bottom);
    for (size_t r = 1; r + 1 < profile.size(); ++r) {
        std::vector<std::uint32_t> ring(static_cast<size_t>(segments));
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            const float x = Bend(std::cos(a), squareness) * profile[r].x * scaleX;
            const float z = Bend(std::sin(a), squareness) * profile[r].x * scaleZ;
            ring[size_t(s)] = place({x, profile[r].y, z});
        }
        for (int s = 0; s < segments; ++s) {
            const size_t n = size_t((s + 1) % segments);
            // Next to the pole both lower corners would be the same vertex, so one triangle per
            // segment is enough; further up each segment needs two.
            if (r == 1) {
                AddTriangle(slot, bottom, ring[size_t(s)], ring[n], centre);
            } else {
                AddTriangle(slot, previous[size_t(s)], ring[size_t(s)], ring[n], centre);
                AddTriangle(slot, previous[size_t(s)], ring[n], previous[n], centre);
            }
        }
        previous = std::move(ring);
    }
    const std::uint32_t top = place({0, profile.back().y, 0});
    for (int s = 0; s < segments; ++s)
        AddTriangle(slot, previous[size_t(s)], top, previous[size_t((s + 1) % segments)], centre);
    // Must wait until the top cap is in, or the last ring and the pole would miss its share of the
    // normals.
    SmoothNormals(slot, firstVertex, firstTriangle);
}

void MeshBuilder::AddEllipsoid(int slot, const Vector3& radii, int segments, int rings,
                               float squareness, const Placement& at,
                               const WeightFunction& weights) {
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2 + kPi * float(i) / float(rings);
        // The float cosine of a quarter turn is not exactly 0, and Bend would enlarge the
        // remainder, so the pole radii are set by hand. With rings = 4 the angles are -90, -45, 0,
        // 45 and 90 degrees: two poles and three rings of vertices.
        const float c = i == 0 || i == rings ? 0.0f : Bend(std::cos(a), squareness);
        profile.push_back({c, Bend(std::sin(a), squareness) * radii.y});
    }
    AddLathe(slot, profile, segments, radii.x, radii.z, squareness, at, weights);
}

// The profile is a quarter circle up to radius at `bottom`, then another from radius at `top` to
// the upper pole; the jump between them forms the straight side. The full height therefore runs
// from bottom - radius to top + radius. `capRings` must be at least 1, as it is a divisor.
void MeshBuilder::AddCapsule(int slot, float radius, float bottom, float top, int segments,
                             int capRings, float scaleX, float scaleZ, const Placement& at,
                             const WeightFunction& weights) {
    std::vector<Vector2> profile;
    for (int i = 0; i <= capRings; ++i) {
        const float a = -kPi / 2 + (kPi / 2) * float(i) / float(capRings);
        profile.push_back({i == 0 ? 0.0f : std::cos(a) * radius, bottom + std::sin(a) * radius});
    }
    for (int i = 0; i <= capRings; ++i) {
        const float a = (kPi / 2) * float(i) / float(capRings);
        profile.push_back(
            {i == capRings ? 0.0f : std::cos(a) * radius, top + std::sin(a) * radius});
    }
    AddLathe(slot, profile, segments, scaleX, scaleZ, 0.0f, at, weights);
}

// `min` must not exceed `max` on any axis: AddTriangle would still wind the faces outwards, but
// the normals come from `side` alone and would point inwards.
void MeshBuilder::AddBox(int slot, const Vector3& min, const Vector3& max, const Placement& at,
                         const SkinWeights& skin) {
    const Vector3 centre = at.position + at.rotation * ((min + max) / 2.0f);
    normals_.resize(positions_.size(), Vector3::zero());
    // One quad per face with its own four vertices, so the faces shade flat.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 normal = Vector3::zero();
            normal[axis] = side ? 1.0f : -1.0f;
            const std::uint32_t first = std::uint32_t(positions_.size());
            for (int corner = 0; corner < 4; ++corner) {
                Vector3 p;
                p[axis] = side ? max[axis] : min[axis];
                // Corners run round the face as (min, min), (max, min), (max, max), (min, max), so
                // triangles 0-1-2 and 0-2-3 cover it without overlap.
                p[u] = (corner == 1 || corner == 2) ? max[u] : min[u];
                p[v] = (corner >= 2) ? max[v] : min[v];
                positions_.push_back(at.position + at.rotation * p);
                normals_.push_back(at.rotation * normal);
                weights_.push_back(skin);
            }
            AddTriangle(slot, first, first + 1, first + 2, centre);
            AddTriangle(slot, first, first + 2, first + 3, centre);
        }
    }
}

void MeshBuilder::AddFan(int slot, float radius, float angle, int segments, float y) {
    normals_.resize(positions_.size(), Vector3::zero());
    const std::uint32_t centreIndex = std::uint32_t(positions_.size());
    positions_.push_back(Vector3(0, y, 0));
    normals_.push_back(Vector3::up());
    weights_.push_back(SkinWeights::Rigid(0));
    for (int i = 0; i <= segments; ++i) {
        // Sine goes to x and cosine to z, so angle 0 is +z; a 90 degree fan runs from -45 to 45.
        // The loop includes both ends, giving segments + 1 rim vertices.
        const float a = (-angle / 2 + angle * float(i) / float(segments)) * engine::Mathf::Deg2Rad;
        positions_.push_back(Vector3(radius * std::sin(a), y, radius * std::cos(a)));
        normals_.push_back(Vector3::up());
        weights_.push_back(SkinWeights::Rigid(0));
    }
    // Faces turned away from a point below: they face up.
    const Vector3 below(0, y - 1, 0);
    for (int i = 0; i < segments; ++i)
        AddTriangle(slot, centreIndex, centreIndex + 1 + i, centreIndex + 2 + i, below);
}

// Shapes added later would stay unrounded. Rounded normals may be slightly off unit length, and
// weights are left as they are.
void MeshBuilder::Quantize() {
    for (auto& p : positions_) p = GltfBuilder::Quantize(p);
    for (auto& n : normals_) n = GltfBuilder::Quantize(n);
}

}  // namespace crewfall::tools
