#pragma once
// DepenetrationLimitSolver: Bullet's sequential-impulse solver with a per-body cap on the speed at
// which contacts push overlapping bodies apart (Rigidbody::maxDepenetrationVelocity). Bullet
// resolves overlaps with a separate "push" velocity (split impulse) that moves bodies without
// adding momentum; clamping it per body, just before the solver writes the bodies back, makes
// freshly overlapping ragdoll pieces drift apart instead of jumping.

#include <btBulletDynamicsCommon.h>

namespace engine {

class DepenetrationLimitSolver : public btSequentialImpulseConstraintSolver {
public:
    /// Returns the cap of a body (units per second; huge for none).
    using LimitOf = float (*)(const btRigidBody& body);
    explicit DepenetrationLimitSolver(LimitOf limitOf) : limitOf_(limitOf) {}

protected:
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;

private:
    LimitOf limitOf_;
};

}  // namespace engine
