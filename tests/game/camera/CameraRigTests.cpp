// The camera rig: walls between camera and player fading and coming back, binding virtual cameras
// to the player (with the early snap), and the idle orbit, loaded from a scene file by type name.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryCounters.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/vcam/VcamModule.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CMOrbitalIdle.h"
#include "game/camera/CameraModule.h"
#include "game/camera/CameraTargetSetter.h"
#include "game/camera/WallChecker.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModule.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Color;
using engine::Vector3;

// Compares axis by axis with an absolute tolerance, so a failure names the component that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Owns a fresh engine over an empty temporary content folder and collects what is logged above or
// below Info in problems_. The member order matters: content_ is declared before engine_, so the
// folder outlives the engine that was given its path.
class CameraRig : public ::testing::Test {
protected:
    CameraRig() {
        engine::Log::SetEcho(false);
        engine::RegisterPhysicsModule();
        engine::RegisterRenderModule();
        engine::RegisterVcamModule();
        RegisterPlayerModule();
        RegisterCameraModule();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = content_.path()});
        // Added after the modules and the engine are set up, so only messages from the test body
        // count. A test can then demand an empty list or exactly one entry.
        logId_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) problems_.push_back(e.message);
        });
    }
    ~CameraRig() override {
        // The listener captures this, so it must go before the fixture does. Removing it before
        // the engine is torn down also keeps shutdown messages out of problems_.
        engine::Log::RemoveListener(logId_);
        engine_.reset();
    }

    /// The player character, standing still (no joystick needed).
    PlayerController* Player(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->SetLayer(7);
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        auto* player = go->AddComponent<PlayerController>();
        player->canMove = false;
        return player;
    }

    /// A shared wall material of colour (0.3, 0.5, 0.7, alpha).
    engine::Material* WallMaterial(float alpha) {
        // The asset store takes ownership, so the returned pointer is only borrowed. The cast back
        // holds because the object added is a Material.
        auto m = std::make_unique<engine::Material>("Standard");
        m->SetColorMain(Color(0.3f, 0.5f, 0.7f, alpha));
        // The counter gives each call its own path. Two calls with the same alpha in one test
        // therefore make two separate materials, and a change to one wall cannot show up on the
        // other.
        return static_cast<engine::Material*>(engine_->assets().Add(
            "materials/Wall" + std::to_string(materials_++) + ".material.json", std::move(m)));
    }

    // The box is 6 wide, 3 high and 0.4 thick. Centred at y = 1.5 it stands from the ground up to
    // 3, and at x = 0 it covers x from -3 to 3. Walls given the same material really share it,
    // which is what the tests on separate instances rely on.
    engine::MeshRenderer* Wall(const std::string& name, const Vector3& at,
                               engine::Material* material, int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = Vector3(6, 3, 0.4f);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // Just the checker on a fixed object, with no virtual camera to move it, so the line to the
    // player changes only when a test moves the player.
    WallChecker* Camera(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->transform()->SetPosition(at);
        return go->AddComponent<WallChecker>();
    }

    // Goes through material(), not sharedMaterial(). A test that asks whether a wall still shares
    // its material compares sharedMaterial() first and calls this afterwards.
    static float Alpha(engine::MeshRenderer* r) { return r->material()->color().a; }

    engine::test::TempFolder content_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> problems_;
    int logId_ = 0;
    int materials_ = 0;
};

// -- WallChecker --

TEST_F(CameraRig, AWallBetweenCameraAndPlayerFadesWithinAFifthOfASecondAndComesBackOpaque) {
    PlayerController* player = Player(Vector3(0, 0, 0));
    engine::Material* shared = WallMaterial(0.5f);
    // The line from the camera at (0, 3, -12) to the player at the origin passes z = -5 at y =
    // 1.25, well inside the wall. The twin at x = 20 is far off that line and is there only to
    // show that the shared material stays as it was.
    engine::MeshRenderer* wall = Wall("Wall", Vector3(0, 1.5f, -5), shared);
    engine::MeshRenderer* twin = Wall("Twin", Vector3(20, 1.5f, -5), shared);
    WallChecker* checker = Camera(Vector3(0, 3, -12));

    engine_->RunFrames(11);  // the first check comes 0.2 s after the first frame
    EXPECT_FLOAT_EQ(wall->sharedMaterial()->color().a, 0.5f);
    // At 60 frames a second, 0.2 s is 12 frames. Eleven frames stop short of the first check, and
    // three more make 14, which is past it.
    engine_->RunFrames(3);
    const Color faded = wall->material()->color();
    EXPECT_FLOAT_EQ(faded.a, 0.2f);
    EXPECT_FLOAT_EQ(faded.r, 0.3f);
    EXPECT_FLOAT_EQ(faded.g, 0.5f);
    EXPECT_FLOAT_EQ(faded.b, 0.7f);
    // The checker keeps hold of the renderer it faded, and lets go of it once the wall is
    // restored. It also found the player without the test handing it over.
    EXPECT_EQ(checker->lastCheckObjectRenderer.get(), wall);
    EXPECT_EQ(checker->playerTransform.get(), player->transform());
    // Only this wall's own material instance changed.
    EXPECT_FLOAT_EQ(shared->color().a, 0.5f);
    EXPECT_FLOAT_EQ(twin->sharedMaterial()->color().a, 0.5f);

    // The player walks out from behind it: at the next check it is opaque, not back at 0.5.
    player->transform()->SetPosition(Vector3(12, 0, 0));
    // One frame more than the 12 between checks, so a check falls inside the run. With the player
    // at x = 12 the line crosses z = -5 at x = 7, beyond the wall's edge at 3.
    engine_->RunFrames(13);
    EXPECT_FLOAT_EQ(Alpha(wall), 1.0f);
    EXPECT_EQ(checker->lastCheckObjectRenderer.get(), nullptr);
    EXPECT_FLOAT_EQ(twin->sharedMaterial()->color().a, 0.5f);
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

// Every wall's own material is made by the first check: a wall that first fades later in play
// takes nothing from the heap, and fades as one made then would.
TEST_F(CameraRig, AWallFadingLaterInPlayTakesNothingFromTheHeap) {
    // Starts to the side, so the first check finds a clear line and prepares the materials without
    // fading anything.
    PlayerController* player = Player(Vector3(12, 0, 0));
    engine::Material* shared = WallMaterial(0.5f);
    engine::MeshRenderer* wall = Wall("Wall", Vector3(0, 1.5f, -5), shared);
    Camera(Vector3(0, 3, -12));
    engine_->RunFrames(14);
    EXPECT_EQ(wall->sharedMaterial(), shared) << "not faded, so still shared";
    player->transform()->SetPosition(Vector3(0, 0, 0));
    // Read after the player has moved, so the count covers only the frames run next. The
    // comparison is exact, so a single allocation in any of those frames fails the test, and it
    // comes before the other checks can add their own.
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    engine_->RunFrames(13);
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    EXPECT_NE(wall->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(Alpha(wall), 0.2f);
    EXPECT_FLOAT_EQ(wall->sharedMaterial()->color().r, 0.3f);
    EXPECT_FLOAT_EQ(shared->color().a, 0.5f);
}

// The line passes both walls, at y = 1.75 for z = -7 and y = 0.75 for z = -3, so only the distance
// from the camera at z = -12 decides between them.
TEST_F(CameraRig, OnlyTheNearerOfTwoWallsFadesAndTheFadeMovesOnWhenItGoes) {
    Player(Vector3(0, 0, 0));
    engine::MeshRenderer* near = Wall("Near", Vector3(0, 1.5f, -7), WallMaterial(1));
    engine::MeshRenderer* far = Wall("Far", Vector3(0, 1.5f, -3), WallMaterial(1));
    WallChecker* checker = Camera(Vector3(0, 3, -12));
    engine_->RunFrames(14);
    EXPECT_FLOAT_EQ(Alpha(near), 0.2f);
    EXPECT_FLOAT_EQ(Alpha(far), 1.0f);

    // Switching off the collider alone takes the wall out of the line, while its renderer and
    // material stay there to be read.
    near->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    engine_->RunFrames(13);
    EXPECT_FLOAT_EQ(Alpha(near), 1.0f);  // restored before the other one fades
    EXPECT_FLOAT_EQ(Alpha(far), 0.2f);
    EXPECT_EQ(checker->lastCheckObjectRenderer.get(), far);
}

// The trigger at z = -9 and the prop on layer 3 at z = -7 both cross the line ahead of the wall at
// z = -4. A check that simply took the first thing hit would fade one of them and leave the wall
// opaque.
TEST_F(CameraRig, TriggerVolumesAndOtherLayersNeitherFadeNorShieldTheWallBehind) {
    Player(Vector3(0, 0, 0));
    engine::MeshRenderer* trigger = Wall("VentVolume", Vector3(0, 1.5f, -9), WallMaterial(1));
    trigger->GetComponent<engine::BoxCollider>()->isTrigger = true;
    engine::MeshRenderer* prop = Wall("Prop", Vector3(0, 1.5f, -7), WallMaterial(1), 3);
    engine::MeshRenderer* wall = Wall("Wall", Vector3(0, 1.5f, -4), WallMaterial(1));
    Camera(Vector3(0, 3, -12));
    engine_->RunFrames(14);
    EXPECT_FLOAT_EQ(Alpha(trigger), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(prop), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(wall), 0.2f);
}

// -- CameraTargetSetter --

engine::VirtualCamera* Vcam(const std::string& name, bool follow, bool lookAt, bool early) {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Starts a long way from where following leads: for a player at (2, 0, 3) and the offset
    // below, that place is (2, 9, -3), about 38 units off.
    go->transform()->SetPositionAndRotation(Vector3(0, 0, -40),
                                            engine::Quaternion::Euler(55, 0, 0));
    auto* vcam = go->AddComponent<engine::VirtualCamera>();
    vcam->followOffset = Vector3(0, 9, -6);
    vcam->damping = 3;  // a camera left to travel takes seconds to arrive
    // With no aim, nothing turns the camera towards a target, so the 55 degree tilt can be checked
    // later.
    vcam->aim = engine::CameraAim::None;
    auto* setter = go->AddComponent<CameraTargetSetter>();
    // The flags are set after the component is added but before a frame runs. That is early
    // enough, because binding waits for the end of the first frame.
    setter->setFollow = follow;
    setter->setLookAt = lookAt;
    setter->earlySet = early;
    return vcam;
}

// Each camera asks for just one of the two targets, so the null checks show that the flags work
// independently.
TEST_F(CameraRig, TargetsAreBoundAtTheEndOfTheFirstFrame) {
    PlayerController* player = Player(Vector3(2, 0, 3));
    engine::VirtualCamera* follows = Vcam("Follow", true, false, false);
    engine::VirtualCamera* looks = Vcam("Look", false, true, false);
    EXPECT_EQ(follows->follow.get(), nullptr);
    engine_->Tick();
    EXPECT_EQ(follows->follow.get(), player->transform());
    EXPECT_EQ(follows->lookAt.get(), nullptr);
    EXPECT_EQ(looks->follow.get(), nullptr);
    EXPECT_EQ(looks->lookAt.get(), player->transform());
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(CameraRig, EarlySetShowsTheCameraInPlaceInTheFirstFrameRenderedAfterBinding) {
    PlayerController* player = Player(Vector3(2, 0, 3));
    engine::VirtualCamera* early = Vcam("Early", true, false, true);
    engine::VirtualCamera* late = Vcam("Late", true, false, false);
    // Binding ends the first frame, so the second is the first one that can show its effect. By
    // then the early camera must be exactly in place despite its damping, while the late one must
    // still be more than 10 units away.
    engine_->RunFrames(2);
    const Vector3 place = player->transform()->position() + Vector3(0, 9, -6);
    ExpectNear(early->transform()->position(), place);
    EXPECT_GT(Vector3::Distance(late->transform()->position(), place), 10.0f);
    // The snap keeps the camera object's own rotation.
    EXPECT_LT(engine::Quaternion::Angle(early->transform()->rotation(),
                                        engine::Quaternion::Euler(55, 0, 0)),
              0.01f);
}

TEST_F(CameraRig, EarlySetWithoutAnOffsetBodyIsReportedAndTheFollowStillHolds) {
    PlayerController* player = Player(Vector3(2, 0, 3));
    engine::VirtualCamera* vcam = Vcam("Fixed", true, false, true);
    // Changed before the first frame, so binding already meets a camera with no offset to snap to.
    // It stays at (0, 0, -40), yet its follow target is set.
    vcam->body = engine::CameraBody::None;
    engine_->RunFrames(2);
    EXPECT_EQ(vcam->follow.get(), player->transform());
    ExpectNear(vcam->transform()->position(), Vector3(0, 0, -40));
    // An assert, not an expect, because the next line indexes the list and must not run on an
    // empty one.
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("Fixed"), std::string::npos);
}

// -- CMOrbitalIdle, from a scene file --

class OrbitalScene : public CameraRig {
protected:
    // Takes the scene's objects as JSON text, already separated by commas. Both files have to be
    // on disk before Start, which loads scene 0, the only one listed.
    void Load(const std::string& objects) {
        Write("scenes.json", R"({"scenes": ["scenes/Idle.scene.json"]})");
        Write("scenes/Idle.scene.json", R"({"objects": [)" + objects + "]}");
        engine_->Start(0);
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto file = content_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before the engine reads it.
        std::ofstream(file) << text;
    }
    // Builds the JSON for one object and hides the fixture's Camera of the same name. The follow
    // reference needs an object with the id "target" in the same scene, and the texts are pasted
    // in unescaped.
    static std::string Camera(const std::string& name, const std::string& body, bool startOnAwake) {
        return R"({"name": ")" + name + R"(", "components": [
            {"type": "engine::VirtualCamera", "fields": {
                "follow": {"ref": "target"}, "body": ")" +
               body + R"(", "followOffset": [0, 4, -8],
                "horizontalAxis": {"value": 0, "minValue": -180, "maxValue": 180, "wrap": true,
                                   "maxSpeed": 300}}},
            {"type": "CMOrbitalIdle", "fields": {"_startOnAwake": )" +
               (startOnAwake ? "true" : "false") + "}}]}";
    }
    // The name must belong to an object in the loaded scene, since the lookup result is used
    // directly.
    static engine::VirtualCamera* Find(const char* name) {
        return engine::GameObject::Find(name)->GetComponent<engine::VirtualCamera>();
    }
};

TEST_F(OrbitalScene, TheIdleOrbitStartsAtTheAxisMaximumAndKeepsCirclingSlowly) {
    Load(R"({"id": "target", "name": "Target", "position": [1, 0, 2]}, )" +
         Camera("Orbit", "OrbitalTransposer", true) + ", " +
         Camera("Waiting", "OrbitalTransposer", false));
    engine::VirtualCamera* orbit = Find("Orbit");
    engine::VirtualCamera* waiting = Find("Waiting");
    // No frame has run yet, so loading alone moved this axis from 0 to its maximum. The camera
    // with _startOnAwake off keeps the value from the scene.
    EXPECT_FLOAT_EQ(orbit->horizontalAxis.value, 180.0f);
    EXPECT_FLOAT_EQ(waiting->horizontalAxis.value, 0.0f);

    // One second at 60 frames, each turning the axis by 0.25 degrees. 180 + 15 = 195 wraps to 195
    // - 360 = -165, and the tolerance of 0.5 allows for two frames.
    engine_->RunFrames(60);
    EXPECT_FLOAT_EQ(orbit->horizontalAxis.inputValue, 0.05f);
    // 0.05 of 300 degrees per second: 15 degrees in a second, wrapping past 180.
    EXPECT_NEAR(orbit->horizontalAxis.value, -165.0f, 0.5f);
    const Vector3 target(1, 0, 2);
    const Vector3 offset = orbit->transform()->position() - target;
    // Circling must keep the shape of the follow offset (0, 4, -8): 4 up and 8 out, whatever the
    // angle has become.
    EXPECT_NEAR(offset.y, 4.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(offset.x, offset.z), 8.0f, 1e-3f);

    // Started by hand, the orbit jumps to the maximum within the call, so no frame is needed
    // before the check.
    waiting->GetComponent<CMOrbitalIdle>()->StartOrbit();
    EXPECT_FLOAT_EQ(waiting->horizontalAxis.value, 180.0f);
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(OrbitalScene, ACameraWithoutTheOrbitalBodyIsReportedAtCreation) {
    Load(R"({"id": "target", "name": "Target"}, )" + Camera("Follow", "Transposer", true));
    engine::VirtualCamera* vcam = Find("Follow");
    // Enough frames to show that the axis gets neither a start value nor any input, and that the
    // problem is reported once, not every frame.
    engine_->RunFrames(10);
    EXPECT_FLOAT_EQ(vcam->horizontalAxis.value, 0.0f);
    EXPECT_FLOAT_EQ(vcam->horizontalAxis.inputValue, 0.0f);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("Follow"), std::string::npos);
    EXPECT_NE(problems_[0].find("OrbitalTransposer"), std::string::npos);
}

}  // namespace
