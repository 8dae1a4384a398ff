#include "engine/math/FiniteNumber.h"

#include <cmath>
#include <limits>

namespace engine {

bool FiniteNumber::FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

bool FiniteNumber::IsFinite(float value) {
    return std::isfinite(value);
}

bool FiniteNumber::IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteNumber::IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

int FiniteNumber::ToInt(double value, int min, int max) {
    // Compared as doubles, so the cast below only ever sees a value inside [min, max].
    if (!(value >= double(min))) return min;  // NaN lands here too
    if (value >= double(max)) return max;
    return int(value);
}

}  // namespace engine
