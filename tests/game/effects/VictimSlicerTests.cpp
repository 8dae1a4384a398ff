// The victim slicer on a crew member built as the prefabs build it (a box body here, with a
// two-body ragdoll): the request gate, the counters and dead flags after a cut, the kills in order,
// the push, the ragdoll conversion and its absence, the blood's place, bone and size, and the
// victim that a cut misses dying whole.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/render/SkinnedMeshRenderer.h"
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

    // The same crew member with its box body skinned to the ragdoll's bones: the lower half to
    // "Hips" (bone 0), the upper half to "Chest" (bone 1).
    VictimSlicer* AddSkinnedCrew(const Vector3& at) {
        VictimSlicer* slicer = AddCrew(at);
        GameObject* body = slicer->transform()->Find("Body")->gameObject();
        engine::DestroyImmediate(body->GetComponent<engine::MeshRenderer>());
        engine::DestroyImmediate(body->GetComponent<engine::MeshFilter>());
        engine::Transform* bones[2] = {slicer->transform()->Find("Hips"),
                                       slicer->transform()->Find("Hips/Chest")};
        slicing_test::SliceMeshData data = slicing_test::MakeBox({0.4f, 0.8f, 0.4f});
        for (const Vector3& p : data.vertices) {
            engine::BoneWeight w;
            w.boneIndex = {p.y > 0 ? 1 : 0, 0, 0, 0};
            w.weight = {1, 0, 0, 0};
            data.boneWeights.push_back(w);
        }
        auto mesh = std::make_unique<engine::Mesh>();
        data.WriteTo(*mesh);
        const engine::Matrix4x4 meshToWorld = body->transform()->localToWorldMatrix();
        mesh->SetBindposes(
            std::vector<engine::Matrix4x4>{bones[0]->worldToLocalMatrix() * meshToWorld,
                                           bones[1]->worldToLocalMatrix() * meshToWorld});
        auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
        skin->SetOwnedMesh(std::move(mesh));
        skin->bones = {bones[0], bones[1]};
        skin->SetSharedMaterial(search_);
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

    // The roots lost their only collider: their bodies hold still where the victim stood, for good.
    for (VictimSlicer* x : {s, piece})
        EXPECT_TRUE(x->GetComponent<engine::Rigidbody>()->isKinematic);
    Run(10);
    for (VictimSlicer* x : {s, piece})
        EXPECT_TRUE(x->transform()->position() == Vector3::zero()) << x->gameObject()->path();
}

TEST_F(SlicerScene, TheBloodAndTheCopyOfACutAreMadeAheadAndWaitOutOfTheScene) {
    VictimSlicer* s = AddCrew({0, 0, 0});
    InitLevel();
    Frames(1);  // the slicer has started
    EXPECT_EQ(GameObject::Find("Blood(Clone)"), nullptr);
    engine::Ref<GameObject> ahead = s->pieceAhead();
    ASSERT_TRUE(ahead);
    EXPECT_TRUE(ahead->isTemplate());
    EXPECT_EQ(GameObject::Find(s->objectName() + "(Clone)"), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<VictimSlicer>(true).size(), 1u);
    // Made just before the cut: what the cut copied then would be younger.
    const int beforeCut = GameObject::Create("BeforeTheCut")->GetInstanceID();
    s->GetComponent<Victim>()->Slice();
    Frames(1);
    VictimSlicer* piece = PieceOf(*s);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->gameObject(), ahead.get());  // the copy made ahead, now in the scene
    EXPECT_EQ(s->pieceAhead(), nullptr);
    EXPECT_EQ(piece->pieceAhead(), nullptr);  // a dead piece's next cut copies then
    EXPECT_TRUE(piece->gameObject()->activeInHierarchy());
    // It takes the ids a copy made at the cut would.
    EXPECT_GT(piece->gameObject()->GetInstanceID(), beforeCut);
    for (VictimSlicer* x : {s, piece}) {
        engine::Transform* blood = x->transform()->Find("Body/Blood(Clone)");
        ASSERT_NE(blood, nullptr);
        // Copied when the slicer started, not at the cut.
        EXPECT_LT(blood->gameObject()->GetInstanceID(), beforeCut);
        EXPECT_TRUE(blood->gameObject()->activeInHierarchy());
        EXPECT_TRUE(blood->localScale() == Vector3(0.5f, 0.5f, 0.5f));
        EXPECT_NEAR(blood->position().y, 0.9f, 1e-3f);
    }
}

// The push goes to the copy's ragdoll as a change of velocity: away from the player, 1 up, the
// same whatever its bones weigh; the rest is not pushed. Without a player it is straight up.
TEST_F(SlicerScene, ThePushMovesTheCopysRagdollAwayFromThePlayer) {
    struct Case {
        bool player;
        Vector3 expected;
    };
    for (const Case& c : {Case{true, {0, 1, 2.5f}}, Case{false, {0, 1, 0}}}) {
        SCOPED_TRACE(c.player ? "player at -z" : "no player");
        if (c.player) AddImpostor({0, 0, -3});
        VictimSlicer* s = AddCrew({c.player ? 0.0f : 10.0f, 0, 0});
        s->transform()->Find("Hips/Chest")->gameObject()->GetComponent<engine::Rigidbody>()->mass =
            4;
        InitLevel();
        s->GetComponent<Victim>()->Slice();
        Frames(2);  // taken up, then one physics step
        VictimSlicer* piece = PieceOf(*s);
        ASSERT_NE(piece, nullptr);
        const Vector3 chest = piece->transform()
                                  ->Find("Hips/Chest")
                                  ->gameObject()
                                  ->GetComponent<engine::Rigidbody>()
                                  ->velocity();
        EXPECT_NEAR(chest.x, c.expected.x, 0.05f);
        EXPECT_NEAR(chest.z, c.expected.z, 0.05f);
        EXPECT_GT(chest.y, c.expected.y - 0.25f);  // less a step of gravity
        EXPECT_LT(chest.y, c.expected.y);
        const Vector3 hips = s->transform()
                                 ->Find("Hips")
                                 ->gameObject()
                                 ->GetComponent<engine::Rigidbody>()
                                 ->velocity();
        EXPECT_LT(std::abs(hips.z) + std::abs(hips.x), 0.05f);
        EXPECT_LT(hips.y, 0.0f);
        if (c.player) engine::Destroy(PlayerController::Instance->gameObject());
        for (VictimSlicer* x : {s, piece}) engine::Destroy(x->gameObject());
        Frames(1);
    }
}

// Without conversion the bones stay kinematic and the root's body carries the piece: with a solid
// collider of its own it is pushed and lands; without one it would fall forever, so it holds still.
TEST_F(SlicerScene, WithoutConversionTheCopyFreezesAndTheRestPlaysDeathLegs) {
    for (const bool solidRoot : {true, false}) {
        SCOPED_TRACE(solidRoot ? "a solid root" : "a root without a shape");
        AddImpostor({3, 0, 0});
        VictimSlicer* s = AddCrew({0, 0, 0});
        s->_convertToRagdoll = false;
        if (solidRoot) {
            auto* box = s->gameObject()->AddComponent<engine::BoxCollider>();
            box->center = {0, 0.8f, 0};
            box->size = {0.8f, 1.6f, 0.8f};
        }
        InitLevel();
        s->GetComponent<Victim>()->Slice();
        Frames(1);
        VictimSlicer* piece = PieceOf(*s);
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->GetComponent<engine::Animator>()->enabled());
        engine::Animator* legs = s->GetComponent<engine::Animator>();
        ASSERT_NE(legs, nullptr);
        EXPECT_TRUE(legs->GetCurrentStateInfo(0).IsName("DeathLegs"));
        EXPECT_TRUE(piece->IsDead());
        EXPECT_TRUE(s->transform()
                        ->Find("Hips")
                        ->gameObject()
                        ->GetComponent<engine::Rigidbody>()
                        ->isKinematic);
        auto* rb = piece->GetComponent<engine::Rigidbody>();
        EXPECT_EQ(rb->isKinematic, !solidRoot);
        Frames(3);
        if (solidRoot) {
            EXPECT_LT(rb->velocity().x, -1.0f);  // away from the player at +x
        }
        Run(10);
        EXPECT_GT(piece->transform()->position().y, -0.1f);
        EXPECT_LT(piece->transform()->position().y, 0.5f);
        engine::Destroy(PlayerController::Instance->gameObject());
        for (VictimSlicer* x : {s, piece}) engine::Destroy(x->gameObject());
        Frames(1);
    }
}

TEST_F(SlicerScene, ALaterCutOfThePieceAddsBloodButNoNewRagdoll) {
    VictimSlicer* s = AddCrew({0, 0, 0});
    InitLevel();
    s->GetComponent<Victim>()->Slice();
    Frames(1);
    Run(1.1f);  // past the time gate and the depenetration smoothing
    const size_t slicers = engine::FindObjectsOfType<VictimSlicer>().size();
    const size_t bloodBefore = s->transform()->Find("Body")->childCount();
    // Down through the lower piece, along x.
    s->Slice(engine::Plane(Vector3::right(), s->transform()->Find("Body")->position()), 0, {});
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<VictimSlicer>().size(), slicers + 1);
    EXPECT_EQ(s->_maxSliceCount, 1);
    EXPECT_GT(s->transform()->Find("Body")->childCount(), bloodBefore);
    EXPECT_EQ(kills_.count, 1);
    // No second conversion: no depenetration speed is lowered again.
    for (VictimSlicer* x : engine::FindObjectsOfType<VictimSlicer>())
        for (engine::Rigidbody* rb : x->gameObject()->GetComponentsInChildren<engine::Rigidbody>())
            if (rb->gameObject() != x->gameObject()) {
                EXPECT_GT(rb->maxDepenetrationVelocity, 1e30f) << rb->gameObject()->path();
            }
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

TEST_F(SlicerScene, OnASkinnedBodyEachPieceBleedsUnderItsOwnBoneAtTheCut) {
    VictimSlicer* s = AddSkinnedCrew({0, 0, 0});
    s->_alignPrefSize = true;
    s->transform()->Find("Hips/Chest")->SetLocalScale({2, 2, 2});
    InitLevel();
    s->GetComponent<Victim>()->Slice();
    Frames(1);
    VictimSlicer* piece = PieceOf(*s);
    ASSERT_NE(piece, nullptr);
    // The cut crosses edges from the hips' vertices to the chest's: the cut's weights lean to
    // the chest, which the copy keeps; the rest moves with the hips, so its blood goes there.
    engine::Transform* low = s->transform()->Find("Hips/Blood(Clone)");
    engine::Transform* high = piece->transform()->Find("Hips/Chest/Blood(Clone)");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(s->transform()->Find("Hips/Chest/Blood(Clone)"), nullptr);
    // Both sit on the cut, at the body's axis, and face along the cut's normal out of their piece.
    for (engine::Transform* b : {low, high}) {
        EXPECT_NEAR(b->position().y, 0.9f, 0.02f);
        EXPECT_NEAR(b->position().x, 0, 0.02f);
    }
    EXPECT_GT(Vector3::Dot(low->up(), Vector3::up()), 0.999f);
    EXPECT_LT(Vector3::Dot(high->up(), Vector3::up()), -0.999f);
    // Under the bone scaled by 2, the aligned blood keeps its template's size.
    EXPECT_TRUE(high->localScale() == Vector3(0.25f, 0.25f, 0.25f));
    EXPECT_TRUE(high->lossyScale() == Vector3(0.5f, 0.5f, 0.5f));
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
