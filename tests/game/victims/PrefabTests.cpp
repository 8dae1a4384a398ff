// The victims' prefabs load and are wired as the components expect: a victim finds its behaviour,
// sight, alerts and body renderer; a station its standing point and screen; the pools and the kill
// panel their entries.

#include "app/RenderSetup.h"
#include "engine/anim/ModelAsset.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "game/ui/KillPanel.h"
#include "game/ui/Pool.h"
#include "game/ui/UIPool.h"
#include "game/victims/ComputerTask.h"
#include "game/victims/TaskProgressionSlider.h"
#include "tests/game/victims/VictimTestScene.h"

namespace victim_test {
namespace {

// Puts the shipped prefab files through the same engine, level and player helpers that the
// hand-built victims use. The base constructor has already made the engine and the level when this
// one installs the model renderers. That happens before a test body loads a prefab, so overrides
// on those renderers have something to apply to.
class PrefabTest : public VictimScene {
protected:
    // The models get their renderers as in the game, so the prefabs' overrides find them.
    PrefabTest() { crewfall::InstallModelRenderers(); }
    // The hook is static state of ModelAsset, so it is cleared here to keep it from reaching the
    // next test.
    ~PrefabTest() override { engine::ModelAsset::SetRendererHook(nullptr); }

    // Takes the bare name: "Victim" loads prefabs/Victim.prefab.json. The copy hangs under the
    // level, and no Init is called on it.
    engine::GameObject* Make(const std::string& prefab, const Vector3& at = Vector3::zero()) {
        engine::GameObject* go = engine::Instantiate(
            *engine_->assets().Load<engine::Prefab>("prefabs/" + prefab + ".prefab.json"), at,
            engine::Quaternion::identity(), level_->transform());
        // Physics queries made before the next frame then find the new colliders in place.
        engine::Physics::SyncTransforms();
        return go;
    }
};

// Init is never called, so these references must be there from instantiation alone.
TEST_F(PrefabTest, VictimsComeWiredForSightAndAlerts) {
    for (const char* name : {"Victim", "VictimTurning"}) {
        SCOPED_TRACE(name);
        engine::GameObject* go = Make(name);
        auto* v = go->GetComponent<Victim>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(go->layer(), 8);
        ASSERT_TRUE(v->fieldOfView);
        EXPECT_TRUE(v->victimBehaviour);
        EXPECT_TRUE(v->alertExclamation);
        EXPECT_TRUE(v->alertWTF);
        EXPECT_TRUE(v->animator);
        EXPECT_TRUE(v->meshRenderer);
        EXPECT_TRUE(v->triggerCollider);
        EXPECT_TRUE(v->playerLoseEvent);
        EXPECT_TRUE(v->onEnemyKilled);
        EXPECT_TRUE(v->fieldOfView->neckTransform);
        EXPECT_EQ(v->fieldOfView->victim, v);
        EXPECT_EQ(v->fieldOfView->meshTransform, v->fieldOfView->transform());
        // Both variants are made at the origin, so the first has to go before the second arrives.
        engine::DestroyImmediate(go);
    }
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

// 15 frames are 0.25 s, just past the first search at 0.2 s. The material is compared by name
// because the prefab brings its own, not the fixture's detected_.
TEST_F(PrefabTest, TheTurningVictimSeesThePlayerInFrontOfIt) {
    Victim* v = Make("VictimTurning")->GetComponent<Victim>();
    v->Init(0, nullptr);
    AddPlayer(Vector3(0, 0, 3));
    Frames(15);
    EXPECT_TRUE(v->fieldOfView->playerIsDetected);
    EXPECT_EQ(v->fieldOfView->viewMeshRenderer->sharedMaterial()->name(), "ViewConeDetected");
}

TEST_F(PrefabTest, StationsPoolsAndPanelAreComplete) {
    auto* station = Make("ComputerTask", Vector3(2, 0, 0))->GetComponent<ComputerTask>();
    ASSERT_NE(station, nullptr);
    station->Init(0);
    EXPECT_NE(station->ScreenMaterial(), nullptr);
    EXPECT_NE(station->StartColor(), engine::Color());
    // The station stands at z = 0, so its standing point lies one unit along +z.
    EXPECT_NEAR(station->GetPlayerTaskPosition().z, 1.0f, 1e-5f);
    EXPECT_TRUE(station->damagedParticles);

    // The pools are reached through static instances, which exist only once this prefab has been
    // made.
    Make("Pools");
    ASSERT_TRUE(Pool::Instance);
    ASSERT_TRUE(UIPool::Instance);
    EXPECT_NE(Pool::Instance->GetPooledObject("SwordHit"), nullptr);
    EXPECT_NE(Pool::Instance->GetPooledObject("SwordSlashRed"), nullptr);
    engine::GameObject* bar = UIPool::Instance->GetPooledObject("TaskProgression");
    ASSERT_NE(bar, nullptr);
    auto* slider = bar->GetComponent<TaskProgressionSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->slider);

    auto* panel = Make("KillPanel")->GetComponent<KillPanel>();
    ASSERT_NE(panel, nullptr);
    // Icons and crosses come in equal numbers, and the crosses start hidden.
    EXPECT_EQ(panel->killIcons.size(), 8u);
    EXPECT_EQ(panel->redCrosses.size(), 8u);
    for (const auto& cross : panel->redCrosses) EXPECT_FALSE(cross->activeSelf());
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

}  // namespace
}  // namespace victim_test
