#pragma once
// Frustum: the six planes of a camera's view volume, for culling world-space boxes. Planes point
// inwards: a point is inside when its distance to every plane is >= 0.

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    /// From a view-projection matrix in GL clip space (the planes of -w <= x, y, z <= w).
    static Frustum FromMatrix(const Matrix4x4& viewProjection);

    /// False only when the box is certainly outside (boxes near a corner may pass: conservative).
    bool Intersects(const Bounds& box) const;
    bool Contains(const Vector3& point) const;

    const std::array<Plane, 6>& planes() const { return planes_; }

private:
    std::array<Plane, 6> planes_;
    // The planes' normals with every component made positive, worked out once: every box tested
    // needs them (renderers and blob shadows, every frame).
    std::array<Vector3, 6> absNormals_{Vector3::up(), Vector3::up(), Vector3::up(),
                                       Vector3::up(), Vector3::up(), Vector3::up()};
};

}  // namespace engine
