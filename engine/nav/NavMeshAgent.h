#pragma once
// NavMeshAgent: a character that walks on a navigation mesh. Given a destination it plans a path
// and steers along it with DetourCrowd (acceleration, turning, avoidance of other agents); it can
// also be moved by code through `nextPosition`, which keeps it on the walkable surface however far
// it is pushed. Agents move after the frame's Update calls and routines (NavigationSystem).
//
// Position coupling: with `updatePosition` on (the default) the object's position follows the
// agent, and moving the object in code moves the agent along the surface as if `nextPosition` had
// been set, so a character walked by code cannot leave the mesh. With it off the agent simulates on
// its own and `nextPosition` says where it is. `updateRotation` turns the object towards its
// velocity at `angularSpeed`.
//
// Placement: an enabled agent is on the mesh when a live mesh lies within a short distance of its
// object (NavigationSystem::kPlaceHorizontal / kPlaceVertical); it is placed when enabled, when a
// mesh is published or whenever its object moves while it is off. An agent off every mesh stays
// where it is: it has no path, `SetDestination` returns false (with one warning) and its velocity
// is zero. Disabling the agent drops its path.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshInstance;
class NavigationSystem;

enum class NavMeshPathStatus : std::int32_t {
    /// The path reaches the destination.
    PathComplete = 0,
    /// The destination cannot be reached; the path ends at the nearest reachable point.
    PathPartial = 1,
    /// No path: none was asked for, planning failed, or the agent is off the mesh.
    PathInvalid = 2,
};

class NavMeshAgent : public Behaviour {
    ENGINE_TYPE(NavMeshAgent, Behaviour)
public:
    // -- Set in content (serialised); changes take effect from the next frame --
    /// Top speed, units per second.
    float speed = 3.5f;
    /// Turning speed for `updateRotation`, degrees per second.
    float angularSpeed = 120.0f;
    /// Largest change of velocity, units per second squared.
    float acceleration = 8.0f;
    /// The agent brakes once the path left is no longer than this.
    float stoppingDistance = 0.0f;
    /// The agent's size for avoiding other agents (the mesh itself is built for its surface's
    /// agent).
    float radius = 0.4f;
    float height = 1.6f;
    /// Steer around other agents.
    bool obstacleAvoidance = true;

    // -- Run-time switches (not serialised) --
    /// Stops the agent on its path (it brakes at `acceleration`); clearing it resumes the same
    /// path.
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;

    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    /// Plans a path to the walkable point nearest `target`. False (and no path) when the agent is
    /// off the mesh or no walkable point lies near the target. Planning finishes during a later
    /// agent step
    /// (`pathPending` until then).
    bool SetDestination(const Vector3& target);
    /// The destination on the mesh; the agent's own position without one.
    Vector3 destination() const;
    void ResetPath();

    /// Where the agent is in its simulation (the object's position while `updatePosition` is on).
    Vector3 nextPosition() const;
    /// Moves the agent along the surface towards `position`, stopping at walls and edges; with
    /// `updatePosition` on the object follows at once. Ignored while the agent is off the mesh or
    /// disabled.
    void SetNextPosition(const Vector3& position);
    /// Moves the agent (and its object) to the walkable point nearest `position`, dropping its
    /// path. False, and nothing changes, when the agent is disabled or no mesh is near.
    bool Warp(const Vector3& position);

    Vector3 velocity() const;
    /// The velocity the path asks for before acceleration limits and avoidance.
    Vector3 desiredVelocity() const;
    /// The distance along the path to its end; 0 without a path; infinite while planning or off the
    /// mesh.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const { return instance_ != nullptr; }

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    // The parameters last handed to the crowd, to notice changes of the public fields.
    struct Applied {
        float speed = -1, acceleration = -1, radius = -1, height = -1;
        bool avoidance = false;
        friend bool operator==(const Applied&, const Applied&) = default;
    };

    NavMeshInstance* instance_ = nullptr;
    int crowdIndex_ = -1;
    Applied applied_;
    Vector3 synced_;            // the object position the agent last wrote or adopted
    bool syncedValid_ = false;  // false until written, and whenever position updates are off
    Vector3 lastPlaceTry_;      // where placement last failed, so it is retried only after a move
    bool placeTried_ = false;
    bool warnedOffMesh_ = false;
    bool registered_ = false;
};

}  // namespace engine
