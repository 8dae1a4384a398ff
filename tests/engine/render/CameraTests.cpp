// Camera: the main camera by tag, and conversions between the screen and the world.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Screen.h"
#include "engine/reflect/SerializeContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/render/RenderFixtures.h"

namespace {

using engine::Vector3;

// Follows one list of candidates through its changes: an untagged camera never counts, and two
// tagged ones are taken in the order they joined.
TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    render_test::RenderEngine e;
    EXPECT_EQ(engine::Camera::main(), nullptr);
    engine::GameObject::Create("Untagged")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), nullptr);
    engine::Camera* first = e.MainCamera();
    engine::Camera* second = e.MainCamera();
    EXPECT_EQ(engine::Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(engine::Camera::main(), second) << "re-enabled cameras join at the end";
    // Deactivating the object takes its camera out of the running just as disabling the component
    // does.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), first);
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    render_test::RenderEngine e;
    // Set before any conversion, because the pixel figures below depend on it: the centre of 1080
    // by 1920 is (540, 960).
    engine::Screen::SetSize(1080, 1920);
    engine::Camera* cam = e.MainCamera(Vector3(1, 2, -3));
    cam->transform()->SetEulerAngles(Vector3(20, 30, 0));
    cam->fieldOfView = 50;

    // The screen centre looks straight ahead.
    const engine::Ray centre = cam->ScreenPointToRay(Vector3(540, 960, 0));
    // The dot product of two unit vectors reaches 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(centre.direction, cam->transform()->forward()), 1.0f, 1e-5f);

    const Vector3 world(4, -1, 9);
    const Vector3 screen = cam->WorldToScreenPoint(world);
    // The z of a screen point is the depth along the camera's forward axis, not the straight
    // distance to the camera. ScreenToWorldPoint takes that depth back to find the point again.
    EXPECT_NEAR(screen.z,
                Vector3::Dot(world - cam->transform()->position(), cam->transform()->forward()),
                1e-3f);
    const Vector3 back = cam->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    // Measured from the ray's own origin, so the check holds wherever along the line of sight the
    // ray starts.
    const Vector3 toWorld = (world - ray.origin).normalized();
    EXPECT_NEAR(Vector3::Dot(toWorld, ray.direction), 1.0f, 1e-5f);

    // Up on the screen is up in the world (origin at the lower left).
    EXPECT_GT(cam->WorldToScreenPoint(world + Vector3(0, 1, 0)).y, screen.y);
    // A half-width viewport halves the aspect.
    cam->rect = engine::Rect(0.5f, 0, 0.5f, 1);
    // The rect is in fractions of the screen: half of 1080 is 540 wide, by the full 1920 high.
    EXPECT_NEAR(cam->aspect(), 540.0f / 1920.0f, 1e-6f);
    // Screen points stay in full-screen pixels. The viewport starts at x = 540 and is 540 wide, so
    // its middle is 540 + 270 = 810, and the ray there matches the earlier centre ray.
    EXPECT_NEAR(cam->ScreenPointToRay(Vector3(810, 960, 0)).direction.x, centre.direction.x, 1e-5f);
}

}  // namespace

namespace {

TEST(RenderModule, ContentNamesTheComponentsAndTheirFields) {
    render_test::RenderEngine e;
    // Works from the type's name, the way content refers to it. The component is then created from
    // the TypeInfo alone, and the cast confirms that a real Camera came out.
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindType("engine::Camera");
    ASSERT_NE(type, nullptr);
    engine::GameObject* go = engine::GameObject::Create("Cam");
    auto* cam = dynamic_cast<engine::Camera*>(go->AddComponent(*type));
    ASSERT_NE(cam, nullptr);
    // Clear mode 2 is the solid colour, by number as by name.
    engine::SerializeContext ctx("test");
    type->ReadFields(type->InstanceOf(*cam), nlohmann::json{{"clearFlags", 2}, {"fieldOfView", 40}},
                     ctx);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->fieldOfView, 40);
    type->ReadFields(type->InstanceOf(*cam), nlohmann::json{{"clearFlags", "Depth"}}, ctx);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
    // Looks up the remaining names only; a missing one is reported by name and the loop goes on.
    for (const char* name :
         {"engine::MeshRenderer", "engine::SkinnedMeshRenderer", "engine::MeshFilter",
          "engine::Light", "engine::ParticleSystem", "engine::Material"})
        EXPECT_NE(engine::TypeRegistry::Instance().FindType(name), nullptr) << name;
}

}  // namespace
