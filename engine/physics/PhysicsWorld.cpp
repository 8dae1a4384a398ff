#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Mesh.h"
#include "engine/core/Room.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DepenetrationLimitSolver.h"
#include "engine/physics/PhysicsHeap.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// A pair starts touching within this distance (a small contact offset, so that resting and sliding
// contacts do not flicker in and out); it stays touching until Bullet drops its contact points.
constexpr float kEnterDistance = 0.01f;
// Casts of unlimited length are cut here for Bullet, which needs an end point.
constexpr float kFarDistance = 1e4f;
// Bullet's collision margin, kept below a fraction of thin shapes.
constexpr float kMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;
// Syncs (one or two a frame) a moved static collider stays out of the static tree after its last
// move: about a second, so that walkers pausing at a station do not bounce in and out of it.
constexpr int kSettleSyncs = 120;

// How far a collider may drift within its body before the body's compound is rebuilt: well
// above the float noise of reading a pose back through the hierarchy, well below a visible move.
constexpr float kChildDriftDistance = 1e-4f;
constexpr float kChildDriftAngle = 1e-4f;  // radians

// Whether a child's placement in its body changed by more than that noise. The angle comes from
// the vector part of the relative rotation (2 asin |v|), which stays exact for tiny angles where
// an acos of the dot product turns float noise into 1e-3 rad.
bool ChildMoved(const btTransform& was, const btTransform& now) {
    if ((now.getOrigin() - was.getOrigin()).length2() > kChildDriftDistance * kChildDriftDistance)
        return true;
    const btQuaternion delta = was.getRotation().inverse() * now.getRotation();
    const float sinHalf = btVector3(delta.x(), delta.y(), delta.z()).length();  // |sin(angle / 2)|
    return 2.0f * sinHalf > kChildDriftAngle;
}

// A body slower than these for two seconds goes to sleep (Bullet's own defaults). With lower
// ones a jointed ragdoll at rest never sleeps: the solver's small corrections of its limits kick
// it to about 0.15 m/s and 0.45 rad/s every half second, and every pair it touches stays awake.
constexpr float kSleepLinearSpeed = 0.8f;
constexpr float kSleepAngularSpeed = 1.0f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Looks up the cap that SyncBody stored, since the solver knows only Bullet's bodies. A body
// without our info gets 1e32, in effect no cap.
float DepenetrationLimitOf(const btRigidBody& body) {
    const auto* info = static_cast<const PhysicsObjectInfo*>(body.getUserPointer());
    if (!info || !info->isBody) return 1e32f;
    return static_cast<const BodyState*>(info)->depenetrationLimit;
}

// Which pairs Bullet should look at: the ones that can produce a trigger entry (a trigger and at
// least one rigid body) or a collision (at least one dynamic body), never two parts of one body.
bool ShouldPair(const PhysicsObjectInfo& a, const PhysicsObjectInfo& b) {
    const BodyState* bodyA =
        a.isBody ? static_cast<const BodyState*>(&a) : static_cast<const ColliderState&>(a).body;
    const BodyState* bodyB =
        b.isBody ? static_cast<const BodyState*>(&b) : static_cast<const ColliderState&>(b).body;
    if (bodyA && bodyA == bodyB) return false;
    const Motion ma = MotionOf(a), mb = MotionOf(b);
    if (ma == Motion::Static && mb == Motion::Static) return false;
    // Only loose colliders can be triggers, because AttachCollider never puts one into a body's
    // compound. A trigger also pairs with a kinematic body: a kinematic door is paired with a
    // static trigger, but not with a static wall.
    const bool triggerA = !a.isBody && static_cast<const ColliderState&>(a).builtTrigger;
    const bool triggerB = !b.isBody && static_cast<const ColliderState&>(b).builtTrigger;
    if (triggerA || triggerB) return true;
    return ma == Motion::Dynamic || mb == Motion::Dynamic;
}

// Once set on the pair cache, this replaces Bullet's group and mask test, so the filter arguments
// given when objects are added do not decide which pairs form. Bullet asks when two bounding boxes
// start to overlap and then keeps the pair, so a changed motion or trigger state counts only after
// the object is removed and added again.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* a = static_cast<const PhysicsObjectInfo*>(o0->getUserPointer());
        const auto* b = static_cast<const PhysicsObjectInfo*>(o1->getUserPointer());
        if (!a || !b) return true;
        return ShouldPair(*a, *b);
    }
};

// The collider a contact or query result on `object` refers to: the object's own collider, or the
// compound child `childIndex` of a rigid body.
ColliderState* ResolveCollider(const btCollisionObject* object, int childIndex) {
    const auto* info = static_cast<const PhysicsObjectInfo*>(object->getUserPointer());
    if (!info) return nullptr;
    if (!info->isBody) return const_cast<ColliderState*>(static_cast<const ColliderState*>(info));
    const auto* b = static_cast<const BodyState*>(info);
    // With a single child the index does not matter, so -1 or a triangle number is fine here. With
    // several children, an index outside the list gives null and the callers drop the result.
    if (b->children.size() == 1) return b->children[0];
    if (childIndex >= 0 && size_t(childIndex) < b->children.size())
        return b->children[size_t(childIndex)];
    return nullptr;
}

// Bit n of the mask admits layer n: mask 5 has bits 0 and 2 set, so layers 0 and 2 pass and layer
// 1 fails. The layer must lie within 0 to 31 for the shift to be defined.
bool AcceptCollider(const Collider& c, int layerMask, bool hitTriggers) {
    const GameObject* go = c.gameObject();
    if (!go) return false;
    if (!((unsigned(layerMask) >> unsigned(go->layer())) & 1u)) return false;
    return hitTriggers || !c.isTrigger;
}

// Sizes come from the world scale, which a collider turning in a hierarchy reads back with float
// noise: a change of size counts from this fraction on, far below anything one could see.
constexpr float kSizeTolerance = 1e-5f;

bool SizeDiffers(float a, float b) {
    return std::fabs(a - b) > kSizeTolerance * std::max(std::fabs(a), std::fabs(b));
}
bool SizeDiffers(const Vector3& a, const Vector3& b) {
    return SizeDiffers(a.x, b.x) || SizeDiffers(a.y, b.y) || SizeDiffers(a.z, b.z);
}

// Whether `q` is what QueryShape::From gives for `g` placed where it was (its centre and
// rotation to the bit, which the caller knows), but for the layer: the same size to the bit for
// a box or sphere. Capsules are taken again (their shape keeps no half height to compare).
bool SameQuerySource(const QueryShape& q, const ColliderGeometry& g) {
    if (q.type != g.type || !SameBits(q.center, g.center)) return false;
    switch (g.type) {
        case ColliderShapeType::Box:
            return SameBits(q.half, g.halfExtents);
        case ColliderShapeType::Sphere:
            return std::memcmp(&q.radius, &g.radius, sizeof g.radius) == 0;
        case ColliderShapeType::Capsule:
        case ColliderShapeType::Mesh:
            return false;
    }
    return false;
}

bool ShapeDiffers(const ColliderGeometry& a, const ColliderGeometry& b) {
    if (a.type != b.type) return true;
    switch (a.type) {
        case ColliderShapeType::Box:
            return SizeDiffers(a.halfExtents, b.halfExtents);
        case ColliderShapeType::Sphere:
            return SizeDiffers(a.radius, b.radius);
        case ColliderShapeType::Capsule:
            return SizeDiffers(a.radius, b.radius) || SizeDiffers(a.halfHeight, b.halfHeight) ||
                   a.axis != b.axis;
        case ColliderShapeType::Mesh:
            return a.mesh != b.mesh || a.convex != b.convex || SizeDiffers(a.scale, b.scale);
    }
    return true;
}

float ShapeVolume(const ColliderGeometry& g, const btCollisionShape& shape) {
    switch (g.type) {
        case ColliderShapeType::Box:
            return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
        case ColliderShapeType::Sphere:
            return 4.18879f * g.radius * g.radius * g.radius;
        case ColliderShapeType::Capsule:
            return 4.18879f * g.radius * g.radius * g.radius +
                   6.28319f * g.radius * g.radius * g.halfHeight;
        case ColliderShapeType::Mesh: {
            btVector3 lo, hi;
            shape.getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 e = hi - lo;
            return float(e.x() * e.y() * e.z());
        }
    }
    return 1.0f;
}

}  // namespace

// The members are constructed from top to bottom and the world takes the addresses of those above
// it, so they must stay declared before it. They are destroyed in reverse, the world before the
// parts it uses.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    DepenetrationLimitSolver solver{&DepenetrationLimitOf};
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
};

// Everything Bullet reports about one pair of colliders in one step. `impulse` adds up all the
// points, while `points` keeps the first four.
struct PhysicsWorld::PairContact {
    std::uint64_t key = 0;
    ColliderState* a = nullptr;  // the lower instance id
    ColliderState* b = nullptr;
    float minDistance = 0;
    int count = 0;
    Vector3 impulse;         // pushing a
    ContactPoint points[4];  // seen from a: normals point from b towards a
};

// A self-contained copy of a new contact. It names components instead of ColliderState or
// BodyState, because a callback that disables a component frees its state while later events still
// wait.
struct PhysicsWorld::PendingEvent {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    bool trigger = false;
    Vector3 velocityA, velocityB;
    Vector3 impulse;
    int count = 0;
    ContactPoint points[4];
};

// A query hit before sorting. `order` is the collider's joining number, which decides between
// equal distances and orders the overlaps.
struct PhysicsWorld::RawHit {
    Collider* collider = nullptr;
    std::uint64_t order = 0;
    float distance = 0;
    Vector3 point;
    Vector3 normal;
};

namespace {
// Only one engine, and so one physics world, exists at a time; the queries find it without a
// look-up through the engine's systems.
PhysicsWorld* g_current = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : bt_((PhysicsHeap::Install(), std::make_unique<Bullet>())) {
    RegisterPhysicsModule();
    g_current = this;
    bt_->world.setGravity(ToBt(gravity_));
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Bullet refreshes the bounds of awake objects; the engine refreshes those it moves itself.
    bt_->world.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = bt_->world.getSolverInfo();
    // Every overlap is resolved by the split-impulse push, which the solver caps per body.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    bt_->queryObject.setCollisionShape(&bt_->querySphere);
    rawHits_.reserve(64);
    colliderScratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the engine drops its systems; whatever is left goes now,
    // constraints first (they point at bodies), then bodies, then loose objects.
    for (auto& j : joints_) {
        DestroyJointConstraint(*j);
        // With the pointer cleared, a later RemoveJoint for this component returns at once. Bodies
        // and colliders are let go in the same way below.
        j->joint->state_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) bt_->world.removeRigidBody(b->body.get());
        b->rb->state_ = nullptr;
    }
    for (auto& s : colliders_) {
        if (s->object) bt_->world.removeCollisionObject(s->object.get());
        s->collider->state_ = nullptr;
    }
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::TryCurrent() {
    return g_current;
}

// Syncs before handing out the world, so the caller sees current placements; moves made afterwards
// are not in it.
btCollisionWorld& PhysicsWorld::bulletWorld() {
    EnsureSynced();
    return bt_->world;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    bt_->world.setGravity(ToBt(g));
    for (auto& b : bodies_)
        if (b->body && b->builtGravity) {
            // Bullet's own setGravity passes over sleeping bodies, so each body that uses gravity
            // is told here and woken. Otherwise a sleeping body would keep hanging or resting
            // under the old gravity.
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.state_) return;
    static std::uint64_t s_order = 0;
    std::unique_ptr<ColliderState> s;
    if (c.setAside_) {
        s = std::move(c.setAside_);
        --setAsideColliders_;
    } else {
        s = std::make_unique<ColliderState>();
    }
    s->collider = &c;
    s->order = ++s_order;
    c.state_ = s.get();
    colliders_.push_back(std::move(s));
    KeepRoomForSetAside();
    syncDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    // Detaching comes first because it needs the shape and the body link that are freed with the
    // state. Forgetting the pairs lets the collider report a fresh enter event if it returns while
    // still touching something.
    DetachCollider(*s);
    ForgetPairsOf(&c);
    if (!s->body && s->hasQuery) staticTreeDirty_ = true;
    c.state_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [s](const auto& p) { return p.get() == s; });
    if (it != colliders_.end()) colliders_.erase(it);
    // The query tree still holds a copy of this collider's shape with a pointer to it. The two
    // flags make the next query rebuild the tree before reading it.
    staticTreeDirty_ = true;
    syncDirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.state_) return;
    GameObject* go = rb.gameObject();
    if (bodyByObject_.count(go)) {
        Log::Warning("\"{}\" has two Rigidbody components; the second one is ignored", go->path());
        return;
    }
    std::unique_ptr<BodyState> b;
    if (rb.setAside_) {
        b = std::move(rb.setAside_);
        --setAsideBodies_;
    } else {
        b = std::make_unique<BodyState>();
        b->compound = std::make_unique<btCompoundShape>();
    }
    b->rb = &rb;
    rb.state_ = b.get();
    if (b->objectEntry) {
        b->objectEntry.key() = go;
        b->objectEntry.mapped() = b.get();
        bodyByObject_.insert(std::move(b->objectEntry));
    } else {
        bodyByObject_[go] = b.get();
    }
    bodies_.push_back(std::move(b));
    KeepRoomForSetAside();
    ++bodyGeneration_;
    syncDirty_ = true;
}

void PhysicsWorld::SetAsideBody(Rigidbody& rb) {
    if (rb.state_ || rb.setAside_) return;
    // As AddBody makes it, with the map's entry made in a map of its own and taken out of it.
    auto b = std::make_unique<BodyState>();
    b->compound = std::make_unique<btCompoundShape>();
    decltype(bodyByObject_) maker;
    maker.emplace(nullptr, nullptr);
    b->objectEntry = maker.extract(maker.begin());
    KeepRoomForParts(*b, rb);
    rb.setAside_ = std::move(b);
    ++setAsideBodies_;
    KeepRoomForSetAside();
}

void PhysicsWorld::SetAsideCollider(Collider& c) {
    if (c.state_ || c.setAside_) return;
    c.setAside_ = std::make_unique<ColliderState>();
    ++setAsideColliders_;
    KeepRoomForSetAside();
}

void PhysicsWorld::ForgetSetAside(Collider& c) {
    if (!c.setAside_) return;
    c.setAside_.reset();
    --setAsideColliders_;
}

// The colliders a body would own: those at or under its object that no other Rigidbody stands
// between, enabled or not (a ragdoll's wait disabled until the cut).
void PhysicsWorld::KeepRoomForParts(BodyState& b, const Rigidbody& rb) {
    GameObject* go = rb.gameObject();
    if (!go) return;
    go->GetComponentsInChildren<Collider>(setAsideColliderScratch_, true);
    size_t parts = 0;
    for (const Collider* c : setAsideColliderScratch_) {
        const Transform* t = c->transform();
        while (t && t != rb.transform() && !t->gameObject()->GetComponent<Rigidbody>())
            t = t->parent();
        if (t == rb.transform()) ++parts;
    }
    if (parts > b.children.capacity()) b.children.reserve(parts);
    // Building the body weighs its parts in a kept list.
    if (parts > massScratch_.capacity()) massScratch_.reserve(parts);
}

void PhysicsWorld::SetAsideStorageUnder(GameObject& root) {
    // Colliders first: counting a body's parts (below) reuses their list.
    root.GetComponentsInChildren<Collider>(setAsideColliderScratch_, true);
    root.GetComponentsInChildren<Rigidbody>(setAsideBodyScratch_, true);
    root.GetComponentsInChildren<CharacterJoint>(setAsideJointScratch_, true);
    for (Collider* c : setAsideColliderScratch_) SetAsideCollider(*c);
    for (Rigidbody* rb : setAsideBodyScratch_) {
        if (rb->state_)
            KeepRoomForParts(*rb->state_, *rb);
        else
            SetAsideBody(*rb);
    }
    for (CharacterJoint* j : setAsideJointScratch_) SetAsideJoint(*j);
}

void PhysicsWorld::SetAsideJoint(CharacterJoint& j) {
    if (j.state_ || j.setAside_) return;
    j.setAside_ = std::make_unique<JointState>();
    ++setAsideJoints_;
    KeepRoomForSetAside();
}

void PhysicsWorld::ForgetSetAside(Rigidbody& rb) {
    if (!rb.setAside_) return;
    rb.setAside_.reset();
    --setAsideBodies_;
}

void PhysicsWorld::ForgetSetAside(CharacterJoint& j) {
    if (!j.setAside_) return;
    j.setAside_.reset();
    --setAsideJoints_;
}

// Room in the lists for every body and joint set aside, on top of those in the world. Each grows
// only when it must, and then by half again at least, as it would grow by itself (the map, asked
// for fewer buckets than it has, would even shrink).
void PhysicsWorld::KeepRoomForSetAside() {
    const auto keepRoom = [](auto& list, size_t more) {
        const size_t needed = list.size() + more;
        if (needed > list.capacity()) list.reserve(std::max(needed, list.capacity() * 3 / 2));
    };
    keepRoom(bodies_, setAsideBodies_);
    keepRoom(joints_, setAsideJoints_);
    keepRoom(colliders_, setAsideColliders_);
    // Any collider may become a moving query shape (a ragdoll's bone turning dynamic at a cut).
    movingScratch_.reserve(colliders_.capacity());
    movingShapes_.reserve(colliders_.capacity());
    const size_t entries = bodyByObject_.size() + setAsideBodies_ + 1;
    if (float(entries) > bodyByObject_.max_load_factor() * float(bodyByObject_.bucket_count()))
        bodyByObject_.reserve(std::max(entries, bodyByObject_.size() * 3 / 2));
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    // What pointed at the body lets go of it first.
    for (auto& j : joints_)
        if (j->a == b || j->b == b) DestroyJointConstraint(*j);
    for (auto& s : colliders_)
        if (s->body == b) {
            DetachCollider(*s);
            s->body = nullptr;
        }
    if (b->idle) LeaveIdle(*b);
    if (b->inWorld) bt_->world.removeRigidBody(b->body.get());
    // Remember the velocity: a body disabled and enabled again carries on.
    if (b->body) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    bodyByObject_.erase(rb.gameObject());
    rb.state_ = nullptr;
    auto it =
        std::find_if(bodies_.begin(), bodies_.end(), [b](const auto& p) { return p.get() == b; });
    if (it != bodies_.end()) bodies_.erase(it);
    ++bodyGeneration_;
    syncDirty_ = true;
}

void PhysicsWorld::AddJoint(CharacterJoint& j) {
    if (j.state_) return;
    std::unique_ptr<JointState> s;
    if (j.setAside_) {
        s = std::move(j.setAside_);
        --setAsideJoints_;
    } else {
        s = std::make_unique<JointState>();
    }
    s->joint = &j;
    j.state_ = s.get();
    joints_.push_back(std::move(s));
    KeepRoomForSetAside();
    syncDirty_ = true;
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    JointState* s = j.state_;
    if (!s) return;
    DestroyJointConstraint(*s);
    j.state_ = nullptr;
    auto it =
        std::find_if(joints_.begin(), joints_.end(), [s](const auto& p) { return p.get() == s; });
    if (it != joints_.end()) joints_.erase(it);
}

// Walks from the collider's own object towards the root and takes the first body found, so the
// nearest ancestor wins. Null means a static collider.
BodyState* PhysicsWorld::FindBodyFor(const Collider& c) const {
    if (bodyByObject_.empty()) return nullptr;
    for (Transform* t = c.transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(t->gameObject());
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Keeping Bullet in step with the scene

void PhysicsWorld::EnsureSynced() {
    if (syncDirty_ || Time::frameCount() != syncedFrame_)
        SyncTransforms();
    else if (GameObject::layerChanges() != treeLayerChanges_)
        RefreshQueryLayers();
}

// Queries filter on the layers the shapes were taken with: a layer changed since then (a crew
// member dying mid-frame) is seen at once, as when they read the objects themselves.
void PhysicsWorld::RefreshQueryLayers() {
    for (const auto& s : colliders_)
        if (s->hasQuery && s->query.gameObject)
            s->query.layerBit = 1u << unsigned(s->query.gameObject->layer());
    RebuildQueryStructures();
}

void PhysicsWorld::SyncTransforms() {
    // Colliders first (they tell their bodies about changed layouts), then bodies, then joints.
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    // Bodies that turn dynamic now wake the kinematic ones they are jointed to before they step
    // together; joints made now are looked at once they are.
    MarkJointedToDynamic();
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], true);
    for (size_t i = 0; i < joints_.size(); ++i) SyncJoint(*joints_[i]);
    MarkJointedToDynamic();
    for (auto& b : bodies_)
        if (b->idle && b->jointedToDynamic) LeaveIdle(*b);
    RebuildQueryStructures();
    syncDirty_ = false;
    syncedFrame_ = Time::frameCount();
}

void PhysicsWorld::MarkJointedToDynamic() {
    for (const auto& b : bodies_) b->jointedToDynamic = false;
    // The kind a body's component asks for: the one it is about to be built with.
    for (const auto& j : joints_) {
        if (!j->constraint || !j->a || !j->b) continue;
        if (!j->b->rb->isKinematic) j->a->jointedToDynamic = true;
        if (!j->a->rb->isKinematic) j->b->jointedToDynamic = true;
    }
}

void PhysicsWorld::BuildShape(ColliderState& s, const ColliderGeometry& g) {
    // The collider must be detached before this, as Bullet objects and compounds hold plain
    // pointers to the old shape. The shape goes before the mesh array because a concave mesh shape
    // points at that array.
    s.shape.reset();
    s.meshArray.reset();
    s.isMesh = g.type == ColliderShapeType::Mesh;
    switch (g.type) {
        case ColliderShapeType::Box: {
            const btVector3 half(std::max(g.halfExtents.x, kMinExtent),
                                 std::max(g.halfExtents.y, kMinExtent),
                                 std::max(g.halfExtents.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin is at most half of the thinnest half extent: a plate with half thickness
            // 0.02 gets 0.01, a box of half size 0.5 keeps 0.04. Bullet counts the margin inside
            // the box, so the outer size stays the same.
            box->setMargin(std::min(kMargin, float(half.minAxis() == 0   ? half.x()
                                                   : half.minAxis() == 1 ? half.y()
                                                                         : half.z()) *
                                                 0.5f));
            s.shape = std::move(box);
            break;
        }
        case ColliderShapeType::Sphere:
            s.shape = std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
            break;
        case ColliderShapeType::Capsule: {
            const float r = std::max(g.radius, kMinExtent);
            // Bullet wants the distance between the two cap centres, not the full height. With
            // halfHeight 0.5 and radius 0.25 this is 1.0, and the capsule is 1.5 long from tip to
            // tip.
            const float h = 2.0f * g.halfHeight;
            if (g.axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (g.axis == 2)
                s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                s.shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case ColliderShapeType::Mesh: {
            const Mesh& mesh = *g.mesh;
            const auto& vertices = mesh.vertices();
            if (g.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The `false` puts off the bounds update, which would otherwise run for every
                // vertex; recalcLocalAabb does it once after the loop.
                for (const Vector3& v : vertices)
                    hull->addPoint(ToBt(Vector3::Scale(v, g.scale)), false);
                hull->recalcLocalAabb();
                if (vertices.size() > 64) hull->optimizeConvexHull();
                hull->setMargin(0.01f);
                s.shape = std::move(hull);
            } else {
                // Bullet does not copy these arrays, so they must neither be resized nor freed
                // while the shape lives. Changing them here is possible because the old shape was
                // dropped at the top.
                s.meshVertices.resize(vertices.size() * 3);
                for (size_t i = 0; i < vertices.size(); ++i) {
                    const Vector3 v = Vector3::Scale(vertices[i], g.scale);
                    s.meshVertices[3 * i] = v.x;
                    s.meshVertices[3 * i + 1] = v.y;
                    s.meshVertices[3 * i + 2] = v.z;
                }
                s.meshIndices.clear();
                for (int sub = 0; sub < mesh.subMeshCount(); ++sub)
                    for (std::uint32_t index : mesh.GetTriangles(sub))
                        s.meshIndices.push_back(int(index));
                s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    int(s.meshIndices.size() / 3), s.meshIndices.data(), int(3 * sizeof(int)),
                    int(vertices.size()), s.meshVertices.data(), int(3 * sizeof(float)));
                s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            }
            s.builtMeshVersion = mesh.version();
            break;
        }
    }
    s.shape->setUserPointer(&s);
    s.built = g;
}

void PhysicsWorld::DetachCollider(ColliderState& s) {
    // Undoes whatever AttachCollider did and leaves the shape itself alive. When a child goes,
    // Bullet moves its last child into the gap while `children` closes up in order, so the indices
    // may disagree until layoutDirty brings a rebuild. Both the step and the queries sync before
    // they use them.
    if (s.role == ColliderState::Role::Own && s.object) {
        bt_->world.removeCollisionObject(s.object.get());
        s.object.reset();
    } else if (s.role == ColliderState::Role::Child && s.body) {
        BodyState& b = *s.body;
        // The compound must not keep pointing at a shape that may be rebuilt or freed.
        if (b.compound && s.shape) b.compound->removeChildShape(s.shape.get());
        b.children.erase(std::remove(b.children.begin(), b.children.end(), &s), b.children.end());
        b.layoutDirty = true;
    }
    s.role = ColliderState::Role::None;
}

void PhysicsWorld::AttachCollider(ColliderState& s, const ColliderGeometry& g) {
    const Collider& c = *s.collider;
    const bool concave = g.type == ColliderShapeType::Mesh && !g.convex;
    s.builtTrigger = c.isTrigger;
    s.placedCenter = g.center;
    s.placedRotation = g.rotation;
    if (s.body && !c.isTrigger && !concave) {
        s.role = ColliderState::Role::Child;
        s.body->children.push_back(&s);
        s.body->layoutDirty = true;
        const Transform* bt = s.body->rb->transform();
        s.childTransform =
            ToBt(bt->position(), bt->rotation()).inverse() * ToBt(g.center, g.rotation);
        return;
    }
    if (s.body && concave && !c.isTrigger && !s.warnedConcaveOnBody) {
        Log::Warning(
            "the MeshCollider on \"{}\" is not convex: it moves with its rigid body but does not "
            "collide as part of it (mark it convex)",
            c.gameObject()->path());
        s.warnedConcaveOnBody = true;
    }
    s.role = ColliderState::Role::Own;
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserPointer(&s);
    int flags =
        s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Awake while new or moving, asleep once it has stood still (SyncCollider): Bullet passes over
    // the pairs of two sleeping objects, so a trigger or a floor under bodies at rest costs
    // nothing.
    o.setActivationState(ACTIVE_TAG);
    s.restingSyncs = 0;
    s.builtMotion =
        s.body ? (s.body->builtKinematic ? Motion::Kinematic : Motion::Dynamic) : Motion::Static;
    const btTransform t = ToBt(g.center, g.rotation);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    bt_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::SyncCollider(ColliderState& s) {
    Collider& c = *s.collider;
    const ColliderGeometry g = c.geometry();
    BodyState* body = FindBodyFor(c);

    // A mesh collider without a usable mesh stays out of everything until it gets one.
    if (g.type == ColliderShapeType::Mesh) {
        const bool usable =
            g.mesh && g.mesh->vertices().size() >= 3 && (g.convex || g.mesh->triangleCount() > 0);
        if (!usable) {
            if (s.role != ColliderState::Role::None) DetachCollider(s);
            if (s.hasQuery) staticTreeDirty_ = true;
            s.hasQuery = false;
            s.isMesh = false;
            s.body = body;
            if (!s.warnedUnusable) {
                Log::Warning("the MeshCollider on \"{}\" has {}; it stays inert",
                             c.gameObject()->path(), g.mesh ? "an empty mesh" : "no mesh");
                s.warnedUnusable = true;
            }
            s.shape.reset();
            return;
        }
        s.warnedUnusable = false;
    }

    const bool shapeChanged =
        !s.shape || ShapeDiffers(s.built, g) ||
        (g.type == ColliderShapeType::Mesh && g.mesh->version() != s.builtMeshVersion);
    const Motion motion =
        body ? (body->builtKinematic ? Motion::Kinematic : Motion::Dynamic) : Motion::Static;
    const bool roleChanged = s.role == ColliderState::Role::None || body != s.body ||
                             c.isTrigger != s.builtTrigger ||
                             (s.role == ColliderState::Role::Own && motion != s.builtMotion);
    const bool wasStaticQuery = s.hasQuery && !s.body;
    const bool hadQuery = s.hasQuery;
    // Placed where it was, to the bit (most colliders, most frames): its query shape may be kept.
    bool placedSame = false;
    if (shapeChanged || roleChanged) {
        DetachCollider(s);
        if (shapeChanged) BuildShape(s, g);
        s.body = body;
        AttachCollider(s, g);
        if (s.hasQuery && !s.body) staticTreeDirty_ = true;
    } else if (s.role == ColliderState::Role::Own) {
        if (!SameBits(g.center, s.placedCenter) || !SameBits(g.rotation, s.placedRotation)) {
            const btTransform t = ToBt(g.center, g.rotation);
            s.object->setWorldTransform(t);
            s.object->setInterpolationWorldTransform(t);
            bt_->world.updateSingleAabb(s.object.get());
            s.placedCenter = g.center;
            s.placedRotation = g.rotation;
            s.object->activate(true);
            s.restingSyncs = 0;
            if (!s.body) {
                if (!s.roaming) staticTreeDirty_ = true;  // out of the tree, once
                s.roaming = true;
                s.stillSyncs = 0;
            }
        } else {
            placedSame = true;
            if (s.restingSyncs < kSettleSyncs && ++s.restingSyncs == kSettleSyncs)
                s.object->setActivationState(ISLAND_SLEEPING);
        }
    } else if (s.role == ColliderState::Role::Child) {
        if (!SameBits(g.center, s.placedCenter) || !SameBits(g.rotation, s.placedRotation)) {
            const Transform* bt = s.body->rb->transform();
            const btTransform rel =
                ToBt(bt->position(), bt->rotation()).inverse() * ToBt(g.center, g.rotation);
            // Moving together with the body is no change of layout; moving within it is.
            if (ChildMoved(s.childTransform, rel)) {
                s.childTransform = rel;
                s.body->layoutDirty = true;
            }
            s.placedCenter = g.center;
            s.placedRotation = g.rotation;
        } else {
            placedSame = true;
        }
    }

    const bool primitive = g.type != ColliderShapeType::Mesh;
    s.hasQuery = primitive;
    // The query shape follows from the collider, its geometry and its object's layer: with the
    // same placement and size to the bit, only the layer is taken again.
    if (primitive && hadQuery && placedSame && SameQuerySource(s.query, g))
        s.query.layerBit = s.query.gameObject ? 1u << unsigned(s.query.gameObject->layer()) : 0u;
    else if (primitive)
        s.query = QueryShape::From(&c, g);
    if (wasStaticQuery != (s.hasQuery && !s.body)) staticTreeDirty_ = true;
    if (s.roaming && (!s.hasQuery || s.body || ++s.stillSyncs >= kSettleSyncs)) {
        s.roaming = false;
        staticTreeDirty_ = true;
    }
}

void PhysicsWorld::RebuildBody(BodyState& b) {
    ++bodyRebuilds_;
    Rigidbody& rb = *b.rb;
    if (b.idle) LeaveIdle(b);
    const Vector3 keepV = b.body ? FromBt(b.body->getLinearVelocity()) : rb.velocity_;
    const Vector3 keepW = b.body ? FromBt(b.body->getAngularVelocity()) : rb.angularVelocity_;
    if (b.inWorld) {
        bt_->world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    const bool kinematic = rb.isKinematic;
    const float mass = std::max(rb.mass, 1e-7f);

    // The compound is made anew from the children, in their order (contacts name children by
    // index), shifted so that the body's frame sits at the centre of mass.
    b.compound = std::make_unique<btCompoundShape>(true, int(b.children.size()));
    b.meshChildren = 0;
    std::vector<btScalar>& masses = massScratch_;
    masses.clear();
    float totalVolume = 0;
    for (ColliderState* s : b.children) totalVolume += ShapeVolume(s->built, *s->shape);
    for (ColliderState* s : b.children) {
        b.compound->addChildShape(s->childTransform, s->shape.get());
        masses.push_back(totalVolume > 0 ? mass * ShapeVolume(s->built, *s->shape) / totalVolume
                                         : mass / float(b.children.size()));
        if (s->isMesh) ++b.meshChildren;
    }
    btVector3 inertia(0, 0, 0);
    b.principal.setIdentity();
    if (!b.children.empty()) {
        b.compound->calculatePrincipalAxisTransform(masses.data(), b.principal, inertia);
        const btTransform toPrincipal = b.principal.inverse();
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
            b.compound->updateChildTransform(i, toPrincipal * b.compound->getChildTransform(i),
                                             false);
        b.compound->recalculateLocalAabb();
    } else {
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
    } else {
        b.body->setCollisionShape(b.compound.get());
    }
    btRigidBody& body = *b.body;
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        // Bullet lets a kinematic body sleep once it has not been moved for a while (it derives
        // its velocity from the moves); SyncBody wakes it when it is moved again.
        body.forceActivationState(ACTIVE_TAG);
    } else {
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    body.setDamping(std::clamp(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 0.0f, 1.0f),
                    std::clamp(1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)), 0.0f, 1.0f));
    body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    if (rb.useGravity)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);

    const Transform* t = rb.transform();
    b.lastPosition = t->position();
    b.lastRotation = t->rotation();
    const btTransform world = ToBt(b.lastPosition, b.lastRotation) * b.principal;
    body.setWorldTransform(world);
    body.setInterpolationWorldTransform(world);
    body.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(keepV));
    body.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(keepW));
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());

    // The pair filter reads the built fields as soon as the body joins the broadphase.
    const bool motionChanged = b.builtKinematic != kinematic;
    b.builtMass = rb.mass;
    b.builtDrag = rb.drag;
    b.builtAngularDrag = rb.angularDrag;
    b.builtKinematic = kinematic;
    b.builtGravity = rb.useGravity;
    b.layoutDirty = false;
    bt_->world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // addRigidBody hands out the world's gravity; a body without gravity gets none.
    body.setGravity(rb.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    b.inWorld = true;
    ++b.revision;
    // The body's own collision objects (triggers, non-convex meshes) pair by its motion: re-add
    // them so that Bullet filters their pairs again.
    if (motionChanged)
        for (auto& s : colliders_)
            if (s->body == &b && s->role == ColliderState::Role::Own) {
                bt_->world.removeCollisionObject(s->object.get());
                s->builtMotion = kinematic ? Motion::Kinematic : Motion::Dynamic;
                bt_->world.addCollisionObject(s->object.get(), btBroadphaseProxy::DefaultFilter,
                                              btBroadphaseProxy::AllFilter);
            }
}

void PhysicsWorld::SyncBody(BodyState& b, bool applyPending) {
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic != b.builtKinematic || rb.useGravity != b.builtGravity ||
        rb.mass != b.builtMass || rb.drag != b.builtDrag || rb.angularDrag != b.builtAngularDrag)
        b.layoutDirty = true;
    b.depenetrationLimit = std::max(rb.maxDepenetrationVelocity, 0.0f);
    // A kinematic body without colliders that holds no dynamic body (an animated bone of a living
    // ragdoll) meets nothing and moves nothing: placed, but left asleep, so that Bullet spends
    // nothing on it in its steps (bounds, velocities). A collider or a change of kind rebuilds it
    // awake.
    const bool idle = b.builtKinematic && b.children.empty() && !b.jointedToDynamic;
    if (b.idle && !idle) LeaveIdle(b);
    if (b.layoutDirty) {
        RebuildBody(b);
    } else {
        const Transform* t = rb.transform();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (!SameBits(p, b.lastPosition) || !SameBits(q, b.lastRotation)) {
            const btTransform world = ToBt(p, q) * b.principal;
            // A kinematic body sweeps from its last placement (Bullet derives its velocity from
            // the move and pushes what is in the way); a dynamic one moved by code is placed.
            b.body->setWorldTransform(world);
            if (!b.builtKinematic) b.body->setInterpolationWorldTransform(world);
            if (!idle)
                b.body->activate(true);
            else if (!b.idle)
                EnterIdle(b);
            // A body without colliders meets nothing: its bounds are never asked for.
            if (!b.children.empty()) bt_->world.updateSingleAabb(b.body.get());
            b.lastPosition = p;
            b.lastRotation = q;
        }
    }
    if (applyPending && rb.pending_.any) {
        Rigidbody::Pending& pd = rb.pending_;
        btRigidBody& body = *b.body;
        if (!b.builtKinematic) {
            const float mass = std::max(rb.mass, 1e-7f);
            if (pd.setVelocity) body.setLinearVelocity(ToBt(rb.velocity_));
            if (pd.setAngularVelocity) body.setAngularVelocity(ToBt(rb.angularVelocity_));
            body.applyCentralForce(ToBt(pd.force + pd.acceleration * mass));
            body.applyCentralImpulse(ToBt(pd.impulse));
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(pd.velocityChange));
            const btMatrix3x3 inertiaWorld = body.getInvInertiaTensorWorld().inverse();
            body.applyTorque(ToBt(pd.torque) + inertiaWorld * ToBt(pd.angularAcceleration));
            body.applyTorqueImpulse(ToBt(pd.angularImpulse));
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(pd.angularVelocityChange));
            if (pd.sleep && !pd.wake) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                body.setActivationState(ISLAND_SLEEPING);
            } else {
                body.activate(true);
            }
        }
        pd = Rigidbody::Pending{};
    }
    // Only contacts read it, and a body left asleep has no collider to touch anything with.
    if (!b.idle) b.velocityBeforeStep = FromBt(b.body->getLinearVelocity());
}

void PhysicsWorld::EnterIdle(BodyState& b) {
    b.idle = true;
    b.idleSteps = 0;
    // Bullet's last step left the body's placement then in its interpolation transform.
    b.idleTo = b.body->getInterpolationWorldTransform();
    b.body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::LeaveIdle(BodyState& b) {
    if (b.idleSteps > 0) {
        btVector3 linear, angular;
        b.Velocities(linear, angular);
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
        b.body->setInterpolationLinearVelocity(linear);
        b.body->setInterpolationAngularVelocity(angular);
        b.body->setInterpolationWorldTransform(b.idleTo);
    }
    b.idle = false;
    b.idleSteps = 0;
    b.body->activate(true);
}

void PhysicsWorld::DestroyJointConstraint(JointState& j) {
    if (j.constraint) bt_->world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
    j.revisionA = j.revisionB = -1;
}

void PhysicsWorld::SyncJoint(JointState& j) {
    CharacterJoint& cj = *j.joint;
    // The joint's own object must carry the Rigidbody; unlike for colliders, parents are not
    // searched. A null connectedBody is valid and ties the body to the world.
    auto it = bodyByObject_.find(cj.gameObject());
    BodyState* a = it != bodyByObject_.end() ? it->second : nullptr;
    if (!a) {
        if (!j.warnedNoBody) {
            Log::Warning(
                "the CharacterJoint on \"{}\" has no Rigidbody on its object; it does nothing",
                cj.gameObject()->path());
            j.warnedNoBody = true;
        }
        DestroyJointConstraint(j);
        return;
    }
    j.warnedNoBody = false;
    Rigidbody* connected = cj.connectedBody.get();
    BodyState* b = connected ? connected->state_ : nullptr;
    if (connected && !b) {
        // The connected body is not simulated (disabled or inactive): nothing to hold on to.
        DestroyJointConstraint(j);
        return;
    }
    const float limits[4] = {cj.lowTwistLimit, cj.highTwistLimit, cj.swing1Limit, cj.swing2Limit};
    // Any difference, including a body rebuilt since, replaces the whole constraint; it is never
    // adjusted in place.
    const bool same = j.constraint && j.a == a && j.b == b && j.revisionA == a->revision &&
                      (!b || j.revisionB == b->revision) && SameBits(j.anchor, cj.anchor) &&
                      SameBits(j.axis, cj.axis) && SameBits(j.swingAxis, cj.swingAxis) &&
                      std::equal(limits, limits + 4, j.limits) &&
                      j.enableCollision == cj.enableCollision;
    if (same) return;
    DestroyJointConstraint(j);

    // The joint frame in world space: at the anchor, x along the twist axis, y along the swing
    // axis made perpendicular to it.
    const Transform* t = cj.transform();
    Vector3 x = t->TransformDirection(cj.axis).normalized();
    // Fallbacks for a zero axis or for a swing axis parallel to the twist axis. If x is the
    // object's up direction, projecting up gives zero as well, and forward then supplies y.
    if (x == Vector3::zero()) x = t->right();
    Vector3 y = Vector3::ProjectOnPlane(t->TransformDirection(cj.swingAxis), x).normalized();
    if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(t->up(), x).normalized();
    if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(t->forward(), x).normalized();
    const Vector3 z = Vector3::Cross(x, y);
    // btMatrix3x3 takes its values row by row, so x, y and z become the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform frameWorld(basis, ToBt(t->TransformPoint(cj.anchor)));

    // The joint frame is stored relative to each body's centre-of-mass frame. Both come from the
    // same world frame, so the pose at the moment of building is the constraint's zero position.
    const btTransform frameA = a->body->getWorldTransform().inverse() * frameWorld;
    if (b) {
        const btTransform frameB = b->body->getWorldTransform().inverse() * frameWorld;
        j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA,
                                                                        frameB, RO_XYZ);
    } else {
        j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, frameA, RO_XYZ);
    }
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    const float swingCap = 89.0f;
    // Swapped twist limits are put in order: low 70 and high -20 give a range from -20 to 70.
    const float low = std::clamp(std::min(cj.lowTwistLimit, cj.highTwistLimit), -180.0f, 180.0f);
    const float high = std::clamp(std::max(cj.lowTwistLimit, cj.highTwistLimit), -180.0f, 180.0f);
    // Swing limits work to both sides, so the sign is ignored. The cap stops short of 90 degrees,
    // where the middle angle of an XYZ rotation becomes singular.
    const float s1 = std::clamp(std::fabs(cj.swing1Limit), 0.0f, swingCap);
    const float s2 = std::clamp(std::fabs(cj.swing2Limit), 0.0f, swingCap);
    c.setAngularLowerLimit(
        btVector3(low * Mathf::Deg2Rad, -s1 * Mathf::Deg2Rad, -s2 * Mathf::Deg2Rad));
    c.setAngularUpperLimit(
        btVector3(high * Mathf::Deg2Rad, s1 * Mathf::Deg2Rad, s2 * Mathf::Deg2Rad));
    bt_->world.addConstraint(&c, !cj.enableCollision);
    a->body->activate(true);
    if (b) b->body->activate(true);

    j.a = a;
    j.b = b;
    j.revisionA = a->revision;
    j.revisionB = b ? b->revision : -1;
    j.anchor = cj.anchor;
    j.axis = cj.axis;
    j.swingAxis = cj.swingAxis;
    std::copy(limits, limits + 4, j.limits);
    j.enableCollision = cj.enableCollision;
}

void PhysicsWorld::RebuildQueryStructures() {
    meshLayers_ = 0;
    movingScratch_.clear();
    movingFirst_.fill(0);
    for (const auto& s : colliders_) {
        if (s->isMesh && s->role != ColliderState::Role::None && s->collider->gameObject())
            meshLayers_ |= 1u << unsigned(s->collider->gameObject()->layer());
        if (s->hasQuery && (s->body || s->roaming) && s->query.layerBit) {
            movingScratch_.push_back(s->query);
            ++movingFirst_[size_t(std::countr_zero(s->query.layerBit)) + 1];
        }
    }
    // Grouped by layer, each layer's shapes in collider order: a query walks only its layers.
    for (size_t layer = 0; layer < 32; ++layer) movingFirst_[layer + 1] += movingFirst_[layer];
    movingShapes_.resize(movingScratch_.size());
    std::array<std::uint32_t, 33> next = movingFirst_;
    for (const QueryShape& q : movingScratch_)
        movingShapes_[next[size_t(std::countr_zero(q.layerBit))]++] = q;
    // The tree groups its shapes by layer: a change of layer is a change of the tree.
    if (GameObject::layerChanges() != treeLayerChanges_) {
        treeLayerChanges_ = GameObject::layerChanges();
        staticTreeDirty_ = true;
    }
    if (!staticTreeDirty_) return;
    staticScratch_.clear();
    for (const auto& s : colliders_)
        if (s->hasQuery && !s->body && !s->roaming) staticScratch_.push_back(s->query);
    staticTree_.Build(staticScratch_);
    ++staticTreeBuilds_;
    staticTreeDirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// The fixed step

void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms();
    // What Bullet's step keeps of an awake kinematic body's moves (see EnterIdle).
    for (auto& b : bodies_)
        if (b->idle) {
            b->idleFrom = b->idleTo;
            b->idleTo = b->body->getWorldTransform();
            b->idleDt = dt;
            ++b->idleSteps;
        }
    bt_->world.stepSimulation(dt, 0, dt);
    WriteBackBodies();
    GatherContacts();
    syncDirty_ = true;
    DispatchEvents();
}

bool PhysicsWorld::UnderMovingBody(const BodyState& b) const {
    for (const Transform* t = b.rb->transform()->parent(); t; t = t->parent()) {
        auto it = bodyByObject_.find(t->gameObject());
        if (it == bodyByObject_.end()) continue;
        const BodyState& above = *it->second;
        if (above.inWorld && !above.builtKinematic && above.body && above.body->isActive())
            return true;
    }
    return false;
}

void PhysicsWorld::WriteBackBodies() {
    writeOrder_.clear();
    SetAsideRoom(writeOrder_, bodies_.size());
    for (auto& b : bodies_) {
        if (!b->inWorld || b->builtKinematic) continue;
        // A resting body is written back too when a moving body above it drags its transform
        // along: it stays where the simulation holds it instead of being taken for moved by code.
        if (!b->body->isActive() && !UnderMovingBody(*b)) continue;
        int depth = 0;
        for (const Transform* t = b->rb->transform()->parent(); t; t = t->parent()) ++depth;
        b->depth = depth;
        writeOrder_.push_back(b.get());
    }
    // Parents first: a child body's world placement is only right once its parent's is.
    // (std::sort, not stable_sort: the latter allocates a buffer on every call.)
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyState* x, const BodyState* y) {
        if (x->depth != y->depth) return x->depth < y->depth;
        return x->rb->GetInstanceID() < y->rb->GetInstanceID();
    });
    for (BodyState* b : writeOrder_) {
        const btTransform objectPose = b->body->getWorldTransform() * b->principal.inverse();
        b->rb->transform()->SetPositionAndRotation(FromBt(objectPose.getOrigin()),
                                                   FromBt(objectPose.getRotation()).normalized());
    }
    for (BodyState* b : writeOrder_) {
        const Transform* t = b->rb->transform();
        b->lastPosition = t->position();
        b->lastRotation = t->rotation();
    }
}

void PhysicsWorld::GatherContacts() {
    currentPairs_.clear();
    btDispatcher& dispatcher = bt_->dispatcher;
    // A manifold gives at most one pair, and a collider mostly touches one thing at a time: the
    // step's lists hold twice the more of the two, so a knife drawn or pieces landing on the
    // floor do not grow them step by step. Colliders set aside count already: a cut's pieces
    // joining the world then grow none either.
    const size_t room =
        2 * std::max(size_t(dispatcher.getNumManifolds()), colliders_.size() + setAsideColliders_);
    SetAsideRoom(currentPairs_, room);
    SetAsideRoom(keyScratch_, room);
    SetAsideRoom(touchingKeys_, room);
    SetAsideRoom(events_, room);
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderState* c0 = ResolveCollider(m->getBody0(), pt.m_index0);
            ColliderState* c1 = ResolveCollider(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const unsigned id0 = unsigned(c0->collider->GetInstanceID());
            const unsigned id1 = unsigned(c1->collider->GetInstanceID());
            const bool swap = id1 < id0;
            const std::uint64_t key =
                swap ? (std::uint64_t(id1) << 32) | id0 : (std::uint64_t(id0) << 32) | id1;
            // Points of one pair come together (one manifold per pair of shapes).
            if (currentPairs_.empty() || currentPairs_.back().key != key) {
                PairContact p;
                p.key = key;
                p.a = swap ? c1 : c0;
                p.b = swap ? c0 : c1;
                p.minDistance = Mathf::Infinity;
                currentPairs_.push_back(p);
            }
            PairContact& p = currentPairs_.back();
            const float d = float(pt.getDistance());
            p.minDistance = std::min(p.minDistance, d);
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 n0 = FromBt(pt.m_normalWorldOnB);
            const Vector3 normalForA = swap ? -n0 : n0;
            p.impulse += normalForA * float(pt.getAppliedImpulse());
            if (p.count < 4) {
                ContactPoint& cp = p.points[p.count++];
                cp.point =
                    (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                cp.normal = normalForA;
                cp.separation = d;
                cp.thisCollider = p.a->collider;
                cp.otherCollider = p.b->collider;
            }
        }
    }
    std::sort(currentPairs_.begin(), currentPairs_.end(),
              [](const PairContact& x, const PairContact& y) { return x.key < y.key; });
    // Merge pairs that came from several manifolds.
    size_t out = 0;
    for (size_t i = 0; i < currentPairs_.size(); ++i) {
        if (out > 0 && currentPairs_[out - 1].key == currentPairs_[i].key) {
            PairContact& into = currentPairs_[out - 1];
            const PairContact& from = currentPairs_[i];
            into.minDistance = std::min(into.minDistance, from.minDistance);
            into.impulse += from.impulse;
            for (int k = 0; k < from.count && into.count < 4; ++k)
                into.points[into.count++] = from.points[k];
        } else {
            currentPairs_[out++] = currentPairs_[i];
        }
    }
    currentPairs_.resize(out);

    keyScratch_.clear();
    events_.clear();
    for (const PairContact& p : currentPairs_) {
        const bool was = std::binary_search(touchingKeys_.begin(), touchingKeys_.end(), p.key);
        const bool touching = p.minDistance <= kEnterDistance;
        if (was || touching) keyScratch_.push_back(p.key);
        if (was || !touching) continue;
        PendingEvent e;
        e.a = p.a->collider;
        e.b = p.b->collider;
        e.bodyA = p.a->body ? p.a->body->rb : nullptr;
        e.bodyB = p.b->body ? p.b->body->rb : nullptr;
        e.trigger = p.a->builtTrigger || p.b->builtTrigger;
        e.velocityA =
            p.a->body && p.a->body->body ? FromBt(p.a->body->body->getLinearVelocity()) : Vector3();
        e.velocityB =
            p.b->body && p.b->body->body ? FromBt(p.b->body->body->getLinearVelocity()) : Vector3();
        if (p.a->body) e.velocityA = p.a->body->velocityBeforeStep;
        if (p.b->body) e.velocityB = p.b->body->velocityBeforeStep;
        e.impulse = p.impulse;
        e.count = p.count;
        std::copy(p.points, p.points + p.count, e.points);
        events_.push_back(e);
    }
    std::swap(touchingKeys_, keyScratch_);
}

void PhysicsWorld::ForgetPairsOf(const Collider* c) {
    const unsigned id = unsigned(c->GetInstanceID());
    // The id may sit in either half of a key. Erasing keeps the remaining keys in order, which the
    // binary search relies on.
    touchingKeys_.erase(std::remove_if(touchingKeys_.begin(), touchingKeys_.end(),
                                       [id](std::uint64_t k) {
                                           return unsigned(k >> 32) == id ||
                                                  unsigned(k & 0xffffffffu) == id;
                                       }),
                        touchingKeys_.end());
}

namespace {

// The objects that hear about a contact of `c`: its own, and its rigid body's when that differs.
template <class F>
void ForEachReceiver(Collider& c, Rigidbody* body, F&& f) {
    GameObject* own = c.gameObject();
    if (own) f(*own);
    if (body && body->gameObject() && body->gameObject() != own) f(*body->gameObject());
}

// Builds one side's view of a contact recorded from a's side. With `flip` the impulse and normals
// are negated and the collider roles swapped, so the receiver is always pushed away from `other`.
Collision MakeCollision(Collider& other, Rigidbody* otherBody, const Vector3& relativeVelocity,
                        const Vector3& impulse, int count, const ContactPoint* points, bool flip) {
    Collision c;
    c.collider = &other;
    c.rigidbody = otherBody;
    c.gameObject = other.gameObject();
    c.transform = otherBody ? otherBody->transform() : other.transform();
    c.relativeVelocity = relativeVelocity;
    c.impulse = flip ? -impulse : impulse;
    c.contactCount = count;
    for (int i = 0; i < count; ++i) {
        c.contacts[size_t(i)] = points[i];
        if (flip) {
            c.contacts[size_t(i)].normal = -points[i].normal;
            std::swap(c.contacts[size_t(i)].thisCollider, c.contacts[size_t(i)].otherCollider);
        }
    }
    return c;
}

}  // namespace

void PhysicsWorld::DispatchEvents() {
    // Callbacks may enable, disable or add colliders; the list of events was fixed before they
    // run, and objects are only destroyed at the end of the frame, so every pointer stays valid.
    for (size_t i = 0; i < events_.size(); ++i) {
        // A copy, so the event handed to callbacks does not depend on the list. Side a is told
        // before side b.
        const PendingEvent e = events_[i];
        if (e.trigger) {
            ForEachReceiver(*e.a, e.bodyA,
                            [&](GameObject& go) { Lifecycle::SendTriggerEnter(go, *e.b); });
            ForEachReceiver(*e.b, e.bodyB,
                            [&](GameObject& go) { Lifecycle::SendTriggerEnter(go, *e.a); });
        } else {
            const Collision forA = MakeCollision(*e.b, e.bodyB, e.velocityA - e.velocityB,
                                                 e.impulse, e.count, e.points, false);
            const Collision forB = MakeCollision(*e.a, e.bodyA, e.velocityB - e.velocityA,
                                                 e.impulse, e.count, e.points, true);
            ForEachReceiver(*e.a, e.bodyA,
                            [&](GameObject& go) { Lifecycle::SendCollisionEnter(go, forA); });
            ForEachReceiver(*e.b, e.bodyB,
                            [&](GameObject& go) { Lifecycle::SendCollisionEnter(go, forB); });
        }
    }
    events_.clear();
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// UseGlobal follows the world's setting; anything other than Collide then counts as ignoring
// triggers.
bool HitsTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && global);
}

// Bullet's side of the queries: which collision objects may hold an acceptable collider.
bool MayHoldCollider(const btCollisionObject* o, bool meshesOnly, int mask, bool hitTriggers) {
    const auto* info = static_cast<const PhysicsObjectInfo*>(o->getUserPointer());
    if (!info) return false;
    // Which child will be hit is not known yet, so a body passes if it has any child of the wanted
    // kind. AcceptedCollider checks layer and trigger once the hit names the child.
    if (info->isBody) {
        const auto* b = static_cast<const BodyState*>(info);
        return meshesOnly ? b->meshChildren > 0 : !b->children.empty();
    }
    const auto* s = static_cast<const ColliderState*>(info);
    return (!meshesOnly || s->isMesh) && AcceptCollider(*s->collider, mask, hitTriggers);
}

ColliderState* AcceptedCollider(const btCollisionObject* o, int childIndex, bool meshesOnly,
                                int mask, bool hitTriggers) {
    ColliderState* s = ResolveCollider(o, childIndex);
    if (!s || (meshesOnly && !s->isMesh)) return nullptr;
    return AcceptCollider(*s->collider, mask, hitTriggers) ? s : nullptr;
}

// A ray or sweep can hit many triangles of one mesh, but a collider may appear only once. The
// search starts at `from`, so entries gathered by an earlier stage are left alone.
template <class Hit>
void AddOrKeepNearest(std::vector<Hit>& hits, size_t from, const Hit& h) {
    for (size_t i = from; i < hits.size(); ++i)
        if (hits[i].collider == h.collider) {
            if (h.distance < hits[i].distance) hits[i] = h;
            return;
        }
    hits.push_back(h);
}

// Works in two ways. For a single hit it lowers Bullet's closest fraction, so farther objects are
// skipped; with `all` it leaves the fraction alone and keeps the nearest hit of each collider.
// Either way `from` and `to` must match the ray given to rayTest.
struct MeshRayCallback : btCollisionWorld::RayResultCallback {
    int mask = 0;
    bool hitTriggers = true;
    bool all = false;
    float length = 0;
    btVector3 from, to;
    std::vector<PhysicsWorld::RawHit>* hits = nullptr;
    size_t firstHit = 0;
    ColliderState* best = nullptr;
    btVector3 bestNormal;

    MeshRayCallback() {
        // Mesh triangles are one-sided for rays, like every other shape seen from inside.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHoldCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), true,
                               mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a body's compound this number is the child index, for a loose mesh a triangle.
        // ResolveCollider ignores it for loose colliders, so both can be passed on.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = AcceptedCollider(r.m_collisionObject, index, true, mask, hitTriggers);
        // Returning the unchanged fraction discards the hit without shortening the ray.
        if (!s) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (all) {
            PhysicsWorld::RawHit h;
            h.collider = s->collider;
            h.order = s->order;
            h.distance = float(r.m_hitFraction) * length;
            h.point = FromBt(from.lerp(to, r.m_hitFraction));
            h.normal = FromBt(n).normalized();
            AddOrKeepNearest(*hits, firstHit, h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = s;
        bestNormal = n;
        return r.m_hitFraction;
    }
};

// Collects each mesh collider touching the query sphere once, however many contact points arrive.
// Distance and point stay unset; CollectOverlaps fills in the point afterwards.
struct MeshOverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    int mask = 0;
    bool hitTriggers = true;
    std::vector<PhysicsWorld::RawHit>* hits = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHoldCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), true,
                               mask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may pass the pair in either order, so the side that is not the query sphere is
        // found first, and the matching index with it.
        const bool first = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            first ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* s = AcceptedCollider(other, first ? i1 : i0, true, mask, hitTriggers);
        if (!s) return 0;
        for (const auto& h : *hits)
            if (h.collider == s->collider) return 0;
        PhysicsWorld::RawHit h;
        h.collider = s->collider;
        h.order = s->order;
        hits->push_back(h);
        return 0;
    }
};

// Gathers the nearest hit per collider along the sweep. Unlike the ray callback it takes every
// shape type, as sweeps have no counterpart among the engine's own query shapes.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    int mask = 0;
    bool hitTriggers = true;
    float length = 0;
    std::vector<PhysicsWorld::RawHit>* hits = nullptr;
    size_t firstInitial = 0, firstSweep = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHoldCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), false,
                               mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s =
            AcceptedCollider(r.m_hitCollisionObject, index, false, mask, hitTriggers);
        if (!s) return m_closestHitFraction;
        // Colliders overlapped at the start are reported as such, not again by the sweep.
        for (size_t i = firstInitial; i < firstSweep; ++i)
            if ((*hits)[i].collider == s->collider) return m_closestHitFraction;
        PhysicsWorld::RawHit h;
        h.collider = s->collider;
        h.order = s->order;
        h.distance = float(r.m_hitFraction) * length;
        h.point = FromBt(r.m_hitPointLocal);
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        h.normal = FromBt(n).normalized();
        AddOrKeepNearest(*hits, firstSweep, h);
        return m_closestHitFraction;
    }
};

// Calls f(shape) for the shapes of the layers in `mask`, of a list grouped by layer (`first[l]` is
// where layer l begins, `first[l + 1]` where it ends).
template <class F>
void ForShapesOnLayers(const std::vector<QueryShape>& shapes,
                       const std::array<std::uint32_t, 33>& first, std::uint32_t mask, F&& f) {
    for (std::uint32_t bits = mask; bits; bits &= bits - 1) {
        const size_t layer = size_t(std::countr_zero(bits));
        for (std::uint32_t i = first[layer]; i < first[layer + 1]; ++i) f(shapes[i]);
    }
}

bool ValidCast(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit) {
    // An infinite length is allowed; NaN and negative ones are not. The direction is normalised,
    // so (0,0,5) and (0,0,1) give the same distances in world units.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0)
        return false;
    const float len = direction.magnitude();
    if (!(len > 1e-12f)) return false;
    unit = direction / len;
    return true;
}

RaycastHit ToHit(const PhysicsWorld::RawHit& h) {
    RaycastHit out;
    out.collider = h.collider;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return out;
}

// Equal distances fall back to joining order, which keeps results repeatable although std::sort is
// not stable.
bool NearerHit(const PhysicsWorld::RawHit& a, const PhysicsWorld::RawHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vector3 d;
    if (!ValidCast(origin, direction, maxDistance, d)) return false;
    EnsureSynced();
    const bool hitTriggers = HitsTriggers(triggers, queriesHitTriggers);
    float best = maxDistance;
    Collider* bestCollider = nullptr;
    Vector3 bestNormal;
    const std::uint32_t layers = std::uint32_t(layerMask);
    auto visit = [&](const QueryShape& s, float& maxT) {
        if (!hitTriggers && s.collider->isTrigger) return;
        float t;
        Vector3 n;
        if (RayShape(s, origin, d, maxT, t, n)) {
            maxT = t;
            bestCollider = s.collider;
            bestNormal = n;
        }
    };
    staticTree_.VisitRay(origin, d, best, layers, visit);
    ForShapesOnLayers(movingShapes_, movingFirst_, layers,
                      [&](const QueryShape& s) { visit(s, best); });
    Vector3 bestPoint = origin + d * best;
    if (meshLayers_ & layers) {
        MeshRayCallback cb;
        cb.mask = layerMask;
        cb.hitTriggers = hitTriggers;
        const float len = std::min(best, kFarDistance);
        cb.from = ToBt(origin);
        cb.to = ToBt(origin + d * len);
        bt_->world.rayTest(cb.from, cb.to, cb);
        if (cb.best) {
            best = float(cb.m_closestHitFraction) * len;
            bestCollider = cb.best->collider;
            bestNormal = FromBt(cb.bestNormal).normalized();
            bestPoint = FromBt(cb.from.lerp(cb.to, cb.m_closestHitFraction));
        }
    }
    if (!bestCollider) return false;
    if (hit) {
        hit->collider = bestCollider;
        hit->distance = best;
        hit->point = bestPoint;
        hit->normal = bestNormal;
    }
    return true;
}

int PhysicsWorld::GatherQueryShapes(const Vector3& min, const Vector3& max, int layerMask,
                                    QueryTriggerInteraction triggers, std::span<QueryShape> out,
                                    bool& meshes) {
    meshes = false;
    if (!Finite(min) || !Finite(max)) return 0;
    EnsureSynced();
    const bool hitTriggers = HitsTriggers(triggers, queriesHitTriggers);
    const std::uint32_t layers = std::uint32_t(layerMask);
    size_t count = 0;
    // The tree hands over whole leaves: each shape's own bounds decide.
    auto take = [&](const QueryShape& s) {
        if (!hitTriggers && s.collider->isTrigger) return;
        if (!BoundsMeet(s, min, max)) return;
        if (count < out.size()) out[count] = s;
        ++count;
    };
    staticTree_.VisitBox(min, max, layers, take);
    ForShapesOnLayers(movingShapes_, movingFirst_, layers, take);
    meshes = (meshLayers_ & layers) != 0;
    return int(count);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers,
                             std::span<RaycastHit> out, std::vector<RaycastHit>* grow) {
    if (grow) grow->clear();
    Vector3 d;
    if (!ValidCast(origin, direction, maxDistance, d)) return 0;
    EnsureSynced();
    const bool hitTriggers = HitsTriggers(triggers, queriesHitTriggers);
    rawHits_.clear();
    const std::uint32_t layers = std::uint32_t(layerMask);
    auto visit = [&](const QueryShape& s, float& maxT) {
        if (!hitTriggers && s.collider->isTrigger) return;
        RawHit h;
        if (RayShape(s, origin, d, maxT, h.distance, h.normal)) {
            h.collider = s.collider;
            h.order = s.collider->state_->order;
            h.point = origin + d * h.distance;
            rawHits_.push_back(h);
        }
    };
    float reach = maxDistance;
    staticTree_.VisitRay(origin, d, reach, layers, visit);
    ForShapesOnLayers(movingShapes_, movingFirst_, layers,
                      [&](const QueryShape& s) { visit(s, reach); });
    if (meshLayers_ & layers) {
        MeshRayCallback cb;
        cb.mask = layerMask;
        cb.hitTriggers = hitTriggers;
        cb.all = true;
        cb.length = std::min(maxDistance, kFarDistance);
        cb.from = ToBt(origin);
        cb.to = ToBt(origin + d * cb.length);
        cb.hits = &rawHits_;
        cb.firstHit = rawHits_.size();
        bt_->world.rayTest(cb.from, cb.to, cb);
    }
    std::sort(rawHits_.begin(), rawHits_.end(), NearerHit);
    if (grow) {
        grow->reserve(rawHits_.size());
        for (const RawHit& h : rawHits_) grow->push_back(ToHit(h));
        return int(rawHits_.size());
    }
    const size_t n = std::min(out.size(), rawHits_.size());
    for (size_t i = 0; i < n; ++i) out[i] = ToHit(rawHits_[i]);
    return int(n);
}

void PhysicsWorld::CollectOverlaps(const Vector3& center, float radius, int layerMask,
                                   bool hitTriggers) {
    const std::uint32_t layers = std::uint32_t(layerMask);
    auto visit = [&](const QueryShape& s) {
        if (!hitTriggers && s.collider->isTrigger) return;
        if (!SphereOverlapsShape(s, center, radius)) return;
        RawHit h;
        h.collider = s.collider;
        h.order = s.collider->state_->order;
        h.point = ClosestPointOnShape(s, center);
        rawHits_.push_back(h);
    };
    const Vector3 r = Vector3::one() * radius;
    const size_t first = rawHits_.size();
    staticTree_.VisitBox(center - r, center + r, layers, visit);
    ForShapesOnLayers(movingShapes_, movingFirst_, layers, [&](const QueryShape& s) {
        if (BoundsMeet(s, center - r, center + r)) visit(s);
    });
    if (meshLayers_ & layers) {
        const size_t firstMesh = rawHits_.size();
        bt_->querySphere.setUnscaledRadius(std::max(radius, kMinExtent));
        bt_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        MeshOverlapCallback cb;
        cb.query = &bt_->queryObject;
        cb.mask = layerMask;
        cb.hitTriggers = hitTriggers;
        cb.hits = &rawHits_;
        bt_->world.contactTest(&bt_->queryObject, cb);
        for (size_t i = firstMesh; i < rawHits_.size(); ++i)
            rawHits_[i].point = rawHits_[i].collider->ClosestPoint(center);
    }
    std::sort(rawHits_.begin() + std::ptrdiff_t(first), rawHits_.end(),
              [](const RawHit& a, const RawHit& b) { return a.order < b.order; });
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                QueryTriggerInteraction triggers, std::span<Collider*> out,
                                std::vector<Collider*>* grow) {
    if (grow) grow->clear();
    if (!Finite(center) || std::isnan(radius) || radius < 0 || !std::isfinite(radius)) return 0;
    EnsureSynced();
    rawHits_.clear();
    CollectOverlaps(center, radius, layerMask, HitsTriggers(triggers, queriesHitTriggers));
    if (grow) {
        grow->reserve(rawHits_.size());
        for (const RawHit& h : rawHits_) grow->push_back(h.collider);
        return int(rawHits_.size());
    }
    const size_t n = std::min(out.size(), rawHits_.size());
    for (size_t i = 0; i < n; ++i) out[i] = rawHits_[i].collider;
    return int(n);
}

int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                                bool includeInitialOverlaps, std::span<RaycastHit> out,
                                std::vector<RaycastHit>* grow) {
    if (grow) grow->clear();
    Vector3 d;
    if (!ValidCast(origin, direction, maxDistance, d)) return 0;
    if (std::isnan(radius) || radius < 0 || !std::isfinite(radius)) return 0;
    EnsureSynced();
    const bool hitTriggers = HitsTriggers(triggers, queriesHitTriggers);
    rawHits_.clear();
    // Overlaps at the start are collected first, so that the sweep callback can recognise and skip
    // them. This also means a sweep of length 0 reports them and nothing else.
    CollectOverlaps(origin, radius, layerMask, hitTriggers);
    for (RawHit& h : rawHits_) {
        // An overlap has no entry point, so it gets distance 0 and a normal facing against the
        // sweep.
        h.distance = 0;
        h.normal = -d;
    }
    const size_t sweepStart = rawHits_.size();
    if (maxDistance > 0) {
        const float len = std::min(maxDistance, kFarDistance);
        bt_->querySphere.setUnscaledRadius(std::max(radius, kMinExtent));
        SweepCallback cb;
        cb.mask = layerMask;
        cb.hitTriggers = hitTriggers;
        cb.length = len;
        cb.hits = &rawHits_;
        cb.firstInitial = 0;
        cb.firstSweep = sweepStart;
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * len));
        bt_->world.convexSweepTest(&bt_->querySphere, from, to, cb);
        std::sort(rawHits_.begin() + std::ptrdiff_t(sweepStart), rawHits_.end(), NearerHit);
    }
    // Start overlaps fill the front of the list, so leaving them out is only a matter of where
    // copying begins. With 2 overlaps and 3 sweep hits the result has 5 entries, or 3 without the
    // overlaps.
    const size_t first = includeInitialOverlaps ? 0 : sweepStart;
    const size_t total = rawHits_.size() - first;
    if (grow) {
        grow->reserve(total);
        for (size_t i = first; i < rawHits_.size(); ++i) grow->push_back(ToHit(rawHits_[i]));
        return int(total);
    }
    const size_t n = std::min(out.size(), total);
    for (size_t i = 0; i < n; ++i) out[i] = ToHit(rawHits_[first + i]);
    return int(n);
}

}  // namespace engine
