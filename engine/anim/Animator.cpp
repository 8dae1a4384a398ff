/*
 * Plays an animator controller's states on a hierarchy of transforms. Binding matches the clips'
 * bone paths to transforms and sizes the lists for parameters, layers and blending; parameter and
 * state calls pass through EnsureBound first, which binds again when the controller pointer has
 * changed. Each Update advances all layers (times, fades, transitions), then poses them from the
 * base upward, an upper layer reading from the transforms what the layers below wrote. The base
 * layer's clips also yield root motion, reported as velocities and, if asked for, applied to the
 * object. The blend weights share one scratch buffer, valid only until the next state is weighed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Floor, unlike truncation, wraps negative times forward as well: -0.25 gives 0.75, so a state
// played backwards still loops.
float Frac(float x) {
    return x - std::floor(x);
}

// Where a state's normalised time falls in a clip: looping clips wrap, others hold their ends.
float ClipTime(float normalizedTime, bool loop, float length) {
    // With a 2 second clip, a looping state at 2.25 samples 0.5 s. At exactly 1 it is back at the
    // clip's start, while a non-looping one stays on the last pose.
    return (loop ? Frac(normalizedTime) : Mathf::Clamp01(normalizedTime)) * length;
}

// Brings an angle into the range from -180 up to, but not including, 180. fmod keeps the sign of
// its dividend, hence the correction for negatives. 350 becomes -10: 530 mod 360 is 170, less 180.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// Root-motion travel of `clip` while a state's time went from `from` to `to` (normalised).
RootMotionSample RootDelta(const AnimationClip& clip, float from, float to, bool loop) {
    const float len = clip.length();
    // These cases give exactly zero, so Update can test the summed motion against zero without a
    // tolerance.
    if (!clip.hasRootMotion() || len <= 0 || to == from) return {};
    const RootMotionSample a = clip.SampleRootMotion(ClipTime(from, loop, len));
    const RootMotionSample b = clip.SampleRootMotion(ClipTime(to, loop, len));
    // The turn is taken the short way round: from 170 to -170 degrees is 20, not -340.
    RootMotionSample d{b.offset - a.offset, WrapDegrees(b.yaw - a.yaw)};
    if (loop) {
        // Whole loops passed this step (usually 0 or 1) each add the clip's full travel.
        const float loops = std::floor(to) - std::floor(from);
        // For a clip travelling 2 units evenly, a step from 0.9 to 1.1 samples 1.8 and 0.2, a
        // difference of -1.6; the one loop passed adds 2 and leaves the true 0.4. Playing
        // backwards makes the count negative and subtracts the travel instead.
        if (loops != 0) {
            const RootMotionSample full = clip.SampleRootMotion(len);
            d.offset += full.offset * loops;
            d.yaw += full.yaw * loops;
        }
    }
    return d;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // Only the hashes are compared; the text kept in the info plays no part.
    return nameHash == AnimatorController::StringToHash(stateName);
}

namespace {

// Animators made and not yet given their room (main thread: components are made there).
std::vector<Animator*>& AwaitingRoom() {
    static std::vector<Animator*> list;
    return list;
}

}  // namespace

Animator::Animator() {
    AwaitingRoom().push_back(this);
}

Animator::~Animator() {
    // An animator destroyed before the next pass over this list must leave it, or
    // SetAsideRoomOfNewAnimators would call through a dangling pointer.
    auto& list = AwaitingRoom();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Animator::SetAsideRoomOfNewAnimators() {
    auto& list = AwaitingRoom();
    // The constructor cannot do this itself, because the controller is assigned only after
    // construction. The list is emptied whether or not an animator had a controller by now; one
    // without gets another chance in OnEnable.
    for (Animator* a : list) a->SetAsideStorage();
    list.clear();
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Method("Rebind", &Animator::Rebind);
}

void Animator::OnEnable() {
    // Binding waits for the first use, which may come in a busy frame (a kill's reactions); its
    // lists get their room now.
    SetAsideStorage();
    Engine::Current().GetOrAddSystem<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    // Unlike OnEnable, this neither requires an engine nor creates the system: without them there
    // is no list to leave.
    if (Engine* e = Engine::TryCurrent())
        if (AnimationSystem* s = e->GetSystem<AnimationSystem>()) s->Remove(this);
}

// -- Binding --

bool Animator::EnsureBound() const {
    // Only the pointer is compared. Assigning another controller brings a full binding at the next
    // use, with parameters and states back at their defaults; a change inside the same controller
    // goes unnoticed until Rebind. The cast lets const getters bind on demand.
    const AnimatorController* c = controller.get();
    if (c != boundController_) return const_cast<Animator*>(this)->Bind();
    return c != nullptr;
}

Transform* Animator::FindAnimatedRoot() {
    // The first bone path of the controller decides: the object itself when the path starts below
    // it, else the first object below it (breadth first) where the path starts.
    std::string_view probe;
    for (const Ref<AnimationClip>& clip : boundController_->clips())
        if (clip && !clip->curves().empty()) {
            probe = clip->curves().front().path;
            break;
        }
    Transform* self = transform();
    // Without curves, or with a first curve keyed by an empty path, there is nothing to search
    // for.
    if (probe.empty()) return self;
    std::vector<Transform*>& queue = searchScratch_;
    queue.assign(1, self);
    // The vector serves as the queue: children are appended while the index walks forward and
    // nothing is popped. The size is read anew on each pass, and elements are reached by index
    // because push_back may move them.
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i]->Find(probe)) return queue[i];
        for (Transform* c : queue[i]->children()) queue.push_back(c);
    }
    // The path starts nowhere below. The object itself is used, and Bind then counts the bones it
    // cannot find.
    return self;
}

bool Animator::Bind(bool quiet) {
    // Set before anything else, because FindAnimatedRoot reads the clips through it and
    // EnsureBound compares against it.
    boundController_ = controller.get();
    params_.clear();
    layers_.clear();
    bones_.clear();
    // The per-clip lists keep their storage from one binding to the next.
    for (std::vector<int>& map : clipBones_) map.clear();
    missingScratch_.clear();
    const AnimatorController* c = boundController_;
    if (!c) {
        clipBones_.clear();
        return false;
    }

    for (const AnimatorParameter& p : c->parameters()) {
        // All three values are stored whatever the parameter's type; the controller's entry at the
        // same index tells which one counts. Triggers use the bool.
        Param v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    // The widest state of any layer sizes the weight buffer, so BlendWeights can write one weight
    // per motion without a check.
    size_t maxMotions = 1;
    for (const AnimatorLayer& l : c->layers()) {
        LayerRun run;
        run.current = l.defaultState;
        run.weight = l.weight;
        layers_.push_back(run);
        for (const AnimatorState& s : l.states) maxMotions = std::max(maxMotions, s.motions.size());
    }
    blendScratch_.assign(maxMotions, 0.0f);

    Transform* root = FindAnimatedRoot();
    avatarRoot_ = root;
    // A bone is looked up once per path, in the order the clips name them; a few dozen at most.
    auto known = [&](std::string_view path, int& index) {
        // Returns true for a path already met, whether found or missing, with the index set by the
        // comma expression. Only a new path reaches the search of the hierarchy, so no bone enters
        // the table twice.
        for (size_t b = 0; b < bones_.size(); ++b)
            if (bones_[b].path == path) return index = int(b), true;
        for (std::string_view m : missingScratch_)
            if (m == path) return index = -1, true;
        return false;
    };
    clipBones_.resize(c->clips().size());
    for (size_t k = 0; k < c->clips().size(); ++k) {
        std::vector<int>& map = clipBones_[k];
        const AnimationClip* clip = c->clips()[k].get();
        // The empty slot keeps its empty map, so clipBones_ stays parallel to the controller's
        // clips.
        if (!clip) continue;
        for (const BoneCurves& curves : clip->curves()) {
            int index = -1;
            if (!known(curves.path, index)) {
                if (Transform* t = root->Find(curves.path)) {
                    Bone b;
                    b.transform = t;
                    // The rest pose is whatever the transforms hold at this moment, so binding
                    // again in the middle of an animation takes the pose of that frame as the
                    // rest.
                    b.restPosition = t->localPosition();
                    b.restRotation = t->localRotation();
                    b.restScale = t->localScale();
                    // Adding to zero turns a -0 component into +0, as a sum begun at zero would.
                    // This keeps the fast route in PoseSoleClip equal, bit for bit, to the
                    // accumulating one.
                    b.settledPosition = Vector3::zero() + b.restPosition;
                    b.settledScale = Vector3::zero() + b.restScale;
                    b.restRotationUnit = b.restRotation.normalized();
                    const Quaternion& q = b.restRotation;
                    // Zero times infinity or NaN is NaN, so only a finite rest rotation may be
                    // left out of a sum in which its weight is 0. PoseSoleClip relies on this
                    // flag.
                    b.restFinite = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                                   std::isfinite(q.w);
                    b.path = curves.path;
                    bones_.push_back(b);
                    index = int(bones_.size()) - 1;
                } else {
                    missingScratch_.push_back(curves.path);
                }
            }
            // One entry per curve set, -1 for a missing bone, so that a position in the map is
            // also the index into the clip's curves.
            map.push_back(index);
        }
    }
    // The inverse of the maps above, for a clip played alone.
    const size_t boneCount = bones_.size();
    // One row of boneCount entries per clip: with 60 bones, bone 5 of clip 2 sits at entry 125. An
    // entry of -1 marks a bone the clip does not animate.
    boneCurves_.assign(c->clips().size() * boneCount, -1);
    for (size_t k = 0; k < clipBones_.size(); ++k)
        for (size_t curve = 0; curve < clipBones_[k].size(); ++curve)
            if (const int bone = clipBones_[k][curve]; bone >= 0)
                boneCurves_[k * boneCount + size_t(bone)] = int(curve);
    layerScratch_.assign(bones_.size(), 0.0f);
    if (!missingScratch_.empty() && !quiet)
        Log::Warning(
            "Animator on \"{}\": {} bone(s) of controller \"{}\" are not below it (first: \"{}\"); "
            "their curves are skipped",
            gameObject()->path(), missingScratch_.size(), c->name(), missingScratch_.front());
    return true;
}

void Animator::SetAsideStorage() {
    // A trial binding that only grows the lists, done at most once per animator and not for one
    // already bound. The flag is set after this test, so an animator whose controller arrives
    // later can still get its room.
    if (roomSetAside_ || !controller || boundController_) return;
    roomSetAside_ = true;
    Bind(true);
    // Forgetting the controller also means that the rest pose and parameter defaults are read
    // again at that first use, not kept from this moment.
    boundController_ = nullptr;  // bound for real at the first use
}

void Animator::Rebind() {
    // Does what EnsureBound skips while the controller pointer is unchanged: bones are searched
    // for again, and parameters, layer weights and states return to their defaults.
    Bind();
}

// -- Parameters --

int Animator::Parameter(int id, AnimatorParameterType type, std::string_view name,
                        const char* action) const {
    // The common gate of the parameter accessors. It returns an index into params_, which runs
    // parallel to the controller's parameters, or -1 after reporting; setters then do nothing and
    // getters give zero or false. The lookup goes by id, and the name serves only the messages.
    if (!EnsureBound()) {
        // The flag limits this to one warning per animator, as parameters are often set every
        // frame. The errors further down are logged on each call.
        if (!warnedNoController_) {
            const_cast<Animator*>(this)->warnedNoController_ = true;
            Log::Warning("Animator on \"{}\" has no controller: {} is ignored",
                         gameObject()->path(), action);
        }
        return -1;
    }
    const auto describe = [&] {
        return name.empty() ? "with id " + std::to_string(id) : "\"" + std::string(name) + "\"";
    };
    const int index = boundController_->FindParameter(id);
    if (index < 0) {
        Log::Error("Animator on \"{}\": controller \"{}\" has no parameter {} ({})",
                   gameObject()->path(), boundController_->name(), describe(), action);
        return -1;
    }
    const AnimatorParameter& p = boundController_->parameters()[size_t(index)];
    // Triggers are bools that transitions reset, and read as such (as the editor's tools expect).
    const bool boolOnTrigger =
        type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger;
    // The exception works one way only: GetBool and SetBool accept a trigger, but SetTrigger on a
    // plain bool is refused.
    if (p.type != type && !boolOnTrigger) {
        // Indexed by the enum's value, so the order here has to follow AnimatorParameterType.
        static const char* names[] = {"float", "int", "bool", "trigger"};
        Log::Error("Animator on \"{}\": parameter {} of controller \"{}\" is a {}, not a {} ({})",
                   gameObject()->path(), describe(), boundController_->name(), names[int(p.type)],
                   names[int(type)], action);
        return -1;
    }
    return index;
}

// The overloads taking a name hash it on each call; a caller that keeps the id from StringToHash
// avoids that and otherwise gets the same lookup.
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Float, name, "SetFloat");
        i >= 0)
        params_[size_t(i)].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (int i = Parameter(id, AnimatorParameterType::Float, {}, "SetFloat"); i >= 0)
        params_[size_t(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(StringToHash(name), AnimatorParameterType::Float, name, "GetFloat");
    return i >= 0 ? params_[size_t(i)].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const int i = Parameter(id, AnimatorParameterType::Float, {}, "GetFloat");
    return i >= 0 ? params_[size_t(i)].f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Bool, name, "SetBool"); i >= 0)
        params_[size_t(i)].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = Parameter(id, AnimatorParameterType::Bool, {}, "SetBool"); i >= 0)
        params_[size_t(i)].b = value;
}
// On a trigger this tells whether it is still waiting to be used.
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(StringToHash(name), AnimatorParameterType::Bool, name, "GetBool");
    return i >= 0 && params_[size_t(i)].b;
}
bool Animator::GetBool(int id) const {
    const int i = Parameter(id, AnimatorParameterType::Bool, {}, "GetBool");
    return i >= 0 && params_[size_t(i)].b;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Int, name, "SetInteger");
        i >= 0)
        params_[size_t(i)].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (int i = Parameter(id, AnimatorParameterType::Int, {}, "SetInteger"); i >= 0)
        params_[size_t(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(StringToHash(name), AnimatorParameterType::Int, name, "GetInteger");
    return i >= 0 ? params_[size_t(i)].i : 0;
}
int Animator::GetInteger(int id) const {
    const int i = Parameter(id, AnimatorParameterType::Int, {}, "GetInteger");
    return i >= 0 ? params_[size_t(i)].i : 0;
}
// The trigger stays set across frames until a transition that tests it is taken or something
// clears it, so it may be raised before the state that reacts to it is reached.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Trigger, name, "SetTrigger");
        i >= 0)
        params_[size_t(i)].b = true;
}
void Animator::SetTrigger(int id) {
    if (int i = Parameter(id, AnimatorParameterType::Trigger, {}, "SetTrigger"); i >= 0)
        params_[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Trigger, name, "ResetTrigger");
        i >= 0)
        params_[size_t(i)].b = false;
}
void Animator::ResetTrigger(int id) {
    if (int i = Parameter(id, AnimatorParameterType::Trigger, {}, "ResetTrigger"); i >= 0)
        params_[size_t(i)].b = false;
}

// -- States --

int Animator::LayerOfState(int stateNameHash, int layer, std::string_view name) const {
    // Resolves the layer argument: -1 picks the first layer that has the state, and any other
    // value must name a layer that holds it. It reads the bound controller, so EnsureBound has to
    // come first. A result of 0 or more guarantees that FindState succeeds there, and callers pass
    // its index on unchecked.
    const auto describe = [&] {
        return name.empty() ? "with id " + std::to_string(stateNameHash)
                            : "\"" + std::string(name) + "\"";
    };
    const auto& layers = boundController_->layers();
    if (layer >= int(layers.size()) || layer < -1) {
        Log::Error("Animator on \"{}\": controller \"{}\" has no layer {} (playing state {})",
                   gameObject()->path(), boundController_->name(), layer, describe());
        return -1;
    }
    if (layer >= 0) {
        if (layers[size_t(layer)].FindState(stateNameHash) >= 0) return layer;
        Log::Error("Animator on \"{}\": layer \"{}\" of controller \"{}\" has no state {}",
                   gameObject()->path(), layers[size_t(layer)].name, boundController_->name(),
                   describe());
        return -1;
    }
    for (size_t l = 0; l < layers.size(); ++l)
        if (layers[l].FindState(stateNameHash) >= 0) return int(l);
    Log::Error("Animator on \"{}\": controller \"{}\" has no state {} in any layer",
               gameObject()->path(), boundController_->name(), describe());
    return -1;
}

// Switches at once, because a fade of 0 takes PlayIndex past its fading branch. If the state is
// unknown, LayerOfState logs it and whatever is playing goes on.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureBound()) return;
    const int hash = StringToHash(stateName);
    const int l = LayerOfState(hash, layer, stateName);
    if (l >= 0)
        PlayIndex(l, boundController_->layers()[size_t(l)].FindState(hash), normalizedTime, 0);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!EnsureBound()) return;
    const int l = LayerOfState(stateNameHash, layer, {});
    if (l >= 0)
        PlayIndex(l, boundController_->layers()[size_t(l)].FindState(stateNameHash), normalizedTime,
                  0);
}

// The duration is in seconds of the animator's own time, as Update scales the step by speed first:
// at speed 2 a fade of 0.4 is over in 0.2 s. A duration of zero or less acts like Play.
void Animator::CrossFade(std::string_view stateName, float duration, int layer,
                         float normalizedTime) {
    if (!EnsureBound()) return;
    const int hash = StringToHash(stateName);
    const int l = LayerOfState(hash, layer, stateName);
    if (l >= 0)
        PlayIndex(l, boundController_->layers()[size_t(l)].FindState(hash), normalizedTime,
                  duration);
}

void Animator::PlayIndex(int layer, int state, float normalizedTime, float fade) {
    LayerRun& run = layers_[size_t(layer)];
    // Negative infinity marks a call without a start time of its own. It must be replaced before
    // it is stored, since no step could bring the state's time back from it.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        // "From its default start": a state already playing goes on where it is.
        if (run.current == state && run.next < 0) return;
        normalizedTime = 0;
    }
    // A state cannot fade into itself: asking for the current one, even while it is fading out,
    // falls through and restarts it at once, dropping the fade.
    if (fade > 0 && run.current != state) {
        // A fade already under way is replaced: its destination is dropped, and the new fade
        // starts from the state that was current all along.
        run.next = state;
        run.nextTime = normalizedTime;
        run.fadeElapsed = 0;
        run.fadeDuration = fade;
        return;
    }
    run.current = state;
    // Both times move together, so the jump does not count as travel for root motion.
    run.time = run.prevTime = normalizedTime;
    run.next = -1;
    run.fresh = true;
}

int Animator::layerCount() const {
    return EnsureBound() ? int(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return EnsureBound() ? boundController_->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= int(layers_.size())) return 0;
    return layers_[size_t(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!EnsureBound() || layer <= 0 || layer >= int(layers_.size())) return;  // base stays 1
    // Update interpolates by this weight without clamping, so the range is enforced here.
    layers_[size_t(layer)].weight = Mathf::Clamp01(weight);
}

// Lets a caller ask first, since Play logs an error for a state the layer lacks.
bool Animator::HasState(int layer, int stateNameHash) const {
    if (!EnsureBound() || layer < 0 || layer >= int(layers_.size())) return false;
    return boundController_->layers()[size_t(layer)].FindState(stateNameHash) >= 0;
}

bool Animator::IsInTransition(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= int(layers_.size())) return false;
    return layers_[size_t(layer)].next >= 0;
}

// The time is passed on unwrapped: for a looping state 2.5 means halfway through the third pass.
// The length is worked out now, so for a blend it follows the current value of the blend
// parameter. Layer and state must be valid indices.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    const AnimatorState& s = boundController_->layers()[size_t(layer)].states[size_t(state)];
    AnimatorStateInfo info;
    info.nameHash = s.nameHash;
    info.name = s.name;
    info.normalizedTime = time;
    info.length = StateLength(s);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= int(layers_.size())) return {};
    const LayerRun& run = layers_[size_t(layer)];
    return Info(layer, run.current, run.time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= int(layers_.size())) return {};
    const LayerRun& run = layers_[size_t(layer)];
    // Outside a fade there is no next state, and the caller gets a default-made info.
    return run.next < 0 ? AnimatorStateInfo{} : Info(layer, run.next, run.nextTime);
}

// -- Evaluation --

void Animator::BlendWeights(const AnimatorState& state, float* weights) const {
    // At most two neighbouring motions get a share, found by where the parameter falls among the
    // thresholds, which must ascend. With thresholds 0, 2 and 6 and a parameter of 3, the weights
    // are 0, 0.75 and 0.25.
    const size_t n = state.motions.size();
    std::fill(weights, weights + n, 0.0f);
    if (n == 0) return;
    if (!state.isBlend() || n == 1) {
        weights[0] = 1;
        return;
    }
    const float v = params_[size_t(state.blendParameter)].f;
    if (v <= state.motions.front().threshold) {
        weights[0] = 1;
        return;
    }
    if (v >= state.motions.back().threshold) {
        weights[n - 1] = 1;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const float a = state.motions[i].threshold, b = state.motions[i + 1].threshold;
        if (v <= b) {
            // The parameter is above a, by the previous pass or the check against the first
            // threshold, and at most b. So b exceeds a, and equal neighbouring thresholds never
            // cause a division by zero.
            const float t = (v - a) / (b - a);
            weights[i] = 1 - t;
            weights[i + 1] = t;
            return;
        }
    }
}

// Seconds that one pass of the state takes at speed 1. For a blend this is the weighted mean of
// its clips' lengths, so it shifts with the parameter; a motion without a clip adds nothing.
float Animator::StateLength(const AnimatorState& state) const {
    // Small enough to be inlined where layers advance, every frame; blends are measured apart.
    if (state.motions.size() != 1) return BlendedStateLength(state);
    // One motion weighs 1 (the blend's sum, term for term).
    float length = 0;
    if (const AnimationClip* c = state.motions[0].clip.get()) length += 1.0f * c->length();
    return length;
}

// Overwrites blendScratch_ although it is const, so a caller must not still be reading weights
// from there. Clips of 1 s and 2 s weighted 0.75 and 0.25 give 1.25 s.
float Animator::BlendedStateLength(const AnimatorState& state) const {
    float* w = const_cast<float*>(blendScratch_.data());
    BlendWeights(state, w);
    float length = 0;
    for (size_t i = 0; i < state.motions.size(); ++i)
        if (const AnimationClip* c = state.motions[i].clip.get()) length += w[i] * c->length();
    return length;
}

// All conditions must hold. An empty list holds as well, which leaves the decision to the exit
// time alone. Parameter indices are used unchecked and must fit params_.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Param& p = params_[size_t(c.parameter)];
        // Bools and triggers, which most transitions test every frame, need nothing more.
        if (c.mode == AnimatorConditionMode::If) {
            if (!p.b) return false;
            continue;
        }
        if (c.mode == AnimatorConditionMode::IfNot) {
            if (p.b) return false;
            continue;
        }
        const bool isInt =
            boundController_->parameters()[size_t(c.parameter)].type == AnimatorParameterType::Int;
        const float v = isInt ? float(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Ints are compared as ints against the rounded threshold, so 2.9999 still matches
                // 3. Floats need exact equality.
                ok = isInt ? p.i == int(std::lround(c.threshold)) : v == c.threshold;
                break;
            case AnimatorConditionMode::NotEquals:
                ok = isInt ? p.i != int(std::lround(c.threshold)) : v != c.threshold;
                break;
            // The two bool modes were dealt with above; any other mode counts as not holding.
            default:
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const LayerRun& run,
                               const AnimatorState& state) const {
    // A state just entered may already sit on its exit time (exit time 0, or Play at it).
    const float prev = run.fresh ? run.prevTime - 1e-6f : run.prevTime;
    // With exit time 0.75, a step from 1.7 to 1.8 compares floor(1.05) = 1 with floor(0.95) = 0
    // and fires, while 1.8 to 1.9 gives 1 twice and does not. If the conditions fail in that very
    // step, the chance returns only in the next loop.
    if (state.loop && t.exitTime < 1) {
        // Once per loop, in the step that passes the exit time.
        return std::floor(run.time - t.exitTime) > std::floor(prev - t.exitTime);
    }
    // Here the total time counts, so once the exit time has been passed, the transition stays
    // ready in each later step until its conditions hold.
    return run.time >= t.exitTime;
}

// One step of a layer's state machine: the times move on, then either the running fade progresses
// or one transition at most is taken. During a fade no transitions are tried, so only Play and
// CrossFade can break into it. The step is already scaled by the animator's speed.
void Animator::AdvanceLayer(int layer, float dt) {
    const AnimatorLayer& l = boundController_->layers()[size_t(layer)];
    LayerRun& run = layers_[size_t(layer)];
    auto rate = [&](int state) {
        const AnimatorState& s = l.states[size_t(state)];
        // The rate is normalised time per second: a 2 second state at speed 1 gains 0.5. A state
        // without motions has no length and runs as if it lasted one second; the lower bound below
        // keeps a clip of zero length from dividing by zero.
        if (s.motions.empty()) return s.speed;
        return s.speed / std::max(StateLength(s), 1e-4f);
    };
    // Saved before the time advances, because the span between the two decides on exit times and
    // root motion.
    run.prevTime = run.time;
    run.time += dt * rate(run.current);
    if (run.next >= 0) {
        run.nextTime += dt * rate(run.next);
        run.fadeElapsed += dt;
        // The destination carries on from the time it has reached during the fade instead of
        // starting over. Its own transitions are first tried in the next step.
        if (run.fadeElapsed >= run.fadeDuration) {
            run.current = run.next;
            run.prevTime = run.time = run.nextTime;
            run.next = -1;
            run.fresh = true;
        }
        return;
    }
    const AnimatorState& state = l.states[size_t(run.current)];
    // The entries are indices into the layer's transitions, and the first one that passes wins, so
    // their order is their priority.
    for (const int tried : state.transitionsTried) {
        const AnimatorTransition& t = l.transitions[size_t(tried)];
        if (t.hasExitTime && !ExitTimeReached(t, run, state)) continue;
        if (!ConditionsHold(t)) continue;
        // Only the transition taken uses up its triggers; those that failed leave them set.
        // Parameters are shared by all layers, so a layer advanced later in the same Update
        // already sees these triggers cleared.
        for (const AnimatorCondition& c : t.conditions)
            if (boundController_->parameters()[size_t(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                params_[size_t(c.parameter)].b = false;
        // The current state keeps playing during the fade, and the destination's time starts to
        // run in the next step.
        if (t.duration > 0) {
            run.next = t.to;
            run.nextTime = t.offset;
            run.fadeElapsed = 0;
            run.fadeDuration = t.duration;
        } else {
            // This branch returns early to keep the fresh flag, which the end of the method would
            // clear.
            run.current = t.to;
            run.prevTime = run.time = t.offset;
            run.fresh = true;
            return;
        }
        break;
    }
    run.fresh = false;
}

namespace {

// The root-motion bone's pose at clip time `t` with its travel and turn taken out: the object
// carries them, and the bone stays where it started.
void PinRoot(const AnimationClip& clip, float t, Vector3& p, Quaternion& r) {
    // The travel is measured in the animated root's space while p and r are in the bone's parent
    // space, so the offset goes back through the inverse, as a direction without translation.
    const RootMotionSample rm = clip.SampleRootMotion(t);
    const Matrix4x4& toRoot = clip.rootMotionParentToRoot();
    const Matrix4x4 fromRoot = toRoot.inverse();
    p -= fromRoot.MultiplyVector(rm.offset);
    const Quaternion parentRot = toRoot.rotation();
    // Read from right to left: the rotation is taken into root space, turned back by the yaw about
    // the root's vertical axis, and returned to the parent's space. With an unrotated parent only
    // the turn back remains.
    r = (Quaternion::Inverse(parentRot) * Quaternion::Euler(0, -rm.yaw, 0) * parentRot * r)
            .normalized();
}

}  // namespace

// Adds the state's clips to the bones' accumulators, which Update has cleared; during a fade it
// runs once for each of the two states, with shares that add up to 1. Position, rotation and scale
// keep separate weight sums, because a clip may key only some of them. A null motion means that
// the layer gives no root motion.
void Animator::AccumulateState(int layer, int stateIndex, float normalizedTime, float weight,
                               RootMotionSample* motion, float prevNormalizedTime) {
    if (weight <= 0) return;
    const AnimatorState& state =
        boundController_->layers()[size_t(layer)].states[size_t(stateIndex)];
    float* w = blendScratch_.data();
    BlendWeights(state, w);
    for (size_t m = 0; m < state.motions.size(); ++m) {
        // A motion with blend weight 0.75 in a state fading in at 0.4 counts 0.3.
        const float mw = w[m] * weight;
        const AnimationClip* clip = state.motions[m].clip.get();
        if (mw <= 0 || !clip) continue;
        // The motions of a blend share one normalised time, so a walk and a run of different
        // lengths stay at the same point of their cycle.
        const float t = ClipTime(normalizedTime, state.loop, clip->length());
        const std::vector<int>& map = clipBones_[size_t(state.motions[m].clipIndex)];
        // Travel is taken out of the bone only where the object will carry it: on the base layer
        // and with applyRootMotion set. Otherwise the bone keeps moving as keyed.
        const bool pinRoot = applyRootMotion && layer == 0 && clip->hasRootMotion();
        for (size_t c = 0; c < map.size(); ++c) {
            if (map[c] < 0) continue;
            Bone& b = bones_[size_t(map[c])];
            const BoneCurves& curves = clip->curves()[c];
            // SampleBone leaves channels without keys at these rest values. They are not
            // accumulated below, and Update fills in their missing share.
            Vector3 p = b.restPosition, s = b.restScale;
            Quaternion r = b.restRotation;
            clip->SampleBone(int(c), t, p, r, s);
            if (pinRoot && int(c) == clip->rootMotionCurve()) PinRoot(*clip, t, p, r);
            if (!curves.position.empty()) {
                b.position += p * mw;
                b.positionWeight += mw;
            }
            if (!curves.rotation.empty()) {
                // Quaternions q and -q are the same turn: add them all on the same side.
                if (Quaternion::Dot(r, b.restRotation) < 0) r = -r;
                // A plain weighted sum, not yet a unit quaternion; Update adds the missing share
                // and normalises it.
                b.rotation = Quaternion(b.rotation.x + r.x * mw, b.rotation.y + r.y * mw,
                                        b.rotation.z + r.z * mw, b.rotation.w + r.w * mw);
                b.rotationWeight += mw;
            }
            if (!curves.scale.empty()) {
                b.scale += s * mw;
                b.scaleWeight += mw;
            }
        }
        // Measured even with applyRootMotion off, so that the velocities are still reported to
        // code that moves the character itself.
        if (motion && clip->hasRootMotion()) {
            const RootMotionSample d =
                RootDelta(*clip, prevNormalizedTime, normalizedTime, state.loop);
            motion->offset += d.offset * mw;
            motion->yaw += d.yaw * mw;
        }
    }
}

// Finds the one motion that carries the full weight of 1, or returns -1 when the accumulators are
// needed. A blend qualifies while its parameter lies at or beyond an end, or exactly on a
// threshold.
int Animator::SoleMotion(const AnimatorState& state) const {
    if (state.motions.size() == 1) return state.motions[0].clip ? 0 : -1;
    float* w = const_cast<float*>(blendScratch_.data());
    BlendWeights(state, w);
    int sole = -1;
    for (size_t m = 0; m < state.motions.size(); ++m) {
        // The blend's own test for a motion that adds nothing (a NaN weight is not one).
        if (w[m] <= 0 || !state.motions[m].clip) continue;
        if (sole >= 0 || w[m] != 1) return -1;
        sole = int(m);
    }
    return sole;
}

// The fast route of the base layer, writing straight to the transforms. It walks the bones, not
// the curves, so that bones this clip does not animate return to their rest pose instead of
// keeping what an earlier clip left. A change to the arithmetic in AccumulateState or Update has
// to be made here as well.
void Animator::PoseSoleClip(const AnimatorState& state, int motionIndex, const LayerRun& run,
                            RootMotionSample& motion) {
    // The numbers AccumulateState and the blend below give a base layer at weight 1, without the
    // round trip through the accumulators: a sum starts from +0 (so a -0 comes out +0), a weight
    // of 1 multiplies and divides by nothing, and the rest pose has no share.
    const AnimatorMotion& am = state.motions[size_t(motionIndex)];
    const AnimationClip& clip = *am.clip;
    const float t = ClipTime(run.time, state.loop, clip.length());
    const size_t boneCount = bones_.size();
    const int* curveOfBone = boneCurves_.data() + size_t(am.clipIndex) * boneCount;
    const bool pinRoot = applyRootMotion && clip.hasRootMotion();
    const Vector3 zero = Vector3::zero();
    // Posing changes transforms only, never the list: its start is read once, not after each
    // bone set.
    Bone* const bones = bones_.data();
    for (size_t i = 0; i < boneCount; ++i) {
        Bone& b = bones[i];
        Transform* tr = b.transform.get();
        // The table may outlive a bone's transform, so each one is checked before use.
        if (!tr) continue;
        const int c = curveOfBone[i];
        // The clip does not animate this bone, so it belongs at rest. Once settled, a bone that
        // nothing else moves costs one comparison per frame.
        if (c < 0) {
            // Not set anew since it was last seen settled: it still is.
            if (tr->localVersion() == b.settledVersion) continue;
            // SetLocalPose's own test for a pose already there, with the rotation normalised
            // once at binding.
            auto same = [](const auto& x, const auto& y) {
                // Bits are compared, not values: +0 and -0 count as different, and a NaN equals
                // itself.
                return std::memcmp(&x, &y, sizeof x) == 0;
            };
            if (!same(tr->localPosition(), b.settledPosition) ||
                !same(tr->localRotation(), b.restRotationUnit) ||
                !same(tr->localScale(), b.settledScale))
                tr->SetLocalPose(b.settledPosition, b.restRotation, b.settledScale);
            // Read after the pose may have been set, so that the number stands for the settled
            // pose. Taken earlier, it would be out of date as soon as SetLocalPose changed it.
            b.settledVersion = tr->localVersion();
            continue;
        }
        const BoneCurves& curves = clip.curves()[size_t(c)];
        Vector3 p = b.restPosition, s = b.restScale;
        Quaternion r = b.restRotation;
        clip.SampleBone(c, t, p, r, s);
        if (pinRoot && c == clip.rootMotionCurve()) PinRoot(clip, t, p, r);
        Quaternion pose = b.restRotation;
        if (!curves.rotation.empty()) {
            if (Quaternion::Dot(r, b.restRotation) < 0) r = -r;
            const Quaternion sum(0.0f + r.x, 0.0f + r.y, 0.0f + r.z, 0.0f + r.w);
            if (b.restFinite) {
                // The rest pose's share is a signed zero, and adding one to a sum that starts
                // from +0 changes no bit.
                pose = sum.normalized();
            } else {
                // The same steps as in Update with a rest share of 0. They are carried out in full
                // because a component that is not finite turns the sum into NaN even at that
                // share.
                Quaternion below = b.restRotation;
                if (Quaternion::Dot(below, sum) < 0) below = -below;
                pose = Quaternion(sum.x + below.x * 0.0f, sum.y + below.y * 0.0f,
                                  sum.z + below.z * 0.0f, sum.w + below.w * 0.0f)
                           .normalized();
            }
        }
        tr->SetLocalPose(curves.position.empty() ? b.settledPosition : zero + p, pose,
                         curves.scale.empty() ? b.settledScale : zero + s);
    }
    if (clip.hasRootMotion()) {
        const RootMotionSample d = RootDelta(clip, run.prevTime, run.time, state.loop);
        motion.offset += d.offset * 1.0f;
        motion.yaw += d.yaw * 1.0f;
    }
}

// Expects finished poses in the accumulators, not weighted sums. It runs once per layer, before
// the next layer reads the transforms as the pose below it.
void Animator::ApplyPose() {
    for (Bone& b : bones_) {
        Transform* t = b.transform.get();
        if (!t) continue;
        t->SetLocalPose(b.position, b.rotation, b.scale);
    }
}

void Animator::Update(float dt) {
    if (!EnsureBound()) {
        velocity_ = angularVelocity_ = Vector3::zero();
        return;
    }
    dt *= speed;
    // A speed set in code to something huge or NaN would poison every layer's time for good.
    if (!std::isfinite(dt)) dt = 0;
    // All layers advance before any is posed. One with weight 0 advances too, so its states and
    // transitions are up to date when its weight is raised.
    for (size_t l = 0; l < layers_.size(); ++l) AdvanceLayer(int(l), dt);

    RootMotionSample motion;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        if (l > 0 && run.weight <= 0) continue;
        if (l == 0 && run.next < 0) {
            // Most characters play one clip on the base layer, fading nowhere: sampled straight
            // into the pose.
            const AnimatorState& state = boundController_->layers()[0].states[size_t(run.current)];
            if (const int m = SoleMotion(state); m >= 0) {
                PoseSoleClip(state, m, run, motion);
                continue;
            }
        }
        // The layer's own pose, accumulated from nothing.
        for (Bone& b : bones_) {
            b.position = b.scale = Vector3::zero();
            // All zeros rather than the identity, because this is the start of a sum; the identity
            // would pull each result towards no rotation.
            b.rotation = Quaternion(0, 0, 0, 0);
            b.positionWeight = b.rotationWeight = b.scaleWeight = 0;
        }
        float fade = 0;
        // 0.1 s into a fade of 0.4 s this is 0.25, so the current state counts 0.75. The check on
        // the duration avoids a division by zero.
        if (run.next >= 0)
            fade = run.fadeDuration > 0 ? Mathf::Clamp01(run.fadeElapsed / run.fadeDuration) : 1;
        RootMotionSample* rm = l == 0 ? &motion : nullptr;
        AccumulateState(int(l), run.current, run.time, 1 - fade, rm, run.prevTime);
        if (run.next >= 0) {
            // The destination's time before this step, for its share of the root motion.
            const AnimatorState& ns = boundController_->layers()[l].states[size_t(run.next)];
            // No previous time is stored for the destination, so the step is undone with the same
            // rate AdvanceLayer used. In the step where a transition starts a fade its share is
            // still 0, and the time it has not yet run adds nothing.
            const float rate =
                ns.motions.empty() ? ns.speed : ns.speed / std::max(StateLength(ns), 1e-4f);
            const float prevNext = run.nextTime - dt * rate;
            AccumulateState(int(l), run.next, run.nextTime, fade, rm, prevNext);
        }
        for (size_t i = 0; i < bones_.size(); ++i) {
            Bone& b = bones_[i];
            Transform* t = b.transform.get();
            if (!t) continue;
            // Missing shares fall back on the rest pose (base layer) or what lies below (upper).
            const Vector3 belowP = l == 0 ? b.restPosition : t->localPosition();
            const Quaternion belowR = l == 0 ? b.restRotation : t->localRotation();
            const Vector3 belowS = l == 0 ? b.restScale : t->localScale();
            auto mix = [](const Vector3& acc, float w, const Vector3& below) {
                // A weight sum below 1 is filled up from the pose below: at 0.4, that pose adds
                // 0.6 of itself. From 1 upward, dividing takes out any rounding excess.
                return w >= 1 ? acc / w : acc + below * (1 - w);
            };
            Vector3 p = mix(b.position, b.positionWeight, belowP);
            Vector3 s = mix(b.scale, b.scaleWeight, belowS);
            Quaternion r = belowR;
            // Without rotation keys the rotation below is kept as it is.
            if (b.rotationWeight > 0) {
                Quaternion below = belowR;
                // Without this, two nearly equal turns stored with opposite signs would cancel out
                // in the sum.
                if (Quaternion::Dot(below, b.rotation) < 0) below = -below;
                const float rest = std::max(0.0f, 1 - b.rotationWeight);
                // Normalising takes out the total weight, so no division is needed as for
                // positions.
                r = Quaternion(b.rotation.x + below.x * rest, b.rotation.y + below.y * rest,
                               b.rotation.z + below.z * rest, b.rotation.w + below.w * rest)
                        .normalized();
            }
            if (l > 0) {
                // An upper layer only overrides the bones its current clips animate.
                const float lw = run.weight;
                // For a fully keyed channel a layer weight of 0.5 goes halfway from the pose below
                // to the layer's own. A channel without keys gets 0 and stays as it was.
                const float pw = lw * std::min(1.0f, b.positionWeight);
                const float rw = lw * std::min(1.0f, b.rotationWeight);
                const float sw = lw * std::min(1.0f, b.scaleWeight);
                p = Vector3::LerpUnclamped(belowP, p, pw);
                s = Vector3::LerpUnclamped(belowS, s, sw);
                r = Quaternion::Slerp(belowR, r, rw);
            }
            // The accumulators now hold the finished local pose, which ApplyPose writes out.
            b.position = p;
            b.rotation = r;
            b.scale = s;
        }
        ApplyPose();
    }

    // Cleared each frame, so a step without time or motion reports standing still and not the last
    // movement.
    velocity_ = angularVelocity_ = Vector3::zero();
    if (dt > 0 && (motion.offset.sqrMagnitude() > 0 || motion.yaw != 0)) {
        // The motion is in the animated root's space; it moves the Animator's object.
        Transform& self = *transform();
        const Transform* root = avatarRoot_ ? avatarRoot_.get() : &self;
        const Vector3 worldDelta = root->TransformVector(motion.offset);
        velocity_ = worldDelta / dt;
        // Degrees per step become radians per second about the root's up axis: 3 degrees in 0.02 s
        // is 150 degrees, or about 2.62 radians, per second.
        angularVelocity_ = root->up() * (motion.yaw * Mathf::Deg2Rad / dt);
        if (applyRootMotion) {
            // Gives the object the travel and turn that PinRoot took out of the bone. The turn is
            // multiplied on the right, so it is about the object's own vertical axis.
            self.SetPosition(self.position() + worldDelta);
            self.SetRotation(self.rotation() * Quaternion::Euler(0, motion.yaw, 0));
        }
    }
}

}  // namespace engine
