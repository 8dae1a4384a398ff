#pragma once
// Animator: runs an AnimatorController on the object it sits on and poses the bones below it.
// Bones are found by the clips' paths relative to the animated root: this object when the paths
// start right below it (an Animator on an imported model's root object), else the first object
// below it where they do (a character object with the model instanced as its child). Each enabled
// Animator on an active object is evaluated once per frame by the AnimationSystem, after the
// per-frame updates and routines and before the after-update calls, so game code that sets
// parameters or plays states in Update sees the result in LateUpdate of the same frame.
//
// One evaluation of `dt` seconds (times `speed`):
//   1. every layer advances its state (and the state it fades into) by dt;
//   2. a finished cross-fade makes its destination the current state; otherwise, the first
//      transition of the current state (any-state transitions first) whose conditions hold and
//      whose exit time has come starts, and consumes the triggers it tested;
//   3. the pose: the base layer blends its states' clips over the bones' rest pose (the pose they
//      had when the Animator first bound them); upper layers override the bones their clips
//      animate by their weight;
//   4. root motion of the base layer: velocity() and angularVelocity() report the root-motion
//      bone's horizontal travel and turn (zero when the clips have none); with applyRootMotion the
//      object itself moves and turns by them, and the bone stays at its starting place.
// Bones that no clip of the controller animates are never touched.
//
// Asking for a parameter or a state the controller does not have, or of the wrong type, logs an
// error naming the object, the controller and the name, and changes nothing (the caller's frame
// goes on). A disabled Animator keeps its states and leaves the pose as it was.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

/// What a layer is playing.
struct AnimatorStateInfo {
    int nameHash = 0;  // StringToHash of the state's name
    std::string_view name;
    /// Whole loops plus the fraction of the current one (1.5: halfway through the second loop);
    /// a non-looping state keeps counting past 1 while it holds its last pose.
    float normalizedTime = 0;
    /// Seconds one loop takes at speed 1 (a blend: its clips' lengths weighted by the blend).
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view stateName) const;
};

class Animator : public Component {
    ENGINE_TYPE(Animator, Component)
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) {
        return AnimatorController::StringToHash(name);
    }

    // -- Serialised settings --
    Ref<AnimatorController> controller;
    /// Multiplies the time every layer advances by.
    float speed = 1;
    /// Moves the object by the clips' root motion instead of letting the root bone travel.
    bool applyRootMotion = false;

    // -- States --
    /// Jumps to a state at once (no cross-fade). `layer` -1 takes the first layer that has the
    /// state; `normalizedTime` -infinity starts the state from 0, or leaves it running when it is
    /// already the layer's current state.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Fades from the current state into another over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    /// The state being faded into (nameHash 0 when none).
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateNameHash) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // -- Parameters, by name or by id --
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // -- Root motion (of the last evaluation, in world space) --
    /// Units per second; zero when the clips have no root motion.
    Vector3 velocity() const { return velocity_; }
    /// Radians per second about the world axes (as rigid bodies take it); zero without root
    /// motion.
    Vector3 angularVelocity() const { return angularVelocity_; }

    /// Evaluates now by `dt` seconds (times `speed`), whether or not the Animator is enabled; the
    /// AnimationSystem calls it every frame, tests call it directly.
    void Update(float dt);
    /// Forgets the bones and takes their current local values as the new rest pose (after the
    /// hierarchy below has been rebuilt).
    void Rebind();

    static void Reflect(TypeBuilder<Animator>& t);

    /// An animator binds when it is first used (its bones' rest pose is theirs then: a detached
    /// copy's once placed); its lists get their room before (here for a detached copy, else when
    /// first enabled, or at the animation system's first frame after it was made, for one that
    /// waits inactive and may be played before it is ever enabled), so that binding allocates
    /// nothing.
    void SetAsideStorage() override;
    /// Gives the room above to the animators made since the last call (the animation system calls
    /// it every frame).
    static void SetAsideRoomOfNewAnimators();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int current = 0;
        float time = 0;  // normalised
        float prevTime = 0;
        int next = -1;
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        bool fresh = true;  // entered since the last exit-time check
        float weight = 1;
    };
    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
        // What a clip played alone leaves a bone it does not key (the blend's +0-based sums of
        // the rest pose), and the rest rotation as the transform stores it: such a bone is posed
        // only when something moved it.
        Vector3 settledPosition;
        Vector3 settledScale;
        Quaternion restRotationUnit;
        bool restFinite = true;  // no infinity or NaN in the rest rotation
        // The transform's localVersion() when it was last seen holding the settled pose (0:
        // never): an untouched bone is not compared again.
        std::uint64_t settledVersion = 0;
        // Accumulators of one evaluation.
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
        std::string_view path;  // as the controller's clips name it
    };

    /// (Re)builds the runtime when the controller changed; false when there is none.
    bool EnsureBound() const;
    /// `quiet`: no warning for missing bones (a binding made for its room alone).
    bool Bind(bool quiet = false);
    int Parameter(int id, AnimatorParameterType type, std::string_view name,
                  const char* action) const;
    void PlayIndex(int layer, int state, float normalizedTime, float fade);
    int LayerOfState(int stateNameHash, int layer, std::string_view name) const;
    float StateLength(const AnimatorState& state) const;
    float BlendedStateLength(const AnimatorState& state) const;
    void BlendWeights(const AnimatorState& state, float* weights) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, const LayerRun& run,
                         const AnimatorState& state) const;
    void AdvanceLayer(int layer, float dt);
    void AccumulateState(int layer, int state, float normalizedTime, float weight,
                         RootMotionSample* motion, float prevNormalizedTime);
    /// The one motion of `state` that a blend would weigh fully and alone, or -1.
    int SoleMotion(const AnimatorState& state) const;
    /// Poses the bones from that motion's clip alone (the base layer, not fading): the same
    /// numbers, to the bit, as accumulating it at weight 1 and blending, at a fraction of the work.
    void PoseSoleClip(const AnimatorState& state, int motionIndex, const LayerRun& run,
                      RootMotionSample& motion);
    void ApplyPose();
    AnimatorStateInfo Info(int layer, int state, float time) const;
    Transform* FindAnimatedRoot();

    const AnimatorController* boundController_ = nullptr;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    Ref<Transform> avatarRoot_;
    std::vector<Bone> bones_;
    // Per distinct clip of the controller: the bone index of each of its curves (-1: missing).
    std::vector<std::vector<int>> clipBones_;
    // The inverse, flat: clip k's curve set for bone b at k * bones_.size() + b (-1: none).
    std::vector<int> boneCurves_;
    std::vector<float> blendScratch_;
    std::vector<float> layerScratch_;  // per bone: the weight an upper layer gives it
    // Binding's own lists, kept: the search for the animated root, the bone paths not found.
    std::vector<Transform*> searchScratch_;
    std::vector<std::string_view> missingScratch_;
    bool roomSetAside_ = false;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool warnedNoController_ = false;
    int systemSlot_ = -1;
};

}  // namespace engine
