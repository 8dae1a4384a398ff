/*
 * Marks each walkable grid cell with the highest level at which a watcher covers it. Reset has to
 * run first for a grid, since it sizes the marks that Add writes into. Each Add casts a fan of
 * rays to learn how far the eye sees, then tests the cells around it against the widened cone and
 * that fan. Marks only rise between resets, so the order of the Add calls does not matter.
 */
#include "bot/SightMap.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace crewfall::bot {

using engine::Vector3;

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;
constexpr float kFanStep = 2.0f;  // degrees between two occlusion rays

// Signed turn from a to b, within -180 to 180. fmod stays inside one full turn, so one correction
// is enough: from 350 to 10 gives -340, then 20.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

bool InsideCone(const Watcher& w, const Vector3& p, float radiusMargin, float angleMargin) {
    const float dx = p.x - w.eye.x, dz = p.z - w.eye.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance > w.radius + radiusMargin) return false;
    // This near, the bearing means little, so the point counts as inside even behind the eye.
    if (distance < 0.3f) return true;
    const float bearing = std::atan2(dx, dz) * kDegrees;
    return std::fabs(DeltaAngle(w.yaw, bearing)) < w.angle * 0.5f + angleMargin;
}

void SightMap::Reset(const WalkGrid& grid) {
    seen_.assign(size_t(grid.cellCount()), 0);
}

void SightMap::Add(const WalkGrid& grid, const Watcher& w) {
    // Capped at half a turn, so a 360 degree watcher gets one full circle; an opening of 90 gives
    // 60 to each side and 61 rays.
    const float halfAngle = std::min(180.0f, w.angle * 0.5f + kAngleMargin);
    const float reach = w.radius + kRadiusMargin;
    // The fan: how far the eye sees along each bearing, from -halfAngle to +halfAngle.
    const int rays = int(std::ceil(2.0f * halfAngle / kFanStep)) + 1;
    fan_.resize(size_t(rays));
    for (int i = 0; i < rays; ++i) {
        const float yaw = (w.yaw - halfAngle + float(i) * kFanStep) / kDegrees;
        const Vector3 dir(std::sin(yaw), 0, std::cos(yaw));
        engine::RaycastHit hit;
        fan_[size_t(i)] =
            engine::Physics::Raycast(w.eye, dir, hit, reach, w.obstacleMask) ? hit.distance : reach;
    }
    const std::uint8_t level = w.predicted ? 1 : 2;
    const int cellReach = int(std::ceil(reach / WalkGrid::kCellSize));
    const int center = grid.CellAt(w.eye);
    const int cx = center >= 0
                       ? center % grid.width()
                       : int(std::floor((w.eye.x - grid.Center(0).x) / WalkGrid::kCellSize));
    const int cz = center >= 0
                       ? center / grid.width()
                       : int(std::floor((w.eye.z - grid.Center(0).z) / WalkGrid::kCellSize));
    for (int z = std::max(0, cz - cellReach); z <= std::min(grid.depth() - 1, cz + cellReach);
         ++z) {
        for (int x = std::max(0, cx - cellReach); x <= std::min(grid.width() - 1, cx + cellReach);
             ++x) {
            const int cell = z * grid.width() + x;
            if (!grid.walkable(cell)) continue;
            const Vector3 p = grid.Center(cell);
            if (!InsideCone(w, p, kRadiusMargin, kAngleMargin)) continue;
            const float dx = p.x - w.eye.x, dz = p.z - w.eye.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            const float bearing = DeltaAngle(w.yaw, std::atan2(dx, dz) * kDegrees);
            // The closest ray, then its neighbour across the bearing: with halfAngle 60, a bearing
            // of 11 gives 35.5, so ray 36 and then 35.
            const int ray =
                std::clamp(int(std::lround((bearing + halfAngle) / kFanStep)), 0, rays - 1);
            // A cell near a wall's edge counts as seen when either ray around its bearing
            // reaches it: better to keep away from a corner than to be seen round it.
            const int other = std::clamp(
                bearing + halfAngle > float(ray) * kFanStep ? ray + 1 : ray - 1, 0, rays - 1);
            // A ray that hit nothing holds the full reach. The 0.2 still marks cells whose centre
            // lies just behind a hit.
            if (distance > std::max(fan_[size_t(ray)], fan_[size_t(other)]) + 0.2f) continue;
            seen_[size_t(cell)] = std::max(seen_[size_t(cell)], level);
        }
    }
}

}  // namespace crewfall::bot
