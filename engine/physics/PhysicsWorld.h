#pragma once
// PhysicsWorld: the engine subsystem that runs the physics on Bullet — one fixed step per
// Engine::FixedStep (0.02 s by default), then the trigger and collision calls of new contacts — and
// answers the queries of Physics. Reached through Engine::Current().GetOrAddSystem<PhysicsWorld>();
// colliders, rigid bodies and joints join it when they are enabled.
//
// Each step:
//   1. static colliders and kinematic bodies take their transforms' placement (moved or re-parented
//      by code, animated), dynamic bodies moved by code are placed there; changed fields and shapes
//      are rebuilt; velocities and forces set by code are applied;
//   2. Bullet steps;
//   3. dynamic bodies write their placement to their transforms (parents before children);
//   4. pairs of colliders that started touching get OnTriggerEnter / OnCollisionEnter, on both
//      sides, once per contact: a pair must separate before it can enter again.
//
// Queries: rays against box, sphere and capsule colliders are answered by the engine's own
// bounding-volume tree (static colliders) and list (colliders on rigid bodies), with exact analytic
// tests; Bullet answers for mesh colliders and for sphere sweeps.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/StaticColliderTree.h"

class btCollisionWorld;
class btDiscreteDynamicsWorld;

namespace engine {

class CharacterJoint;
class Collider;
class GameObject;
class Rigidbody;
struct BodyState;
struct ColliderState;
struct JointState;
struct QueryFilter;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;

    /// Brings Bullet and the query structures up to date with the scene (transforms, fields,
    /// shapes).
    void SyncTransforms();

    // -- Queries (see Physics) --
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                   int layerMask, QueryTriggerInteraction triggers, std::span<RaycastHit> out,
                   std::vector<RaycastHit>* grow);
    int OverlapSphere(const Vector3& center, float radius, int layerMask,
                      QueryTriggerInteraction triggers, std::span<Collider*> out,
                      std::vector<Collider*>* grow);
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                      bool includeInitialOverlaps, std::span<RaycastHit> out,
                      std::vector<RaycastHit>* grow);
    /// Copies into `out` the query shapes (box, sphere and capsule colliders, as the rays test
    /// them) of the layers in layerMask whose bounds meet the box [min, max], triggers left out
    /// unless `triggers` asks for them; returns how many there are, which is more than out.size()
    /// when they do not all fit. `meshes` tells whether those layers also hold mesh colliders,
    /// which no query shape stands for. NearbyRaycaster is built on it.
    int GatherQueryShapes(const Vector3& min, const Vector3& max, int layerMask,
                          QueryTriggerInteraction triggers, std::span<QueryShape> out,
                          bool& meshes);

    /// The underlying Bullet world (benchmarks compare against it; tools may inspect it).
    btCollisionWorld& bulletWorld();
    /// Counters for tests and tools.
    int colliderCount() const { return int(colliders_.size()); }
    int bodyCount() const { return int(bodies_.size()); }
    /// How often the tree of static query shapes was built: once per change of the static scene.
    int staticTreeBuilds() const { return staticTreeBuilds_; }
    /// How often a body was rebuilt in Bullet (its shape, mass or kind changed, or a collider
    /// moved within it); simulating a body and reading its pose back is no reason to.
    int bodyRebuilds() const { return bodyRebuilds_; }

    // -- Membership (called by the components) --
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    /// For a body or joint of a copy made ahead (see Component::SetAsideStorage): makes now the
    /// state it takes when it joins the world, and keeps room for it in the world's lists, so
    /// that joining (placing the copy) allocates nothing. A body or joint that goes without
    /// joining gives its room back (ForgetSetAside).
    /// Colliders too: their state, and room in the list of colliders. A body set aside also keeps
    /// room for every collider under it that could become a part of it.
    void SetAsideCollider(Collider& c);
    void SetAsideBody(Rigidbody& rb);
    void SetAsideJoint(CharacterJoint& j);
    void ForgetSetAside(Collider& c);
    void ForgetSetAside(Rigidbody& rb);
    void ForgetSetAside(CharacterJoint& j);
    /// The same for an object already in the scene, ahead of the colliders, bodies and joints
    /// under `root` that are not in the world yet (a crew member's ragdoll, waiting disabled)
    /// joining it, and of the colliders that will become parts of its bodies: when they join, by
    /// being enabled, nothing is allocated for them. What is in the world already is left as it
    /// is; calling it again sets aside only what is new.
    void SetAsideStorageUnder(GameObject& root);
    /// The current engine's physics world, or null when none has been made.
    static PhysicsWorld* TryCurrent();

    /// One query result before it becomes a RaycastHit (internal; public for the Bullet callbacks).
    struct RawHit;

private:
    struct Bullet;
    struct PairContact;
    struct PendingEvent;

    void CollectOverlaps(const Vector3& center, float radius, int layerMask, bool hitTriggers);

    void EnsureSynced();
    void SyncCollider(ColliderState& s);
    void SyncBody(BodyState& b, bool applyPending);
    void SyncJoint(JointState& j);
    /// Which bodies a joint ties to a dynamic body (kinematic bones that hold none may sleep).
    void MarkJointedToDynamic();
    /// Puts a kinematic body that meets and holds nothing to sleep, and wakes it with the
    /// velocities Bullet would have given it awake.
    void EnterIdle(BodyState& b);
    void LeaveIdle(BodyState& b);
    void BuildShape(ColliderState& s, const struct ColliderGeometry& g);
    void DetachCollider(ColliderState& s);
    void AttachCollider(ColliderState& s, const struct ColliderGeometry& g);
    void RebuildBody(BodyState& b);
    void DestroyJointConstraint(JointState& j);
    void WriteBackBodies();
    bool UnderMovingBody(const BodyState& b) const;
    void GatherContacts();
    void DispatchEvents();
    void ForgetPairsOf(const Collider* c);
    void RebuildQueryStructures();
    void RefreshQueryLayers();
    BodyState* FindBodyFor(const Collider& c) const;
    void KeepRoomForSetAside();
    /// Room in a body's list of parts for every collider under its object that it would own.
    void KeepRoomForParts(BodyState& b, const Rigidbody& rb);

    std::unique_ptr<Bullet> bt_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::unordered_map<const GameObject*, BodyState*> bodyByObject_;
    std::uint64_t bodyGeneration_ = 1;  // bumped when bodies come or go
    size_t setAsideBodies_ = 0;         // bodies and joints with state set aside, not joined yet
    size_t setAsideJoints_ = 0;
    size_t setAsideColliders_ = 0;

    StaticColliderTree staticTree_;
    std::vector<QueryShape> movingShapes_;         // grouped by layer
    std::array<std::uint32_t, 33> movingFirst_{};  // where each layer's group begins
    std::vector<QueryShape> movingScratch_;
    bool staticTreeDirty_ = true;
    int staticTreeBuilds_ = 0;
    int bodyRebuilds_ = 0;
    std::uint32_t meshLayers_ = 0;  // the layers of mesh colliders: Bullet answers for those
    std::uint64_t treeLayerChanges_ = 0;

    bool syncDirty_ = true;
    int syncedFrame_ = -1;

    std::vector<BodyState*> writeOrder_;
    std::vector<PairContact> currentPairs_;
    std::vector<std::uint64_t> touchingKeys_;
    std::vector<PendingEvent> events_;
    std::vector<std::uint64_t> keyScratch_;
    std::vector<RawHit> rawHits_;
    std::vector<Collider*> colliderScratch_;
    std::vector<QueryShape> staticScratch_;
    std::vector<float> massScratch_;
    std::vector<Collider*> setAsideColliderScratch_;
    std::vector<Rigidbody*> setAsideBodyScratch_;
    std::vector<CharacterJoint*> setAsideJointScratch_;
};

}  // namespace engine
