/*
 * Caps each body's push velocity just before Bullet's own finish step, called last here, applies
 * it to the bodies. Solver bodies without an original body are skipped, as there is no limit to
 * look up for them.
 */
#include "engine/physics/DepenetrationLimitSolver.h"

namespace engine {

btScalar DepenetrationLimitSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies,
                                                                 int numBodies,
                                                                 const btContactSolverInfo& info) {
    for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
        btSolverBody& sb = m_tmpSolverBodyPool[i];
        if (!sb.m_originalBody) continue;
        const float limit = limitOf_(*sb.m_originalBody);
        const btScalar speed = sb.m_pushVelocity.length();
        if (speed > limit && speed > 0) {
            // With a limit of 2 and a push speed of 8 both velocities shrink to a quarter.
            const btScalar scale = btScalar(limit) / speed;
            sb.m_pushVelocity *= scale;
            sb.m_turnVelocity *= scale;
        }
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                              info);
}

}  // namespace engine
