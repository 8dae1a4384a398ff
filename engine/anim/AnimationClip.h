#pragma once
// AnimationClip: keyframed local poses of the bones of one skeleton over time. Each bone's curves
// are keyed by its path relative to the animated root — the object that carries the Animator, which
// for an imported model is the model's root object ("Armature/Hips/Spine"). A clip holds no
// pointers into a scene, so one clip serves every character built from the same rig.
//
// Root motion: one bone of the rig (usually the hips, the skin's root) may travel across the floor
// or turn during the clip. The clip measures that bone's horizontal travel and its turn about the
// vertical axis in the animated root's space; an Animator turns them into the character's velocity
// and angular velocity, and can move the character by them instead of letting the bone drift away.
// A clip whose root-motion bone stays in place reports no root motion at all (exactly zero).

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// How a curve moves between two keys. Cubic-spline curves of imported files are kept as their key
/// values with linear interpolation between them: the rigs we import are sampled densely enough
/// that the tangents add nothing visible.
enum class CurveInterpolation { Linear, Step };

/// Keys of one channel; `times` ascend, one value per time.
template <class T>
struct AnimationCurve {
    std::vector<float> times;
    std::vector<T> values;
    CurveInterpolation interpolation = CurveInterpolation::Linear;

    bool empty() const { return times.empty(); }
    /// The value at `time`, held at the first and last key outside the keyed range.
    T Evaluate(float time) const;
};

/// The curves of one bone; a channel without keys leaves that part of the pose alone.
struct BoneCurves {
    std::string path;
    AnimationCurve<Vector3> position;
    AnimationCurve<Quaternion> rotation;
    AnimationCurve<Vector3> scale;
};

/// Where the root-motion bone has gone since the start of the clip, in the animated root's space:
/// the horizontal travel (y is always 0) and the turn about +y in degrees (positive turns +z
/// towards +x).
struct RootMotionSample {
    Vector3 offset;
    float yaw = 0;
};

class AnimationClip : public Asset {
    ENGINE_TYPE(AnimationClip, Asset)
public:
    AnimationClip() = default;
    ~AnimationClip() override = default;

    /// Seconds from the first key of any curve (clips start at time 0) to the last.
    float length() const { return length_; }
    /// A looping clip starts over after its end; a non-looping one holds its last pose.
    bool isLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }

    const std::vector<BoneCurves>& curves() const { return curves_; }
    /// Replaces every curve; the length follows the last key. Throws std::invalid_argument when a
    /// curve's times and values differ in count or do not ascend, or a path appears twice.
    void SetCurves(std::vector<BoneCurves> curves);
    /// The index of the curves of `path`, or -1.
    int FindCurves(std::string_view path) const;

    /// The local pose of curve set `index` at `time` (seconds, clamped to the clip); channels
    /// without keys leave the given values unchanged. Each curve set remembers the last time it
    /// was sampled at and what that gave, until the curves change: characters playing a clip in
    /// step (a crowd set to work at once) sample it once a frame between them. Sampling is
    /// therefore for one thread at a time, as the frame loop runs it.
    void SampleBone(int index, float time, Vector3& position, Quaternion& rotation,
                    Vector3& scale) const {
        // Inline: in a crowd in step, nearly every call finds its pose remembered.
        const LastSample& last = Remembered(index, time);
        if (last.hasPosition) position = last.position;
        if (last.hasRotation) rotation = last.rotation;
        if (last.hasScale) scale = last.scale;
    }

    // -- Root motion --
    /// Names the root-motion bone. `parentToRoot` is the rest transform from that bone's parent
    /// space into the animated root's space (identity when the bone is a direct child of the root).
    /// The motion is measured now: a bone that neither travels nor turns gives no root motion.
    void SetRootMotionBone(std::string path, const Matrix4x4& parentToRoot = Matrix4x4::identity());
    const std::string& rootMotionBone() const { return rootMotionBone_; }
    /// The index in curves() of the root-motion bone, or -1.
    int rootMotionCurve() const { return rootMotionCurve_; }
    const Matrix4x4& rootMotionParentToRoot() const { return parentToRoot_; }
    bool hasRootMotion() const { return hasRootMotion_; }
    /// Travel and turn of the root-motion bone from time 0 to `time` (clamped to the clip); zero
    /// when the clip has no root motion.
    RootMotionSample SampleRootMotion(float time) const;
    /// Travel over the whole clip divided by its length (units per second, root space).
    Vector3 averageVelocity() const;

private:
    void MeasureRootMotion();
    /// The root-motion bone's horizontal position and heading in root space at `time`.
    void RootPose(float time, Vector3& position, float& yaw) const;

    /// The rotation of curve set `c` at `time`, as its curve's Evaluate gives it, through the
    /// planned interpolation between each pair of keys.
    Quaternion SampleRotation(size_t c, float time) const;

    std::vector<BoneCurves> curves_;
    // Per curve set: the time of its last sample (clamped, by its bits) and the channels' values.
    struct LastSample {
        bool valid = false;
        bool hasPosition = false, hasRotation = false, hasScale = false;  // keyed channels
        std::uint32_t timeBits = 0;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    mutable std::vector<LastSample> lastSamples_;
    const LastSample& Remembered(int index, float time) const {
        if (size_t(index) >= lastSamples_.size()) ThrowNoCurves(index);
        time = Mathf::Clamp(time, 0.0f, length_);
        LastSample& last = lastSamples_[size_t(index)];
        if (!last.valid || last.timeBits != std::bit_cast<std::uint32_t>(time))
            Resample(size_t(index), time);
        return last;
    }
    /// Samples curve set `index` at `time` (clamped) into its LastSample.
    void Resample(size_t index, float time) const;
    [[noreturn]] void ThrowNoCurves(int index) const;
    // Per curve set, one plan per pair of neighbouring rotation keys (worked out once: a clip is
    // sampled per bone per character per frame).
    std::vector<std::vector<Quaternion::SlerpPlan>> rotationPlans_;
    float length_ = 0;
    bool looping_ = true;
    std::string rootMotionBone_;
    int rootMotionCurve_ = -1;
    Matrix4x4 parentToRoot_;
    bool hasRootMotion_ = false;
    Vector3 startPosition_;
    float startYaw_ = 0;
};

}  // namespace engine
