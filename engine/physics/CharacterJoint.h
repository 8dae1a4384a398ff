#pragma once
// CharacterJoint: a ball-and-socket joint for ragdolls. It holds this object's Rigidbody to
// `connectedBody` (or to its place in the world when that is null) at `anchor`, and limits the turn
// between them: a twist about `axis` between lowTwistLimit and highTwistLimit, and swings about
// `swingAxis` (up to swing1Limit either way) and about the third axis (swing2Limit). Angles are in
// degrees; swings are capped below 90 degrees. The joint is made from the bodies' placement when it
// starts, or when either body is rebuilt.
//
// Needs a Rigidbody on its own object; without one it logs a warning and does nothing.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct JointState;
class PhysicsWorld;

class CharacterJoint : public Component {
    ENGINE_TYPE(CharacterJoint, Component)
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    /// The joint's point, in this object's local space.
    Vector3 anchor = Vector3::zero();
    /// The twist axis and the first swing axis, in this object's local space.
    Vector3 axis = Vector3::right();
    Vector3 swingAxis = Vector3::up();
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    /// Whether the two joined bodies collide with each other.
    bool enableCollision = false;

    static void Reflect(TypeBuilder<CharacterJoint>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Its state in the physics world, made ahead (PhysicsWorld::SetAsideJoint).
    void SetAsideStorage() override;

private:
    friend class PhysicsWorld;
    JointState* state_ = nullptr;
    std::unique_ptr<JointState> setAside_;  // made ahead, taken when the joint joins the world
};

}  // namespace engine
