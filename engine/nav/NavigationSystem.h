#pragma once
// NavigationSystem: the engine subsystem that owns the live navigation meshes and moves the agents
// on them. Each published mesh gets a Detour query and a DetourCrowd; an agent belongs to the crowd
// of the mesh it was placed on. Agents move once per frame in the AfterUpdate phase, after every
// Update and routine and before LateUpdate, by the frame's game time (scaled; nothing moves while
// time is frozen).
//
// Reached with NavigationSystem::Get() (created on first use); surfaces and agents use it
// themselves. Per frame it allocates nothing: crowds, queries and path buffers are sized when a
// mesh is published.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshCache.h"

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshData;
class NavMeshSurface;

/// One published mesh with what walking on it needs. Internal to the navigation layer.
struct NavMeshInstance;

class NavigationSystem : public EngineSystem {
public:
    /// Agents one mesh's crowd can hold; more are refused with an error.
    static constexpr int kCrowdCapacity = 64;
    /// How far (half extents) an agent may be from a mesh to be placed on it when enabled or
    /// warped: a character standing on the floor, or up to half a unit beside the eroded border.
    static constexpr float kPlaceHorizontal = 0.75f;
    static constexpr float kPlaceVertical = 2.0f;
    /// How far a destination may lie from the mesh; the nearest walkable point is used.
    static constexpr float kDestinationHorizontal = 3.0f;
    static constexpr float kDestinationVertical = 4.0f;

    NavigationSystem();
    ~NavigationSystem() override;

    /// The current engine's navigation system, made on first use.
    static NavigationSystem& Get();
    /// The current engine's navigation system if there is one (null during or after shutdown).
    static NavigationSystem* Find();

    void AfterUpdate() override;

    /// Meshes built lately, for rebuilds of the same level.
    NavMeshCache& cache() { return cache_; }

    /// Makes `mesh` the live mesh of `owner` (replacing the one it had). Agents on the old mesh
    /// move to the new one at their current position and keep their destination; agents off every
    /// mesh try to get on it.
    void Publish(const NavMeshSurface& owner, std::shared_ptr<const NavMeshData> mesh);
    /// Takes `owner`'s mesh away; its agents are left off the mesh where they stand.
    void Withdraw(const NavMeshSurface& owner);
    int liveMeshCount() const { return int(instances_.size()); }

    /// The nearest point on any live mesh within `maxDistance` (a cube's half size) of `position`.
    bool SamplePosition(const Vector3& position, float maxDistance, Vector3& hit) const;

    // -- Used by NavMeshAgent --
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    /// Places the agent on the nearest live mesh near `position`; false when none is close enough.
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void Unplace(NavMeshAgent& agent);
    /// Moves a placed agent along the surface towards `target`, stopping at the mesh border.
    void MoveAlongSurface(NavMeshAgent& agent, const Vector3& target);
    bool RequestDestination(NavMeshAgent& agent, const Vector3& target);
    void ResetPath(NavMeshAgent& agent);
    /// The distance left along the path (0 without one).
    float RemainingDistance(const NavMeshAgent& agent);

private:
    /// The mesh with the walkable point nearest to `position` within `extents` (only meshes with a
    /// crowd when `needsCrowd`), and that point; null when none is near.
    NavMeshInstance* Nearest(const Vector3& position, const float extents[3], bool needsCrowd,
                             float nearest[3]) const;

    NavMeshInstance* InstanceOf(const NavMeshSurface& owner) const;
    void SyncParameters(NavMeshAgent& agent, bool force);
    void WriteBack(NavMeshAgent& agent, float dt);

    NavMeshCache cache_;
    std::vector<std::unique_ptr<NavMeshInstance>> instances_;
    std::vector<NavMeshAgent*> agents_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<float> straightPath_;  // remaining-distance scratch, sized once
};

}  // namespace engine
