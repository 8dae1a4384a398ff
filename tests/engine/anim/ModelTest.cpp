// Importing glTF models: skin, meshes and clips in the engine's space, clip sampling, the template
// and the renderer hook, broken files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/anim/GltfLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/anim/AnimationFixtures.h"

namespace anim_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Expected values are in engine space, where x has the opposite sign to glTF's x while y and z
// carry over. Nodes, vertices, normals and bind poses are checked separately, so a mirror dropped
// from one of them fails on its own line.
TEST_F(AnimationTest, GltfLoadsSkinMeshAndClipsInEngineSpace) {
    engine::ModelAsset& model = Model();
    EXPECT_EQ(model.name(), "Rig");
    // Sizes use ASSERT because the lines after them index into the vector; carrying on with a
    // short one would read outside it.
    ASSERT_EQ(model.nodes().size(), 4u);
    EXPECT_EQ(model.nodes()[2].path, "Armature/Hips/Spine");
    EXPECT_EQ(model.nodes()[2].position, Vector3(-0.25f, 0.5f, 0));  // x mirrored

    ASSERT_EQ(model.skins().size(), 1u);
    const engine::ModelSkin& skin = model.skins()[0];
    // Joints are indices into nodes(): 1 is Hips and 2 is Spine. Their order matters, as bone
    // weights, bind poses and the renderer's bone ids all follow it.
    EXPECT_EQ(skin.joints, (std::vector<int>{1, 2}));
    EXPECT_EQ(skin.rootBone, 1);  // the topmost joint: Hips

    ASSERT_EQ(model.meshes().size(), 1u);
    const engine::Mesh& mesh = *model.meshes()[0];
    EXPECT_EQ(mesh.name(), "BodyMesh");
    ASSERT_EQ(mesh.vertices().size(), 3u);
    EXPECT_EQ(mesh.vertices()[1], Vector3(-1, 0, 0));
    EXPECT_EQ(mesh.vertices()[2], Vector3(0, 1, 1));
    EXPECT_EQ(mesh.normals()[0], Vector3(-1, 0, 0));
    // Mirroring turns the winding; the loader turns it back so front faces stay front faces.
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<std::uint32_t>{0, 2, 1}));
    ASSERT_EQ(mesh.boneWeights().size(), 3u);
    // A boneIndex counts within the skin's joint list, not within the nodes: 1 picks joints[1],
    // which is node 2, the Spine.
    EXPECT_EQ(mesh.boneWeights()[1].boneIndex[0], 1);
    EXPECT_FLOAT_EQ(mesh.boneWeights()[1].weight[0], 0.5f);  // 0.6 + 0.6 normalised
    EXPECT_FLOAT_EQ(mesh.boneWeights()[1].weight[1], 0.5f);
    ASSERT_EQ(mesh.bindposes().size(), 2u);
    // The bind pose undoes the joint's rest placement in engine space.
    const engine::Matrix4x4 spineRest = engine::Matrix4x4::Translate({-0.25f, 1.5f, 0});
    // The rest height of 1.5 is the Spine's own 0.5 plus 1 from the nodes above it. A bind pose
    // maps that point to the bone's origin, so the result must be zero.
    EXPECT_EQ(mesh.bindposes()[1].MultiplyPoint3x4(spineRest.GetPosition()), Vector3::zero());

    ASSERT_EQ(model.renderers().size(), 1u);
    const engine::ModelRenderer& r = model.renderers()[0];
    EXPECT_TRUE(r.skinned);
    // Ids are built from the node index and keep the order of skin.joints, so entry 1 here is the
    // bone that boneIndex 1 means.
    EXPECT_EQ(r.boneIds, (std::vector<std::string>{"node1", "node2"}));
    EXPECT_EQ(r.rootBoneId, "node1");
    ASSERT_EQ(r.materials.size(), 1u);
    EXPECT_EQ(r.materials[0].name, "Suit");
    EXPECT_EQ(r.materials[0].baseColor, engine::Color(1, 0, 0, 1));

    std::vector<std::string> clips;
    for (auto* c : model.clips()) clips.push_back(c->name());
    EXPECT_EQ(clips, (std::vector<std::string>{"Walk", "Idle", "Lean", "Turn", "Stab"}));
    EXPECT_FLOAT_EQ(model.GetClip("Walk").length(), 1.0f);
    EXPECT_TRUE(model.GetClip("Walk").isLooping());
    EXPECT_FALSE(model.GetClip("Stab").isLooping());
    // Meshes and clips are assets of their own under the model's path.
    EXPECT_EQ(engine_->assets().Find("models/Rig.gltf#clip/Walk"), model.FindClip("Walk"));
    EXPECT_EQ(engine_->assets().Find("models/Rig.gltf#mesh/BodyMesh"), model.meshes()[0]);
}

TEST_F(AnimationTest, ClipSampledAtATimeGivesTheBonePose) {
    const engine::AnimationClip& walk = Model().GetClip("Walk");
    const int hips = walk.FindCurves("Armature/Hips");
    const int spine = walk.FindCurves("Armature/Hips/Spine");
    ASSERT_GE(hips, 0);
    ASSERT_GE(spine, 0);
    // SampleBone writes only the channels that have keys, so the outputs start as a usable pose
    // and are carried from one call to the next.
    Vector3 p, s = Vector3::one();
    Quaternion r;
    walk.SampleBone(hips, 0.25f, p, r, s);
    // Hips move along z at 2 units a second, so 0.25 s gives 0.5. The height of 1 stays, and z is
    // not touched by the mirror.
    EXPECT_EQ(p, Vector3(0, 1, 0.5f));
    // Half of the one-second clip gives half of the final turn. The angle between the rotations is
    // compared, with a small tolerance, because interpolation rounds.
    walk.SampleBone(spine, 0.5f, p, r, s);
    // glTF's +90° about +y turns its +z towards +x, which the mirror makes -x: -90° in the engine.
    EXPECT_LT(Quaternion::Angle(r, Quaternion::Euler(0, -45, 0)), 0.01f);
    walk.SampleBone(spine, 5.0f, p, r, s);  // past the end: the last key
    EXPECT_LT(Quaternion::Angle(r, Quaternion::Euler(0, -90, 0)), 0.01f);

    // Step keys hold until the next key.
    const engine::AnimationClip& stab = Model().GetClip("Stab");
    // The key lies at 0.25, so 0.24 must still give the value before it. The previous sample left
    // r at -90°, so identity here shows that the call really wrote it.
    stab.SampleBone(0, 0.24f, p, r, s);
    EXPECT_EQ(r, Quaternion::identity());
    stab.SampleBone(0, 0.25f, p, r, s);
    EXPECT_LT(Quaternion::Angle(r, Quaternion::Euler(0, -90, 0)), 0.01f);

    // Sampled poses are the curves' own values to the bit, before, between and after the keys.
    for (const engine::AnimationClip* clip : {&walk, &stab})
        for (int c = 0; c < int(clip->curves().size()); ++c) {
            const auto& curve = clip->curves()[size_t(c)].rotation;
            // Without rotation keys SampleBone leaves r as it was, so there would be no curve
            // value to compare with.
            if (curve.empty()) continue;
            // Steps of 0.037 fall between round key times, such as 0.999 in the one-second Walk.
            // The extra 0.1 goes past the end, where the clamp below makes the expected value the
            // one at length().
            for (float t = 0; t <= clip->length() + 0.1f; t += 0.037f) {
                clip->SampleBone(c, t, p, r, s);
                const Quaternion expected =
                    curve.Evaluate(engine::Mathf::Clamp(t, 0.0f, clip->length())).normalized();
                // Comparing bytes is stricter than comparing rotations: q and -q turn a bone the
                // same way but differ here, as do 0 and -0.
                EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0) << clip->name() << " " << t;
            }
        }
}

// The times repeat, change and go back, so a remembered result must be reused only for the same
// time and the same curves.
TEST(AnimationClipTest, ARememberedSampleFollowsTheTimeAndTheCurves) {
    // Builds one bone with position keys only, moving along z from 0 to end in one second, so z at
    // time t is end * t. Rotation and scale get no keys on purpose.
    auto curves = [](float end) {
        engine::BoneCurves c;
        c.path = "Hips";
        c.position.times = {0, 1};
        c.position.values = {Vector3::zero(), Vector3(0, 0, end)};
        return std::vector<engine::BoneCurves>{c};
    };
    engine::AnimationClip clip;
    clip.SetCurves(curves(2));
    Vector3 p, s = Vector3::one();
    // A rotation other than identity lets the check after the loop notice a sampler that resets
    // channels without keys.
    Quaternion r = Quaternion::Euler(0, 30, 0);
    const Quaternion given = r;
    for (float t : {0.5f, 0.5f, 0.25f, 0.5f}) {
        clip.SampleBone(0, t, p, r, s);
        EXPECT_EQ(p, Vector3(0, 0, 2 * t)) << t;
    }
    // Channels without keys stay as given, sampled afresh or remembered.
    EXPECT_EQ(std::memcmp(&r, &given, sizeof r), 0);
    EXPECT_EQ(s, Vector3::one());
    clip.SetCurves(curves(4));  // new curves: the same time gives their pose
    // The loop ended on this same time with z = 1. The new curves give 0.5 * 4 = 2, so a sample
    // remembered from the old ones would show up.
    clip.SampleBone(0, 0.5f, p, r, s);
    EXPECT_EQ(p, Vector3(0, 0, 2));
    // With one curve only index 0 is valid. The time is the one just sampled, so a remembered pose
    // must not bypass the index check.
    EXPECT_THROW(clip.SampleBone(1, 0.5f, p, r, s), std::out_of_range);
    EXPECT_THROW(clip.SampleBone(-1, 0.5f, p, r, s), std::out_of_range);
}

TEST_F(AnimationTest, RootMotionIsMeasuredOnTheRootBoneOnly) {
    const engine::AnimationClip& walk = Model().GetClip("Walk");
    EXPECT_EQ(walk.rootMotionBone(), "Armature/Hips");
    EXPECT_TRUE(walk.hasRootMotion());
    // The offset holds the travel and not the bone's height of 1. One unit in half a second agrees
    // with the average velocity of 2 below.
    EXPECT_EQ(walk.SampleRootMotion(0.5f).offset, Vector3(0, 0, 1));
    EXPECT_EQ(walk.averageVelocity(), Vector3(0, 0, 2));
    // Yaw is in degrees, and its sign is the engine's, after the mirror.
    EXPECT_NEAR(Model().GetClip("Turn").SampleRootMotion(1).yaw, -90, 0.01f);
    // Still hips, or a clip that moves only the spine: no root motion at all.
    EXPECT_FALSE(Model().GetClip("Idle").hasRootMotion());
    EXPECT_FALSE(Model().GetClip("Lean").hasRootMotion());
    EXPECT_EQ(Model().GetClip("Idle").averageVelocity(), Vector3::zero());
}

// Stands in for the render layer's skinned renderer.
class FakeSkin : public engine::Behaviour {
    ENGINE_TYPE(FakeSkin, engine::Behaviour)
public:
    engine::Ref<engine::Mesh> sharedMesh;
    // Runs parallel to the mesh's bone indices, so the order must be kept when it is filled.
    std::vector<engine::Ref<engine::Transform>> bones;
    engine::Ref<engine::Transform> rootBone;
    // These names are the keys the hook below writes under "fields"; renaming one means changing
    // both places.
    static void Reflect(engine::TypeBuilder<FakeSkin>& t) {
        t.Field("sharedMesh", &FakeSkin::sharedMesh);
        t.Field("bones", &FakeSkin::bones);
        t.Field("rootBone", &FakeSkin::rootBone);
    }
};

TEST_F(AnimationTest, RendererHookAttachesComponentsThatFollowCopies) {
    // The type has to be registered before Model() runs, because the hook's JSON names it and the
    // component is created from that name.
    engine::TypeRegistry::Instance().Register("anim_test", "1.0.0", [](engine::CodeModule& m) {
        m.Add<FakeSkin>("anim_test::FakeSkin");
    });
    engine::ModelAsset::SetRendererHook(
        [](const engine::ModelAsset&, const engine::ModelRenderer& r, nlohmann::json& components) {
            // Bones are written as references to object ids rather than pointers, which lets each
            // instance resolve them to its own objects.
            nlohmann::json bones = nlohmann::json::array();
            for (const auto& id : r.boneIds) bones.push_back({{"ref", id}});
            components.push_back({{"type", "FakeSkin"},
                                  {"fields",
                                   {{"sharedMesh", {{"asset", r.meshPath}}},
                                    {"bones", bones},
                                    {"rootBone", {{"ref", r.rootBoneId}}}}}});
        });
    engine::ModelAsset& model = Model();
    // The hook is static state shared by all tests. It has done its work once Model() returns, so
    // it is cleared before it can affect another model.
    engine::ModelAsset::SetRendererHook(nullptr);

    // Scenes instance the model like any prefab; the bones are the instance's own objects.
    engine::ObjectLoader loader(*engine_, "scenes/Test.scene.json");
    // The extra pair of braces makes "objects" an array holding one object; front() below returns
    // that one.
    const nlohmann::json scene = {
        {"objects", {{{"prefab", "models/Rig.gltf"}, {"name", "Crew1"}}}}};
    engine::GameObject* copy =
        loader.LoadDocument(scene, &engine_->scenes().activeScene(), nullptr).front();
    loader.Activate();
    // The model's own root and the scene copy go through the same checks. Looking the bones up
    // from each root catches a copy whose references still point into the model.
    for (engine::GameObject* root : {model.root(), copy}) {
        SCOPED_TRACE(root->name());
        engine::Transform* body = root->transform()->Find("Armature/Body");
        ASSERT_NE(body, nullptr);
        auto* skin = body->gameObject()->GetComponent<FakeSkin>();
        ASSERT_NE(skin, nullptr);
        // The mesh is the exception: it is an asset, so both instances point to the same one.
        EXPECT_EQ(skin->sharedMesh.get(), model.meshes()[0]);
        ASSERT_EQ(skin->bones.size(), 2u);
        EXPECT_EQ(skin->bones[1].get(), root->transform()->Find("Armature/Hips/Spine"));
        EXPECT_EQ(skin->rootBone.get(), root->transform()->Find("Armature/Hips"));
    }
}

// Each case breaks one thing in a working rig and expects an error that names the file, the JSON
// path of the faulty element and the problem.
TEST_F(AnimationTest, BrokenGltfFilesNameWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        // A JSON pointer to the element at fault; empty stands for the document as a whole.
        const char* path;
        // Only a part of the problem text, searched for with find, so the rest of the wording may
        // change.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"accessor beyond its buffer", [](nlohmann::json& d) { d["accessors"][0]["count"] = 99; },
         "/accessors/0", "beyond"},
        {"mesh without positions",
         [](nlohmann::json& d) { d["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
         "/meshes/0/primitives/0", "POSITION"},
        {"joint index outside the skin",
         [](nlohmann::json& d) {
             // With one joint left, only index 0 is valid, while the mesh's vertices still use
             // joint 1. The error therefore belongs to the mesh, not to the skin. The matrices go
             // too, as they were given one per joint.
             d["skins"][0]["joints"] = {1};
             d["skins"][0].erase("inverseBindMatrices");
         },
         "/meshes/0", "joint 1"},
        // Counts are checked against the buffer before anything is allocated: 2^63 wrapped the
        // output's size to 0, 1e9 zero-filled 12 GB, 2^31-1 ended in bad_alloc.
        {"count of 2^63",
         [](nlohmann::json& d) { d["accessors"][0]["count"] = 9223372036854775808ull; },
         "/accessors/0", "do not fit in its"},
        {"count of 1e9", [](nlohmann::json& d) { d["accessors"][0]["count"] = 1000000000; },
         "/accessors/0", "do not fit in its"},
        {"count of 2^31-1", [](nlohmann::json& d) { d["accessors"][0]["count"] = 2147483647; },
         "/accessors/0", "do not fit in its"},
        {"offset beyond the view",
         [](nlohmann::json& d) { d["accessors"][0]["byteOffset"] = 4294967296ull; }, "/accessors/0",
         "reaches beyond its buffer view"},
        {"view beyond the buffer",
         [](nlohmann::json& d) { d["bufferViews"][0]["byteLength"] = 1ull << 62; },
         "/bufferViews/0", "beyond its buffer"},
        {"buffer outside the content folder",
         [](nlohmann::json& d) { d["buffers"][0]["uri"] = "../../outside/x.bin"; },
         "/buffers/0/uri", "may not lie outside the content folder"},
        {"buffer naming a folder", [](nlohmann::json& d) { d["buffers"][0]["uri"] = "."; },
         "/buffers/0/uri", "not a file"},
        {"deeply nested extras",
         [](nlohmann::json& d) {
             nlohmann::json deep = 1;
             // Each turn wraps the value in one more array, 300 in all against the limit of 256.
             // Moving avoids copying the whole nest every time.
             for (int i = 0; i < 300; ++i) deep = nlohmann::json::array({std::move(deep)});
             d["nodes"][0]["extras"] = std::move(deep);
         },
         "", "deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rig is written anew for each case, so one case's damage does not carry over into the
        // next.
        WriteRig(content_.path() / "models/Broken.gltf");
        auto doc =
            nlohmann::json::parse(engine::test::ReadBytes(content_.path() / "models/Broken.gltf"));
        c.breakIt(doc);
        WriteJson("models/Broken.gltf", doc);
        try {
            // The first path is where the file is read from, the second is the content path that
            // the error must report.
            engine::GltfLoader::Load(content_.path() / "models/Broken.gltf", "models/Broken.gltf");
            // Reached only if Load did not throw. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), "models/Broken.gltf");
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_NE(e.problem().find(c.message), std::string::npos) << e.what();
        }
    }
    // Valid JSON that is not glTF, loaded through the asset store this time to check that the same
    // error type comes out there.
    WriteJson("models/NotGltf.gltf", {{"hello", 1}});
    EXPECT_THROW(engine_->assets().Load("models/NotGltf.gltf"), engine::ContentError);
}

TEST(AnimationCurve, ANonFiniteTimeGivesTheFirstKeyInsteadOfReadingPastTheKeys) {
    // What a NaN clip time (from a speed of 1e39) reached: every comparison with NaN is false.
    engine::AnimationCurve<engine::Vector3> curve;
    // Each key has its own value, so the result tells which key was used.
    curve.times = {0, 0.5f, 1};
    curve.values = {engine::Vector3(1, 0, 0), engine::Vector3(2, 0, 0), engine::Vector3(3, 0, 0)};
    EXPECT_EQ(curve.Evaluate(std::nanf("")), engine::Vector3(1, 0, 0));
    // Infinities, unlike NaN, compare normally: they lie after the last key and before the first,
    // and give those keys' values.
    EXPECT_EQ(curve.Evaluate(INFINITY), engine::Vector3(3, 0, 0));
    EXPECT_EQ(curve.Evaluate(-INFINITY), engine::Vector3(1, 0, 0));
}

TEST_F(AnimationTest, EveryModelOfTheGameLoads) {
    const std::filesystem::path models = std::filesystem::path(CREWFALL_CONTENT_DIR) / "models";
    if (!std::filesystem::is_directory(models)) GTEST_SKIP() << "no content/models yet";
    for (const auto& entry : std::filesystem::directory_iterator(models)) {
        const std::string ext = entry.path().extension().string();
        // Other files in the folder, such as separate buffers, are not models themselves. The
        // comparison is case-sensitive.
        if (ext != ".gltf" && ext != ".glb") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::unique_ptr<engine::ModelAsset> model;
        // A model that fails to load is recorded and the loop goes on to the next. The pointer
        // then stays null, hence the test before it is used.
        EXPECT_NO_THROW(model = engine::GltfLoader::Load(
                            entry.path(), "models/" + entry.path().filename().string()));
        if (model) {
            EXPECT_FALSE(model->meshes().empty());
        }
    }
}

TEST_F(AnimationTest, CrewModelHasItsSkinAndTheGamesClips) {
    const std::filesystem::path crew =
        std::filesystem::path(CREWFALL_CONTENT_DIR) / "models/Crew.gltf";
    if (!std::filesystem::exists(crew))
        GTEST_SKIP() << "content/models/Crew.gltf not generated yet";
    std::unique_ptr<engine::ModelAsset> model = engine::GltfLoader::Load(crew, "models/Crew.gltf");
    ASSERT_FALSE(model->skins().empty());
    EXPECT_GT(model->skins()[0].joints.size(), 8u);
    bool skinnedMesh = false;
    for (const auto& r : model->renderers())
        skinnedMesh |= r.skinned && !r.mesh->boneWeights().empty();
    EXPECT_TRUE(skinnedMesh);
    // The visor is on the character's front, which must be the engine's forward (+z), as the game
    // walks characters along their forward axis.
    for (const auto& r : model->renderers()) {
        // The slot number serves twice: as the index of the material and as that of the submesh
        // whose triangles it covers.
        for (size_t slot = 0; slot < r.materials.size(); ++slot) {
            if (r.materials[slot].name.find("Visor") == std::string::npos) continue;
            float visorZ = 0, allZ = 0;
            const auto& tris = r.mesh->GetTriangles(int(slot));
            // The mean z over the triangles' corners, so a vertex shared by several triangles
            // counts once for each. The mean over the whole mesh below counts every vertex once.
            for (auto i : tris) visorZ += r.mesh->vertices()[i].z / float(tris.size());
            for (const auto& v : r.mesh->vertices()) allZ += v.z / float(r.mesh->vertices().size());
            // Comparing with the mesh's own mean makes the check independent of where the model
            // stands along z. A model facing backwards would have its visor below that mean.
            EXPECT_GT(visorZ, allZ + 0.05f) << "the visor should face +z";
        }
    }
    for (const char* bone : {"Hips", "Spine", "Neck", "Head"})
        EXPECT_GE(model->FindNode(bone), 0) << bone;
    for (const char* clip : {"Idle", "Walk", "Stab", "JumpStart", "JumpEnd", "VictoryDance",
                             "HandsUp", "Surprised", "Working", "DeathLegs"}) {
        const engine::AnimationClip* c = model->FindClip(clip);
        // Ends the test at the first missing clip, because the next line reads through the
        // pointer.
        ASSERT_NE(c, nullptr) << clip;
        EXPECT_GT(c->length(), 0.0f) << clip;
    }
}

}  // namespace
}  // namespace anim_test
