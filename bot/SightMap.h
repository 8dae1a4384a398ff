#pragma once
// SightMap: which cells of the walk grid a victim sees now or may see soon. Each watcher is a
// pose — an eye position, a yaw, a radius and an opening angle, with the victim's obstacle layers
// — and its cells are those within the radius and the angle (both widened by a margin: the
// victims' sight is tested five times a second, and the bot needs room to react) whose straight
// line from the eye is not cut by an obstacle. Occlusion is sampled as a fan of horizontal rays,
// one every few degrees, the way the cones on the floor are drawn.
//
// Levels: 0 unseen, 1 seen by a predicted pose (where a victim will look shortly), 2 seen now.

#include <cstdint>
#include <vector>

#include "bot/WalkGrid.h"

namespace crewfall::bot {

struct Watcher {
    engine::Vector3 eye;
    float yaw = 0;  // degrees: (sin yaw, 0, cos yaw)
    float radius = 0;
    float angle = 0;  // full opening, degrees
    int obstacleMask = 0;
    bool predicted = false;
};

class SightMap {
public:
    /// Extra reach beyond a cone's radius and half-angle.
    static constexpr float kRadiusMargin = 1.0f;
    static constexpr float kAngleMargin = 15.0f;

    void Reset(const WalkGrid& grid);
    void Add(const WalkGrid& grid, const Watcher& watcher);

    std::uint8_t level(int cell) const { return cell >= 0 ? seen_[size_t(cell)] : 0; }

private:
    std::vector<std::uint8_t> seen_;
    std::vector<float> fan_;
};

/// Whether a point is inside a watcher's widened cone, ignoring obstacles.
bool InsideCone(const Watcher& w, const engine::Vector3& p, float radiusMargin, float angleMargin);

}  // namespace crewfall::bot
