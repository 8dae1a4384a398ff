#pragma once
// QueryTriggerInteraction: whether a physics query reports trigger volumes.

namespace engine {

enum class QueryTriggerInteraction {
    /// Follow Physics::queriesHitTriggers() (true unless changed).
    UseGlobal,
    /// Trigger volumes are never reported.
    Ignore,
    /// Trigger volumes are reported like solid colliders.
    Collide,
};

}  // namespace engine
