// Materials: shared versus per-renderer instances, properties, and *.material.json files.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ObjectLifetime.h"
#include "engine/platform/MemoryCounters.h"
#include "engine/reflect/ContentError.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/RenderFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Color;
using render_test::Colored;
using render_test::Quad;

// Renderer a takes its own copy while b never calls material(), so b stays on the shared material
// and shows that a write to the copy does not leak back.
TEST(MaterialInstancing, OwnMaterialDetachesFromTheSharedOne) {
    render_test::RenderEngine e;
    engine::Material* shared = e.Keep(Colored("Standard", Color::red()));
    engine::MeshRenderer* a = e.Object("A", Quad(1, 1), shared);
    engine::MeshRenderer* b = e.Object("B", Quad(1, 1), shared);

    // Writing the shared material reaches both.
    shared->SetFloat("_Glossiness", 0.5f);
    EXPECT_EQ(a->sharedMaterial()->GetFloat("_Glossiness"), 0.5f);

    // Called after the 0.5 glossiness was written to the shared material, so finding 0.5 in the
    // copy shows it takes values as they are now, not as they were when the renderer was set up.
    engine::Material* own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_TRUE(own->isInstance());
    EXPECT_EQ(own, a->material()) << "made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "the instance takes the shared one's place";
    EXPECT_EQ(own->GetColor("_Color"), Color::red()) << "a copy of every property";
    EXPECT_EQ(own->GetFloat("_Glossiness"), 0.5f);

    own->SetColor("_Color", Color::blue());
    EXPECT_EQ(shared->GetColor("_Color"), Color::red());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color::red());
    // The reverse direction: the shared material turns green while the copy, set to blue just
    // before, has to stay blue.
    shared->SetColor("_Color", Color::green());
    EXPECT_EQ(own->GetColor("_Color"), Color::blue()) << "no longer follows the shared material";

    // Assigning a shared material again replaces the instance; material() then copies anew.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), own);
}

// A material prepared ahead stays out of sight until asked for; then it is the renderer's own copy
// as material() would make it at that moment, made without taking from the heap.
TEST(MaterialInstancing, APreparedInstanceIsTakenUpToDateWithoutTakingFromTheHeap) {
    render_test::RenderEngine e;
    engine::Material* shared = e.Keep(Colored("Standard", Color::red()));
    engine::Material* other = e.Keep(Colored("Standard", Color::blue()));
    engine::MeshRenderer* a = e.Object("A", Quad(1, 1), shared);
    engine::MeshRenderer* b = e.Object("B", Quad(1, 1), shared);
    // Both copies are prepared while the shared material is still red. Any later change to it or
    // to the slot therefore makes them stale, which is what the two halves of this test rely on.
    a->PrepareMaterial();
    b->PrepareMaterial();
    EXPECT_EQ(a->sharedMaterial(), shared) << "nothing shows before it is used";

    shared->SetColor("_Color", Color::green());
    // Read after SetColor and directly before material(), so only what material() itself allocates
    // can move the count. The name comparison further down builds a string and has to stay after
    // the count is checked.
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    engine::Material* own = a->material();
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    EXPECT_TRUE(own->isInstance());
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->name(), shared->name() + " (Instance)");
    EXPECT_EQ(own->GetColor("_Color"), Color::green()) << "what the shared one became";
    EXPECT_EQ(own, a->material()) << "made once";

    // Prepared from a material no longer in the slot: the copy is of what the slot holds now.
    b->SetSharedMaterial(other);
    // Blue can only come from the material now in the slot: the one b was prepared from was red
    // then and is green by now.
    EXPECT_EQ(b->material()->GetColor("_Color"), Color::blue());
}

TEST(MaterialInstancing, EverySlotGetsItsOwnInstanceAndEmptySlotsADefault) {
    render_test::RenderEngine e;
    engine::Material* body = e.Keep(Colored("Standard", Color::white()));
    engine::Material* screen = e.Keep(Colored("Unlit", Color::black()));
    engine::MeshRenderer* r = e.Object("Station", Quad(1, 1), body);
    r->SetSharedMaterials({body, screen});
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0].get(), body);
    EXPECT_NE(own[1].get(), screen);
    // The shader name ties the copy to its slot: body uses Standard, so Unlit shows that slot 1
    // was copied from screen.
    EXPECT_EQ(own[1]->shaderName(), "Unlit");
    EXPECT_EQ(r->materials()[1].get(), own[1].get());

    engine::MeshRenderer* bare = e.Object("Bare", Quad(1, 1), nullptr);
    // Goes further than a null material in a slot: the list has no slots left, and material() must
    // still return a usable white material.
    bare->sharedMaterials.clear();
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->material()->color(), Color::white());
}

// Instantiating a renderer that already has its own material must leave the copy with a material
// that outlives the original object.
TEST(MaterialInstancing, CopiesKeepTheInstanceAliveAfterTheOriginalIsGone) {
    render_test::RenderEngine e;
    engine::MeshRenderer* original =
        e.Object("Victim", Quad(1, 1), e.Keep(Colored("Standard", Color::red())));
    // Yellow is written to the instance only and the kept material stays red, so reading yellow
    // from the copy at the end rules out a fall back to the shared one.
    original->material()->SetColor("_Color", Color::yellow());
    engine::GameObject* copy = engine::Instantiate(*original->gameObject());
    // Destroyed at once rather than at the end of a frame, so the reads below happen with the
    // original already gone.
    engine::DestroyImmediate(original->gameObject());
    auto* r = copy->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->GetColor("_Color"), Color::yellow());
}

// Replacing a texture's pixels by copy: the image as given, into storage kept from before; a buffer
// of the wrong size is refused and leaves the texture as it was.
TEST(TexturePixels, ACopyOfTheSameSizeReusesTheTexturesStorage) {
    engine::Texture2D t(2, 1, Color::black());
    // Two RGBA pixels, red then blue: 2 * 1 * 4 = 8 bytes. The vector is filled before the count
    // is read, so its own allocation is not counted.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    t.CopyPixels(2, 1, rgba);
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    EXPECT_EQ(t.GetPixel(0, 0), Color::red());
    EXPECT_EQ(t.GetPixel(1, 0), Color(0, 0, 1, 1));
    // A 3 by 1 image needs 12 bytes and only 8 are given. The width and pixel checks that follow
    // show that the size is refused before anything in the texture changes.
    EXPECT_THROW(t.CopyPixels(3, 1, rgba), std::invalid_argument);
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(1, 0), Color(0, 0, 1, 1));
}

TEST(MaterialProperties, KindsIdsAndTransparency) {
    engine::Material m("Standard");
    const int id = engine::Material::PropertyToID("Color_F689E8B9");
    EXPECT_EQ(id, engine::Material::PropertyToID("Color_F689E8B9"));
    EXPECT_EQ(engine::Material::PropertyName(id), "Color_F689E8B9");
    // Written by id and read back by name, so both have to lead to the same property.
    m.SetColor(id, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(m.GetColor("Color_F689E8B9"), Color(0.1f, 0.2f, 0.3f, 1));
    // Reading a property that was never set gives the clear colour instead of failing.
    EXPECT_EQ(m.GetColor("Missing"), Color::clear());

    const float values[3] = {0.25f, 0.5f, 1};
    m.SetFloatArray("GraphValues", values);
    m.SetInt("GraphValues_Length", 3);
    ASSERT_EQ(m.GetFloatArray("GraphValues").size(), 3u);
    EXPECT_EQ(m.GetFloatArray("GraphValues")[2], 1.0f);
    EXPECT_EQ(m.GetInt("GraphValues_Length"), 3);
    // Kept to compare addresses: going from three values to two must not move the array.
    const float* storage = m.GetFloatArray("GraphValues").data();
    m.SetFloatArray("GraphValues", std::span<const float>(values, 2));
    EXPECT_EQ(m.GetFloatArray("GraphValues").data(), storage) << "shorter arrays reuse storage";

    // Auto queue: transparent exactly while the main colour's alpha is below 1.
    EXPECT_FALSE(m.isTransparent());
    m.SetColor("_Color", Color(1, 1, 1, 0.2f));
    EXPECT_TRUE(m.isTransparent());
    // An explicit queue wins over the alpha rule: alpha is still 0.2, yet the material now counts
    // as opaque.
    m.renderQueue = engine::RenderQueue::Opaque;
    EXPECT_FALSE(m.isTransparent());
    EXPECT_EQ(m.color().a, 0.2f);
}

// Gives each test an engine whose content folder is a fresh temporary one, so materials are loaded
// from real files through the asset system.
class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine_ =
            std::make_unique<engine::Engine>(engine::Engine::Options{.contentDir = dir_.path()});
        engine::RegisterRenderModule();
        std::filesystem::create_directories(dir_.path() / "materials");
        std::filesystem::create_directories(dir_.path() / "textures");
        // Two pixels of different colours, red then blue, so a test can tell whether the columns
        // arrive in order.
        engine::PixelImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the texture it refers to.
        ASSERT_TRUE(
            engine::Screenshot::WritePng(image, (dir_.path() / "textures/Stripe.png").string()));
    }
    void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before a following Load reads it.
        std::ofstream(dir_.path() / path) << text;
    }
    // Declared before engine_ and so destroyed after it: the content folder outlives the engine
    // that reads from it.
    engine::test::TempFolder dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MaterialFiles, LoadsEveryKindOfProperty) {
    Write("materials/Wall.material.json", R"({
        "shader": "Standard", "renderQueue": "Transparent", "cull": "Off",
        "colors": {"_Color": [1, 0.5, 0, 0.8], "_Edge": "#00FF00"},
        "floats": {"_Glossiness": 0.25}, "ints": {"_Steps": 4},
        "floatArrays": {"GraphValues": [0, 0.5, 1]},
        "textures": {"_MainTex": "textures/Stripe.png"}})");
    auto* m = engine_->assets().Load<engine::Material>("materials/Wall.material.json");
    // The JSON has no name key; the name is the file name without .material.json.
    EXPECT_EQ(m->name(), "Wall");
    EXPECT_EQ(m->shaderName(), "Standard");
    EXPECT_EQ(m->renderQueue, engine::RenderQueue::Transparent);
    EXPECT_EQ(m->cull, engine::CullMode::Off);
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 0.8f));
    // _Edge is given as a hex string and _Color as an array of numbers; both notations must end up
    // as a Color.
    EXPECT_EQ(m->GetColor("_Edge"), Color(0, 1, 0, 1));
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->GetInt("_Steps"), 4);
    EXPECT_EQ(m->GetFloatArray("GraphValues").size(), 3u);
    engine::Texture2D* t = m->GetTexture("_MainTex");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel(1, 0), Color(0, 0, 1, 1));
}

TEST_F(MaterialFiles, BrokenFilesNameTheFileAndThePlace) {
    // One broken file: its text, the place the error must report, and a piece of the message. An
    // empty jsonPath means that the place is not checked, as for text that does not parse at all.
    struct Case {
        const char* text;
        const char* jsonPath;
        const char* says;
    };
    // Places are slash-separated paths into the JSON, with array elements by index from 0: in [0,
    // "x"] the bad value is at /floatArrays/GraphValues/1.
    const Case cases[] = {
        {R"({"shadr": "Standard"})", "/shadr", "unknown key"},
        {R"({"colors": {"_Color": "red"}})", "/colors/_Color", "expected"},
        {R"({"floats": {"_Glossiness": "high"}})", "/floats/_Glossiness", "a number"},
        {R"({"ints": {"_Steps": 1.5}})", "/ints/_Steps", "a whole number"},
        {R"({"floatArrays": {"GraphValues": [0, "x"]}})", "/floatArrays/GraphValues/1", "a number"},
        {R"({"renderQueue": "Sometimes"})", "/renderQueue", "Auto, Opaque, Transparent"},
        {R"({"textures": {"_MainTex": "textures/Missing.png"}})", "/textures/_MainTex",
         "Missing.png"},
        {R"({"shader": )", "", "not valid JSON"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new number for each case gives every text its own path, so no load can be answered by
        // an earlier one.
        const std::string path = "materials/Broken" + std::to_string(n++) + ".material.json";
        Write(path, c.text);
        try {
            engine_->assets().Load(path);
            // Reached only if Load did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.text << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
            if (*c.jsonPath) {
                EXPECT_EQ(e.jsonPath(), c.jsonPath) << e.what();
            }
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
