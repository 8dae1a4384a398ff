// The creative tools over the running game: the free camera (flying while time stands still, the
// solid background, reset, reloads) and the object picker (the nearer visible object, taps on the
// panel, hidden objects, per-object colours). Saved data is reset in a second process (see
// ConsoleAppTests).

#include <sqlite3.h>

#include "console/creatives/CreativeCamera.h"
#include "console/creatives/CreativeObjectPicker.h"
#include "console/layout/DebuggableBoolGUI.h"
#include "console/layout/DebuggableColorGUI.h"
#include "console/layout/DebuggableStringGUI.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/support/TempFolder.h"

namespace console_test {
namespace {

using engine::Vector3;
using OrvoGames::OrvoConsole::Creatives::CreativeCamera;
using OrvoGames::OrvoConsole::Creatives::CreativeDefaultDebugs;
using OrvoGames::OrvoConsole::Creatives::CreativeObjectPicker;

// Shared access to the two creative components. Each accessor searches the scene anew on every
// call, so a test that reloads the scene can compare a fresh result with an older reference. The
// result is dereferenced at once, so the console must already be in the scene when a test calls
// them.
class Creative : public ConsoleFixture {
protected:
    CreativeCamera& Camera() { return *engine::FindObjectOfType<CreativeCamera>(true); }
    CreativeObjectPicker& Picker() { return *engine::FindObjectOfType<CreativeObjectPicker>(true); }
};

TEST_F(Creative, TheCameraFliesWhileTimeStandsStill) {
    CreativeCamera& cam = Camera();
    EXPECT_EQ(cam.gameObject()->name(), "Orvo Creative Camera");
    EXPECT_FALSE(cam.IsActive());
    cam.SetIsActive(true);
    EXPECT_GT(cam.cameraComponent->depth, engine::Camera::main()->depth);
    // Time stops before the starting values are read, so the later exact comparison of game time
    // shows that the camera's movement did not depend on the game clock.
    CreativeDefaultDebugs::SetTimeStop(true);
    const Vector3 start = cam.AbsolutePosition();
    const Vector3 forward = cam.transform()->forward();
    const float gameTime = engine::Time::time();
    // The controls are driven through their values, as the panel's rows would do it, without
    // simulating a touch.
    cam.zoom.value = 0.5f;
    cam.yaw.value = 2;
    engine_->RunFrames(10);
    EXPECT_EQ(engine::Time::time(), gameTime);
    // Projects the displacement onto the starting forward direction. The camera also turns during
    // the ten frames, so its path bends; the check asks for more than 4 units of progress along
    // the original heading, not for a straight line.
    EXPECT_GT(Vector3::Dot(cam.AbsolutePosition() - start, forward), 4.0f);
    EXPECT_GT(engine::Quaternion::Angle(cam.transform()->rotation(),
                                        engine::Camera::main()->transform()->rotation()),
              15.0f);
    // Both inputs return to zero before time runs again, so that neither keeps steering the
    // camera.
    cam.zoom.value = 0;
    cam.yaw.value = 0;
    CreativeDefaultDebugs::SetTimeStop(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(Creative, TheSolidBackgroundRemembersWhatItReplaced) {
    CreativeCamera& cam = Camera();
    // Read before the first switch-on, because this is the value that switching off must bring
    // back.
    const engine::CameraClearFlags original = cam.cameraComponent->clearFlags;
    cam.SetGreenBackgroundColor({0, 1, 0, 1});  // off: ignored
    EXPECT_NE(cam.GreenBackgroundColor(), engine::Color(0, 1, 0, 1));
    cam.SetGreenBackground(true);
    // The same call that was ignored above now takes effect, because the background is on.
    cam.SetGreenBackgroundColor({0, 1, 0, 1});
    EXPECT_EQ(cam.GreenBackgroundColor(), engine::Color(0, 1, 0, 1));
    cam.SetGreenBackground(false);
    EXPECT_EQ(cam.cameraComponent->clearFlags, original);
    // On twice, then off: the second switch-on remembered the solid colour itself.
    cam.SetGreenBackground(true);
    cam.SetGreenBackground(true);
    cam.SetGreenBackground(false);
    EXPECT_TRUE(cam.GreenBackground());
}

TEST_F(Creative, ResetReturnsToTheGameCameraAndFollowsIt) {
    CreativeCamera& cam = Camera();
    // Position, field of view and background are each moved away from their normal state first, so
    // that the checks after the reset have something to detect.
    cam.SetAbsolutePosition({50, 50, 50});
    cam.SetFieldOfView(20);
    cam.SetGreenBackground(true);
    cam.Reset();
    engine::Camera* main = engine::Camera::main();
    // The position is compared exactly, while the rotation is compared as an angle with a small
    // tolerance for rounding.
    EXPECT_EQ(cam.AbsolutePosition(), main->transform()->position());
    EXPECT_LT(engine::Quaternion::Angle(cam.transform()->rotation(), main->transform()->rotation()),
              0.01f);
    EXPECT_EQ(cam.FieldOfView(), main->fieldOfView);
    EXPECT_TRUE(cam.FollowMainCamera);
    EXPECT_FALSE(cam.GreenBackground());
    // Following: the game camera's rig moves it when it draws, so the creative camera trails it by
    // at most a frame.
    engine_->RunFrames(60);
    EXPECT_LT((cam.AbsolutePosition() - main->transform()->position()).magnitude(), 0.5f);
}

TEST_F(Creative, AReloadKeepsTheCameraAndFindsTheNewMainCamera) {
    CreativeCamera& cam = Camera();
    cam.FollowMainCamera = true;
    // Kept as an address to compare with later. The reload may destroy this camera, so the pointer
    // must not be dereferenced afterwards.
    engine::Camera* before = engine::Camera::main();
    CreativeDefaultDebugs::ReloadFirstScene();
    // A few frames let the reload finish before the new scene is examined.
    engine_->RunFrames(3);
    // Compares addresses: the creative camera must be the very same component after the reload,
    // whereas the game's main camera must be a different one.
    EXPECT_EQ(&Camera(), &cam);
    EXPECT_TRUE(cam.FollowMainCamera);
    EXPECT_NE(engine::Camera::main(), before);
    // The reset after the reload must pick up the current main camera; a pointer left from the old
    // scene would fail the next check.
    cam.Reset();
    EXPECT_EQ(cam.previousCamera.get(), engine::Camera::main());
}

// --- The object picker ---

std::unique_ptr<engine::Mesh> Cube() {
    // Builds a cube with sides of length 1 centred on its own origin, so an object's position is
    // also the centre of its box. The caller owns the mesh.
    auto m = std::make_unique<engine::Mesh>();
    std::vector<Vector3> v;
    // The three low bits of i choose the sign of x, y and z. For example, i = 5 is binary 101,
    // which gives (0.5, -0.5, 0.5). The triangle table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Twelve triangles, two for each side, over the eight shared corners. The first six indices
    // use corners 0 to 3, the side at z = -0.5. The winding is consistent: for each triangle, the
    // cross product of the edges from its first corner to its second and third points out of the
    // cube. Keep that order when editing the table.
    const std::uint32_t t[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                               2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    // Vertices come before the triangles that index them, and the bounds are computed once the
    // geometry is in place.
    m->SetVertices(v);
    m->SetTriangles(t);
    m->RecalculateBounds();
    return m;
}

// Sets up three cubes in front of the game camera: two in line under the game's tap point and one
// under the pinned panel. The picker is already on when a test starts, so a single tap is enough
// to pick.
class ObjectPicker : public Creative {
protected:
    void SetUp() override {
        Creative::SetUp();
        // One material is shared by the three boxes, which is what lets the recolouring test
        // notice a change that leaks from one object to another.
        material_ = engine_->assets().Load<engine::Material>("materials/CrewRed.material.json");
        ASSERT_NE(material_, nullptr);
        // Taps count y down from the top of the screen, while the camera's rays count it up from
        // the bottom, hence the subtraction from the height. Without it the boxes would not lie
        // under the tap.
        const engine::Ray ray =
            engine::Camera::main()->ScreenPointToRay({kWidth / 2.0f, kHeight - float(kTapY), 0});
        // Both boxes lie on the same ray, so one tap crosses them both. With a unit direction
        // their centres are 3 apart, and a corner is less than 0.9 from its centre, so the boxes
        // cannot overlap and the nearer one is unambiguous.
        near_ = Box("Near", ray.origin + ray.direction * 6);
        far_ = Box("Far", ray.origin + ray.direction * 9);
        const engine::Ray shielded =
            engine::Camera::main()->ScreenPointToRay({kWidth / 2.0f, kHeight - float(kPanelY), 0});
        // This box sits behind the panel, so a tap that wrongly passed through the panel would
        // find something to pick.
        Box("Shielded", shielded.origin + shielded.direction * 6);
        // The live debug panel pinned over the lower part of the game, the console closed.
        Open();
        Console().modulePinToggle->SetIsOn(true);
        Console().SetIsOpen(false);
        // One frame lets the panel settle into its pinned state before the picker is switched on.
        engine_->Tick();
        Picker().SetObjectPicker(true);
    }
    // Creates an object that can be both seen and hit: a mesh with a renderer for the picture and
    // a collider for physics.
    engine::GameObject* Box(const char* name, const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        // Each box gets a mesh of its own and hands over its ownership, so destroying one box does
        // not affect another's mesh.
        go->AddComponent<engine::MeshFilter>()->SetOwnedMesh(Cube());
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material_);
        go->AddComponent<engine::BoxCollider>();
        // Brings physics up to date with the position just set, so that the box can be found
        // without waiting for a simulation step.
        engine::Physics::SyncTransforms();
        return go;
    }
    void TapGame() { Tap(kWidth / 2.0f, kTapY); }

    // Above the pinned panel, through the joystick's touch area (the game's HUD).
    static constexpr int kTapY = 1000;
    // On the pinned panel and, like the other tap height, measured from the top of the screen.
    static constexpr int kPanelY = 1800;
    engine::Material* material_ = nullptr;
    // Plain pointers to scene objects. After a test destroys one and ticks the engine, it must not
    // be used again.
    engine::GameObject* near_ = nullptr;
    engine::GameObject* far_ = nullptr;
};

TEST_F(ObjectPicker, ATapPicksTheNearerVisibleObject) {
    TapGame();
    EXPECT_EQ(Picker().PickedObjectName(), "Near");
    EXPECT_EQ(Picker().PickedObjectScale(), Vector3(1, 1, 1));
    // Edits the scale through the picker and checks it on the object's own transform, which proves
    // that the picker writes to the live object and not to a copy.
    Picker().SetPickedObjectScale({2, 2, 2});
    EXPECT_EQ(near_->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(ObjectPicker, ThePanelsRowsShowAndEditThePick) {
    using namespace OrvoGames::OrvoConsole::Layout;
    TapGame();
    // The rows are given a frame to read the new pick before their contents are checked.
    engine_->Tick();
    auto* name = FindRow<DebuggableStringGUI>("CreativeObjectPicker", "PickedObjectName");
    auto* color = FindRow<DebuggableColorGUI>("CreativeObjectPicker", "PickedObjectColor");
    auto* visible = FindRow<DebuggableBoolGUI>("CreativeObjectPicker", "PickedObjectVisible");
    ASSERT_TRUE(name && color && visible);
    EXPECT_EQ(name->text->text(), "Near");
    EXPECT_EQ(color->colorPicker->color(), Picker().PickedObjectColor());
    // From here the edit runs the other way, from row to object. No frame passes between the edit
    // and its check, so the write must happen at once.
    color->colorPicker->SetColor({0, 0, 1, 1});
    EXPECT_EQ(Picker().PickedObjectColor(), engine::Color(0, 0, 1, 1));
    EXPECT_TRUE(visible->toggle->isOn());
    visible->toggle->SetIsOn(false);
    EXPECT_FALSE(near_->GetComponent<engine::MeshRenderer>()->enabled());
    name->text->SetText("Renamed");  // read-only: the row's edit changes nothing
    EXPECT_EQ(near_->name(), "Near");
}

TEST_F(ObjectPicker, AHiddenObjectLetsTheTapThroughToTheOneBehind) {
    TapGame();
    Picker().SetPickedObjectVisible(false);
    EXPECT_FALSE(Picker().PickedObjectVisible());
    // A frame passes between hiding the first object and tapping the same point again.
    engine_->Tick();
    TapGame();
    // The tap point has not moved, so the ray still meets the nearer box first. The picker has to
    // pass over it because it is hidden and go on to the one behind.
    EXPECT_EQ(Picker().PickedObjectName(), "Far");
    // The visibility now read is that of the new pick, not the false that was left by the hidden
    // one.
    EXPECT_TRUE(Picker().PickedObjectVisible());
}

TEST_F(ObjectPicker, RecolouringThePickDoesNotChangeObjectsThatSharedItsMaterial) {
    TapGame();
    // Taken before the edit, as the reference for the object that started with the same material.
    const engine::Color farBefore = far_->GetComponent<engine::MeshRenderer>()->material()->color();
    Picker().SetPickedObjectColor({0, 1, 0, 1});
    EXPECT_EQ(Picker().PickedObjectColor(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(far_->GetComponent<engine::MeshRenderer>()->material()->color(), farBefore);
    // The loaded material itself must not turn green either, since the other boxes were given that
    // same asset.
    EXPECT_NE(material_->color(), engine::Color(0, 1, 0, 1));
}

TEST_F(ObjectPicker, TapsOnThePanelOrWithThePanelHiddenPickNothing) {
    Tap(kWidth / 2.0f, kPanelY);  // on the pinned panel, over an object
    EXPECT_EQ(Picker().PickedObjectName(), "");
    // The console is opened again to remove the pin and then closed, so that nothing keeps the
    // live panel on screen.
    Open();
    Console().modulePinToggle->SetIsOn(false);
    Console().SetIsOpen(false);
    engine_->Tick();
    EXPECT_FALSE(OrvoGames::OrvoConsole::LiveDebugModule::Instance->IsVisible());
    // The same tap picks the near box in the other tests, so finding nothing here is due to the
    // hidden panel and not to a miss.
    TapGame();
    EXPECT_EQ(Picker().PickedObjectName(), "");
}

TEST_F(ObjectPicker, SwitchingThePickerOffForgetsTheObjectButKeepsItsRenderers) {
    TapGame();
    Picker().SetObjectPicker(false);
    EXPECT_EQ(Picker().PickedObjectName(), "");
    // Without a picked object the scale reads as zero instead of failing.
    EXPECT_EQ(Picker().PickedObjectScale(), Vector3::zero());
    // The picker has forgotten the object but still holds its renderers, so this call still hides
    // the near box.
    Picker().SetPickedObjectVisible(false);
    EXPECT_FALSE(near_->GetComponent<engine::MeshRenderer>()->enabled());
    // Destruction is completed by the following frame, which leaves the picker holding a renderer
    // that no longer exists.
    engine::Destroy(near_);
    engine_->Tick();
    EXPECT_FALSE(Picker().PickedObjectVisible());  // the kept renderer is gone: no failure
    // There is nothing to compare after this write: the test is that it returns normally although
    // the renderer is gone.
    Picker().SetPickedObjectColor({1, 1, 1, 1});
}

}  // namespace
}  // namespace console_test

namespace console_test {
namespace {

// Works without the console fixture, on a database in a temporary folder. A second connection
// locks that database, so the reset has to fail, and the test checks that the failure is logged
// while the stored value survives.
TEST(SavedData, AStoreThatCannotBeEmptiedIsReportedAndKept) {
    engine::test::TempFolder dir;
    const auto file = dir.path() / "crewfall.db";
    auto store = engine::PersistentStore::Open(file);
    store->SetInt("CoinsAmount", 7);
    // Hands over a plain pointer while this test keeps the ownership. It has to be cleared before
    // the store goes out of scope, which the last line does.
    engine::PlayerPrefs::SetStore(store.get());
    // Another connection holds the database's write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, whereas a plain BEGIN would wait for the first statement
    // that needs it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::string> errors;
    // The error is expected here, so it is kept out of the console output and echoing is restored
    // afterwards.
    engine::Log::SetEcho(false);
    // The listener writes into a local vector by reference, so it must be removed before the
    // vector goes out of scope. It keeps errors and lets other levels pass, so unrelated messages
    // do not disturb the count.
    const int listener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
    });
    EXPECT_NO_THROW(CreativeDefaultDebugs::ResetAllSavedData());
    engine::Log::RemoveListener(listener);
    engine::Log::SetEcho(true);
    // The lock is released before the value is read back through the first connection.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // An assertion, not an expectation, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be deleted"), std::string::npos);
    EXPECT_EQ(store->GetInt("CoinsAmount"), 7);
    engine::PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace console_test
