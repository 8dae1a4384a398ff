#pragma once
// AnimatorController: the state machine an Animator runs — parameters, and layers of states joined
// by transitions. It is an asset (*.controller.json); every character that uses it keeps its own
// parameter values and current states in its Animator.
//
// File format (every key but "layers" optional; unknown keys are errors):
//
//   {"model": "models/Crew.gltf",                  // where clip names are looked up
//    "parameters": [{"name": "Velocity", "type": "float", "default": 0},   //
//    float|int|bool|trigger
//                   {"name": "ImposterFound", "type": "trigger"}],
//    "layers": [{
//      "name": "Base", "weight": 1, "defaultState": "Idle",     // default: the first state
//      "states": [
//        {"name": "Idle", "clip": "Idle"},                        // a clip of "model"
//        {"name": "Empty"},                     // no motion: an upper layer then changes nothing
//        {"name": "Stab", "clip": "models/Knife.gltf#Stab", "speed": 1.5, "loop": false},
//        {"name": "WalkTree", "blend": {"parameter": "Velocity",  // a 1D blend over a float
//            "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 0.6}]}}],
//      "transitions": [
//        {"from": "Stab", "to": "WalkTree", "exitTime": 0.9, "duration": 0.1},
//        {"to": "Surprised", "conditions": [{"parameter": "ImposterFound", "mode": "if"}]},
//        {"from": "Idle", "to": "Walk", "duration": 0.25, "offset": 0,
//         "conditions": [{"parameter": "Velocity", "mode": "greater", "threshold": 0.1}]}]}]}
//
// A transition without "from" leaves any state (except, unless "canTransitionToSelf" is true, its
// own destination). "exitTime" is in normalised time of the source state (below 1 on a looping
// state: once per loop); "duration" is the cross-fade in seconds; "offset" the destination's
// starting normalised time. A transition needs conditions, an exit time, or both; all conditions
// must hold. Condition modes: "if"/"ifNot" (bool, trigger), "greater"/"less" (float, int),
// "equals"/"notEquals" (int, float). A state's "loop" overrides its clip's own looping flag.
//
// Parameters and states are addressed at run time by name or by the 32-bit id StringToHash(name)
// gives; ids are unique within a controller (a clash is reported when the file loads).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    int parameter = 0;  // index into parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

/// One clip of a state; in a blend, placed at `threshold` on the blend parameter's axis.
struct AnimatorMotion {
    Ref<AnimationClip> clip;
    int clipIndex = 0;  // index into the controller's clips()
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    float speed = 1;
    bool loop = true;
    /// One motion for a clip state; several, ascending by threshold, for a blend; none for an
    /// empty state (its normalised time counts seconds).
    std::vector<AnimatorMotion> motions;
    /// The float parameter a blend follows (index into parameters()), or -1 for a clip state.
    int blendParameter = -1;
    bool isBlend() const { return blendParameter >= 0; }
    /// The layer's transitions that can leave this state (indices into its transitions(), in the
    /// order they are tried): its own and the any-state ones, less those from any state into this
    /// one that may not go to themselves. Worked out once, when the controller is read (a
    /// controller does not change afterwards): an animator tries them every frame.
    std::vector<int> transitionsTried;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;
    float duration = 0;  // seconds
    float offset = 0;    // normalised start time of the destination
    bool canTransitionToSelf = false;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    /// Any-state transitions first, then the others, each group in file order: that is the order
    /// in which they are tried.
    std::vector<AnimatorTransition> transitions;

    /// The index of the state with this id, or -1.
    int FindState(int nameHash) const;
};

class AnimatorController : public Asset {
    ENGINE_TYPE(AnimatorController, Asset)
public:
    AnimatorController() = default;
    ~AnimatorController() override = default;

    /// The id of a parameter or state name (32-bit FNV-1a of its UTF-8 bytes).
    static int StringToHash(std::string_view name);

    /// Reads a controller document; clips are loaded through the current engine's assets.
    /// Throws ContentError naming `file`, the JSON path and what was expected.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& doc,
                                                        const std::string& file);
    static std::unique_ptr<AnimatorController> Load(const std::filesystem::path& file,
                                                    const std::string& assetPath);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    /// Every distinct clip the states use.
    const std::vector<Ref<AnimationClip>>& clips() const { return clips_; }

    /// Index of the parameter with this id, or -1.
    int FindParameter(int nameHash) const;
    /// Index of the layer with this name, or -1.
    int FindLayer(std::string_view name) const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::vector<Ref<AnimationClip>> clips_;
};

}  // namespace engine
