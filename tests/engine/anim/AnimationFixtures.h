/*
 * Builds a throwaway content folder with a generated glTF model and an animator controller, then
 * starts an engine that reads from it. WriteRig assembles the model through GltfTestFile, and
 * RigController supplies the controller as JSON that points at that model. The AnimationTest
 * fixture writes both files before it creates the engine. Tests then load them by content-relative
 * path, usually through a character instanced from the model with an Animator on its root.
 */
#pragma once
// A tiny rig in a scratch content folder, and an engine on it, for the model and animator tests.
//
// The rig, in glTF's own (right-handed) numbers:
//   Armature
//   ├── Hips  (0, 1, 0)
//   │   └── Spine  (0.25, 0.5, 0)
//   └── Body  (a skinned triangle on Hips and Spine)
// Clips: "Walk" (Hips walks 2 units forward (+z) in 1 s, Spine turns 90° about +y), "Idle" (still),
// "Lean" (Spine held at 90°), "Turn" (Hips turns 90° in 1 s), "Stab" (0.5 s, step keys, no loop).

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ModelAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/platform/Log.h"
#include "tests/engine/anim/GltfTestFile.h"
#include "tests/support/TempFolder.h"

namespace anim_test {

// Sine and cosine of 45°. A quaternion stores the half angle, so (0, kS45, 0, kS45) in x, y, z, w
// order is a 90° turn about +y.
inline constexpr float kS45 = 0.70710678f;

inline void WriteRig(const std::filesystem::path& file) {
    GltfTestFile g;
    const int pos = g.Floats({0, 0, 0, 1, 0, 0, 0, 1, 1}, "VEC3");
    const int nrm = g.Floats({1, 0, 0, 1, 0, 0, 1, 0, 0}, "VEC3");
    // Four joint slots per vertex. The numbers are positions in the skin's joint list, not node
    // indices, so 1 means Spine (node 2) and 0 means Hips (node 1).
    const int joints = g.UShorts({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    // The second vertex's weights add up to 1.2, so the loader has to normalise them: 0.6 / 1.2 =
    // 0.5 for Spine and for Hips.
    const int weights = g.Floats({1, 0, 0, 0, 0.6f, 0.6f, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int indices = g.UShorts({0, 1, 2}, "SCALAR");
    // Column-major inverse bind matrices: the joints' world positions moved back to the origin.
    const int ibm = g.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,      -1,    0, 1,  //
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.25f, -1.5f, 0, 1},
                             "MAT4");
    // Key times shared by the one-second clips. The values at the same positions in the output
    // accessors belong to these times.
    const int t01 = g.Floats({0, 1}, "SCALAR");
    const int hipsWalk = g.Floats({0, 1, 0, 0, 1, 2}, "VEC3");
    const int hipsStill = g.Floats({0, 1, 0, 0, 1, 0}, "VEC3");
    const int turn90 = g.Floats({0, 0, 0, 1, 0, kS45, 0, kS45}, "VEC4");
    const int held90 = g.Floats({0, kS45, 0, kS45, 0, kS45, 0, kS45}, "VEC4");
    const int still = g.Floats({0, 0, 0, 1, 0, 0, 0, 1}, "VEC4");
    // With step interpolation the spine stays at 0° until the key at 0.25 s and then jumps to 90°.
    // The third key repeats that value and only stretches the clip to 0.5 s.
    const int tStab = g.Floats({0, 0.25f, 0.5f}, "SCALAR");
    const int stab = g.Floats({0, 0, 0, 1, 0, kS45, 0, kS45, 0, kS45, 0, kS45}, "VEC4");

    // Nodes are numbered in the order of these calls: Armature 0, Hips 1, Spine 2, Body 3. The
    // child lists, the skin's joints and the animation channels below use those numbers, so a node
    // inserted here shifts them.
    g.Node({{"name", "Armature"}, {"children", {1, 3}}});
    g.Node({{"name", "Hips"}, {"translation", {0, 1, 0}}, {"children", {2}}});
    g.Node({{"name", "Spine"}, {"translation", {0.25, 0.5, 0}}});
    g.Node({{"name", "Body"}, {"mesh", 0}, {"skin", 0}});
    g.SceneRoots({0});
    // A reference into the file being built, so the sections added through it are part of what
    // Write puts on disk.
    auto& d = g.doc();
    d["meshes"] = {
        {{"name", "BodyMesh"},
         {"primitives",
          {{{"attributes",
             {{"POSITION", pos}, {"NORMAL", nrm}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
            {"indices", indices},
            {"material", 0}}}}}};
    d["materials"] = {
        {{"name", "Suit"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}};
    d["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibm}}};
    // The two numbers are accessor indices: key times in, key values out.
    auto sampler = [](int in, int out, const char* interp = "LINEAR") {
        return nlohmann::json{{"input", in}, {"output", out}, {"interpolation", interp}};
    };
    // The sampler number counts within the same animation, so it restarts at 0 for each clip,
    // while the node number refers to the whole file.
    auto channel = [](int s, int node, const char* path) {
        return nlohmann::json{{"sampler", s}, {"target", {{"node", node}, {"path", path}}}};
    };
    // Tests compare the clip names in this order, and one expected error message lists them
    // starting with Walk and Idle.
    d["animations"] = {
        {{"name", "Walk"},
         {"samplers", {sampler(t01, hipsWalk), sampler(t01, turn90)}},
         {"channels", {channel(0, 1, "translation"), channel(1, 2, "rotation")}}},
        {{"name", "Idle"},
         {"samplers", {sampler(t01, hipsStill), sampler(t01, still)}},
         {"channels", {channel(0, 1, "translation"), channel(1, 2, "rotation")}}},
        {{"name", "Lean"},
         {"samplers", {sampler(t01, held90)}},
         {"channels", {channel(0, 2, "rotation")}}},
        {{"name", "Turn"},
         {"samplers", {sampler(t01, turn90)}},
         {"channels", {channel(0, 1, "rotation")}}},
        {{"name", "Stab"},
         {"extras", {{"loop", false}}},
         {"samplers", {sampler(tStab, stab, "STEP")}},
         {"channels", {channel(0, 2, "rotation")}}},
    };
    std::filesystem::create_directories(file.parent_path());
    g.Write(file);
}

/// The test controller: a base layer with clip states, a blend and transitions of every kind, and
/// an upper layer that is empty until it plays "Surprised".
inline nlohmann::json RigController() {
    // Tests address entries by position, for example state 3 for WalkTree and transition 1 for the
    // way back from Stab, and they expect errors at those JSON paths. Add new entries at the end
    // of a list, or update the paths. A fifth parameter would also move the "/parameters/4" case.
    return nlohmann::json::parse(R"({
      "model": "models/Rig.gltf",
      "parameters": [{"name": "Velocity", "type": "float"},
                     {"name": "Attack", "type": "trigger"},
                     {"name": "Working", "type": "bool"},
                     {"name": "Mood", "type": "int", "default": 2}],
      "layers": [{
        "name": "Base", "defaultState": "Idle",
        "states": [
          {"name": "Idle", "clip": "Idle"},
          {"name": "Walk", "clip": "Walk"},
          {"name": "Turn", "clip": "Turn"},
          {"name": "WalkTree", "blend": {"parameter": "Velocity",
              "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Lean", "threshold": 1}]}},
          {"name": "Stab", "clip": "Stab"},
          {"name": "Work", "clip": "Lean"}],
        "transitions": [
          {"to": "Stab", "conditions": [{"parameter": "Attack", "mode": "if"}]},
          {"from": "Stab", "to": "Idle", "exitTime": 1},
          {"from": "Idle", "to": "Work", "duration": 0.5,
           "conditions": [{"parameter": "Working", "mode": "if"}]}]
      }, {
        "name": "Upper", "defaultState": "Empty",
        "states": [{"name": "Empty"}, {"name": "Surprised", "clip": "Lean"}]
      }]
    })");
}

// GoogleTest constructs a new fixture for each test, so a test may overwrite content files or
// destroy objects without affecting the next one.
class AnimationTest : public ::testing::Test {
protected:
    // The animation module is registered and both content files are on disk before the engine
    // starts on the folder.
    AnimationTest() {
        engine::Log::SetEcho(false);
        engine::RegisterAnimationModule();
        WriteRig(content_.path() / "models/Rig.gltf");
        WriteJson("anims/Rig.controller.json", RigController());
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = content_.path()});
    }
    ~AnimationTest() override {
        // Shuts the engine down while the log echo is still off and the content folder still
        // exists. Left to the member destructors, this would happen after the echo is back on.
        engine_.reset();
        engine::Log::SetEcho(true);
    }

    void WriteJson(const std::string& relative, const nlohmann::json& doc) {
        const auto file = content_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        engine::test::WriteBytes(file, doc.dump(2));
    }

    // The engine's asset store keeps the model, so the reference is good only while engine_ lives.
    engine::ModelAsset& Model() {
        return *engine_->assets().Load<engine::ModelAsset>("models/Rig.gltf");
    }
    engine::AnimatorController& Controller() {
        return *engine_->assets().Load<engine::AnimatorController>("anims/Rig.controller.json");
    }
    /// A copy of the rig in the scene with an Animator on its root.
    engine::Animator& Character() {
        engine::GameObject* go = engine::Instantiate(Model());
        auto* animator = go->AddComponent<engine::Animator>();
        animator->controller = &Controller();
        return *animator;
    }
    // The path starts below the Animator's own object, which is the instanced model root, so it
    // begins with "Armature".
    static engine::Transform& Bone(engine::Animator& a, const char* path) {
        engine::Transform* t = a.transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }

    // Declared before engine_ so that it is destroyed after it.
    engine::test::TempFolder content_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace anim_test
