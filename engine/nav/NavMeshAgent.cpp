/*
 * Forwards an agent's commands to the NavigationSystem and answers its queries straight from the
 * Detour crowd's record of it. Enabling registers the agent and tries to place it on a mesh;
 * disabling or destroying it takes it out again. The queries hinge on instance_: while it is null
 * the agent is off every mesh and they fall back to the object's position, zero or false, and
 * crowdIndex_ is used only once instance_ is known to be set. Path state is not stored here but
 * derived from the crowd's targetState.
 */
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include <DetourCrowd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Copies three floats out of Detour's arrays, so the result does not change when the crowd next
// updates.
Vector3 FromFloats(const float* f) {
    return {f[0], f[1], f[2]};
}

}  // namespace

// Covers an agent destroyed while still registered. The system is looked up with Find and may be
// gone by then, in which case there is nothing to leave.
NavMeshAgent::~NavMeshAgent() {
    if (!registered_) return;
    if (NavigationSystem* system = NavigationSystem::Find()) system->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem& system = NavigationSystem::Get();
    system.AddAgent(*this);
    // The result is ignored on purpose: with no mesh near, the agent stays registered but off the
    // mesh, which is a valid state.
    system.Place(*this, transform()->position());
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* system = NavigationSystem::Find()) system->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationSystem* system = NavigationSystem::Find();
    if (!instance_ || !system) {
        // Warns once per agent, so code that retries every frame does not flood the log.
        if (!warnedOffMesh_) {
            Log::Warning(
                "NavMeshAgent on '{}': no navigation mesh under the agent{}; it stays where it "
                "is and has no path",
                gameObject()->path(), isActiveAndEnabled() ? "" : " (agent disabled)");
            warnedOffMesh_ = true;
        }
        return false;
    }
    return system->RequestDestination(*this, target);
}

Vector3 NavMeshAgent::destination() const {
    if (!instance_) return transform()->position();
    const dtCrowdAgent* ag = instance_->crowd->getAgent(crowdIndex_);
    // The corridor's target is the end of the planned path, which for a partial path is short of
    // the requested point. Until planning ends the corridor does not yet lead to the new target,
    // so the request itself is reported. The remaining states, such as none or failed, give the
    // agent's own position.
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
            return FromFloats(ag->corridor.getTarget());
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            return FromFloats(ag->targetPos);
        default:
            return FromFloats(ag->npos);
    }
}

void NavMeshAgent::ResetPath() {
    if (NavigationSystem* system = NavigationSystem::Find()) system->ResetPath(*this);
}

Vector3 NavMeshAgent::nextPosition() const {
    if (!instance_) return transform()->position();
    return FromFloats(instance_->crowd->getAgent(crowdIndex_)->npos);
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
    if (!instance_) return;
    if (NavigationSystem* system = NavigationSystem::Find())
        system->MoveAlongSurface(*this, position);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // Tests for enabled rather than for instance_, so that an agent off the mesh can be warped
    // onto one.
    if (!isActiveAndEnabled()) return false;
    NavigationSystem* system = NavigationSystem::Find();
    return system && system->Place(*this, position);
}

Vector3 NavMeshAgent::velocity() const {
    if (!instance_) return Vector3::zero();
    return FromFloats(instance_->crowd->getAgent(crowdIndex_)->vel);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (!instance_) return Vector3::zero();
    return FromFloats(instance_->crowd->getAgent(crowdIndex_)->dvel);
}

float NavMeshAgent::remainingDistance() const {
    NavigationSystem* system = NavigationSystem::Find();
    // Infinity rather than 0, so that a test such as "remaining distance below the stopping
    // distance" does not take a missing system for arrival.
    if (!system) return std::numeric_limits<float>::infinity();
    return system->RemainingDistance(*this);
}

bool NavMeshAgent::hasPath() const {
    return instance_ &&
           instance_->crowd->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Tests the three states between a request and its outcome. hasPath tests a different value of the
// same field, so the two are not true together.
bool NavMeshAgent::pathPending() const {
    if (!instance_) return false;
    const unsigned char s = instance_->crowd->getAgent(crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // hasPath also proves instance_ non-null for the line below. A path still being planned counts
    // as PathInvalid here; pathPending tells the two apart.
    if (!hasPath()) return NavMeshPathStatus::PathInvalid;
    return instance_->crowd->getAgent(crowdIndex_)->partial ? NavMeshPathStatus::PathPartial
                                                            : NavMeshPathStatus::PathComplete;
}

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
    t.Field("isStopped", &NavMeshAgent::isStopped, FieldFlags::Public);
    t.Field("updatePosition", &NavMeshAgent::updatePosition, FieldFlags::Public);
    t.Field("updateRotation", &NavMeshAgent::updateRotation, FieldFlags::Public);
    // Registered with a getter only; a new destination goes through SetDestination, which can
    // report failure. nextPosition has a setter, and writing it moves the agent along the surface.
    t.Property("destination", &NavMeshAgent::destination);
    t.Property("nextPosition", &NavMeshAgent::nextPosition, &NavMeshAgent::SetNextPosition);
    t.Property("velocity", &NavMeshAgent::velocity);
    t.Property("remainingDistance", &NavMeshAgent::remainingDistance);
    t.Property("hasPath", &NavMeshAgent::hasPath);
    t.Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
    t.Method("SetDestination", &NavMeshAgent::SetDestination);
    t.Method("ResetPath", &NavMeshAgent::ResetPath);
    t.Method("Warp", &NavMeshAgent::Warp);
}

}  // namespace engine
