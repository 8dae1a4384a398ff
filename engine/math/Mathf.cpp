#include "engine/math/Mathf.h"

#include <climits>

namespace engine {

namespace {

// A float outside the int range (or NaN) has no defined cast; saturate so callers get a usable
// index or pixel instead of undefined behaviour.
int SaturatedInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // A tiny negative t rounds to `length` itself; callers rely on the half-open range (an angle
    // of 360 would fail a [0, 360) check).
    return r >= length ? 0.0f : r;
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

int Mathf::RoundToInt(float f) {
    return SaturatedInt(Round(f));
}
int Mathf::FloorToInt(float f) {
    return SaturatedInt(std::floor(f));
}
int Mathf::CeilToInt(float f) {
    return SaturatedInt(std::ceil(f));
}

}  // namespace engine
