#pragma once
// The physics world's private book-keeping for each collider, rigid body and joint: the Bullet
// objects made for it and the values they were made from (so a change is noticed and rebuilt). Only
// the physics layer's own sources include this header.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/QueryShape.h"

namespace engine {

class CharacterJoint;
class Rigidbody;
struct BodyState;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
// The engine's quaternions and Bullet's share component order and rotation formula.
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool SameBits(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool SameBits(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// What a Bullet collision object's user pointer points at.
struct PhysicsObjectInfo {
    bool isBody = false;
};

enum class Motion { Static, Kinematic, Dynamic };

struct ColliderState : PhysicsObjectInfo {
    Collider* collider = nullptr;
    std::uint64_t order = 0;  // when it joined: the order overlaps report in

    // The Bullet shape and what it was built from.
    std::unique_ptr<btCollisionShape> shape;
    ColliderGeometry built;
    std::uint64_t builtMeshVersion = 0;
    std::vector<float> meshVertices;  // concave meshes: Bullet reads the triangles from here
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    bool isMesh = false;
    bool warnedUnusable = false;
    bool warnedConcaveOnBody = false;

    // Where it is: its own collision object (static colliders, triggers, non-convex meshes), or a
    // child of its rigid body's compound shape.
    enum class Role { None, Own, Child } role = Role::None;
    std::unique_ptr<btCollisionObject> object;
    BodyState* body = nullptr;
    bool builtTrigger = false;
    Motion builtMotion = Motion::Static;
    Vector3 placedCenter;
    Quaternion placedRotation;
    btTransform childTransform = btTransform::getIdentity();  // relative to the body's object

    // Query side (boxes, spheres, capsules).
    bool hasQuery = false;
    QueryShape query;
    // A collider without a body that code keeps moving (a walker's trigger) is asked from the
    // list of moving shapes instead of rebuilding the static tree on every move; once it has
    // stood still for a while it goes back into the tree.
    bool roaming = false;
    int stillSyncs = 0;
    // Syncs since a collision object of its own last moved; it sleeps from kSettleSyncs on.
    int restingSyncs = 0;
};

struct BodyState : PhysicsObjectInfo {
    BodyState() { isBody = true; }
    Rigidbody* rb = nullptr;
    // Set aside ahead (PhysicsWorld::SetAsideBody): the entry of the world's object map the body
    // takes when it joins, made then, so that joining allocates nothing. Empty once used.
    std::unordered_map<const GameObject*, BodyState*>::node_type objectEntry;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> children;  // in compound child order
    int meshChildren = 0;
    bool inWorld = false;
    bool layoutDirty = true;
    int revision = 0;  // bumped by every rebuild; joints re-make themselves on a change
    // From the object's frame to Bullet's body frame (the centre of mass).
    btTransform principal = btTransform::getIdentity();
    // The fields the body was built with.
    float builtMass = 0, builtDrag = -1, builtAngularDrag = -1;
    bool builtKinematic = false, builtGravity = true;
    // Whether a joint ties it to a dynamic body, as of the last sync (until then: assumed).
    bool jointedToDynamic = true;
    // A kinematic body the world leaves asleep (see PhysicsWorld::SyncBody) takes no velocity from
    // its moves in Bullet: its placements at the last two steps give the velocity Bullet would
    // have derived from them.
    bool idle = false;
    int idleSteps = 0;
    btTransform idleFrom, idleTo;
    btScalar idleDt = 0;

    /// The body's velocities as Bullet has them, or would have them were it awake.
    void Velocities(btVector3& linear, btVector3& angular) const {
        if (idle && idleSteps > 0) {
            btTransformUtil::calculateVelocity(idleFrom, idleTo, idleDt, linear, angular);
            return;
        }
        linear = body->getLinearVelocity();
        angular = body->getAngularVelocity();
    }
    float depenetrationLimit = 1e32f;
    // The transform's placement when the physics last placed the body or read it.
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 velocityBeforeStep;
    int depth = 0;
};

struct JointState {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    int revisionA = -1, revisionB = -1;
    bool warnedNoBody = false;
    // The joint's fields as built.
    Vector3 anchor, axis, swingAxis;
    float limits[4] = {0, 0, 0, 0};
    bool enableCollision = false;
};

inline Motion MotionOf(const PhysicsObjectInfo& info) {
    if (info.isBody)
        return static_cast<const BodyState&>(info).builtKinematic ? Motion::Kinematic
                                                                  : Motion::Dynamic;
    const auto& s = static_cast<const ColliderState&>(info);
    if (!s.body) return Motion::Static;
    return s.body->builtKinematic ? Motion::Kinematic : Motion::Dynamic;
}

}  // namespace engine
