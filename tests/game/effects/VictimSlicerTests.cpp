// The victim slicer on a crew member built as the prefabs build it (a box body here, with a
// two-body ragdoll): the request gate, the counters and dead flags after a cut, the kills in order,
// the push, the ragdoll conversion and its absence, the blood's place, bone and size, and the
// victim that a cut misses dying whole.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/slicing/DeferredActionRunner.h"
#include "engine/slicing/KnifeSliceableAsync.h"
#include "engine/slicing/SliceMeshData.h"
#include "engine/slicing/SlicingModule.h"
#include "game/effects/EffectsModule.h"
#include "game/effects/VictimSlicer.h"
#include "game/player/PlayerController.h"
#include "tests/engine/slicing/SliceTestSupport.h"
#include "tests/game/victims/VictimTestScene.h"

namespace slicer_test {
namespace {

using engine::GameObject;
using engine::Vector3;

class SlicerScene : public victim_test::VictimScene {
protected:
    SlicerScene() {
        engine::RegisterSlicingModule();
        RegisterEffectsModule();
        flesh_ = AddMaterial("Flesh");
        auto blood = std::make_unique<engine::Prefab>();
        blood->SetName("Blood");  // a prefab's root is named after its file
        blood->SetDocument(
            nlohmann::json::parse(R"({"objects": [{"name": "Blood", "scale": [0.5, 0.5, 0.5]}]})"),
            "prefabs/TestBlood.prefab.json");
        blood_ = static_cast<engine::Prefab*>(
            engine_->assets().Add("prefabs/TestBlood.prefab.json", std::move(blood)));
    }

    // A turning victim at `at` with a 0.8 x 1.6 x 0.8 box body on the child "Body", a ragdoll of
    // two jointed boxes ("Hips" low, "Chest" high), a knife whose markers cross at `cutHeight`, and
    // the slicer.
    VictimSlicer* AddCrew(const Vector3& at, float cutHeight = 0.9f) {
        Victim* v = AddVictim({.at = at, .kind = Kind::Turning});
        GameObject* go = v->gameObject();
        GameObject* body = Child(*go, "Body", {0, 0.8f, 0});
        auto mesh = std::make_unique<engine::Mesh>();
        slicing_test::MakeBox({0.4f, 0.8f, 0.4f}).WriteTo(*mesh);
        body->AddComponent<engine::MeshFilter>()->SetOwnedMesh(std::move(mesh));
        body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(search_);
        GameObject* hips = Bone(*go, "Hips", 0.45f);
        GameObject* chest = Bone(*hips, "Chest", 1.25f);
        chest->AddComponent<engine::CharacterJoint>()->connectedBody =
            hips->GetComponent<engine::Rigidbody>();
        auto* knife = go->AddComponent<engine::KnifeSliceableAsync>();
        for (Vector3 p :
             {Vector3(0, cutHeight, 0), Vector3(0, cutHeight, 1), Vector3(1, cutHeight, 0)})
            knife->cutPoints.push_back(Child(*go, "CutPoint", p)->transform());
        v->knifeSliceableAsync = knife;
        auto* slicer = go->AddComponent<VictimSlicer>();
        slicer->capMaterial = flesh_;
        slicer->_bloodPrefub = blood_;
        slicer->_prefubDirection = Vector3::up();
        return slicer;
    }

    GameObject* Child(GameObject& parent, const char* name, const Vector3& local) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(parent.transform(), false);
        c->transform()->SetLocalPosition(local);
        return c;
    }
    // A ragdoll bone as the prefab has it while alive: kinematic, its collider off.
    GameObject* Bone(GameObject& parent, const char* name, float worldY) {
        GameObject* b = Child(parent, name, Vector3::zero());
        b->transform()->SetPosition(
            {parent.transform()->position().x, worldY, parent.transform()->position().z});
        b->SetLayer(11);
        auto* box = b->AddComponent<engine::BoxCollider>();
        box->size = {0.7f, 0.7f, 0.7f};
        box->SetEnabled(false);
        auto* rb = b->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        return b;
    }

    static VictimSlicer* PieceOf(const VictimSlicer& s) {
        const std::string name = s.objectName() + "(Clone)";
        for (VictimSlicer* other : engine::FindObjectsOfType<VictimSlicer>())
            if (other->objectName() == name) return other;
        return nullptr;
    }

    // The impostor with its controller, whose single instance tells the slicer where it stands.
    GameObject* AddImpostor(const Vector3& at) {
        GameObject* p = AddPlayer(at);
        p->AddComponent<PlayerController>();
        return p;
    }

    engine::Material* flesh_ = nullptr;
    engine::Prefab* blood_ = nullptr;
};

TEST_F(SlicerScene, TheGateSpacesRequestsWithoutIdAndTakesEachIdOnce) {
    VictimSlicer* s = AddCrew({0, 0, 0});
    s->_maxSliceCount = 100;
    s->_convertToRagdoll = false;
    Frames(1);
    const engine::Plane plane(Vector3::up(), Vector3(0, 0.9f, 0));
    EXPECT_EQ(s->_lastSliceTime, std::numeric_limits<float>::lowest());
    s->Slice(plane, 0, {});  // the first request always passes
    EXPECT_TRUE(s->sliceInFlight());
    const float first = s->_lastSliceTime;
    EXPECT_EQ(first, engine::Time::time());
    Frames(1);  // taken up
    Run(0.5f);
    s->Slice(plane, 0, {});  // half a second later: refused
    EXPECT_FALSE(s->sliceInFlight());
    EXPECT_EQ(s->_lastSliceTime, first);
    s->Slice(plane, 7, {});  // an id passes the time gate...
    EXPECT_TRUE(s->sliceInFlight());
    EXPECT_EQ(s->_sliceId, 7);
    Frames(1);
    Run(1.1f);
    s->Slice(plane, 7, {});  // ...once
    EXPECT_FALSE(s->sliceInFlight());
    s->gameObject()->AddComponent<engine::DeferredActionRunner>();
    s->Slice(plane, 8, {});  // a piece made with a runner is never cut again
    EXPECT_FALSE(s->sliceInFlight());
    EXPECT_EQ(s->_sliceId, 7);
}

TEST_F(SlicerScene, ACompletedCutKillsBothPiecesCopyFirstAndCountsDown) {
    AddImpostor({0, 0, -3});
    VictimSlicer* s = AddCrew({0, 0, 0});
    InitLevel();
    Victim* v = s->GetComponent<Victim>();
    const int id = v->GetID();
    v->Slice();  // through the knife
    EXPECT_FALSE(s->IsDead());
    EXPECT_FALSE(v->isDead);  // alive until the cut is taken up
    Frames(1);

    VictimSlicer* piece = PieceOf(*s);
    ASSERT_NE(piece, nullptr);
    for (VictimSlicer* x : {s, piece}) {
        EXPECT_TRUE(x->IsDead());
        EXPECT_EQ(x->_maxSliceCount, 2);
        EXPECT_TRUE(x->GetComponent<Victim>()->isDead);
        EXPECT_EQ(x->gameObject()->layer(), 10);
    }
    EXPECT_EQ(piece->GetComponent<Victim>()->GetID(), id);
    EXPECT_EQ(kills_.count, 1);  // the copy raises nothing

    // The ragdoll: each piece keeps the body on its side, now dynamic with its collider on.
    auto* hips = s->transform()->Find("Hips")->gameObject();
    EXPECT_FALSE(hips->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(hips->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(s->transform()->Find("Hips/Chest")->gameObject()->GetComponent<engine::Rigidbody>(),
              nullptr);
    auto* chest = piece->transform()->Find("Hips/Chest")->gameObject();
    EXPECT_FALSE(chest->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(chest->GetComponent<engine::CharacterJoint>(), nullptr);
    EXPECT_EQ(piece->transform()->Find("Hips")->gameObject()->GetComponent<engine::Rigidbody>(),
              nullptr);
    // Blood on each cut face: one per outline, under the body's renderer, on the cap.
    for (VictimSlicer* x : {s, piece}) {
        engine::Transform* blood = x->transform()->Find("Body/Blood(Clone)");
        ASSERT_NE(blood, nullptr);
        EXPECT_NEAR(blood->position().y, 0.9f, 1e-3f);
    }
    // Depenetration is slowed for a second, then given back.
    EXPECT_FLOAT_EQ(chest->GetComponent<engine::Rigidbody>()->maxDepenetrationVelocity, 0.1f);
    Run(1.1f);
    EXPECT_GT(chest->GetComponent<engine::Rigidbody>()->maxDepenetrationVelocity, 1e30f);

    // The copy flew away from the player (who stands at -z) and upwards.
    auto* rb = piece->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    Frames(2);
    EXPECT_GT(rb->velocity().z, 1.0f);
}

TEST_F(SlicerScene, WithoutConversionTheCopyFreezesAndTheRestPlaysDeathLegs) {
    AddImpostor({3, 0, 0});
    VictimSlicer* s = AddCrew({0, 0, 0});
    s->_convertToRagdoll = false;
    InitLevel();
    s->GetComponent<Victim>()->Slice();
    Frames(1);
    VictimSlicer* piece = PieceOf(*s);
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->GetComponent<engine::Animator>()->enabled());
    engine::Animator* legs = s->GetComponent<engine::Animator>();
    ASSERT_NE(legs, nullptr);
    EXPECT_TRUE(legs->GetCurrentStateInfo(0).IsName("DeathLegs"));
    // The bones stay kinematic, but the copy is still pushed.
    EXPECT_TRUE(
        s->transform()->Find("Hips")->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic);
    auto* rb = piece->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_TRUE(rb->useGravity);
    Frames(3);
    EXPECT_LT(rb->velocity().x, -1.0f);  // away from the player at +x
    EXPECT_TRUE(piece->IsDead());
}

TEST_F(SlicerScene, AVictimTheCutMissesDiesWhole) {
    VictimSlicer* s = AddCrew({0, 0, 0}, 5.0f);  // markers far above the head
    InitLevel();
    Victim* v = s->GetComponent<Victim>();
    v->Slice();
    Frames(1);
    EXPECT_EQ(PieceOf(*s), nullptr);
    EXPECT_TRUE(v->isDead);
    EXPECT_EQ(kills_.count, 1);
    EXPECT_FALSE(s->IsDead());  // no cut was made
    EXPECT_EQ(ProblemsMentioning("dies whole"), 1);
}

TEST_F(SlicerScene, BloodUnderAParentScaledByTwoHasItsTemplateSizeWhenAligned) {
    VictimSlicer* s = AddCrew({0, 0, 0});
    s->_alignPrefSize = true;
    s->transform()->Find("Body")->SetLocalScale({2, 2, 2});
    InitLevel();
    s->GetComponent<Victim>()->Slice();
    Frames(1);
    engine::Transform* blood = s->transform()->Find("Body/Blood(Clone)");
    ASSERT_NE(blood, nullptr);
    EXPECT_TRUE(blood->localScale() == Vector3(0.25f, 0.25f, 0.25f));
    EXPECT_TRUE(blood->lossyScale() == Vector3(0.5f, 0.5f, 0.5f));
}

TEST(VictimSlicerRules, BloodGoesToTheHeaviestBoneAndTheLowerOneOnTies) {
    auto outline = [](std::vector<std::pair<int, float>> perVertex) {
        engine::SliceOutline o;
        for (auto [bone, w] : perVertex) {
            engine::BoneWeight bw;
            bw.boneIndex = {bone, 0, 0, 0};
            bw.weight = {w, 0, 0, 0};
            o.boneWeights.push_back(bw);
        }
        return o;
    };
    engine::SliceOutline mixed;  // every vertex 0.6 to bone 3 and 0.4 to bone 5
    for (int i = 0; i < 4; ++i) {
        engine::BoneWeight bw;
        bw.boneIndex = {3, 5, 0, 0};
        bw.weight = {0.6f, 0.4f, 0, 0};
        mixed.boneWeights.push_back(bw);
    }
    EXPECT_EQ(VictimSlicer::HeaviestBone(mixed, 8), 3);
    EXPECT_EQ(VictimSlicer::HeaviestBone(outline({{5, 1}, {2, 1}}), 8), 2);  // a tie
    EXPECT_EQ(VictimSlicer::HeaviestBone(outline({{6, 0.5f}, {4, 0.25f}, {4, 0.25f}}), 8), 4);
    EXPECT_EQ(VictimSlicer::HeaviestBone(outline({}), 8), 0);
}

TEST(VictimSlicerRules, ThePushPointsAwayFromThePlayerWithAFixedLift) {
    const Vector3 own(1, 0.5f, 1);
    EXPECT_TRUE(VictimSlicer::PushImpulse(own, {1, 3, -2}) ==
                Vector3(0, 1, 2.5f * 3 / std::sqrt(15.25f)));
    const Vector3 away = VictimSlicer::PushImpulse(own, {4, 0.5f, 1});
    EXPECT_TRUE(away == Vector3(-2.5f, 1, 0));
    EXPECT_TRUE(VictimSlicer::PushTorque(own, {4, 0.5f, 1}) == Vector3(-15, 0, 0));
    // The player on the victim's spot: no direction, a push straight up and no turn.
    EXPECT_TRUE(VictimSlicer::PushImpulse(own, own) == Vector3(0, 1, 0));
    EXPECT_TRUE(VictimSlicer::PushTorque(own, own) == Vector3::zero());
}

}  // namespace
}  // namespace slicer_test
