/*
 * Evaluates keyframed bone curves and derives root motion from one chosen bone. SetCurves checks
 * the curves, then rebuilds what depends on them: the per-bone sample slots, the slerp plans, the
 * length and the root motion. Resample fills one bone's slot, taking rotations through the plans,
 * while root motion uses the plain Evaluate. Root motion is measured relative to the bone's pose
 * at time 0, and again whenever the curves or the bone are set, in either order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}

// Heading of a rotation: the angle of its forward axis on the floor, in degrees.
float Yaw(const Quaternion& q) {
    const Vector3 f = q * Vector3::forward();
    // A forward axis that points almost straight up or down has no heading, so it counts as 0.
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Brings an angle into the half turn either side of 0: 270 becomes 450, then 90, then -90. fmod
// keeps the sign of its input, so -190 gives -10 and needs the added 360 to end at 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

template <class T>
void CheckCurve(const AnimationCurve<T>& c, const std::string& path, const char* channel) {
    if (c.times.size() != c.values.size())
        throw std::invalid_argument("the " + std::string(channel) + " curve of \"" + path +
                                    "\" has " + std::to_string(c.times.size()) + " times but " +
                                    std::to_string(c.values.size()) + " values");
    // Equal neighbouring times pass, which allows a jump; the negated test also rejects a NaN
    // beside another key.
    for (size_t i = 1; i < c.times.size(); ++i)
        if (!(c.times[i] >= c.times[i - 1]))
            throw std::invalid_argument("the key times of the " + std::string(channel) +
                                        " curve of \"" + path + "\" do not ascend");
}

template <class T>
float LastTime(const AnimationCurve<T>& c) {
    return c.times.empty() ? 0.0f : c.times.back();
}

}  // namespace

template <class T>
T AnimationCurve<T>::Evaluate(float time) const {
    if (times.empty()) return T{};
    // Written as "not after the first key" so that a NaN time takes the first key too: every
    // comparison with NaN is false, and the search below would run off the end.
    if (!(time > times.front())) return values.front();
    // With the test above, this leaves only times strictly inside the keys, so hi is at least 1
    // and below the key count.
    if (time >= times.back()) return values.back();
    // First key after `time`: a binary search keeps long clips cheap.
    const size_t hi = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // Of two keys at the same time the later wins: with times 0, 1, 1, 2 and time 1, hi is 3 and
    // lo is 2.
    const size_t lo = hi - 1;
    if (interpolation == CurveInterpolation::Step) return values[lo];
    const float span = times[hi] - times[lo];
    const float t = span > 0 ? (time - times[lo]) / span : 0.0f;
    return Interpolate(values[lo], values[hi], t);
}

// Evaluate is defined in this source file, so other files can link only against the types
// instantiated here.
template struct AnimationCurve<Vector3>;
template struct AnimationCurve<Quaternion>;

// The checks all run before the first member changes, so a rejected set leaves the previous curves
// in place.
void AnimationClip::SetCurves(std::vector<BoneCurves> curves) {
    float length = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
        const BoneCurves& c = curves[i];
        CheckCurve(c.position, c.path, "position");
        CheckCurve(c.rotation, c.path, "rotation");
        CheckCurve(c.scale, c.path, "scale");
        for (size_t j = 0; j < i; ++j)
            if (curves[j].path == c.path)
                throw std::invalid_argument("the bone \"" + c.path + "\" has two sets of curves");
        length = std::max({length, LastTime(c.position), LastTime(c.rotation), LastTime(c.scale)});
    }
    curves_ = std::move(curves);
    lastSamples_.assign(curves_.size(), {});
    for (size_t i = 0; i < curves_.size(); ++i) {
        lastSamples_[i].hasPosition = !curves_[i].position.empty();
        lastSamples_[i].hasRotation = !curves_[i].rotation.empty();
        lastSamples_[i].hasScale = !curves_[i].scale.empty();
    }
    rotationPlans_.assign(curves_.size(), {});
    for (size_t i = 0; i < curves_.size(); ++i) {
        const auto& keys = curves_[i].rotation.values;
        // One plan per neighbouring pair, at the index of its earlier key: 5 keys give plans 0 to
        // 3. Written as k + 1 so that an empty curve does not wrap below zero.
        for (size_t k = 0; k + 1 < keys.size(); ++k)
            rotationPlans_[i].push_back(Quaternion::PlanSlerp(keys[k], keys[k + 1]));
    }
    length_ = length;
    // The bone may sit at another index in the new curves, so it is looked up again by path;
    // measuring needs that index and the new curves, hence comes last.
    rootMotionCurve_ = rootMotionBone_.empty() ? -1 : FindCurves(rootMotionBone_);
    MeasureRootMotion();
}

int AnimationClip::FindCurves(std::string_view path) const {
    for (size_t i = 0; i < curves_.size(); ++i)
        if (curves_[i].path == path) return int(i);
    return -1;
}

void AnimationClip::Resample(size_t index, float time) const {
    const BoneCurves& c = curves_[index];
    LastSample& last = lastSamples_[index];
    if (!c.position.empty()) last.position = c.position.Evaluate(time);
    if (!c.rotation.empty()) last.rotation = SampleRotation(index, time).normalized();
    if (!c.scale.empty()) last.scale = c.scale.Evaluate(time);
    last.valid = true;
    // As bits, a NaN time equals itself and 0 differs from -0, unlike under float comparison.
    last.timeBits = std::bit_cast<std::uint32_t>(time);
}

void AnimationClip::ThrowNoCurves(int index) const {
    throw std::out_of_range("clip \"" + name() + "\" has no curve set " + std::to_string(index) +
                            " (it has " + std::to_string(curves_.size()) + ")");
}

Quaternion AnimationClip::SampleRotation(size_t c, float time) const {
    // The steps of AnimationCurve::Evaluate, with the pair's plan for the interpolation.
    const AnimationCurve<Quaternion>& curve = curves_[c].rotation;
    const auto& times = curve.times;
    const auto& values = curve.values;
    // Needs at least one key; Resample checks that before calling.
    if (!(time > times.front())) return values.front();
    if (time >= times.back()) return values.back();
    const size_t hi = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t lo = hi - 1;
    if (curve.interpolation == CurveInterpolation::Step) return values[lo];
    const float span = times[hi] - times[lo];
    const float t = span > 0 ? (time - times[lo]) / span : 0.0f;
    return Quaternion::SlerpPlanned(rotationPlans_[c][lo], values[lo], values[hi], t);
}

void AnimationClip::SetRootMotionBone(std::string path, const Matrix4x4& parentToRoot) {
    rootMotionBone_ = std::move(path);
    parentToRoot_ = parentToRoot;
    rootMotionCurve_ = FindCurves(rootMotionBone_);
    MeasureRootMotion();
}

// Needs rootMotionCurve_ to be a valid index. Height is dropped, so only movement on the floor
// counts; a missing channel reads as zero or identity.
void AnimationClip::RootPose(float time, Vector3& position, float& yaw) const {
    const BoneCurves& c = curves_[size_t(rootMotionCurve_)];
    const Vector3 local = c.position.empty() ? Vector3::zero() : c.position.Evaluate(time);
    const Quaternion rot = c.rotation.empty() ? Quaternion::identity() : c.rotation.Evaluate(time);
    const Vector3 p = parentToRoot_.MultiplyPoint3x4(local);
    position = Vector3(p.x, 0, p.z);
    yaw = Yaw(parentToRoot_.rotation() * rot.normalized());
}

void AnimationClip::MeasureRootMotion() {
    hasRootMotion_ = false;
    if (rootMotionCurve_ < 0) return;
    RootPose(0, startPosition_, startYaw_);
    // Any key away from the start counts: a clip that walks out and back still moves the character.
    const BoneCurves& c = curves_[size_t(rootMotionCurve_)];
    auto check = [&](float t) {
        Vector3 p;
        float yaw;
        RootPose(t, p, yaw);
        // Moving more than 0.0001 units or turning more than 0.01 degrees counts. Wrapping keeps a
        // start of 179 and a key of -179 at 2 degrees apart, not 358.
        if ((p - startPosition_).sqrMagnitude() > 1e-8f ||
            std::fabs(WrapDegrees(yaw - startYaw_)) > 0.01f)
            hasRootMotion_ = true;
    };
    for (float t : c.position.times) check(t);
    for (float t : c.rotation.times) check(t);
}

RootMotionSample AnimationClip::SampleRootMotion(float time) const {
    if (!hasRootMotion_) return {};
    Vector3 p;
    float yaw;
    // Times outside the clip take its first or last pose; nothing loops here.
    RootPose(Mathf::Clamp(time, 0.0f, length_), p, yaw);
    return {p - startPosition_, WrapDegrees(yaw - startYaw_)};
}

Vector3 AnimationClip::averageVelocity() const {
    if (!hasRootMotion_ || length_ <= 0) return Vector3::zero();
    // Net travel over the length: an offset of 3 in 1.5 seconds gives 2 per second, and walking
    // out and back gives zero.
    return SampleRootMotion(length_).offset / length_;
}

}  // namespace engine
