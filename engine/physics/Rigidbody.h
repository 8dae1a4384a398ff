#pragma once
// Rigidbody: makes its object move under the physics. A dynamic body (the default) is driven by
// gravity, forces and contacts, and writes its placement to its transform after every fixed step. A
// kinematic body (`isKinematic`) is driven by its transform instead — code or animation moves it —
// and pushes dynamic bodies out of its way; it takes part in trigger entries.
//
// The body's shape is that of the non-trigger colliders at or below its object that belong to it
// (see Collider); its centre of mass is their centroid, weighted by volume. A body with no collider
// still falls.
//
// The fields are read at every fixed step, so a change (made kinematic, gravity switched off) takes
// effect at the next one. Velocities and forces set by code are applied at the next fixed step too,
// after the fields, so "not kinematic any more, then a push" works in one go. Velocities are in
// units per second, angular velocities in radians per second about world axes.
//
// A disabled Rigidbody component counts as absent: its colliders become static.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct BodyState;
class PhysicsWorld;

enum class ForceMode {
    /// A continuous force over the next fixed step, in mass units (newtons).
    Force,
    /// A continuous acceleration over the next fixed step, whatever the mass.
    Acceleration,
    /// An instant push, in mass units: the velocity changes by impulse / mass.
    Impulse,
    /// An instant change of velocity, whatever the mass.
    VelocityChange,
};

class Rigidbody : public Component {
    ENGINE_TYPE(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms; values below 1e-7 count as 1e-7.
    float mass = 1.0f;
    /// Linear and angular damping: the fraction of speed lost per second is 1 - e^-drag.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// The highest speed at which contacts push overlapping bodies apart (units per second). Low
    /// values let freshly overlapping pieces separate slowly instead of jumping apart.
    float maxDepenetrationVelocity = 1e32f;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Torque about the centre of mass; with Impulse, an angular impulse.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force applied at a world point: the push plus the turn it gives about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);

    /// The object's placement (the transform's world position and rotation).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Moves the object; a kinematic body sweeps there during the next fixed step (pushing what is
    /// in the way), a dynamic one is placed there.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);
    /// World centre of mass (the object's position until the body has been built).
    Vector3 worldCenterOfMass() const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    static void Reflect(TypeBuilder<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Its state in the physics world, made ahead (PhysicsWorld::SetAsideBody).
    void SetAsideStorage() override;

private:
    friend class PhysicsWorld;

    // What code asked for since the last fixed step; the physics world applies and clears it.
    struct Pending {
        bool setVelocity = false;
        bool setAngularVelocity = false;
        Vector3 force, acceleration, impulse, velocityChange;
        Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
        bool wake = false;
        bool sleep = false;
        bool any = false;
    };
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Pending pending_;
    BodyState* state_ = nullptr;           // set while the physics world knows the body
    std::unique_ptr<BodyState> setAside_;  // made ahead, taken when the body joins the world
};

}  // namespace engine
