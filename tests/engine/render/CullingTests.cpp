// Culling, visibility and draw order, on the null back end (what was asked to be drawn).

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderFixtures.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_test::Colored;
using render_test::Cube;

class Culling : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<engine::NullDevice>(100, 100);
        device_ = device.get();
        system_ = &engine_->AddSystem<engine::RenderSystem>(std::move(device));
        camera_ = engine_.MainCamera();
        opaque_ = engine_.Keep(Colored("Standard", Color::white()));
    }
    // The renderers drawn, in order (a batch's members in their order within it).
    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> names;
        for (const auto& d : device_->draws()) {
            if (!d.renderer) continue;
            if (d.memberCount == 0) names.push_back(d.renderer->objectName());
            for (const engine::Renderer* r : device_->MembersOf(d))
                names.push_back(r->objectName());
        }
        return names;
    }

    render_test::RenderEngine engine_;
    // These pointers own nothing; they refer to objects that live as long as engine_.
    engine::NullDevice* device_ = nullptr;
    engine::RenderSystem* system_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::Material* opaque_ = nullptr;
};

TEST_F(Culling, OnlyWhatSomeCameraSeesIsDrawnAndVisible) {
    struct Case {
        const char* name;
        Vector3 position;
        int layer;
        bool seen;
    };
    // The straddling cube spans x from 2.9 to 3.9. At its far face, z = 5.5, the view's half-width
    // is 5.5 * tan(30°), about 3.18, so a corner reaches in although the centre at 3.4 is outside.
    const Case cases[] = {
        {"Ahead", {0, 0, 5}, 0, true},
        {"Behind", {0, 0, -5}, 0, false},
        {"FarLeft", {-50, 0, 5}, 0, false},
        {"BeyondFarPlane", {0, 0, 2000}, 0, false},
        {"StraddlingTheEdge", {3.4f, 0, 5}, 0, true},  // centre outside, box reaching in
        {"MaskedLayer", {0, 1, 5}, 3, false},
    };
    camera_->fieldOfView = 60;  // half-width at distance 5 is about 2.9
    // Clears bit 3 and leaves the other layers on. The masked cube stands well inside the view, so
    // only its layer can hide it.
    camera_->cullingMask = ~(1 << 3);
    std::vector<engine::MeshRenderer*> renderers;
    for (const Case& c : cases) {
        renderers.push_back(engine_.Object(c.name, Cube(), opaque_, c.position));
        renderers.back()->gameObject()->SetLayer(c.layer);
    }
    // Visibility is the outcome of a rendered frame, so it is read after a Tick.
    engine_->Tick();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(renderers[i]->isVisible(), cases[i].seen) << cases[i].name;
        EXPECT_EQ(renderers[i]->IsVisibleFrom(*camera_), cases[i].seen) << cases[i].name;
    }
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Ahead", "StraddlingTheEdge"}));

    // A second camera looking back sees the one behind; the first still does not.
    engine::GameObject* back = engine::GameObject::Create("Rear Camera");
    back->transform()->SetForward(Vector3(0, 0, -1));
    back->AddComponent<engine::Camera>();
    engine_->Tick();
    // Index 1 is "Behind", at z = -5. isVisible is true when some camera saw the renderer, while
    // IsVisibleFrom answers for the given camera alone.
    EXPECT_TRUE(renderers[1]->isVisible());
    EXPECT_FALSE(renderers[1]->IsVisibleFrom(*camera_));
    EXPECT_EQ(system_->stats().cameras, 2);
}

TEST_F(Culling, AStillRendererIsCulledAgainWhenItOrTheCameraMoves) {
    camera_->fieldOfView = 60;
    engine::MeshRenderer* r = engine_.Object("Ahead", Cube(), opaque_, Vector3(0, 0, 5));
    const struct {
        Vector3 position, cameraForward;
        bool seen;
    } steps[] = {
        {{0, 0, 5}, {0, 0, 1}, true},   {{0, 0, 5}, {0, 0, 1}, true},
        {{0, 0, -5}, {0, 0, 1}, false}, {{0, 0, -5}, {0, 0, 1}, false},
        {{0, 0, -5}, {0, 0, -1}, true}, {{0, 0, 5}, {0, 0, -1}, false},
        {{0, 0, 5}, {0, 0, 1}, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        r->transform()->SetPosition(steps[i].position);
        camera_->transform()->SetForward(steps[i].cameraForward);
        engine_->Tick();
        EXPECT_EQ(r->isVisible(), steps[i].seen) << "step " << i;
    }
}

TEST_F(Culling, ARenderersKeptBoundsFollowItsPlacementAndItsMesh) {
    // Each change below must reach bounds(), which keeps its last box: it must always equal the
    // box worked out afresh from the mesh and the world matrix.
    engine::MeshRenderer* r = engine_.Object("Crate", Cube(), opaque_, Vector3(0, 0, 5));
    engine::GameObject* parent = engine::GameObject::Create("Shelf");
    auto other = Cube();
    other->SetVertices(std::vector<Vector3>(other->vertices().size(), Vector3(3, 3, 3)));
    auto* filter = r->gameObject()->GetComponent<engine::MeshFilter>();
    engine::Mesh* own = filter->mesh();
    auto fresh = [&] {
        return engine::TransformBounds(filter->mesh() ? filter->mesh()->bounds() : engine::Bounds(),
                                       r->transform()->localToWorldMatrix());
    };
    const std::function<void()> changes[] = {
        [] {},
        [&] { r->transform()->SetPosition(Vector3(1, 2, 3)); },
        [&] { r->transform()->SetLocalScale(Vector3(2, 1, 1)); },
        [&] { r->transform()->SetParent(parent->transform()); },
        [&] { parent->transform()->SetPosition(Vector3(0, 4, 0)); },
        [&] { own->SetVertices(std::vector<Vector3>(own->vertices().size(), Vector3(1, 0, 0))); },
        [&] { filter->SetMesh(other.get()); },
        [&] { filter->SetMesh(own); },
        [&] { filter->SetMesh(nullptr); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const engine::Bounds kept = r->bounds();
        const engine::Bounds expected = fresh();
        EXPECT_EQ(kept.center, expected.center) << "change " << i;
        EXPECT_EQ(kept.extents, expected.extents) << "change " << i;
        EXPECT_EQ(r->bounds().center, expected.center) << "change " << i << ", asked again";
    }
}

TEST_F(Culling, DisabledRenderersAndObjectsAreNeitherDrawnNorVisible) {
    engine::MeshRenderer* r = engine_.Object("Ahead", Cube(), opaque_, Vector3(0, 0, 5));
    engine_->Tick();
    ASSERT_TRUE(r->isVisible());
    r->SetEnabled(false);
    engine_->Tick();
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(device_->draws().empty());
    // Enabled again first, so that the inactive object is the only reason left for not being seen.
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    engine_->Tick();
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(r->IsVisibleFrom(*camera_));
    // With no camera at all nothing is seen.
    r->gameObject()->SetActive(true);
    camera_->SetEnabled(false);
    engine_->Tick();
    EXPECT_FALSE(r->isVisible());
}

// The glass and the walls are each created out of depth order, so creation order cannot pass for
// sorting.
TEST_F(Culling, OpaqueNearToFarThenTransparentFarToNear) {
    auto* glass = engine_.Keep(Colored("Standard", Color(1, 1, 1, 0.5f)));
    engine_.Object("NearGlass", Cube(), glass, Vector3(0, 0, 3));
    engine_.Object("FarGlass", Cube(), glass, Vector3(0, 0, 9));
    engine_.Object("MidGlass", Cube(), glass, Vector3(0, 0, 6));
    engine_.Object("FarWall", Cube(), opaque_, Vector3(1, 0, 10));
    engine_.Object("NearWall", Cube(), opaque_, Vector3(-1, 0, 4));
    engine::MeshRenderer* wall = engine_.Object("MidWall", Cube(), opaque_, Vector3(0, 1, 7));
    engine_->Tick();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"NearWall", "MidWall", "FarWall", "FarGlass",
                                                      "MidGlass", "NearGlass"}));
    for (const auto& d : device_->draws())
        EXPECT_EQ(d.transparent, d.renderer->objectName().find("Glass") != std::string::npos);

    // Fading one wall through its own material moves it alone into the transparent pass.
    wall->material()->SetColor("_Color", Color(1, 1, 1, 0.2f));
    engine_->Tick();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"NearWall", "FarWall", "FarGlass", "MidWall",
                                                      "MidGlass", "NearGlass"}));
}

TEST_F(Culling, TheDrawOrderFollowsMovesFromFrameToFrame) {
    // The sorts start from last frame's arrangement: each frame's order must still be the one
    // its depths give, whether they kept their ranks, swapped them, or the list changed.
    auto* glass = engine_.Keep(Colored("Standard", Color(1, 1, 1, 0.5f)));
    engine::MeshRenderer* wallA = engine_.Object("WallA", Cube(), opaque_, Vector3(-1, 0, 4));
    engine::MeshRenderer* wallB = engine_.Object("WallB", Cube(), opaque_, Vector3(1, 0, 8));
    engine::MeshRenderer* glassA = engine_.Object("GlassA", Cube(), glass, Vector3(-1, 2, 4));
    engine::MeshRenderer* glassB = engine_.Object("GlassB", Cube(), glass, Vector3(1, 2, 8));
    const struct {
        float a, b;  // the depths of the A and B objects
        std::vector<std::string> drawn;
    } steps[] = {
        {4, 8, {"WallA", "WallB", "GlassB", "GlassA"}},
        {4, 8, {"WallA", "WallB", "GlassB", "GlassA"}},
        {9, 8, {"WallB", "WallA", "GlassA", "GlassB"}},
        {9, 8, {"WallB", "WallA", "GlassA", "GlassB"}},
        {5, 8, {"WallA", "WallB", "GlassB", "GlassA"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        wallA->transform()->SetPosition(Vector3(-1, 0, steps[i].a));
        glassA->transform()->SetPosition(Vector3(-1, 2, steps[i].a));
        wallB->transform()->SetPosition(Vector3(1, 0, steps[i].b));
        glassB->transform()->SetPosition(Vector3(1, 2, steps[i].b));
        engine_->Tick();
        EXPECT_EQ(DrawnNames(), steps[i].drawn) << "step " << i;
    }
    engine_.Object("NearWall", Cube(), opaque_, Vector3(0, -2, 3));
    engine_->Tick();
    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"NearWall", "WallA", "WallB", "GlassB", "GlassA"}));
}

TEST_F(Culling, BlobShadowLiesOnTheSurfaceBelowACaster) {
    auto floor = Cube();
    engine::MeshRenderer* ground =
        engine_.Object("Floor", std::move(floor), opaque_, Vector3(0, -2, 6));
    ground->transform()->SetLocalScale(Vector3(10, 1, 10));  // top at y = -1.5
    ground->castShadows = false;
    engine_.Object("Crate", Cube(), opaque_, Vector3(0, -1, 6));    // resting on it
    engine_.Object("Balloon", Cube(), opaque_, Vector3(30, 5, 6));  // nothing below
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    engine_->Tick();
    ASSERT_EQ(system_->stats().shadows, 1);
    const engine::NullDevice::Record* blob = nullptr;
    for (const auto& d : device_->draws())
        if (!d.renderer) blob = &d;
    ASSERT_NE(blob, nullptr);
    EXPECT_TRUE(blob->transparent);
    // One quad, on the floor's top, centred under the crate.
    ASSERT_EQ(blob->mesh->vertices().size(), 4u);
    EXPECT_NEAR(blob->mesh->bounds().center.y, -1.49f, 0.001f);
    EXPECT_NEAR(blob->mesh->bounds().center.x, 0, 0.001f);

    sun->GetComponent<engine::Light>()->shadows = engine::LightShadows::None;
    engine_->Tick();
    EXPECT_EQ(system_->stats().shadows, 0);
}

TEST_F(Culling, TheBlobMeshHasFourCornersAndTwoTrianglesPerBlobSeenAsTheirNumberChanges) {
    // The blobs' UVs and indices are kept from frame to frame: as the blobs seen grow and shrink,
    // the mesh must hold exactly those of the blobs drawn, in the pattern of one blob after
    // another.
    engine::MeshRenderer* ground = engine_.Object("Floor", Cube(), opaque_, Vector3(0, -2, 6));
    ground->transform()->SetLocalScale(Vector3(10, 1, 10));
    ground->castShadows = false;
    std::vector<engine::MeshRenderer*> crates;
    for (float x : {-2.0f, 0.0f, 2.0f})
        crates.push_back(engine_.Object("Crate", Cube(), opaque_, Vector3(x, 0, 6)));
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    const engine::Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (size_t shown : {3u, 1u, 2u, 3u, 0u, 3u}) {
        for (size_t i = 0; i < crates.size(); ++i) crates[i]->SetEnabled(i < shown);
        engine_->Tick();
        const engine::Mesh* blobs = nullptr;
        for (const auto& d : device_->draws())
            if (!d.renderer) blobs = d.mesh;
        if (shown == 0) {
            EXPECT_EQ(blobs, nullptr);
            continue;
        }
        ASSERT_NE(blobs, nullptr) << shown;
        ASSERT_EQ(blobs->vertices().size(), shown * 4);
        ASSERT_EQ(blobs->uv().size(), shown * 4);
        const auto& triangles = blobs->GetTriangles(0);
        ASSERT_EQ(triangles.size(), shown * 6);
        for (size_t k = 0; k < shown * 4; ++k) EXPECT_EQ(blobs->uv()[k], corners[k % 4]) << k;
        for (size_t k = 0; k < shown * 6; ++k)
            EXPECT_EQ(triangles[k], std::uint32_t(k / 6 * 4) + order[k % 6]) << k;
    }
}

TEST_F(Culling, BlobShadowFollowsItsReceiversFromFrameToFrame) {
    // The receivers' grid is kept while they stay within their cells: each change below must
    // still reach the blob, whether it moves a receiver within its cells or out of them, takes
    // one away or brings a new one.
    engine::MeshRenderer* ground = engine_.Object("Floor", Cube(), opaque_, Vector3(0, -2, 6));
    ground->transform()->SetLocalScale(Vector3(10, 1, 10));  // top at y = -1.5
    engine::MeshRenderer* step = engine_.Object("Step", Cube(), opaque_, Vector3(-3, -1, 6));
    engine_.Object("Crate", Cube(), opaque_, Vector3(2, 1, 6));
    for (engine::MeshRenderer* r : {ground, step}) r->castShadows = false;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    auto blobHeight = [&] {
        engine_->Tick();
        for (const auto& d : device_->draws())
            if (!d.renderer) return d.mesh->bounds().center.y;
        return -INFINITY;
    };
    EXPECT_NEAR(blobHeight(), -1.49f, 0.001f);  // the step is aside: on the floor
    EXPECT_NEAR(blobHeight(), -1.49f, 0.001f);
    step->transform()->SetPosition(Vector3(2, -1, 6));  // into other cells, under the crate
    EXPECT_NEAR(blobHeight(), -0.49f, 0.001f);
    step->transform()->SetPosition(Vector3(2, -0.8f, 6));  // up, within its cells
    EXPECT_NEAR(blobHeight(), -0.29f, 0.001f);
    step->transform()->SetPosition(Vector3(-3, -0.8f, 6));
    EXPECT_NEAR(blobHeight(), -1.49f, 0.001f);
    step->transform()->SetPosition(Vector3(2, -1, 6));
    EXPECT_NEAR(blobHeight(), -0.49f, 0.001f);
    step->receiveShadows = false;
    EXPECT_NEAR(blobHeight(), -1.49f, 0.001f);
    engine::MeshRenderer* shelf = engine_.Object("Shelf", Cube(), opaque_, Vector3(2, 0, 6));
    shelf->castShadows = false;
    EXPECT_NEAR(blobHeight(), 0.51f, 0.001f);
    shelf->gameObject()->SetActive(false);
    EXPECT_NEAR(blobHeight(), -1.49f, 0.001f);
}

TEST_F(Culling, WideReceiversAreFoundWhereverTheirCellsReach) {
    // A floor and a long platform both span too many cells to be filed under them: a caster
    // looks only at those whose cells reach its own, which must still find every surface below
    // it, near a rectangle's edge and corner too, and follow a wide receiver that moves.
    engine::MeshRenderer* floor = engine_.Object("Floor", Cube(), opaque_, Vector3(0, -2, 6));
    floor->transform()->SetLocalScale(Vector3(20, 1, 20));  // top at y = -1.5, z from -4 to 16
    engine::MeshRenderer* platform =
        engine_.Object("Platform", Cube(), opaque_, Vector3(0, -1.5f, 10));
    platform->transform()->SetLocalScale(Vector3(20, 1, 2));  // top at y = -1, z from 9 to 11
    for (engine::MeshRenderer* r : {floor, platform}) r->castShadows = false;
    engine::MeshRenderer* crate = engine_.Object("Crate", Cube(), opaque_);
    camera_->transform()->SetPosition(Vector3(0, 40, 6));  // looking down on all of it
    camera_->transform()->SetForward(Vector3(0, -1, 0));
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    auto blobHeight = [&](Vector3 at) {
        crate->transform()->SetPosition(at);
        engine_->Tick();
        if (system_->stats().shadows == 0) return -100.0f;
        for (const auto& d : device_->draws())
            if (!d.renderer) return d.mesh->bounds().center.y;
        return -INFINITY;  // prepared, yet not drawn
    };
    struct Case {
        Vector3 at;
        float height;
    };
    const Case cases[] = {
        {{3, 0, 10}, -0.99f},          // over the platform
        {{3, 0, 2}, -1.49f},           // over the floor alone
        {{-9.9f, 0, 10.95f}, -0.99f},  // the platform's corner
        {{-9.9f, 0, 11.05f}, -1.49f},  // just past it
        {{9.99f, 0, 15.99f}, -1.49f},  // the floor's far corner
        {{30, 0, 6}, -100},            // beyond every receiver: no shadow
        {{3, 0, 10}, -0.99f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(blobHeight(c.at), c.height, 0.001f) << c.at.x << ", " << c.at.z;
    platform->transform()->SetPosition(Vector3(0, -1.5f, 0));
    EXPECT_NEAR(blobHeight(Vector3(3, 0, 10)), -1.49f, 0.001f);
    EXPECT_NEAR(blobHeight(Vector3(3, 0, 0.5f)), -0.99f, 0.001f);
}

TEST_F(Culling, AReceiverCreepingOverCellBordersIsFoundOnEitherSide) {
    // A receiver moving by small steps keeps its cells until a side crosses a border: each step
    // must find it under a caster exactly while the caster's centre lies on it, as crew members
    // at work shift within and across their cells.
    engine::MeshRenderer* floor = engine_.Object("Floor", Cube(), opaque_, Vector3(0, -2, 6));
    floor->transform()->SetLocalScale(Vector3(10, 1, 10));  // top at y = -1.5; cells of 0.625
    engine::MeshRenderer* step = engine_.Object("Step", Cube(), opaque_, Vector3(-1, -1, 6));
    step->transform()->SetLocalScale(Vector3(0.9f, 1, 0.9f));  // top at y = -0.5
    for (engine::MeshRenderer* r : {floor, step}) r->castShadows = false;
    engine::MeshRenderer* crate = engine_.Object("Crate", Cube(), opaque_, Vector3(0.2f, 1, 6.1f));
    crate->transform()->SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));
    crate->receiveShadows = false;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    int onStep = 0;
    for (int i = 0; i < 120; ++i) {
        const float x = -1 + 0.013f * float(i);
        step->transform()->SetPosition(Vector3(x, -1, 6 + 0.004f * float(i)));
        engine_->Tick();
        const engine::Bounds s = step->bounds();
        const Vector3 c = crate->bounds().center;
        const bool under =
            c.x >= s.min().x && c.x <= s.max().x && c.z >= s.min().z && c.z <= s.max().z;
        onStep += under;
        float height = -INFINITY;
        for (const auto& d : device_->draws())
            if (!d.renderer) height = d.mesh->bounds().center.y;
        EXPECT_NEAR(height, under ? -0.49f : -1.49f, 0.001f) << "step " << i;
    }
    EXPECT_GT(onStep, 20);
    EXPECT_LT(onStep, 100);
}

TEST_F(Culling, AFlatCasterThatReceivesCastsBelowItselfNotOnItself) {
    // A box of no height has its top at its middle: of all casters only such a one could find
    // its own surface, and must not.
    engine::MeshRenderer* ground = engine_.Object("Floor", Cube(), opaque_, Vector3(0, -2, 6));
    ground->transform()->SetLocalScale(Vector3(10, 1, 10));  // top at y = -1.5
    ground->castShadows = false;
    engine::MeshRenderer* tile = engine_.Object("Tile", Cube(), opaque_, Vector3(0, -1, 6));
    tile->transform()->SetLocalScale(Vector3(1, 0, 1));
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    engine_->Tick();
    ASSERT_EQ(system_->stats().shadows, 1);
    for (const auto& d : device_->draws()) {
        if (!d.renderer) {
            EXPECT_NEAR(d.mesh->bounds().center.y, -1.49f, 0.001f);
        }
    }
}

TEST_F(Culling, BlobCornersAreTheUnitQuadThroughTheBlobsMatrix) {
    // Each blob is a unit quad scaled to its caster and placed on the surface below it: its
    // corners must be those of that matrix to the bit, for casters of any size (thinner than a
    // blob's least width too), and follow casters that move while the number of blobs stays.
    engine::MeshRenderer* ground = engine_.Object("Floor", Cube(), opaque_, Vector3(0, -2, 6));
    ground->transform()->SetLocalScale(Vector3(10, 1, 10));  // top at y = -1.5
    ground->castShadows = false;
    struct Crate {
        Vector3 at, scale;
    };
    const Crate made[] = {
        {{0.1f, 0, 6.3f}, {1, 1, 1}},
        {{-2.7f, 0.2f, 4.1f}, {0.7f, 0.3f, 1.9f}},
        {{2.3f, -0.4f, 8.9f}, {0.02f, 1, 0.07f}},
    };
    std::vector<engine::MeshRenderer*> crates;
    for (const Crate& c : made) {
        crates.push_back(engine_.Object("Crate", Cube(), opaque_, c.at));
        crates.back()->transform()->SetLocalScale(c.scale);
        crates.back()->receiveShadows = false;
    }
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>()->shadowStrength = 1;
    auto same = [](const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    for (Vector3 step : {Vector3(0, 0, 0), Vector3(0.37f, 0.11f, -0.53f)}) {
        for (engine::MeshRenderer* c : crates)
            c->transform()->SetPosition(c->transform()->position() + step);
        engine_->Tick();
        const engine::Mesh* blobs = nullptr;
        for (const auto& d : device_->draws())
            if (!d.renderer) blobs = d.mesh;
        ASSERT_NE(blobs, nullptr);
        ASSERT_EQ(blobs->vertices().size(), crates.size() * 4);
        const Vector3 unit[4] = {
            {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
        for (const engine::MeshRenderer* c : crates) {
            const engine::Bounds b = c->bounds();
            const Vector3 centre(b.center.x, -1.5f + 0.01f, b.center.z);
            const Vector3 size(std::max(b.extents.x, 0.05f) * 2.6f, 1,
                               std::max(b.extents.z, 0.05f) * 2.6f);
            const engine::Matrix4x4 model =
                engine::Matrix4x4::TRS(centre, engine::Quaternion::identity(), size);
            bool found = false;
            for (size_t q = 0; q < blobs->vertices().size() && !found; q += 4) {
                found = true;
                for (size_t k = 0; k < 4; ++k)
                    found =
                        found && same(blobs->vertices()[q + k], model.MultiplyPoint3x4(unit[k]));
            }
            EXPECT_TRUE(found) << c->transform()->position().x;
        }
    }
}

}  // namespace
