/*
 * Pins down which callbacks a behaviour receives, in what order and in which frame. The tests
 * build objects from a scene or by hand, advance the engine with Tick or RunFrames, and compare
 * the shared Journal, where Probe writes entries such as "A.Awake", with an expected list.
 * Clearing the journal between phases makes a list cover one step only. Probe enters just its
 * first Update there; later ones show in its updates counter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using engine::GameObject;
using json = nlohmann::json;
using Calls = std::vector<std::string>;

class Lifecycle : public ::testing::Test, public EngineFixture {};

TEST_F(Lifecycle, LoadedObjectsAwakeAndEnableInHierarchyOrderThenStartBeforeUpdate) {
    WriteScene({{"objects",
                 {{{"name", "A"},
                   {"components", {{{"type", "Probe"}}}},
                   {"children", {{{"name", "B"}, {"components", {{{"type", "Probe"}}}}}}}},
                  {{"name", "C"}, {"components", {{{"type", "Probe"}, {"enabled", false}}}}}}}});
    auto& e = Start();
    // Awake and OnEnable run inside this call, parent before child and one object finished before
    // the next; Start waits for the first Tick.
    e.Start(0);
    // A disabled component still wakes up, but is not enabled or started.
    EXPECT_EQ(Journal(), (Calls{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake"}));
    Journal().clear();
    e.Tick();
    EXPECT_EQ(Journal(), (Calls{"A.Start", "B.Start", "A.Update", "B.Update"}));
    Journal().clear();
    // Shutting down makes two passes: OnDisable for what is enabled, then OnDestroy for what has
    // woken. C was never enabled, so it gets only the second.
    Stop();
    EXPECT_EQ(Journal(),
              (Calls{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"}));
}

TEST_F(Lifecycle, CopiesGetTheSameCallsAsLoadedObjects) {
    auto& e = Start();
    GameObject* original = GameObject::Create("Orig");
    original->AddComponent<Probe>();
    GameObject* child = GameObject::Create("Kid");
    child->AddComponent<Probe>();
    child->transform()->SetParent(original->transform());
    Journal().clear();
    // The copy wakes inside this call. Only the root's name gets "(Clone)", so the copied child
    // also journals as "Kid" and is told apart from the original by position alone.
    GameObject* copy = engine::Instantiate(*original);
    EXPECT_EQ(copy->name(), "Orig(Clone)");
    EXPECT_EQ(Journal(),
              (Calls{"Orig(Clone).Awake", "Orig(Clone).OnEnable", "Kid.Awake", "Kid.OnEnable"}));
    Journal().clear();
    e.Tick();
    EXPECT_EQ(Journal(), (Calls{"Orig.Start", "Kid.Start", "Orig(Clone).Start", "Kid.Start",
                                "Orig.Update", "Kid.Update", "Orig(Clone).Update", "Kid.Update"}));
}

TEST_F(Lifecycle, ADetachedCopyWaitsUnseenAndIsPlacedAsACopyMadeThen) {
    auto& e = Start();
    GameObject* original = GameObject::Create("Orig");
    original->transform()->SetLocalPosition(engine::Vector3(0, 1, 0));
    original->AddComponent<Probe>();
    GameObject* kid = GameObject::Create("Kid");
    kid->AddComponent<Probe>();
    kid->transform()->SetParent(original->transform());
    original->AddComponent<Holder>()->target = kid;
    e.Tick();
    Journal().clear();

    GameObject* spare = engine::InstantiateDetached(*original);
    EXPECT_EQ(spare->name(), "Orig(Clone)");
    EXPECT_TRUE(spare->isTemplate());
    EXPECT_FALSE(spare->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Orig(Clone)"), nullptr);
    // Passing true takes in inactive objects, yet just the original's Holder is counted: a
    // detached copy stays out of this search too.
    EXPECT_EQ(engine::FindObjectsOfType<Holder>(true).size(), 1u);
    // References inside the copied tree point at the copies.
    EXPECT_EQ(spare->GetComponent<Holder>()->target.get(),
              spare->transform()->GetChild(0)->gameObject());
    // The original updates in this frame as well, but its first Update was journalled in the
    // earlier Tick, so an empty journal shows that the copy stayed asleep.
    e.Tick();
    EXPECT_TRUE(Journal().empty());

    // Made after the copy, placed before it: the copy is updated after it, as one made now.
    GameObject* bone = GameObject::Create("Bone");
    bone->transform()->SetPosition(engine::Vector3(5, 0, 0));
    bone->AddComponent<Probe>();
    Journal().clear();
    // The copy keeps its local position (0, 1, 0) under its new parent at (5, 0, 0), hence (5, 1,
    // 0) in the world. Awake and OnEnable, held back until now, run inside this call.
    engine::PlaceDetached(*spare, bone->transform());
    EXPECT_EQ(Journal(),
              (Calls{"Orig(Clone).Awake", "Orig(Clone).OnEnable", "Kid.Awake", "Kid.OnEnable"}));
    EXPECT_EQ(spare->transform()->parent(), bone->transform());
    EXPECT_EQ(spare->scene(), bone->scene());
    EXPECT_TRUE(spare->transform()->position() == engine::Vector3(5, 1, 0));
    EXPECT_EQ(GameObject::Find("Orig(Clone)"), spare);
    Journal().clear();
    e.Tick();
    EXPECT_EQ(Journal(), (Calls{"Bone.Start", "Orig(Clone).Start", "Kid.Start", "Bone.Update",
                                "Orig(Clone).Update", "Kid.Update"}));
}

TEST_F(Lifecycle, OnlyADetachedCopysRootIsPlacedAndAnUnusedOneIsDestroyedQuietly) {
    auto& e = Start();
    GameObject* original = GameObject::Create("Orig");
    original->AddComponent<Probe>();
    GameObject* spare = engine::InstantiateDetached(*original);
    std::vector<std::string> errors;
    const int id = engine::Log::AddListener([&](const engine::LogEntry& entry) {
        if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
    });
    GameObject* live = GameObject::Create("Live");
    engine::PlaceDetached(*live, original->transform());
    EXPECT_EQ(live->transform()->parent(), nullptr);
    // Here the new parent is itself a detached copy, so placing is refused and spare remains a
    // template that can still be placed later.
    engine::PlaceDetached(*spare, engine::InstantiateDetached(*original)->transform());
    EXPECT_TRUE(spare->isTemplate());
    // The lambda writes to a local vector, so it is removed before ASSERT_EQ, which can leave the
    // test early.
    engine::Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"Live\" is not a detached copy's root"), std::string::npos);
    EXPECT_NE(errors[1].find("which is in no scene"), std::string::npos);

    // Placed at the root of the active scene without a parent.
    engine::PlaceDetached(*spare, nullptr);
    EXPECT_FALSE(spare->isTemplate());
    EXPECT_TRUE(spare->activeInHierarchy());
    Journal().clear();
    engine::Ref<GameObject> unused = engine::InstantiateDetached(*original);
    engine::DestroyImmediate(unused.get());
    EXPECT_FALSE(unused);
    EXPECT_TRUE(Journal().empty());  // it never woke: no OnDestroy
    e.Tick();
}

TEST_F(Lifecycle, UpdatesRunOnlyWhileEnabledAndActive) {
    auto& e = Start();
    GameObject* parent = GameObject::Create("P");
    GameObject* go = GameObject::Create("G");
    go->transform()->SetParent(parent->transform());
    auto* p = go->AddComponent<Probe>();
    e.Tick();
    EXPECT_EQ(p->updates, 1);
    p->SetEnabled(false);
    e.Tick();
    // Two switches now hold the probe back, its own and its parent's. Enabling it lifts one, and
    // it takes the parent's activation to bring the next Update, so the three frames after the
    // first raise the counter only from 1 to 2.
    parent->SetActive(false);
    p->SetEnabled(true);  // enabled, but the parent is inactive: still no calls
    e.Tick();
    EXPECT_EQ(p->updates, 1);
    EXPECT_FALSE(p->isActiveAndEnabled());
    parent->SetActive(true);
    e.Tick();
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(Journal(),
              (Calls{"G.Awake", "G.OnEnable", "G.Start", "G.Update", "G.OnDisable", "G.OnEnable"}));
}

namespace {
// Changes other behaviours from its own Update, in the middle of the frame's pass.
class Switcher : public engine::Behaviour {
    ENGINE_TYPE(Switcher, engine::Behaviour)
public:
    std::function<void()> onUpdate;
    void Update() override {
        // The action is moved out and the member emptied before the call, so it runs once and
        // later frames find nothing to do. The check is needed because calling an empty
        // std::function throws.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};
}  // namespace

TEST_F(Lifecycle, ChangesDuringAPassReachOnlyTheBehavioursStillAhead) {
    auto& e = Start();
    auto make = [](const char* name) { return GameObject::Create(name)->AddComponent<Probe>(); };
    // Creation order is the update order, so Before lies behind the switcher in the pass, while
    // Off, On and Gone lie ahead of it.
    Probe* before = make("Before");
    auto* switcher = GameObject::Create("S")->AddComponent<Switcher>();
    Probe* off = make("Off");
    Probe* on = make("On");
    Probe* gone = make("Gone");
    e.Tick();  // everything started
    before->SetEnabled(false);
    on->SetEnabled(false);
    e.Tick();
    Journal().clear();
    switcher->onUpdate = [&] {
        before->SetEnabled(true);  // already passed: its next update is next frame
        off->SetEnabled(false);
        on->SetEnabled(true);
        // Destroyed at once, not at the end of the frame, so the pass has to cope with an entry
        // vanishing ahead of it.
        engine::DestroyImmediate(gone);
        GameObject::Create("Late")->AddComponent<Probe>();  // starts next frame
    };
    const int beforeUpdates = before->updates, onUpdates = on->updates, offUpdates = off->updates;
    e.Tick();
    EXPECT_EQ(before->updates, beforeUpdates);
    EXPECT_EQ(on->updates, onUpdates + 1);
    EXPECT_EQ(off->updates, offUpdates);
    // Before gets its first update since being enabled and On its second; Late, made during the
    // previous frame, now goes through Start and Update.
    e.Tick();
    EXPECT_EQ(before->updates, beforeUpdates + 1);
    EXPECT_EQ(on->updates, onUpdates + 2);
    EXPECT_EQ(Journal(), (Calls{"Before.OnEnable", "Off.OnDisable", "On.OnEnable", "Gone.OnDisable",
                                "Gone.OnDestroy", "Late.Awake", "Late.OnEnable", "Late.Start",
                                "Late.Update"}));
}

TEST_F(Lifecycle, FirstActivationWakesComponentsOfObjectsCreatedInactive) {
    auto& e = Start();
    GameObject* go = GameObject::Create("Late");
    go->SetActive(false);
    // Adding a component to an inactive object does not wake it, so nothing is journalled until
    // SetActive(true).
    go->AddComponent<Probe>();
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), (Calls{"Late.Awake", "Late.OnEnable"}));
    e.Tick();
    EXPECT_EQ(Journal().back(), "Late.Update");
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndNullsReferences) {
    auto& e = Start();
    GameObject* go = GameObject::Create("Doomed");
    GameObject* kid = GameObject::Create("Kid");
    kid->transform()->SetParent(go->transform());
    engine::Ref<Probe> probe = kid->AddComponent<Probe>();
    engine::Ref<GameObject> ref = go;
    e.Tick();
    // Called between frames, this only marks the object. The removal comes at the end of the next
    // Tick and takes Kid with it, which is why both references turn null.
    engine::Destroy(go);
    EXPECT_EQ(ref.get(), go);  // still there for the rest of the frame
    EXPECT_TRUE(go->destroyRequested());
    Journal().clear();
    e.Tick();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(probe.get(), nullptr);
    // The last frame still updated it; then it was disabled and destroyed.
    EXPECT_EQ(Journal(), (Calls{"Kid.OnDisable", "Kid.OnDestroy"}));
    EXPECT_EQ(e.objectCount(), 0u);
}

// However many children an object has (a few, or more than its destruction keeps on the stack),
// destroying it disables each of them once.
TEST_F(Lifecycle, DestroyingAParentDisablesEveryChild) {
    // Each round has an engine of its own, ended by Stop, so the object count can be compared with
    // 0 and nothing carries over to the larger family.
    for (int children : {3, 40}) {
        auto& e = Start();
        GameObject* parent = GameObject::Create("Parent");
        for (int i = 0; i < children; ++i) {
            GameObject* kid = GameObject::Create("Kid");
            kid->transform()->SetParent(parent->transform());
            kid->AddComponent<Probe>();
        }
        e.Tick();
        Journal().clear();
        engine::Destroy(parent);
        e.Tick();
        // Equality catches both a child left out and a child disabled twice.
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Kid.OnDisable"), children);
        EXPECT_EQ(e.objectCount(), 0u);
        Stop();
    }
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    auto& e = Start();
    GameObject* go = GameObject::Create("Keep");
    engine::Ref<Probe> probe = go->AddComponent<Probe>();
    engine::Destroy(probe.get());
    e.Tick();
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);  // the Transform
    engine::Destroy(go->transform());        // refused: the object goes with its transform
    e.Tick();
    EXPECT_EQ(go->components().size(), 1u);
}

namespace {
class Thrower : public engine::Behaviour {
    ENGINE_TYPE(Thrower, engine::Behaviour)
public:
    void Update() override { throw std::runtime_error("kaput"); }
};
}  // namespace

TEST_F(Lifecycle, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    auto& e = Start();
    std::vector<std::string> errors;
    int id = engine::Log::AddListener([&](const engine::LogEntry& l) {
        if (l.level == engine::LogLevel::Error) errors.push_back(l.message);
    });
    // Bad is made first, so it is updated before Good; had the exception ended the pass, Good's
    // counter would stay at 0. Two errors after two frames also show that a failing component
    // keeps being updated.
    GameObject::Create("Bad")->AddComponent<Thrower>();
    auto* p = GameObject::Create("Good")->AddComponent<Probe>();
    e.RunFrames(2);
    engine::Log::RemoveListener(id);
    EXPECT_EQ(p->updates, 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Update of Thrower on \"Bad\" failed: kaput"), std::string::npos);
}

namespace {
class Focused : public engine::Behaviour {
    ENGINE_TYPE(Focused, engine::Behaviour)
public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
};
}  // namespace

TEST_F(Lifecycle, FocusChangesReachActiveBehaviours) {
    auto& e = Start();
    auto* on = GameObject::Create("On")->AddComponent<Focused>();
    auto* off = GameObject::Create("Off")->AddComponent<Focused>();
    off->gameObject()->SetActive(false);
    // SetFocus reaches the behaviours without a Tick in between. The second one is enabled itself
    // but sits on an inactive object, so it hears nothing.
    e.SetFocus(false);
    e.SetFocus(true);
    EXPECT_EQ(on->seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(off->seen.empty());
}
