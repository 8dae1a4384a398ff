#pragma once
// FiniteNumber: checks before a number read from content or computed from it is trusted or
// converted. Converting a double beyond a float's range to float, or a non-finite or too large
// floating value to an integer, is undefined behaviour in C++; a NaN passes every `<` and `>`
// guard unnoticed. So code that turns outside numbers into sizes, counts or grid cells asks here
// first.
//
//     if (!FiniteNumber::FitsFloat(d)) fail("expected a number in the range of float");
//     int n = FiniteNumber::ToInt(rate * dt, 0, kMaxParticles);   // NaN gives 0, 1e300 the cap
//     if (!FiniteNumber::IsFinite(position)) ...                   // every component

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct FiniteNumber {
    /// True for a finite double whose magnitude a float can hold (rounding aside).
    static bool FitsFloat(double value);
    static bool IsFinite(float value);
    static bool IsFinite(const Vector3& v);
    static bool IsFinite(const Quaternion& q);
    /// `value` truncated towards zero and limited to [min, max]; NaN gives `min`. Never undefined.
    static int ToInt(double value, int min, int max);
};

}  // namespace engine
