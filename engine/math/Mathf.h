#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

// Scalar helpers shared by every value type. Angles are degrees unless a function says radians.
//
// Clamp, Min, Max and Abs are templates so that mixed literals read naturally: Clamp(speed, 0, 10)
// clamps a float (the value decides the type), Min(1.5f, 2) is a float, Min(1, 2) an int.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float: `Abs(x) < Epsilon` asks "is x exactly zero?". For tolerant
    // comparisons use Approximately.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // `value` limited to [min, max]. With min > max the result is min or max, never in between.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static constexpr std::common_type_t<A, B> Min(A a, B b) {
        using T = std::common_type_t<A, B>;
        return T(a) < T(b) ? T(a) : T(b);
    }
    template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static constexpr std::common_type_t<A, B> Max(A a, B b) {
        using T = std::common_type_t<A, B>;
        return T(a) > T(b) ? T(a) : T(b);
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    static constexpr T Abs(T value) { return value < T(0) ? -value : value; }

    // a..b at t clamped to [0, 1]. Exact at both ends (Lerp(a, b, 1) == b), so a fade driven to
    // t = 1 always ends on its target value.
    static float Lerp(float a, float b, float t) { return std::lerp(a, b, Clamp01(t)); }
    static float LerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }
    // Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Like Lerp, but along the shorter way round the circle (degrees).
    static float LerpAngle(float a, float b, float t);

    // `current` moved towards `target` by at most maxDelta, never past it. A negative maxDelta
    // moves away.
    static float MoveTowards(float current, float target, float maxDelta);
    // MoveTowards for angles in degrees: takes the shorter way round and lands exactly on target.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // The shortest signed turn from `current` to `target`, in (-180, 180].
    static float DeltaAngle(float current, float target);

    // t wrapped into [0, length) (the upper end is never returned, even when rounding would give
    // it). length must be positive.
    static float Repeat(float t, float length);
    // t bounced back and forth within [0, length].
    static float PingPong(float t, float length);

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // True when a and b differ by less than a millionth of the larger magnitude.
    static bool Approximately(float a, float b);
    // Hermite interpolation from..to with t clamped to [0, 1]: eases in and out.
    static float SmoothStep(float from, float to, float t);

    // Rounding to the nearest integer sends halves to the even neighbour: Round(2.5) == 2,
    // Round(3.5) == 4, Round(-2.5) == -2.
    static float Round(float f) { return std::nearbyint(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // The *ToInt forms saturate: values beyond the int range give INT_MIN/INT_MAX, NaN gives 0.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    // Thin wrappers over the C library, in radians.
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
};

}  // namespace engine
