#include "engine/render/Frustum.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    // Gribb & Hartmann: each clip plane is row 3 plus or minus row 0, 1 or 2.
    Frustum f;
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(rows[i].x, rows[i].y, rows[i].z);
        const float len = n.magnitude();
        const float inv = len > 0 ? 1.0f / len : 0.0f;
        f.planes_[size_t(i)].normal = n * inv;
        f.planes_[size_t(i)].distance = rows[i].w * inv;
        const Vector3& normal = f.planes_[size_t(i)].normal;
        f.absNormals_[size_t(i)] =
            Vector3(std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z));
    }
    static std::atomic<std::uint64_t> stamps{0};
    f.stamp_ = ++stamps;
    return f;
}

Frustum Frustum::FromMatrix(const Matrix4x4& viewProjection, const Frustum& previous) {
    Frustum f = FromMatrix(viewProjection);
    // The normals' absolute values follow from the planes: comparing the planes is enough.
    if (previous.stamp_ != 0 &&
        std::memcmp(f.planes_.data(), previous.planes_.data(), sizeof f.planes_) == 0)
        f.stamp_ = previous.stamp_;
    return f;
}

bool CullMemo::Intersects(const Frustum& frustum, const Bounds& box) {
    if (stamp_ == frustum.stamp() && stamp_ != 0 && std::memcmp(&box_, &box, sizeof box) == 0)
        return inside_;
    stamp_ = frustum.stamp();
    box_ = box;
    inside_ = frustum.Intersects(box);
    return inside_;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (size_t i = 0; i < planes_.size(); ++i) {
        // The box's extent along the plane normal; outside when even its nearest corner is behind.
        const Vector3& n = absNormals_[i];
        const float r = box.extents.x * n.x + box.extents.y * n.y + box.extents.z * n.z;
        if (planes_[i].GetDistanceToPoint(box.center) < -r) return false;
    }
    return true;
}

bool Frustum::Contains(const Vector3& point) const {
    for (const Plane& p : planes_)
        if (p.GetDistanceToPoint(point) < 0) return false;
    return true;
}

}  // namespace engine
