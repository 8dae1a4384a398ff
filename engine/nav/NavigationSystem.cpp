/*
 * Keeps a list of live navigation meshes, each with its own Detour query and crowd, and a list of
 * registered agents that refer to a mesh by pointer and crowd index. Publish and Withdraw change
 * the meshes and clear those references before an instance is destroyed, while Place and Unplace
 * move a single agent in and out of a crowd. Each frame AfterUpdate feeds transforms and settings
 * into the crowds, steps them, and then copies the results back. A null instance_ means that the
 * agent is on no mesh, and the methods that need a crowd check for it first or rely on their
 * caller to.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
// Counted in points: the scratch buffer holds three floats for each, 768 in all.
constexpr int kMaxStraightPath = 256;

void ToFloats(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromFloats(const float* f) {
    return {f[0], f[1], f[2]};
}

// Turns agent settings into crowd parameters, raising radius and height to at least 0.01 and
// negative speeds and accelerations to zero. Place and SyncParameters both go through it, so an
// agent is treated alike when added and when updated.
dtCrowdAgentParams MakeParams(float speed, float acceleration, float radius, float height,
                              bool avoidance, NavMeshAgent* user) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, radius);
    p.height = std::max(0.01f, height);
    p.maxAcceleration = std::max(0.0f, acceleration);
    p.maxSpeed = std::max(0.0f, speed);
    // Neighbour and corridor ranges scale with the agent, as in Detour's own examples.
    p.collisionQueryRange = p.radius * 12.0f;
    // A radius of 0.5 gives a neighbour range of 6 and an optimisation range of 15.
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Without these flags the agent neither steers round its neighbours nor keeps apart from them,
    // and separationWeight has no effect.
    if (avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Slot 0 is the avoidance set that Publish tunes for each crowd.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = user;
    return p;
}

// The agent brakes when the end of its path is among the corners it steers by and within reach.
bool WithinStoppingDistance(const dtCrowdAgent& ag, float stoppingDistance) {
    if (stoppingDistance <= 0 || ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0)
        return false;
    // Only the last corner can be the end of the path. Without that flag the known corners stop
    // short of the destination, and their length says nothing about arrival.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
    float left = 0;
    const float* from = ag.npos;
    // Adds up the legs on the horizontal plane, ignoring height. With a stopping distance of 1.5,
    // legs of 0.5 and 0.7 make 1.2 and brake the agent, while legs of 1 and 1 make 2 and do not.
    for (int i = 0; i < ag.ncorners; ++i) {
        left += dtVdist2D(from, &ag.cornerVerts[i * 3]);
        from = &ag.cornerVerts[i * 3];
        if (left > stoppingDistance) return false;
    }
    return true;
}

}  // namespace

NavigationSystem::NavigationSystem()
    : filter_(std::make_unique<dtQueryFilter>()), straightPath_(kMaxStraightPath * 3) {}

NavigationSystem::~NavigationSystem() {
    // Agents outlive nothing here (objects die before systems), but leave none pointing at freed
    // crowds if one is still listed.
    for (NavMeshAgent* a : agents_) {
        // A null instance_ makes a later Unplace return before it reaches a crowd.
        a->instance_ = nullptr;
        a->crowdIndex_ = -1;
        a->registered_ = false;
    }
}

NavigationSystem& NavigationSystem::Get() {
    return Engine::Current().GetOrAddSystem<NavigationSystem>();
}

NavigationSystem* NavigationSystem::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<NavigationSystem>() : nullptr;
}

// Surfaces are matched by address. There is at most one instance for each, because Publish
// replaces an existing one instead of adding a second.
NavMeshInstance* NavigationSystem::InstanceOf(const NavMeshSurface& owner) const {
    for (const auto& inst : instances_)
        if (inst->owner == &owner) return inst.get();
    return nullptr;
}

// Builds the new instance completely before touching the old one, then notes the old mesh's
// agents, swaps the instances and places the agents again. The order matters because positions and
// targets live in the old crowd and are gone after the swap.
void NavigationSystem::Publish(const NavMeshSurface& owner,
                               std::shared_ptr<const NavMeshData> mesh) {
    // The same mesh again (a rebuild answered by the cache): agents keep walking undisturbed.
    if (NavMeshInstance* current = InstanceOf(owner); current && current->data == mesh) return;
    auto inst = std::make_unique<NavMeshInstance>();
    inst->owner = &owner;
    inst->data = std::move(mesh);
    if (inst->data && inst->data->detourMesh()) {
        dtNavMesh* nav = inst->data->detourMesh();
        inst->query = dtAllocNavMeshQuery();
        inst->crowd = dtAllocCrowd();
        // The largest agent radius the crowd is set up for: a mesh built for radius 0.4 gives 1.6,
        // raised to 2, and one built for 0.6 gives 2.4.
        const float maxRadius = std::max(2.0f, inst->data->settings().agentRadius * 4.0f);
        if (!inst->query || dtStatusFailed(inst->query->init(nav, kQueryNodes)) || !inst->crowd ||
            !inst->crowd->init(kCrowdCapacity, maxRadius, nav)) {
            // The instance is kept even after a failure and still replaces the owner's old mesh.
            // Its null query makes Nearest pass over it, so no agent is placed there.
            Log::Error("navigation: could not set up the query and crowd of a navigation mesh");
            if (inst->crowd) dtFreeCrowd(inst->crowd);
            if (inst->query) dtFreeNavMeshQuery(inst->query);
            inst->crowd = nullptr;
            inst->query = nullptr;
        } else {
            // Detour's "medium" avoidance: good steering for a dozen agents at a fraction of the
            // cost of the default high-quality sampling.
            dtObstacleAvoidanceParams avoid;
            // Starts from the crowd's own values, so only the four fields set below differ from
            // Detour's defaults.
            std::memcpy(&avoid, inst->crowd->getObstacleAvoidanceParams(0), sizeof(avoid));
            avoid.velBias = 0.5f;
            avoid.adaptiveDivs = 5;
            avoid.adaptiveRings = 2;
            avoid.adaptiveDepth = 2;
            inst->crowd->setObstacleAvoidanceParams(0, &avoid);
        }
    }

    // Agents on the mesh being replaced move over at their place and keep their destination.
    struct Moving {
        NavMeshAgent* agent;
        Vector3 position;
        bool hadTarget;
        Vector3 target;
    };
    std::vector<Moving> moving;
    NavMeshInstance* old = InstanceOf(owner);
    if (old) {
        for (NavMeshAgent* a : agents_) {
            if (a->instance_ != old) continue;
            const dtCrowdAgent* ag = old->crowd->getAgent(a->crowdIndex_);
            // A request still waiting for its path counts as a target and is carried over; a
            // failed one does not.
            const bool hadTarget = ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                                   ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                                   ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
            moving.push_back({a, FromFloats(ag->npos), hadTarget, FromFloats(ag->targetPos)});
            // Cleared by hand, without Unplace, since the whole crowd is about to go. Place calls
            // Unplace later, which would otherwise reach into the destroyed instance.
            a->instance_ = nullptr;
            a->crowdIndex_ = -1;
        }
        // The assignment destroys the old instance, so `old` may only be compared from here on,
        // not dereferenced.
        for (auto& slot : instances_)
            if (slot.get() == old) slot = std::move(inst);
    } else {
        instances_.push_back(std::move(inst));
    }
    for (const Moving& m : moving) {
        // Nearest looks at all live meshes, so an agent may land on another surface's mesh if that
        // is closer. The destination is then looked up on that mesh, and is lost if nothing
        // walkable lies near it.
        if (Place(*m.agent, m.position) && m.hadTarget) RequestDestination(*m.agent, m.target);
    }
    // Catches agents that were off every mesh as well as those that just failed at their crowd
    // position. The latter get a second try at their transform's position, which can differ when
    // updatePosition is off.
    for (NavMeshAgent* a : agents_) {
        if (a->instance_) continue;
        a->placeTried_ = false;
        Place(*a, a->transform()->position());
    }
}

// Agent references are cleared before the instance is erased. There is no need to remove agents
// from the crowd one by one, as it disappears with the instance.
void NavigationSystem::Withdraw(const NavMeshSurface& owner) {
    NavMeshInstance* inst = InstanceOf(owner);
    if (!inst) return;
    for (NavMeshAgent* a : agents_) {
        if (a->instance_ != inst) continue;
        a->instance_ = nullptr;
        a->crowdIndex_ = -1;
        a->placeTried_ = false;  // another mesh may hold it: try at the next step
    }
    std::erase_if(instances_, [inst](const auto& p) { return p.get() == inst; });
}

// Asks each mesh for its closest polygon inside the box and keeps the smallest squared distance.
// On a tie the earlier mesh in the list wins. `nearest` is written only when a mesh is found.
NavMeshInstance* NavigationSystem::Nearest(const Vector3& position, const float extents[3],
                                           bool needsCrowd, float nearest[3]) const {
    float p[3];
    ToFloats(position, p);
    NavMeshInstance* found = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    for (const auto& inst : instances_) {
        if (!inst->query || (needsCrowd && !inst->crowd)) continue;
        dtPolyRef ref = 0;
        float point[3];
        // A search that finds nothing still reports success, with a zero reference, so both have
        // to be checked.
        if (dtStatusFailed(inst->query->findNearestPoly(p, extents, filter_.get(), &ref, point)) ||
            !ref)
            continue;
        const float d = dtVdistSqr(p, point);
        if (d < bestDist) {
            bestDist = d;
            dtVcopy(nearest, point);
            found = inst.get();
        }
    }
    return found;
}

bool NavigationSystem::SamplePosition(const Vector3& position, float maxDistance,
                                      Vector3& hit) const {
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    float best[3] = {0, 0, 0};
    // `hit` keeps its old value when no mesh is in range.
    if (!Nearest(position, ext, false, best)) return false;
    hit = FromFloats(best);
    return true;
}

// Only lists the agent; getting it onto a mesh is left to Place, which AfterUpdate calls for
// listed agents without one. Adding an agent twice has no effect.
void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.registered_) return;
    agents_.push_back(&agent);
    agent.registered_ = true;
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    // Gives the crowd slot back first, while the agent still knows its mesh and index.
    Unplace(agent);
    std::erase(agents_, &agent);
    agent.registered_ = false;
}

// Finds the mesh first and leaves the old crowd only once a target with room is known, so an agent
// that finds no mesh in range stays where it was.
bool NavigationSystem::Place(NavMeshAgent& agent, const Vector3& position) {
    const float ext[3] = {kPlaceHorizontal, kPlaceVertical, kPlaceHorizontal};
    float best[3] = {0, 0, 0};
    NavMeshInstance* target = Nearest(position, ext, true, best);
    if (!target) {
        // Remembering the failed position keeps AfterUpdate from searching again each frame until
        // the object moves.
        agent.placeTried_ = true;
        agent.lastPlaceTry_ = position;
        return false;
    }
    // An agent already in this full crowd may be placed again, because Unplace below frees its own
    // slot first.
    if (target->agentCount >= kCrowdCapacity && agent.instance_ != target) {
        Log::Error(
            "NavMeshAgent on '{}': the navigation mesh already carries {} agents; this one stays "
            "off the mesh",
            agent.gameObject()->path(), kCrowdCapacity);
        agent.placeTried_ = true;
        agent.lastPlaceTry_ = position;
        return false;
    }
    Unplace(agent);
    const dtCrowdAgentParams params =
        MakeParams(agent.isStopped ? 0 : agent.speed, agent.acceleration, agent.radius,
                   agent.height, agent.obstacleAvoidance, &agent);
    const int idx = target->crowd->addAgent(best, &params);
    if (idx < 0) return false;
    // Detour hands out a slot even when it finds no polygon for the agent, and marks it invalid.
    // Such a slot is returned at once, before agentCount is raised.
    if (target->crowd->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        target->crowd->removeAgent(idx);
        return false;
    }
    ++target->agentCount;
    agent.instance_ = target;
    agent.crowdIndex_ = idx;
    // Records what the crowd was just given, so SyncParameters sends nothing until a setting or
    // the braking state changes.
    agent.applied_ = {params.maxSpeed, agent.acceleration, agent.radius, agent.height,
                      agent.obstacleAvoidance};
    agent.placeTried_ = false;
    agent.warnedOffMesh_ = false;
    if (agent.updatePosition) {
        Transform* t = agent.transform();
        if (t->position() != FromFloats(best)) t->SetPosition(FromFloats(best));
        // Read back from the transform instead of copied from `best`: AfterUpdate compares against
        // what the transform reports, and a rounding difference would look like a move made by
        // code.
        agent.synced_ = t->position();
        agent.syncedValid_ = true;
    } else {
        agent.syncedValid_ = false;
    }
    return true;
}

// Harmless for an agent on no mesh. The counter goes down together with the crowd slot, which
// keeps the capacity check in Place correct.
void NavigationSystem::Unplace(NavMeshAgent& agent) {
    if (!agent.instance_) return;
    agent.instance_->crowd->removeAgent(agent.crowdIndex_);
    --agent.instance_->agentCount;
    agent.instance_ = nullptr;
    agent.crowdIndex_ = -1;
    agent.syncedValid_ = false;
}

// Slides the agent's corridor towards the target within the walkable polygons, then copies the
// resulting point to the agent and, if updatePosition is set, to the transform. A target beyond a
// wall therefore ends at the border.
void NavigationSystem::MoveAlongSurface(NavMeshAgent& agent, const Vector3& target) {
    NavMeshInstance* inst = agent.instance_;
    if (!inst) return;
    dtCrowdAgent* ag = inst->crowd->getEditableAgent(agent.crowdIndex_);
    float t[3];
    ToFloats(target, t);
    ag->corridor.movePosition(t, inst->query, filter_.get());
    dtVcopy(ag->npos, ag->corridor.getPos());
    // Without a path the corridor is only the polygon the agent stands on; keeping the polygons it
    // was pushed across would grow it with every push.
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    ag->boundary.reset();  // the walls around the new place are collected again
    if (agent.updatePosition) {
        Transform* tr = agent.transform();
        const Vector3 np = FromFloats(ag->npos);
        if (tr->position() != np) tr->SetPosition(np);
        agent.synced_ = tr->position();
        agent.syncedValid_ = true;
    }
}

// Snaps the target to the agent's own mesh and queues a path request. True means the request was
// accepted, not that a path exists; that is worked out in later crowd updates.
bool NavigationSystem::RequestDestination(NavMeshAgent& agent, const Vector3& target) {
    NavMeshInstance* inst = agent.instance_;
    if (!inst) return false;
    float p[3], ext[3] = {kDestinationHorizontal, kDestinationVertical, kDestinationHorizontal},
                nearest[3];
    ToFloats(target, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(inst->query->findNearestPoly(p, ext, filter_.get(), &ref, nearest)) || !ref)
        return false;
    return inst->crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest);
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    NavMeshInstance* inst = agent.instance_;
    if (!inst) return;
    inst->crowd->resetMoveTarget(agent.crowdIndex_);
    dtCrowdAgent* ag = inst->crowd->getEditableAgent(agent.crowdIndex_);
    // Dropping the target leaves the corridor and corners as they were, so the corridor is cut
    // back to the polygon underfoot and the corner list is emptied.
    ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    ag->ncorners = 0;
}

// Measures the path round its corners, not the straight line to the target. Points at (0,0,0),
// (3,0,0) and (3,0,4) give 3 + 4 = 7.
float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) {
    NavMeshInstance* inst = agent.instance_;
    if (!inst) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent.crowdIndex_);
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_VELOCITY:
            return 0;
        case DT_CROWDAGENT_TARGET_VALID:
            break;
        default:
            // Covers paths still being computed and failed ones. Zero here would look like arrival
            // to a caller that polls right after setting a destination.
            return std::numeric_limits<float>::infinity();
    }
    int count = 0;
    if (dtStatusFailed(inst->query->findStraightPath(
            ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
            straightPath_.data(), nullptr, nullptr, &count, kMaxStraightPath)))
        return std::numeric_limits<float>::infinity();
    float total = 0;
    for (int i = 1; i < count; ++i)
        total += dtVdist(&straightPath_[(i - 1) * 3], &straightPath_[i * 3]);
    return total;
}

void NavigationSystem::SyncParameters(NavMeshAgent& agent, bool force) {
    NavMeshInstance* inst = agent.instance_;
    if (!inst) return;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent.crowdIndex_);
    // Braking means a maximum speed of zero. Target and path stay in place, so the agent walks on
    // once the condition no longer holds.
    const bool brake = agent.isStopped || WithinStoppingDistance(*ag, agent.stoppingDistance);
    const NavMeshAgent::Applied want{brake ? 0.0f : agent.speed, agent.acceleration, agent.radius,
                                     agent.height, agent.obstacleAvoidance};
    // The usual case: nothing has changed since the last call, and the crowd is left alone.
    if (!force && want == agent.applied_) return;
    const dtCrowdAgentParams p =
        MakeParams(want.speed, want.acceleration, want.radius, want.height, want.avoidance, &agent);
    inst->crowd->updateAgentParameters(agent.crowdIndex_, &p);
    agent.applied_ = want;
}

// Needs a placed agent, as it uses instance_ unchecked; AfterUpdate tests that before calling.
void NavigationSystem::WriteBack(NavMeshAgent& agent, float dt) {
    NavMeshInstance* inst = agent.instance_;
    const dtCrowdAgent* ag = inst->crowd->getAgent(agent.crowdIndex_);
    Transform* t = agent.transform();
    if (agent.updatePosition) {
        const Vector3 np = FromFloats(ag->npos);
        if (!agent.syncedValid_ || t->position() != np) t->SetPosition(np);
        agent.synced_ = t->position();
        agent.syncedValid_ = true;
    } else {
        agent.syncedValid_ = false;
    }
    if (agent.updateRotation && dt > 0) {
        // Height is dropped so the agent stays upright on slopes. The threshold is on the squared
        // length, so below a speed of 0.01 it keeps its facing instead of turning with tiny
        // velocities.
        const Vector3 flat(ag->vel[0], 0, ag->vel[2]);
        if (flat.sqrMagnitude() > 1e-4f) {
            const Quaternion target = Quaternion::LookRotation(flat);
            // Turns by a limited step: an angularSpeed of 120 over a frame of 0.05 allows at most
            // 6.
            t->SetRotation(
                Quaternion::RotateTowards(t->rotation(), target, agent.angularSpeed * dt));
        }
    }
}

void NavigationSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    for (NavMeshAgent* a : agents_) {
        if (!a->instance_) {
            const Vector3 p = a->transform()->position();
            // Tries again only if no attempt failed here before or the object has moved since.
            // Place uses the current settings, so a newly placed agent can skip the steps below.
            if (!a->placeTried_ || p != a->lastPlaceTry_) Place(*a, p);
            continue;
        }
        // The object was moved by code since the agent last placed it: follow along the surface.
        if (a->updatePosition && a->syncedValid_) {
            const Vector3 p = a->transform()->position();
            if (p != a->synced_) MoveAlongSurface(*a, p);
        }
        SyncParameters(*a, false);
    }
    // With frozen time the crowds do not step, but placement, moves made by code and changed
    // settings still take effect.
    if (dt > 0) {
        for (const auto& inst : instances_)
            if (inst->crowd && inst->agentCount > 0) inst->crowd->update(dt, nullptr);
    }
    // Runs after all crowds have stepped, so every transform shows this frame's result.
    for (NavMeshAgent* a : agents_)
        if (a->instance_) WriteBack(*a, dt);
}

}  // namespace engine
