/*
 * Records requests made of a body and answers reads about it. Velocity, force, sleep and wake
 * calls leave the Bullet body alone: they gather in pending_ and raise pending_.any, for the
 * physics world to apply and clear. Reads prefer the live body, except where a queued request
 * already overrides it. Placement has no queue and goes straight through the transform. Enabling
 * joins the world and disabling leaves it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Out of line: the state set aside is a type of the physics world's own.
Rigidbody::Rigidbody() = default;

// Either pointer being set means the world may still refer to this object, so both registrations
// are dropped. The world itself can already be gone, hence the null check.
Rigidbody::~Rigidbody() {
    if (state_ || setAside_) {
        if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) {
            world->RemoveBody(*this);
            world->ForgetSetAside(*this);
        }
    }
}

void Rigidbody::SetAsideStorage() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->SetAsideBody(*this);
}

void Rigidbody::OnEnable() {
    Engine::Current().GetOrAddSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
    // A queued SetVelocity hides the live value, so code reads back what it has just set. Queued
    // pushes don't show: after setting 2 and adding a VelocityChange of 3, this still returns 2.
    if (state_ && state_->body && !pending_.setVelocity) {
        btVector3 linear, angular;
        state_->Velocities(linear, angular);
        return FromBt(linear);
    }
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    pending_.setVelocity = true;
    // Replaces instant pushes queued earlier, while later ones add to the new velocity. Force and
    // acceleration stay queued, since they act over the step.
    pending_.velocityChange = Vector3::zero();
    pending_.impulse = Vector3::zero();
    pending_.any = true;
}

Vector3 Rigidbody::angularVelocity() const {
    if (state_ && state_->body && !pending_.setAngularVelocity) {
        btVector3 linear, angular;
        state_->Velocities(linear, angular);
        return FromBt(angular);
    }
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    pending_.setAngularVelocity = true;
    pending_.angularVelocityChange = Vector3::zero();
    pending_.angularImpulse = Vector3::zero();
    pending_.any = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            pending_.acceleration += force;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += force;
            break;
    }
    pending_.any = true;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        case ForceMode::Acceleration:
            pending_.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pending_.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += torque;
            break;
    }
    pending_.any = true;
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm runs from the centre of mass: a force (0, 10, 0) applied 2 units along x from
    // it gives a torque of (0, 0, 20).
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::MovePosition(const Vector3& p) {
    transform()->SetPosition(p);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    transform()->SetRotation(q);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform* t = transform();
    if (!state_) return t->position();
    // Starts from the transform, not the Bullet body, so a MovePosition shows here at once.
    return FromBt((ToBt(t->position(), t->rotation()) * state_->principal).getOrigin());
}

bool Rigidbody::IsSleeping() const {
    // A queued wake counts immediately, but a queued Sleep shows only once Bullet has the body
    // asleep. A body built as kinematic never reads as sleeping.
    if (pending_.wake) return false;
    return state_ && state_->body && !state_->builtKinematic &&
           state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    pending_.wake = true;
    // Wake and sleep cancel each other, so the last call before the step wins.
    pending_.sleep = false;
    pending_.any = true;
}

void Rigidbody::Sleep() {
    pending_.sleep = true;
    pending_.wake = false;
    pending_.any = true;
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("maxDepenetrationVelocity", &Rigidbody::maxDepenetrationVelocity);
    // Writes through reflection use the setters and are therefore queued like calls from code.
    t.Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
    t.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    t.Method("WakeUp", &Rigidbody::WakeUp);
    t.Method("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine
