/*
 * Turns a JSON description of an animator controller into the in-memory graph the Animator plays.
 * Load checks that the file opens and hands the parsed document to FromJson, which reads
 * parameters first, then each layer's states, then its transitions, because each stage refers to
 * earlier ones by index. Names are resolved to indices here once, and those indices are positions
 * in the lists, so the lists must not be reordered afterwards. Every problem found ends the read
 * through one shared error context that knows the current place in the document, and the
 * half-built controller is dropped.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/ModelAsset.h"
#include "engine/core/Engine.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/SerializeContext.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Scope = SerializeContext::Scope;

// Reads the document while keeping track of where it is, so that every error names its place.
class ControllerReader {
public:
    explicit ControllerReader(const std::string& file) : ctx_(file) {}

    // FromJson opens its scopes on this same context, so an error raised inside a helper is
    // prefixed with wherever the caller currently stands.
    SerializeContext& ctx() { return ctx_; }

    // Call this before reading an object's fields: it refuses values that are not objects, and
    // misspelt keys that the optional reads below would otherwise skip in silence, leaving the
    // fallback in force.
    void CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const char* what) {
        if (!obj.is_object()) ctx_.FailExpected(what, obj);
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&](const char* k) { return it.key() == k; })) {
                // The list of accepted keys is put together only once a key has failed, and the
                // scope opened on that key makes the error point at it and not at the enclosing
                // object.
                std::string list;
                for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
                Scope s(ctx_, it.key());
                ctx_.Fail("unknown key \"" + it.key() + "\" in " + what + " (expected " + list +
                          ")");
            }
        }
    }

    // An absent key gives the fallback or, when required, an error; a key that is present must
    // hold a non-empty string even if it is optional. The fallback is returned unchecked, so a
    // caller can receive an empty string for an absent key.
    std::string String(const json& obj, const char* key, bool required,
                       const std::string& fallback = {}) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) ctx_.Fail(std::string("missing \"") + key + "\"");
            return fallback;
        }
        // Opened only after the missing-key check: a missing key is reported at the object that
        // lacks it, a bad value at the key itself.
        Scope s(ctx_, key);
        if (!it->is_string() || it->get<std::string>().empty())
            ctx_.FailExpected("a non-empty string", *it);
        return it->get<std::string>();
    }

    // Only an absent key takes the fallback. A present value goes through the float codec, which
    // reports a bad one in the scope of its key.
    float Number(const json& obj, const char* key, float fallback) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        Scope s(ctx_, key);
        float v = 0;
        ValueCodec<float>::Read(v, *it, ctx_);
        return v;
    }

    bool Bool(const json& obj, const char* key, bool fallback) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        Scope s(ctx_, key);
        // Strict on type: a number or a string such as "true" is refused, not converted.
        if (!it->is_boolean()) ctx_.FailExpected("true or false", *it);
        return it->get<bool>();
    }

    // Returns a reference into `obj`, or to a shared empty array when an optional key is absent,
    // so callers can loop without testing for it. The reference is good only as long as the
    // document it came from.
    const json& Array(const json& obj, const char* key, bool required) {
        // Static because the function returns a reference, which a local array would leave
        // dangling.
        static const json empty = json::array();
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) ctx_.Fail(std::string("missing \"") + key + "\"");
            return empty;
        }
        if (!it->is_array()) {
            Scope s(ctx_, key);
            ctx_.FailExpected("an array", *it);
        }
        return *it;
    }

private:
    SerializeContext ctx_;
};

AnimatorParameterType ParseType(ControllerReader& r, const std::string& name) {
    if (name == "float") return AnimatorParameterType::Float;
    if (name == "int") return AnimatorParameterType::Int;
    if (name == "bool") return AnimatorParameterType::Bool;
    if (name == "trigger") return AnimatorParameterType::Trigger;
    // No value is returned after this call, so the function counts on Fail never coming back.
    r.ctx().Fail("unknown parameter type \"" + name + "\" (expected float, int, bool, trigger)");
}

// Gives the same spellings ParseType accepts, so messages use the words an author writes in the
// file.
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

}  // namespace

// 32-bit FNV-1a over the bytes of the name; parameters and states are looked up by this id. "a"
// gives 0xE40C292C, which as an int is -468965076, so a negative id is as valid as a positive one
// and must not be taken for "not found".
int AnimatorController::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Taken as unsigned char so that bytes above 127, as in UTF-8 names, are not sign-extended and
    // hash alike on every platform.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Linear search returning an index into `states`, or -1. FromJson refuses two states with one hash
// in a layer, so there is at most one match; the same name may still appear in different layers.
int AnimatorLayer::FindState(int nameHash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return int(i);
    return -1;
}

// The index returned is what blends and conditions store. It is unambiguous because FromJson
// refuses two parameters with the same id.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return int(i);
    return -1;
}

// Unlike states and parameters, layers are compared by their full name, so no hash is involved.
int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return int(i);
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& doc,
                                                                 const std::string& file) {
    // Held by the unique_ptr from the start, so an exception anywhere below frees what was built
    // so far.
    auto controller = std::make_unique<AnimatorController>();
    AnimatorController& c = *controller;
    ControllerReader r(file);
    SerializeContext& ctx = r.ctx();
    r.CheckKeys(doc, {"model", "parameters", "layers"}, "an animator controller");
    // Optional, because a clip may name its own model; an empty result only becomes an error when
    // a clip relies on it.
    const std::string model = r.String(doc, "model", false);

    // -- Parameters --
    {
        Scope s(ctx, "parameters");
        const json& list = r.Array(doc, "parameters", false);
        for (size_t i = 0; i < list.size(); ++i) {
            Scope item(ctx, i);
            const json& p = list[i];
            r.CheckKeys(p, {"name", "type", "default"}, "a parameter");
            AnimatorParameter param;
            param.name = r.String(p, "name", true);
            param.nameHash = StringToHash(param.name);
            {
                Scope t(ctx, "type");
                param.type = ParseType(r, r.String(p, "type", false, "float"));
            }
            // The JSON type must suit the parameter: a float takes any number (3 as well as 3.5),
            // an int only an integer (2.0 is refused), a bool only true or false. A trigger
            // accepts no default at all and falls through to the error.
            if (auto it = p.find("default"); it != p.end()) {
                Scope d(ctx, "default");
                if (param.type == AnimatorParameterType::Float && it->is_number())
                    ValueCodec<float>::Read(param.defaultFloat, *it, ctx);
                else if (param.type == AnimatorParameterType::Int && it->is_number_integer())
                    ValueCodec<int>::Read(param.defaultInt, *it, ctx);
                else if (param.type == AnimatorParameterType::Bool && it->is_boolean())
                    param.defaultBool = it->get<bool>();
                else
                    ctx.FailExpected(
                        std::string("a default for a ") + TypeName(param.type) + " parameter", *it);
            }
            // Compares ids and not names, since lookups go by id: two different names that hash
            // alike would otherwise make the later parameter unreachable.
            for (const AnimatorParameter& other : c.parameters_) {
                if (other.nameHash == param.nameHash)
                    ctx.Fail(other.name == param.name
                                 ? "the parameter \"" + param.name + "\" is declared twice"
                                 : "the parameters \"" + other.name + "\" and \"" + param.name +
                                       "\" have the same id");
            }
            c.parameters_.push_back(std::move(param));
        }
    }

    // Clips: "Name" in the controller's model, or "path/to/model.gltf#Name".
    auto clipOf = [&](const json& motion) -> AnimatorMotion {
        const std::string ref = r.String(motion, "clip", true);
        Scope s(ctx, "clip");
        std::string modelPath = model, clipName = ref;
        // Split at the first '#': "hero.gltf#Run" gives the model "hero.gltf" and the clip "Run",
        // while "Run" alone looks in the controller's model. "#Run" leaves the path empty and
        // fails below, even when the controller has a model.
        if (auto hash = ref.find('#'); hash != std::string::npos) {
            modelPath = ref.substr(0, hash);
            clipName = ref.substr(hash + 1);
        }
        if (modelPath.empty())
            ctx.Fail("the clip \"" + ref +
                     "\" names no model: give the controller a \"model\" or write "
                     "\"model.gltf#" +
                     ref + "\"");
        Engine& engine = Engine::Current();
        ModelAsset* m = nullptr;
        // A failed load is reported again from here, so the error names the place in the
        // controller that asked for the clip and keeps the model's own message as the cause.
        try {
            m = engine.assets().Load<ModelAsset>(modelPath);
        } catch (const ContentError& e) {
            ctx.Fail("the clip \"" + ref + "\" cannot be loaded: " + e.what());
        }
        AnimationClip* clip = m->FindClip(clipName);
        if (!clip) {
            std::string names;
            for (AnimationClip* k : m->clips())
                names += (names.empty() ? "\"" : ", \"") + k->name() + "\"";
            ctx.Fail("the model \"" + modelPath + "\" has no clip \"" + clipName + "\" (it has " +
                     (names.empty() ? std::string("none") : names) + ")");
        }
        AnimatorMotion out;
        out.clip = clip;
        // Clips are kept once each, because the Animator builds its bone tables per distinct clip.
        // States using Walk, Run and Walk get the indices 0, 1 and 0, and `clips_` holds two
        // entries.
        auto known = std::find(c.clips_.begin(), c.clips_.end(), Ref<AnimationClip>(clip));
        // For a new clip `known` is the end, so the difference is the old size, exactly the slot
        // the push below fills. It must be taken before that push, which can invalidate the
        // iterators.
        out.clipIndex = int(known - c.clips_.begin());
        if (known == c.clips_.end()) c.clips_.push_back(clip);
        return out;
    };
    // Resolves a blend's parameter to its index. It opens no scope of its own, so the caller must
    // already stand at the key that errors should name.
    auto floatParameter = [&](const std::string& name) {
        const int index = c.FindParameter(StringToHash(name));
        if (index < 0) ctx.Fail("no parameter \"" + name + "\" is declared");
        if (c.parameters_[size_t(index)].type != AnimatorParameterType::Float)
            ctx.Fail("a blend follows a float parameter; \"" + name + "\" is a " +
                     TypeName(c.parameters_[size_t(index)].type));
        return index;
    };

    // -- Layers --
    Scope layersScope(ctx, "layers");
    const json& layers = r.Array(doc, "layers", true);
    if (layers.empty()) ctx.Fail("a controller needs at least one layer");
    for (size_t li = 0; li < layers.size(); ++li) {
        Scope layerScope(ctx, li);
        const json& l = layers[li];
        r.CheckKeys(l, {"name", "weight", "defaultState", "states", "transitions"}, "a layer");
        AnimatorLayer layer;
        layer.name = r.String(l, "name", false, "Layer " + std::to_string(li));
        // The base layer is the character's whole pose: it always counts fully.
        layer.weight = li == 0 ? 1.0f : r.Number(l, "weight", 1.0f);
        {
            Scope statesScope(ctx, "states");
            const json& states = r.Array(l, "states", true);
            if (states.empty()) ctx.Fail("a layer needs at least one state");
            for (size_t si = 0; si < states.size(); ++si) {
                Scope stateScope(ctx, si);
                const json& st = states[si];
                r.CheckKeys(st, {"name", "clip", "blend", "speed", "loop"}, "a state");
                AnimatorState state;
                state.name = r.String(st, "name", true);
                state.nameHash = StringToHash(state.name);
                state.speed = r.Number(st, "speed", 1.0f);
                // Having neither is allowed: the state then has no motions, and the code below
                // must not assume there is a first one.
                if (st.contains("clip") && st.contains("blend"))
                    ctx.Fail("a state has a \"clip\" or a \"blend\", not both");
                if (st.contains("clip")) {
                    state.motions.push_back(clipOf(st));
                } else if (st.contains("blend")) {
                    Scope b(ctx, "blend");
                    const json& blend = st["blend"];
                    r.CheckKeys(blend, {"parameter", "motions"}, "a blend");
                    {
                        const std::string param = r.String(blend, "parameter", true);
                        Scope p(ctx, "parameter");
                        state.blendParameter = floatParameter(param);
                    }
                    Scope ms(ctx, "motions");
                    const json& motions = r.Array(blend, "motions", true);
                    if (motions.empty()) ctx.Fail("a blend needs at least one motion");
                    for (size_t mi = 0; mi < motions.size(); ++mi) {
                        Scope m(ctx, mi);
                        r.CheckKeys(motions[mi], {"clip", "threshold"}, "a blend motion");
                        AnimatorMotion motion = clipOf(motions[mi]);
                        // An omitted threshold is the motion's position in the list. With 0, none
                        // and 3 the thresholds become 0, 1 and 3; with 5 first and none second,
                        // the second becomes 1 and is refused as not ascending.
                        motion.threshold = r.Number(motions[mi], "threshold", float(mi));
                        // Equal thresholds are refused too, so neighbouring motions never share a
                        // point on the blend axis.
                        if (!state.motions.empty() &&
                            motion.threshold <= state.motions.back().threshold)
                            ctx.Fail("blend thresholds must ascend");
                        state.motions.push_back(std::move(motion));
                    }
                }
                // Read after the motions because the fallback comes from the first clip's own
                // looping flag; a state without motions loops. The empty test comes first to keep
                // front() off an empty list.
                state.loop = r.Bool(
                    st, "loop", state.motions.empty() || state.motions.front().clip->isLooping());
                // Checked before the state is added, otherwise it would find itself.
                if (layer.FindState(state.nameHash) >= 0)
                    ctx.Fail("the state \"" + state.name + "\" appears twice in the layer");
                layer.states.push_back(std::move(state));
            }
        }
        // Usable only once the states above are all read, which is why default state and
        // transitions come after them: a transition may then lead to a state declared later in the
        // list.
        auto stateIndex = [&](const std::string& name) {
            const int index = layer.FindState(StringToHash(name));
            if (index < 0) {
                std::string names;
                for (const AnimatorState& s : layer.states)
                    names += (names.empty() ? "\"" : ", \"") + s.name + "\"";
                ctx.Fail("the layer \"" + layer.name + "\" has no state \"" + name + "\" (it has " +
                         names + ")");
            }
            return index;
        };
        if (l.contains("defaultState")) {
            const std::string name = r.String(l, "defaultState", true);
            Scope d(ctx, "defaultState");
            layer.defaultState = stateIndex(name);
        }
        {
            Scope ts(ctx, "transitions");
            const json& transitions = r.Array(l, "transitions", false);
            // Kept apart so that any-state transitions end up in front, with file order preserved
            // inside each group. Idle-to-A, any-to-B, Run-to-C, any-to-D is stored as B, D, A, C.
            std::vector<AnimatorTransition> fromAny, fromState;
            for (size_t ti = 0; ti < transitions.size(); ++ti) {
                Scope t(ctx, ti);
                const json& tr = transitions[ti];
                r.CheckKeys(tr,
                            {"from", "to", "conditions", "exitTime", "duration", "offset",
                             "canTransitionToSelf"},
                            "a transition");
                AnimatorTransition out;
                // Left out, `from` keeps its initial value; a negative one means any state in the
                // split below.
                if (tr.contains("from")) {
                    const std::string from = r.String(tr, "from", true);
                    Scope f(ctx, "from");
                    out.from = stateIndex(from);
                }
                {
                    const std::string to = r.String(tr, "to", true);
                    Scope f(ctx, "to");
                    out.to = stateIndex(to);
                }
                // Recorded separately from the number, because an exit time of 0 written in the
                // file is different from having none.
                out.hasExitTime = tr.contains("exitTime");
                out.exitTime = r.Number(tr, "exitTime", 0);
                // A negative duration is raised to 0 rather than refused.
                out.duration = std::max(0.0f, r.Number(tr, "duration", 0));
                out.offset = r.Number(tr, "offset", 0);
                out.canTransitionToSelf = r.Bool(tr, "canTransitionToSelf", false);
                const json& conditions = r.Array(tr, "conditions", false);
                for (size_t ci = 0; ci < conditions.size(); ++ci) {
                    Scope cs(ctx, "conditions");
                    Scope cscope(ctx, ci);
                    const json& co = conditions[ci];
                    r.CheckKeys(co, {"parameter", "mode", "threshold"}, "a condition");
                    const std::string param = r.String(co, "parameter", true);
                    AnimatorCondition cond;
                    {
                        Scope p(ctx, "parameter");
                        cond.parameter = c.FindParameter(StringToHash(param));
                        if (cond.parameter < 0)
                            ctx.Fail("no parameter \"" + param + "\" is declared");
                    }
                    // The index was checked just above, so it is valid here; the type decides both
                    // the default mode and which modes are accepted.
                    const AnimatorParameterType type = c.parameters_[size_t(cond.parameter)].type;
                    const bool flag = type == AnimatorParameterType::Bool ||
                                      type == AnimatorParameterType::Trigger;
                    // A condition that gives only a parameter reads as "if" for a bool or trigger,
                    // and as "greater" with threshold 0 for a float or int.
                    const std::string mode = r.String(co, "mode", false, flag ? "if" : "greater");
                    Scope m(ctx, "mode");
                    if (mode == "if")
                        cond.mode = AnimatorConditionMode::If;
                    else if (mode == "ifNot")
                        cond.mode = AnimatorConditionMode::IfNot;
                    else if (mode == "greater")
                        cond.mode = AnimatorConditionMode::Greater;
                    else if (mode == "less")
                        cond.mode = AnimatorConditionMode::Less;
                    else if (mode == "equals")
                        cond.mode = AnimatorConditionMode::Equals;
                    else if (mode == "notEquals")
                        cond.mode = AnimatorConditionMode::NotEquals;
                    else
                        ctx.Fail("unknown condition mode \"" + mode +
                                 "\" (expected if, ifNot, greater, less, equals, notEquals)");
                    const bool flagMode = cond.mode == AnimatorConditionMode::If ||
                                          cond.mode == AnimatorConditionMode::IfNot;
                    // Flags take only "if" and "ifNot", numbers only the four comparisons:
                    // "greater" on a bool and "if" on an int both fail. A trigger is narrower
                    // still and takes only "if".
                    if (flagMode != flag || (type == AnimatorParameterType::Trigger &&
                                             cond.mode == AnimatorConditionMode::IfNot))
                        ctx.Fail("the mode \"" + mode + "\" does not apply to the " +
                                 TypeName(type) + " parameter \"" + param + "\"");
                    cond.threshold = r.Number(co, "threshold", 0);
                    out.conditions.push_back(cond);
                }
                // Without either there would be nothing for the transition to wait for.
                if (out.conditions.empty() && !out.hasExitTime)
                    ctx.Fail("a transition needs conditions, an exit time, or both");
                (out.from < 0 ? fromAny : fromState).push_back(std::move(out));
            }
            // From here the order is final, which the index lists built next depend on.
            layer.transitions = std::move(fromAny);
            for (auto& t : fromState) layer.transitions.push_back(std::move(t));
        }
        // Works out for each state which transitions can leave it, in the order they are to be
        // tried, so that playing need not filter the whole list.
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const int state = int(si);
            for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
                const AnimatorTransition& t = layer.transitions[ti];
                // A transition with a source belongs to that state alone, and canTransitionToSelf
                // plays no part. An any-state one belongs to every state but its own target,
                // unless it may re-enter. With Idle and Run, and any-to-Run before Idle-to-Run,
                // Idle gets 0 and 1 while Run gets none.
                if (t.from >= 0 ? t.from == state : t.to != state || t.canTransitionToSelf)
                    layer.states[si].transitionsTried.push_back(int(ti));
            }
        }
        // Default names count as well: an unnamed second layer is "Layer 1" and clashes with a
        // first layer given that name.
        if (c.FindLayer(layer.name) >= 0) ctx.Fail("two layers are named \"" + layer.name + "\"");
        c.layers_.push_back(std::move(layer));
    }
    return controller;
}

// `file` is where the bytes are on disk; `assetPath` is used only to name the asset in errors.
std::unique_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                             const std::string& assetPath) {
    // Read here rather than through the scene loader's reader, so errors name the content path.
    std::ifstream in(file, std::ios::binary);
    // Opened only to find out whether the file can be read; the content itself is read by
    // ContentJson below.
    if (!in) throw ContentError(assetPath, "", "the file cannot be read");
    in.close();
    return FromJson(ContentJson::Read(file, assetPath), assetPath);
}

}  // namespace engine
