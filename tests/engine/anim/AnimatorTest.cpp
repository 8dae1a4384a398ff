// The Animator running a controller on the test rig: playing states, blends, transitions,
// parameters by name and id, root motion, the frame loop, and content and call errors.

#include <cmath>
#include <cstring>

#include <functional>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/MemoryCounters.h"
#include "engine/reflect/ContentError.h"
#include "tests/engine/anim/AnimationFixtures.h"

namespace anim_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// The spine's turn about +y in degrees (the rig turns it about that axis only).
float SpineYaw(engine::Transform& spine) {
    // Angle has no sign, so the sign comes from y, the sine of half the turn: at -45° y is
    // sin(-22.5°), below zero. At identity the factor is -1, but the angle it multiplies is 0.
    return Quaternion::Angle(spine.localRotation(), Quaternion::identity()) *
           (spine.localRotation().y > 0 ? 1.0f : -1.0f);
}

TEST_F(AnimationTest, StatePlayedByNameAtANormalisedTimeLandsThere) {
    engine::Animator& a = Character();
    engine::Transform& hips = Bone(a, "Armature/Hips");
    engine::Transform& spine = Bone(a, "Armature/Hips/Spine");
    a.Play("Walk", 0, 0.25f);
    // A step of zero evaluates the pose without moving time on, so the bones show exactly the time
    // given to Play.
    a.Update(0);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).length, 1.0f);
    // The walk covers 2 units in 1 s, so a quarter of it gives z = 0.5 on top of the rest height
    // of 1.
    EXPECT_EQ(hips.localPosition(), Vector3(0, 1, 0.5f));
    // A quarter of the 90° turn, negative because the import mirrors x. Normalised-linear
    // interpolation between the keys would give about 21.6°, outside the tolerance, so clip keys
    // have to be interpolated spherically.
    EXPECT_NEAR(SpineYaw(spine), -22.5f, 0.05f);

    // Time runs on and loops; layer -1 finds the layer that holds the state.
    a.Update(1.0f);
    // The reported time keeps counting across loops, while the pose uses its fraction: 1.25 shows
    // the same pose as 0.25.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 1.25f);
    EXPECT_EQ(hips.localPosition(), Vector3(0, 1, 0.5f));
    a.Play(engine::Animator::StringToHash("Idle"), -1, 0);
    a.Update(0);
    // Idle has curves for both bones, so it overwrites what Walk left on them.
    EXPECT_EQ(hips.localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(spine.localRotation(), Quaternion::identity());
}

TEST_F(AnimationTest, PlayWithoutATimeRestartsOnlyAnotherState) {
    engine::Animator& a = Character();
    a.Play("Walk", 0, 0);
    a.Update(0.5f);
    a.Play("Walk");  // already playing: goes on
    // There is no Update between Play and this check: the reported state and time follow Play at
    // once, and only the bones wait for an update.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.5f);
    a.Play("Walk", 0, 0);  // an explicit time restarts it
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.0f);
    a.Play("Idle");
    a.Update(0.25f);
    a.Play("Walk");
    // Walk had reached 0.5 before Idle took over. Returning to it starts from the beginning
    // instead of resuming.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimationTest, BlendTreeBlendsByItsFloat) {
    engine::Animator& a = Character();
    engine::Transform& spine = Bone(a, "Armature/Hips/Spine");
    a.Play("WalkTree", 0, 0);
    const int velocity = engine::Animator::StringToHash("Velocity");
    // Weights follow the float linearly between thresholds; rotations blend normalised-linearly.
    const Quaternion lean = Quaternion::Euler(0, -90, 0);
    struct Case {
        float value;
        float leanWeight;
    };
    // Values outside the thresholds 0 and 1 give the weight of the nearest end: 3 is full Lean, -1
    // is full Idle.
    for (const Case& c :
         {Case{0, 0}, Case{0.5f, 0.5f}, Case{0.25f, 0.25f}, Case{1, 1}, Case{3, 1}, Case{-1, 0}}) {
        a.SetFloat(velocity, c.value);
        // Both motions hold still, so the time that passes here does not affect the expected pose.
        a.Update(0.1f);
        // Normalised-linear blending differs from a spherical one away from the middle: weight
        // 0.25 gives about 21.6° instead of 22.5°, which the tolerance of 0.05° tells apart.
        const Quaternion expected = Quaternion::Lerp(Quaternion::identity(), lean, c.leanWeight);
        EXPECT_LT(Quaternion::Angle(spine.localRotation(), expected), 0.05f)
            << "Velocity " << c.value;
    }
    // Only the blend weight is limited to the thresholds. The parameter keeps the value that was
    // set.
    EXPECT_FLOAT_EQ(a.GetFloat("Velocity"), -1.0f);
}

TEST_F(AnimationTest, TriggerTransitionFiresOnceAndExitTimeReturns) {
    engine::Animator& a = Character();
    a.Update(0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));  // the default state
    a.SetTrigger("Attack");
    a.Update(0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Stab"));
    // Triggers can be read like bools, and a set trigger reads true until a transition uses it.
    EXPECT_FALSE(a.GetBool("Attack"));  // consumed by the transition
    // Stab has run for at most 0.4 s here, even if the update that entered it counted, so the 0.5
    // s clip has not ended. The next step brings it to at least 0.6 s.
    a.Update(0.3f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Stab"));
    a.Update(0.3f);  // past the exit time (the end of the 0.5 s clip)
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));
    // Another update after the return: a trigger that had survived its transition would have sent
    // the state back to Stab.
    a.Update(0.6f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));

    // A trigger reset before it is used does nothing.
    a.SetTrigger("Attack");
    a.ResetTrigger("Attack");
    a.Update(0.1f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTest, BoolTransitionCrossFadesOverItsDuration) {
    engine::Animator& a = Character();
    engine::Transform& spine = Bone(a, "Armature/Hips/Spine");
    a.SetBool("Working", true);
    // Conditions are tested even on a step of zero, so the fade has begun but made no progress.
    // During a fade the target is reported as the next state, and it becomes the current one when
    // the fade ends.
    a.Update(0);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("Work"));
    a.Update(0.25f);  // halfway through the 0.5 s fade from Idle (0°) to Work (-90°)
    EXPECT_NEAR(SpineYaw(spine), -45, 0.05f);
    // The two steps add up to the full 0.5 s, so the fade has to be over now and not one update
    // later.
    a.Update(0.25f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Work"));
    EXPECT_NEAR(SpineYaw(spine), -90, 0.05f);

    a.CrossFade("Idle", 0.5f);  // the same fade, asked for by code
    // Half of the fade back from Work (-90°) to Idle (0°), which again passes through -45°.
    a.Update(0.25f);
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(SpineYaw(spine), -45, 0.05f);
}

TEST_F(AnimationTest, ConditionsOfEveryModeDecideTheTransition) {
    // Idle goes to Walk when the one condition holds; int parameters compare with the threshold
    // rounded, floats with it as it is, bools by their value.
    struct Case {
        const char* parameter;
        const char* mode;
        float threshold;
        std::function<void(engine::Animator&)> set;
        bool fires;
    };
    const std::vector<Case> cases = {
        {"Mood", "greater", 1.5f, [](engine::Animator&) {}, true},  // Mood starts at 2
        {"Mood", "greater", 2, [](engine::Animator&) {}, false},
        {"Mood", "less", 2.5f, [](engine::Animator&) {}, true},
        {"Mood", "equals", 2.4f, [](engine::Animator&) {}, true},
        {"Mood", "equals", 3, [](engine::Animator&) {}, false},
        {"Mood", "notEquals", 1.6f, [](engine::Animator&) {}, false},
        {"Mood", "notEquals", 3, [](engine::Animator& a) { a.SetInteger("Mood", 3); }, false},
        {"Velocity", "greater", 0.5f, [](engine::Animator& a) { a.SetFloat("Velocity", 0.6f); },
         true},
        {"Velocity", "less", 0.5f, [](engine::Animator& a) { a.SetFloat("Velocity", 0.5f); },
         false},
        {"Velocity", "equals", 0.25f, [](engine::Animator& a) { a.SetFloat("Velocity", 0.25f); },
         true},
        {"Velocity", "notEquals", 0, [](engine::Animator&) {}, false},
        {"Working", "if", 0, [](engine::Animator& a) { a.SetBool("Working", true); }, true},
        {"Working", "ifNot", 0, [](engine::Animator&) {}, true},
        {"Working", "ifNot", 0, [](engine::Animator& a) { a.SetBool("Working", true); }, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.parameter) + " " + c.mode);
        nlohmann::json doc = RigController();
        nlohmann::json condition = {{"parameter", c.parameter}, {"mode", c.mode}};
        if (std::string(c.parameter) != "Working") condition["threshold"] = c.threshold;
        doc["layers"][0]["transitions"] = nlohmann::json::array(
            {{{"from", "Idle"}, {"to", "Walk"}, {"conditions", {condition}}}});
        const std::string file = "anims/Modes" + std::to_string(i) + ".controller.json";
        WriteJson(file, doc);
        engine::Animator& a = Character();
        a.controller = engine_->assets().Load<engine::AnimatorController>(file);
        c.set(a);
        a.Update(0.1f);
        EXPECT_EQ(a.GetCurrentStateInfo(0).IsName("Walk"), c.fires);
    }
}

TEST_F(AnimationTest, EachStateTriesTheTransitionsThatCanLeaveIt) {
    // The rig's transitions, any-state ones first: 0 any -> Stab, 1 Stab -> Idle, 2 Idle -> Work.
    // Stab may not enter itself from any state, until a copy of the controller allows it.
    auto tried = [](const engine::AnimatorController& c, const char* state) {
        const engine::AnimatorLayer& l = c.layers()[0];
        return l.states[size_t(l.FindState(engine::Animator::StringToHash(state)))]
            .transitionsTried;
    };
    const engine::AnimatorController& c = Controller();
    EXPECT_EQ(tried(c, "Idle"), (std::vector<int>{0, 2}));
    EXPECT_EQ(tried(c, "Walk"), (std::vector<int>{0}));
    EXPECT_EQ(tried(c, "Stab"), (std::vector<int>{1}));
    EXPECT_TRUE(c.layers()[1].states[0].transitionsTried.empty());
    nlohmann::json doc = RigController();
    doc["layers"][0]["transitions"][0]["canTransitionToSelf"] = true;
    const auto again = engine::AnimatorController::FromJson(doc, "anims/Again.controller.json");
    EXPECT_EQ(tried(*again, "Stab"), (std::vector<int>{0, 1}));
}

TEST_F(AnimationTest, UpperLayerOverridesOnlyItsBonesByItsWeight) {
    engine::Animator& a = Character();
    engine::Transform& hips = Bone(a, "Armature/Hips");
    engine::Transform& spine = Bone(a, "Armature/Hips/Spine");
    // The checks below read layer 1, so the test stops here if it is missing.
    ASSERT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
    a.Play("Walk", 0, 0.5f);
    a.Update(0);  // the upper layer's empty state leaves the base pose
    // Half of the walk's 90° turn, coming from the base layer alone.
    EXPECT_NEAR(SpineYaw(spine), -45, 0.05f);
    // Without a layer argument Play looks for the layer that has the state. The base layer is left
    // alone and goes on with Walk.
    a.Play("Surprised");  // only the upper layer has it
    EXPECT_TRUE(a.GetCurrentStateInfo(1).IsName("Surprised"));
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Walk"));
    a.Update(0);
    // At its initial weight the upper layer replaces the base rotation completely: -90° instead of
    // -45°.
    EXPECT_NEAR(SpineYaw(spine), -90, 0.05f);
    // The upper clip, Lean, has a curve for the spine only, so the hips keep the walk's halfway
    // position, z = 2 × 0.5 = 1.
    EXPECT_EQ(hips.localPosition(), Vector3(0, 1, 1));  // not animated above: the walk's
    a.SetLayerWeight(1, 0.5f);
    a.Update(0);
    // Halfway between the base layer's -45° and the upper layer's -90°. The zero step keeps Walk
    // at its halfway point, so the base value has not moved.
    EXPECT_NEAR(SpineYaw(spine), -67.5f, 0.05f);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(AnimationTest, AClipPlayedAlonePosesToTheBitAsTheSameClipBlendedWithItself) {
    // A clip played alone takes a shorter way to its pose than a blend; a blend of a clip with
    // itself at half and half (exact in binary) must land on the very same numbers, root motion,
    // bones a clip leaves alone and rest poses with negative zeros included.
    nlohmann::json doc = RigController();
    doc["layers"].erase(1);  // an upper layer passes over every bone again
    doc["parameters"].push_back({{"name", "Half"}, {"type", "float"}, {"default", 0.5}});
    for (const char* clip : {"Walk", "Turn", "Lean"})
        doc["layers"][0]["states"].push_back(
            {{"name", std::string(clip) + "Twice"},
             {"blend",
              {{"parameter", "Half"},
               {"motions",
                {{{"clip", clip}, {"threshold", 0}}, {{"clip", clip}, {"threshold", 1}}}}}}});
    WriteJson("anims/Twice.controller.json", doc);
    auto* twice = engine_->assets().Load<engine::AnimatorController>("anims/Twice.controller.json");
    struct Case {
        const char* alone;
        const char* blended;
        bool rootMotion;
        bool brokenRest;  // a NaN rest rotation (a transform set from a division by zero)
    };
    for (const Case& c :
         {Case{"Walk", "WalkTwice", false, false}, Case{"Walk", "WalkTwice", true, false},
          Case{"Turn", "TurnTwice", true, false}, Case{"Work", "LeanTwice", false, false},
          Case{"Turn", "TurnTwice", false, true}}) {
        engine::Animator* pair[2] = {&Character(), &Character()};
        for (engine::Animator* a : pair) {
            a->controller = twice;
            a->applyRootMotion = c.rootMotion;
            // The rest pose is taken at the first use.
            Bone(*a, "Armature/Hips").SetLocalPosition(Vector3(-0.0f, 1, 0));
            Bone(*a, "Armature/Hips/Spine").SetLocalPosition(Vector3(0.25f, 0.5f, -0.0f));
            if (c.brokenRest)
                Bone(*a, "Armature/Hips").SetLocalRotation(Quaternion(0, std::nanf(""), 0, 1));
        }
        pair[0]->Play(c.alone, 0, 0.1f);
        pair[1]->Play(c.blended, 0, 0.1f);
        // Every other step something else moves the hips (which "Lean" does not key), by each
        // of the ways of setting a local pose: the next step puts them back.
        const std::function<void(engine::Transform&)> disturbances[] = {
            [](engine::Transform& t) {
                t.SetLocalPose(Vector3(3, 2, 1), Quaternion::Euler(0, 40, 0), Vector3(2, 2, 2));
            },
            nullptr,
            [](engine::Transform& t) { t.SetLocalPosition(Vector3(0, 3, 0)); },
            nullptr,
            [](engine::Transform& t) { t.SetLocalRotation(Quaternion::Euler(10, 0, 0)); },
            nullptr,
            [](engine::Transform& t) { t.SetLocalScale(Vector3(1, 1, 1.5f)); },
        };
        const float steps[] = {0.0f, 0.13f, 0.4f, 0.7f, 0.05f, 0.2f, 0.3f};
        for (size_t step = 0; step < std::size(steps); ++step) {
            const float dt = steps[step];
            if (disturbances[step])
                for (engine::Animator* a : pair) disturbances[step](Bone(*a, "Armature/Hips"));
            for (engine::Animator* a : pair) a->Update(dt);
            for (const char* path : {"Armature/Hips", "Armature/Hips/Spine"}) {
                engine::Transform& x = Bone(*pair[0], path);
                engine::Transform& y = Bone(*pair[1], path);
                EXPECT_TRUE(SameBits(x.localPosition(), y.localPosition()))
                    << c.alone << " " << path;
                EXPECT_TRUE(SameBits(x.localRotation(), y.localRotation()))
                    << c.alone << " " << path;
                EXPECT_TRUE(SameBits(x.localScale(), y.localScale())) << c.alone << " " << path;
            }
            EXPECT_TRUE(SameBits(pair[0]->velocity(), pair[1]->velocity())) << c.alone;
            EXPECT_TRUE(SameBits(pair[0]->transform()->localPosition(),
                                 pair[1]->transform()->localPosition()))
                << c.alone;
            EXPECT_TRUE(SameBits(pair[0]->transform()->localRotation(),
                                 pair[1]->transform()->localRotation()))
                << c.alone;
        }
        EXPECT_EQ(std::signbit(Bone(*pair[0], "Armature/Hips").localPosition().x), false)
            << "a sum of shares starts from +0";
    }
}

TEST_F(AnimationTest, ParametersByNameAndByIdAreTheSame) {
    engine::Animator& a = Character();
    EXPECT_EQ(a.GetInteger("Mood"), 2);  // the declared default
    // Written by id and read back by name, then the other way round below, so both routes have to
    // reach the same stored value.
    a.SetInteger(engine::Animator::StringToHash("Mood"), 5);
    EXPECT_EQ(a.GetInteger("Mood"), 5);
    a.SetBool("Working", true);
    EXPECT_TRUE(a.GetBool(engine::Animator::StringToHash("Working")));
    a.SetFloat("Velocity", 0.6f);
    EXPECT_FLOAT_EQ(a.GetFloat(engine::Animator::StringToHash("Velocity")), 0.6f);
    // Parameter names are case-sensitive.
    EXPECT_NE(engine::Animator::StringToHash("Velocity"),
              engine::Animator::StringToHash("velocity"));
}

TEST_F(AnimationTest, RootMotionGivesVelocityAndMovesTheObjectWhenApplied) {
    engine::Animator& a = Character();
    engine::Transform& hips = Bone(a, "Armature/Hips");
    a.transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    a.Play("Walk", 0, 0);
    // Half a second of Walk moves the root bone 1 unit forward, and 1 / 0.5 s is the velocity of 2
    // checked next.
    a.Update(0.5f);
    // The clip walks 2 units per second along the model's forward, here world +x.
    EXPECT_EQ(a.velocity(), Vector3(2, 0, 0));
    // Walk turns the spine, not the hips, and only the root bone's turn counts as root motion.
    EXPECT_EQ(a.angularVelocity(), Vector3::zero());
    EXPECT_EQ(a.transform()->position(), Vector3::zero());  // not applied: the bone travels
    EXPECT_EQ(hips.localPosition(), Vector3(0, 1, 1));

    a.applyRootMotion = true;
    a.Update(0.25f);
    // Only this step's motion is applied, 2 × 0.25 = 0.5. The distance walked before the flag was
    // set is not made up for.
    EXPECT_EQ(a.transform()->position(), Vector3(0.5f, 0, 0));
    // The travel now moves the object, so the bone must not show it as well, or the character
    // would advance twice as far.
    EXPECT_EQ(hips.localPosition(), Vector3(0, 1, 0));  // pinned at its start

    a.Play("Turn", 0, 0);
    a.Update(0.5f);
    // Turn covers 90° in 1 s, and angular velocity is in radians per second, so the mirrored turn
    // gives -π/2.
    EXPECT_NEAR(a.angularVelocity().y, -engine::Mathf::PI / 2, 1e-3f);
    // The object was facing 90° and turned by -90° × 0.5 = -45°.
    EXPECT_NEAR(a.transform()->eulerAngles().y, 45, 0.05f);

    a.Play("Idle", 0, 0);
    a.Update(0.5f);
    EXPECT_EQ(a.velocity(), Vector3::zero());  // no root motion in the clip: exactly zero
    EXPECT_EQ(a.angularVelocity(), Vector3::zero());
}

TEST_F(AnimationTest, AnimatorAboveAnInstancedModelFindsItsBones) {
    // A character object whose model is a child, as prefabs that add components nest it. The
    // template is built first: engine shutdown currently fails on templates whose objects were
    // moved in its object list by deletions of objects made before them (a core fault).
    engine::GameObject& modelTemplate = *Model().root();
    engine::GameObject* character = engine::GameObject::Create("Victim");
    engine::GameObject* model = engine::Instantiate(modelTemplate, character->transform(), false);
    // The Animator sits on Victim, and the instanced model root lies between it and Armature. Clip
    // paths such as "Armature/Hips" therefore have to be matched below the child, not directly
    // below the Animator.
    auto* a = character->AddComponent<engine::Animator>();
    a->controller = &Controller();
    a->applyRootMotion = true;
    a->Play("Walk", 0, 0);
    a->Update(0.5f);
    // The hips stay at their starting place because applied root motion moves Victim instead.
    EXPECT_EQ(model->transform()->Find("Armature/Hips")->localPosition(), Vector3(0, 1, 0));
    EXPECT_NEAR(SpineYaw(*model->transform()->Find("Armature/Hips/Spine")), -45, 0.05f);
    // Half a second at 2 units per second. It is the Animator's object that moves, not the model
    // below it.
    EXPECT_EQ(character->transform()->position(), Vector3(0, 0, 1));  // the character walks
}

TEST_F(AnimationTest, ADetachedCopysAnimatorBindsOnceUsedWithoutAllocatingAndFromItsPose) {
    engine::Animator& original = Character();
    // The copy is made ahead of a moment of play: its bones' rest pose is theirs when it is used.
    engine::GameObject* copy = engine::InstantiateDetached(*original.gameObject());
    engine::Transform& hips = *copy->transform()->Find("Armature/Hips");
    engine::Transform& spine = *copy->transform()->Find("Armature/Hips/Spine");
    spine.SetLocalPosition(Vector3(0, 0.75f, 0));  // no clip keys the spine's position
    engine::PlaceDetached(*copy, nullptr);
    engine::Animator& animator = *copy->GetComponent<engine::Animator>();
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    animator.Play("Idle", 0, 0);  // the first use binds
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    animator.Update(0);
    EXPECT_EQ(spine.localPosition(), Vector3(0, 0.75f, 0)) << "its rest pose is the one it had";
    original.Play("Idle", 0, 0);
    original.Update(0);
    EXPECT_EQ(hips.localPosition(), Bone(original, "Armature/Hips").localPosition());
    EXPECT_EQ(Bone(animator, "Armature/Hips/Spine").localRotation(),
              Bone(original, "Armature/Hips/Spine").localRotation());
}

TEST_F(AnimationTest, AnAnimatorWaitingInactiveIsPlayedWithoutAllocating) {
    Character();  // an enabled one: the animation system runs
    engine::GameObject* go = engine::Instantiate(Model());
    go->SetActive(false);
    auto* waiting = go->AddComponent<engine::Animator>();
    waiting->controller = &Controller();
    engine_->RunFrames(1);  // the frame after it was made gives it its room
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    waiting->Play("Walk", 0, 0.25f);  // an event reaching an object that is not shown
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    EXPECT_TRUE(waiting->GetCurrentStateInfo(0).IsName("Walk"));
}

TEST_F(AnimationTest, FrameLoopEvaluatesEnabledAnimatorsOnly) {
    engine::Animator& a = Character();
    engine::Transform& hips = Bone(a, "Armature/Hips");
    a.Play("Walk", 0, 0);
    engine_->RunFrames(15);  // a quarter of a second
    // Fifteen frame steps are added up to reach 0.25 s, so rounding calls for a tolerance instead
    // of an exact comparison.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-4f);
    EXPECT_NEAR(hips.localPosition().z, 0.5f, 1e-3f);

    a.SetEnabled(false);  // keeps its state and leaves the pose alone
    engine_->RunFrames(15);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-4f);
    EXPECT_NEAR(hips.localPosition().z, 0.5f, 1e-3f);

    a.SetEnabled(true);
    a.speed = 2;
    engine_->RunFrames(15);
    // Time goes on from the 0.25 held while disabled: 0.25 + 2 × 0.25 = 0.75.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    engine::Destroy(a.gameObject());
    // Runs a frame after the Destroy call, by the end of which the system must no longer count the
    // animator.
    engine_->Tick();
    EXPECT_EQ(engine_->GetSystem<engine::AnimationSystem>()->count(), 0u);
}

TEST_F(AnimationTest, ControllerContentErrorsNameTheProblem) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* path;
        const char* message;
    };
    auto base = [](nlohmann::json& d) -> nlohmann::json& { return d["layers"][0]; };
    const std::vector<Case> cases = {
        {"missing clip", [&](nlohmann::json& d) { base(d)["states"][0]["clip"] = "Dance"; },
         "/layers/0/states/0/clip", "has no clip \"Dance\" (it has \"Walk\", \"Idle\""},
        {"missing model",
         [&](nlohmann::json& d) { base(d)["states"][0]["clip"] = "models/None.gltf#Idle"; },
         "/layers/0/states/0/clip", "cannot be loaded"},
        {"transition to a state that does not exist",
         [&](nlohmann::json& d) { base(d)["transitions"][1]["to"] = "Nowhere"; },
         "/layers/0/transitions/1/to", "has no state \"Nowhere\""},
        {"default state that does not exist",
         [&](nlohmann::json& d) { base(d)["defaultState"] = "Sleep"; }, "/layers/0/defaultState",
         "has no state \"Sleep\""},
        {"undeclared parameter",
         [&](nlohmann::json& d) {
             base(d)["transitions"][0]["conditions"][0]["parameter"] = "Speed";
         },
         "/layers/0/transitions/0/conditions/0/parameter", "no parameter \"Speed\""},
        {"blend over a bool",
         [&](nlohmann::json& d) { base(d)["states"][3]["blend"]["parameter"] = "Working"; },
         "/layers/0/states/3/blend/parameter", "a blend follows a float parameter"},
        {"comparison on a bool",
         [&](nlohmann::json& d) { base(d)["transitions"][2]["conditions"][0]["mode"] = "greater"; },
         "/layers/0/transitions/2/conditions/0/mode", "does not apply"},
        {"transition that could never fire",
         [&](nlohmann::json& d) { base(d)["transitions"][1].erase("exitTime"); },
         "/layers/0/transitions/1", "needs conditions, an exit time, or both"},
        {"unknown key", [&](nlohmann::json& d) { base(d)["states"][1]["clips"] = "Walk"; },
         "/layers/0/states/1/clips", "unknown key \"clips\""},
        {"parameter declared twice",
         [&](nlohmann::json& d) {
             d["parameters"].push_back({{"name", "Velocity"}});
         },
         "/parameters/4", "declared twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = RigController();
        doc["layers"].erase(1);  // an upper layer passes over every bone again
        c.breakIt(doc);
        try {
            engine::AnimatorController::FromJson(doc, "anims/Broken.controller.json");
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), "anims/Broken.controller.json");
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_NE(e.problem().find(c.message), std::string::npos) << e.what();
        }
    }
    engine::test::WriteBytes(content_.path() / "anims/Bad.controller.json", "{\"layers\": [");
    try {
        engine_->assets().Load("anims/Bad.controller.json");
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), "anims/Bad.controller.json");
        EXPECT_NE(e.problem().find("not valid JSON"), std::string::npos) << e.what();
    }
}

TEST_F(AnimationTest, WrongNamesAtRunTimeAreLoggedAndChangeNothing) {
    engine::Animator& a = Character();
    a.Play("Walk", 0, 0.5f);
    // Empties the log so that entries 0 to 4 belong to the five calls below, in call order.
    engine::Log::ClearHistory();
    a.Play("Fly");
    a.Play("Walk", 3);
    a.SetFloat("Speed", 1);
    a.SetFloat("Working", 1);  // a bool
    // Reading an unknown parameter logs an error too and returns 0. It accounts for the fifth
    // entry.
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0);
    const auto log = engine::Log::CopyHistory();
    // Stops the test on a wrong count, because the checks below index into the log.
    ASSERT_EQ(log.size(), 5u);
    auto has = [&](size_t i, const char* text) {
        return log[i].level == engine::LogLevel::Error &&
               log[i].message.find(text) != std::string::npos;
    };
    EXPECT_TRUE(has(0, "no state \"Fly\"")) << log[0].message;
    EXPECT_TRUE(has(1, "no layer 3")) << log[1].message;
    EXPECT_TRUE(has(2, "no parameter \"Speed\"")) << log[2].message;
    EXPECT_TRUE(has(3, "is a bool, not a float")) << log[3].message;
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Walk"));
    // The failed Play("Walk", 3) must not have restarted the Walk that runs on layer 0.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.5f);
}

}  // namespace
}  // namespace anim_test
