#pragma once
// Frustum: the six planes of a camera's view volume, for culling world-space boxes. Planes point
// inwards: a point is inside when its distance to every plane is >= 0.

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    /// From a view-projection matrix in GL clip space (the planes of -w <= x, y, z <= w).
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    /// As above, keeping `previous`'s stamp when the planes come out the same to the bit (a camera
    /// that did not move): answers kept for that stamp (CullMemo) still hold.
    static Frustum FromMatrix(const Matrix4x4& viewProjection, const Frustum& previous);

    /// False only when the box is certainly outside (boxes near a corner may pass: conservative).
    bool Intersects(const Bounds& box) const;
    bool Contains(const Vector3& point) const;

    const std::array<Plane, 6>& planes() const { return planes_; }
    /// Names the planes: frustums with one stamp have the same planes, to the bit. Stamps are
    /// unique across the process and never 0 (a default frustum has 0, like a memo never filled).
    std::uint64_t stamp() const { return stamp_; }

private:
    std::uint64_t stamp_ = 0;
    std::array<Plane, 6> planes_;
    // The planes' normals with every component made positive, worked out once: every box tested
    // needs them (renderers and blob shadows, every frame).
    std::array<Vector3, 6> absNormals_{Vector3::up(), Vector3::up(), Vector3::up(),
                                       Vector3::up(), Vector3::up(), Vector3::up()};
    // The same planes by component, a lane per plane (two lanes of none, which pass every box):
    // Intersects tests four planes at once, each with the arithmetic of the one-by-one test, so
    // the answers are the same. Filled by FromMatrix; a default frustum has the planes above.
    struct Lanes {
        alignas(16) float nx[8], ny[8], nz[8], ax[8], ay[8], az[8], d[8];
    };
    Lanes lanes_ = DefaultLanes();
    static Lanes DefaultLanes();
    void FillLanes();
};

/// One box's last culling answer, for the box (to the bit) and the frustum (by its stamp) it was
/// worked out for: asked again for both unchanged (still scenery under a still camera, every
/// frame), it answers without testing the planes; any change of either tests them again.
class CullMemo {
public:
    /// Inline: the renderer asks for every renderer every frame, and most answers are kept.
    bool Intersects(const Frustum& frustum, const Bounds& box) {
        if (stamp_ == frustum.stamp() && stamp_ != 0 && std::memcmp(&box_, &box, sizeof box) == 0)
            return inside_;
        return Test(frustum, box);
    }

private:
    bool Test(const Frustum& frustum, const Bounds& box);

    std::uint64_t stamp_ = 0;
    Bounds box_;
    bool inside_ = false;
};

}  // namespace engine
