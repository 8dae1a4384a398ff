/*
 * Normalising here lets GetPoint multiply by a distance without rescaling.
 */
#include "engine/math/Ray.h"

namespace engine {

Ray::Ray(const Vector3& origin, const Vector3& direction)
    : origin(origin), direction(direction.normalized()) {}

}  // namespace engine
