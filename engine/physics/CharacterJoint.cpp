/*
 * Ties a joint component's lifetime to the physics world: enabling adds the joint and disabling
 * removes it. State can also be set aside before the joint is enabled, and the destructor clears
 * both kinds from the world.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Out of line: the state set aside is a type of the physics world's own.
CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    // Either pointer means the world may still refer to this joint, so both records are dropped
    // before the memory goes.
    if (state_ || setAside_) {
        if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) {
            world->RemoveJoint(*this);
            world->ForgetSetAside(*this);
        }
    }
}

void CharacterJoint::SetAsideStorage() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->SetAsideJoint(*this);
}

void CharacterJoint::OnEnable() {
    // Creates the physics world if there is none yet; the teardown paths use TryCurrent instead,
    // so they never bring one back.
    Engine::Current().GetOrAddSystem<PhysicsWorld>().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->RemoveJoint(*this);
}

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
    t.Field("connectedBody", &CharacterJoint::connectedBody);
    t.Field("anchor", &CharacterJoint::anchor);
    t.Field("axis", &CharacterJoint::axis);
    t.Field("swingAxis", &CharacterJoint::swingAxis);
    t.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    t.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
    t.Field("swing1Limit", &CharacterJoint::swing1Limit);
    t.Field("swing2Limit", &CharacterJoint::swing2Limit);
    t.Field("enableCollision", &CharacterJoint::enableCollision);
}

}  // namespace engine
