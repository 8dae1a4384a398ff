// Real frames through EGL's surfaceless platform: known geometry in known colours, checked pixel by
// pixel, and the in-place update of meshes rebuilt every frame.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/EglSurfacelessDevice.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderFixtures.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_test::Colored;
using render_test::Quad;

// Width and height of the frame. With 4 world units across it at the z = 0 plane, one unit is 64 /
// 4 = 16 pixels.
constexpr int kSize = 64;

struct Pixel {
    int r, g, b;
};

// Four bytes per pixel with the top row first: pixel (4, 32) of a 64-wide image starts at byte (32
// * 64 + 4) * 4 = 8208. Alpha is dropped. The coordinates must lie inside the image.
Pixel At(const engine::PixelImage& image, int x, int yFromTop) {
    const std::uint8_t* p = &image.rgba[(size_t(yFromTop) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The tolerance absorbs rounding: half of 255 is 127.5, which may be stored as 127 or 128.
void ExpectNear(const Pixel& p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p.r, r, 4) << what;
    EXPECT_NEAR(p.g, g, 4) << what;
    EXPECT_NEAR(p.b, b, 4) << what;
}

// Renders real frames into a small square target. Tests build a scene, call Frame() and look at
// single pixels.
class EglRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto device = engine::EglSurfacelessDevice::Create(kSize, kSize, why);
        // A skip in SetUp also keeps the test body from running, so the device and camera pointers
        // are not used while still null.
        if (!device) GTEST_SKIP() << "EGL surfaceless rendering cannot start here: " << why;
        device_ = device.get();
        system_ = &engine_->AddSystem<engine::RenderSystem>(std::move(device));
        // 90 degrees at distance 2 from the z = 0 plane: world x and y in [-2, 2] fill the frame.
        camera_ = engine_.MainCamera(Vector3(0, 0, -2));
        camera_->fieldOfView = 90;
        camera_->clearFlags = engine::CameraClearFlags::SolidColor;
        camera_->backgroundColor = Color(0, 0, 1, 1);
    }

    // Ticks once, then reads back that frame, so every scene change made before the call shows in
    // the image.
    engine::PixelImage Frame() {
        engine_->Tick();
        engine::PixelImage image;
        std::string why;
        EXPECT_TRUE(device_->ReadPixels(image, why)) << why;
        return image;
    }

    render_test::RenderEngine engine_;
    engine::EglSurfacelessDevice* device_ = nullptr;
    engine::RenderSystem* system_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

TEST_F(EglRender, DrawsOpaqueTransparentAndSkinnedGeometryWhereExpected) {
    // Left half: opaque red. Centre, nearer the camera: half-transparent green over it and over
    // the blue background. Lower right: a yellow quad that only its bone puts there.
    auto* red = engine_.Keep(Colored("Unlit", Color(1, 0, 0, 1)));
    auto* green = engine_.Keep(Colored("Unlit", Color(0, 1, 0, 0.5f)));
    auto* yellow = engine_.Keep(Colored("Unlit", Color(1, 1, 0, 1)));
    engine_.Object("Red", Quad(1, 2), red, Vector3(-1, 0, 0));
    // At distance 1.5 instead of 2 the quad looks larger: its half-width of 1 covers 32 / 1.5,
    // about 21 pixels, on each side of the centre.
    engine_.Object("Green", Quad(1, 1), green, Vector3(0, 0, -0.5f));

    engine::GameObject* body = engine::GameObject::Create("Skinned");
    engine::GameObject* bone = engine::GameObject::Create("Bone");
    bone->transform()->SetPosition(Vector3(1.6f, -1.6f, 0));
    auto mesh = Quad(0.25f, 0.25f);
    std::vector<engine::BoneWeight> weights(4);
    // All four vertices follow the first bone with full weight.
    for (auto& w : weights) w.weight = {1, 0, 0, 0};
    mesh->SetBoneWeights(weights);
    // With an identity bind pose the vertices count as given in the bone's own space, so the quad
    // lands wherever the bone is, while the body stays where it was created.
    const engine::Matrix4x4 bind[1] = {engine::Matrix4x4::identity()};
    mesh->SetBindposes(bind);
    auto* skinned = body->AddComponent<engine::SkinnedMeshRenderer>();
    // The renderer gets a plain pointer; the local variable holds the mesh until the test ends,
    // past both frames.
    skinned->sharedMesh = mesh.get();
    skinned->bones = {bone->transform()};
    skinned->SetSharedMaterial(yellow);

    const engine::PixelImage image = Frame();
    ASSERT_EQ(image.width, kSize);
    // Pixel x = 32 + 16 * world x (z = 0 plane); the green quad at z = -0.5 spans x 11..53.
    ExpectNear(At(image, 4, 32), 255, 0, 0, "opaque red");
    ExpectNear(At(image, 60, 8), 0, 0, 255, "background");
    // Half green over red gives (127.5, 127.5, 0); over the blue background it gives (0, 127.5,
    // 127.5).
    ExpectNear(At(image, 24, 32), 128, 128, 0, "green over red");
    ExpectNear(At(image, 40, 32), 0, 128, 128, "green over background");
    // The bone is at (1.6, -1.6): 32 + 16 * 1.6 = 57.6 across, and the same downwards, since rows
    // count from the top. The quad reaches 4 pixels to each side.
    ExpectNear(At(image, 58, 58), 255, 255, 0, "skinned quad moved by its bone");

    // Moving the bone moves the quad.
    bone->transform()->SetPosition(Vector3(1.6f, 1.6f, 0));
    const engine::PixelImage moved = Frame();
    // World y is now positive, so the row is 32 - 25.6 = 6.4.
    ExpectNear(At(moved, 58, 6), 255, 255, 0, "skinned quad after the bone moved");
    ExpectNear(At(moved, 58, 58), 0, 0, 255, "its old place");
    // Three draws for the latest frame, one per object; the counter does not add up over both
    // frames.
    EXPECT_EQ(system_->stats().drawCalls, 3);
}

// Turns one light around a fixed wall and compares the same centre pixel, so only the light's
// direction differs between the frames.
TEST_F(EglRender, LitSurfaceIsBrighterFacingTheLight) {
    auto* white = engine_.Keep(Colored("Standard", Color::white()));
    engine_.Object("Wall", Quad(2, 2), white, Vector3(0, 0, 0));
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
    sun->transform()->SetForward(Vector3(0, 0, 1));  // shines at the quad's front (it faces -z)
    const Pixel facing = At(Frame(), 32, 32);
    sun->transform()->SetForward(Vector3(0, 0, -1));  // from behind
    const Pixel behind = At(Frame(), 32, 32);
    EXPECT_GT(facing.r, 240);
    // An ambient of 0.2 on a white surface is 0.2 * 255 = 51.
    EXPECT_NEAR(behind.r, 51, 4);  // ambient only
}

TEST_F(EglRender, DynamicMeshIsUpdatedInPlaceEveryFrame) {
    auto* red = engine_.Keep(Colored("Unlit", Color(1, 0, 0, 1)));
    engine::MeshRenderer* r = engine_.Object("Cone", Quad(0.5f, 0.5f), red);
    engine::Mesh* mesh = r->GetComponent<engine::MeshFilter>()->mesh();
    mesh->MarkDynamic();
    // The first frame makes the initial upload. The counters are read after it, so only the loop's
    // own work is measured.
    Frame();
    const auto allocations = device_->bufferAllocations();
    const auto updates = device_->bufferUpdates();
    engine::PixelImage image;
    for (int frame = 0; frame < 10; ++frame) {
        // Rebuilt like the vision cone: cleared, then the same number of vertices, moved.
        const float x = -1.5f + 0.3f * frame;
        auto quad = Quad(0.25f, 0.25f);
        std::vector<Vector3> v(quad->vertices());
        for (auto& p : v) p.x += x;
        mesh->Clear();
        mesh->SetVertices(v);
        mesh->SetTriangles(quad->GetTriangles());
        image = Frame();
    }
    EXPECT_EQ(device_->bufferAllocations(), allocations) << "no GPU reallocation in steady state";
    // Ten frames with two buffers each make 20 updates.
    EXPECT_EQ(device_->bufferUpdates(), updates + 20) << "vertex and index buffer, every frame";
    // In the last pass, frame 9, x is -1.5 + 0.3 * 9 = 1.2, which is pixel 32 + 19.2, cut to 51.
    ExpectNear(At(image, int(32 + 16 * 1.2f), 32), 255, 0, 0, "the last frame's place");
}

TEST_F(EglRender, ScreenshotWritesThePng) {
    engine_.Object("Red", Quad(2, 2), engine_.Keep(Colored("Unlit", Color(1, 0, 0, 1))));
    Frame();
    const std::string file = ::testing::TempDir() + "render_smoke.png";
    std::string why;
    ASSERT_TRUE(engine::Screenshot::Write(*device_, file, why)) << why;
    // A PNG with an empty data chunk takes 57 bytes: 8 for the signature, 25 for the header chunk
    // and 12 for each of the other two. The picture itself is not compared.
    EXPECT_GT(std::filesystem::file_size(file), 60u);
    std::filesystem::remove(file);
    // A failed write returns false and puts the path into why.
    EXPECT_FALSE(engine::Screenshot::Write(*device_, "/nonexistent-dir/x.png", why));
    EXPECT_NE(why.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST_F(EglRender, MissingShaderDrawsMagentaAndLogsOnce) {
    int errors = 0;
    // The listener holds a reference to the local counter, so it is removed before the test ends.
    const auto id = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) ++errors;
    });
    engine_.Object("Broken", Quad(2, 2), engine_.Keep(Colored("NoSuchShader", Color::white())));
    Frame();
    // A second frame with the same broken material: the error count of 1 shows that it is not
    // logged again for each frame.
    const engine::PixelImage image = Frame();
    engine::Log::RemoveListener(id);
    ExpectNear(At(image, 32, 32), 255, 0, 255, "stand-in colour");
    EXPECT_EQ(errors, 1);
}

TEST_F(EglRender, FloatArrayFeedsAVec4ArrayFourValuesToAVector) {
    // Eight columns, column k showing value k in red: the values arrive packed as vec4s.
    const char* vs =
        "#version 300 es\nlayout(location = 0) in vec3 aPosition;\nuniform mat4 uModel;\n"
        "uniform mat4 uViewProj;\nvoid main() { gl_Position = uViewProj * uModel * "
        "vec4(aPosition, 1.0); }\n";
    const char* fs =
        "#version 300 es\nprecision highp float;\nuniform vec4 Values[2];\nout vec4 fragColor;\n"
        "void main() { int k = int(gl_FragCoord.x) / 8; fragColor = vec4(Values[k >> 2][k & 3], "
        "0.0, 0.0, 1.0); }\n";
    engine_->assets().Add("shaders/PackedValues.vert",
                          std::make_unique<engine::Shader>("PackedValues", vs, fs));
    auto material = std::make_unique<engine::Material>("PackedValues");
    const float values[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f};  // 7: one padded
    material->SetFloatArray("Values", values);
    engine_.Object("Columns", Quad(4, 4), engine_.Keep(std::move(material)));
    const engine::PixelImage image = Frame();
    for (int k = 0; k < 8; ++k) {
        const int expected = k < 7 ? int(std::lround(values[k] * 255)) : 0;
        EXPECT_NEAR(At(image, k * 8 + 4, 32).r, expected, 2) << "column " << k;
    }
}

}  // namespace

namespace {

// Pixel x = 32 + 16 * world x on the z = 0 plane (see the fixture's camera).
TEST_F(EglRender, BatchedAndMergedDrawsGiveTheColoursOfSeparateOnes) {
    // Two quads sharing one material (one batched draw), and one mesh of two sub-meshes in two
    // colours (one merged draw), all unlit so each pixel is its material's colour.
    auto* red = engine_.Keep(Colored("Unlit", Color(1, 0, 0, 1)));
    auto* green = engine_.Keep(Colored("Unlit", Color(0, 1, 0, 1)));
    engine_.Object("Left", Quad(0.25f, 0.25f), red, Vector3(-1.5f, 1, 0));
    engine_.Object("Right", Quad(0.25f, 0.25f), red, Vector3(1.5f, 1, 0));
    auto halves = Quad(1, 0.5f);
    halves->SetSubMeshCount(2);
    const std::uint32_t lower[3] = {0, 1, 2}, upper[3] = {0, 2, 3};
    halves->SetTriangles(lower, 0);
    halves->SetTriangles(upper, 1);
    engine::MeshRenderer* two = engine_.Object("Two", std::move(halves), red, Vector3(0, -1, 0));
    two->SetSharedMaterials({red, green});

    const engine::PixelImage image = Frame();
    EXPECT_EQ(system_->stats().drawCalls, 2);
    EXPECT_EQ(system_->stats().batchedRenderers, 2);
    ExpectNear(At(image, 8, 16), 255, 0, 0, "left quad of the batch");
    ExpectNear(At(image, 56, 16), 255, 0, 0, "right quad of the batch");
    ExpectNear(At(image, 32, 16), 0, 0, 255, "between them");
    // The quad's diagonal runs from its lower left to its upper right corner.
    ExpectNear(At(image, 20, 52), 255, 0, 0, "the first sub-mesh");
    ExpectNear(At(image, 44, 44), 0, 255, 0, "the second sub-mesh");
}

}  // namespace
