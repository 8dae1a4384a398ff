#include "engine/render/Frustum.h"

#include <atomic>
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
    f.FillLanes();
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

// The planes' test made part of this call (flatten): a box that moved pays one call, not two.
[[gnu::flatten]] bool CullMemo::Test(const Frustum& frustum, const Bounds& box) {
    stamp_ = frustum.stamp();
    box_ = box;
    inside_ = frustum.Intersects(box);
    return inside_;
}

Frustum::Lanes Frustum::DefaultLanes() {
    // Six default planes (normal up, distance 0), as planes_ and absNormals_ start.
    Lanes lanes{};
    for (size_t i = 0; i < 6; ++i) lanes.ny[i] = lanes.ay[i] = 1;
    return lanes;
}

void Frustum::FillLanes() {
    lanes_ = Lanes{};  // the two spare lanes: every term 0, so 0 < -0 fails and nothing is outside
    for (size_t i = 0; i < planes_.size(); ++i) {
        lanes_.nx[i] = planes_[i].normal.x;
        lanes_.ny[i] = planes_[i].normal.y;
        lanes_.nz[i] = planes_[i].normal.z;
        lanes_.ax[i] = absNormals_[i].x;
        lanes_.ay[i] = absNormals_[i].y;
        lanes_.az[i] = absNormals_[i].z;
        lanes_.d[i] = planes_[i].distance;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
#if defined(__GNUC__)
    // As below, four planes at a time: the same products summed in the same order per plane.
    typedef float Quad __attribute__((vector_size(16)));
    typedef int Mask __attribute__((vector_size(16)));
    const Vector3& c = box.center;
    const Vector3& e = box.extents;
    Mask outside = {0, 0, 0, 0};
    for (int half = 0; half < 8; half += 4) {
        Quad nx, ny, nz, ax, ay, az, d;
        std::memcpy(&nx, lanes_.nx + half, sizeof nx);
        std::memcpy(&ny, lanes_.ny + half, sizeof ny);
        std::memcpy(&nz, lanes_.nz + half, sizeof nz);
        std::memcpy(&ax, lanes_.ax + half, sizeof ax);
        std::memcpy(&ay, lanes_.ay + half, sizeof ay);
        std::memcpy(&az, lanes_.az + half, sizeof az);
        std::memcpy(&d, lanes_.d + half, sizeof d);
        const Quad r = e.x * ax + e.y * ay + e.z * az;
        const Quad distance = (nx * c.x + ny * c.y + nz * c.z) + d;
        outside |= Mask(distance < -r);
    }
#if defined(__SSE__)
    // The lanes' sign bits at once: each lane of the mask is all ones or all zeros.
    return _mm_movemask_ps(__m128(outside)) == 0;
#else
    return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
#endif
#else
    for (size_t i = 0; i < planes_.size(); ++i) {
        // The box's extent along the plane normal; outside when even its nearest corner is behind.
        const Vector3& n = absNormals_[i];
        const float r = box.extents.x * n.x + box.extents.y * n.y + box.extents.z * n.z;
        if (planes_[i].GetDistanceToPoint(box.center) < -r) return false;
    }
    return true;
#endif
}

bool Frustum::Contains(const Vector3& point) const {
    for (const Plane& p : planes_)
        if (p.GetDistanceToPoint(point) < 0) return false;
    return true;
}

}  // namespace engine
