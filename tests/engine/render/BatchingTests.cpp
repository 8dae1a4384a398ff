// Batching on the null back end: meshes sharing a material drawn as one world-space mesh,
// sub-meshes whose materials differ only in colour merged into one draw, blob shadows in one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ObjectLifetime.h"
#include "engine/platform/MemoryCounters.h"
#include "engine/render/Light.h"
#include "engine/render/MergedMaterials.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderFixtures.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_test::Colored;
using render_test::Cube;
using render_test::Quad;

// Each test that draws builds a scene, ticks the engine and reads back what NullDevice recorded
// for the frame. The merge and batch tests further down drive MergedMaterials and MeshBatch
// directly and need no scene.
class Batching : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<engine::NullDevice>(100, 100);
        // Taken before the move below empties `device`. The pointer does not own: the device
        // belongs to the render system from then on.
        device_ = device.get();
        system_ = &engine_->AddSystem<engine::RenderSystem>(std::move(device));
        camera_ = engine_.MainCamera();
        camera_->fieldOfView = 60;
    }
    // Matches by address and returns the first hit, so a material drawn twice looks the same as
    // one drawn once; tests that care check the number of draws too. The result is null if nothing
    // was drawn with the material.
    const engine::NullDevice::Record* DrawOf(const engine::Material* m) const {
        for (const auto& d : device_->draws())
            if (d.material == m) return &d;
        return nullptr;
    }

    render_test::RenderEngine engine_;
    engine::NullDevice* device_ = nullptr;
    engine::RenderSystem* system_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

TEST_F(Batching, MeshesSharingAMaterialAreOneDrawOfWhatIsSeen) {
    auto* grey = engine_.Keep(Colored("Standard", Color(0.5f, 0.5f, 0.5f, 1)));
    auto* red = engine_.Keep(Colored("Standard", Color(1, 0, 0, 1)));
    // Made before "Near", so that the order checked below can come from depth and not from
    // creation.
    engine_.Object("Far", Cube(), grey, Vector3(1, 0, 9));
    engine_.Object("Near", Cube(), grey, Vector3(-1, 0, 4));
    engine_.Object("Behind", Cube(), grey, Vector3(0, 0, -5));
    engine_.Object("Alone", Cube(), red, Vector3(0, 1, 6));
    engine_->Tick();

    ASSERT_EQ(device_->draws().size(), 2u);
    const auto* batch = DrawOf(grey);
    ASSERT_NE(batch, nullptr);
    // Only the seen members, near to far, in world space (the draw's own placement is none).
    ASSERT_EQ(batch->memberCount, 2);
    EXPECT_EQ(device_->MembersOf(*batch)[0]->objectName(), "Near");
    EXPECT_EQ(device_->MembersOf(*batch)[1]->objectName(), "Far");
    EXPECT_TRUE(batch->model.GetPosition() == Vector3::zero());
    // The unit cubes at z = 4 and z = 9 span 3.5 to 9.5, whose middle is 6.5. With the one behind
    // the camera included, the span would start at -5.5 and the middle be 2.
    EXPECT_TRUE(batch->mesh->bounds().center == Vector3(0, 0, 6.5f));
    EXPECT_EQ(batch->mesh->vertices().size(), 2 * Cube()->vertices().size());
    EXPECT_EQ(DrawOf(red)->memberCount, 0);  // a single renderer is drawn as itself
    // Neither the cube behind the camera nor the lone red one counts: a batch needs at least two
    // seen renderers of one material.
    EXPECT_EQ(system_->stats().batches, 1);
    EXPECT_EQ(system_->stats().batchedRenderers, 2);
}

TEST_F(Batching, DecalsOfAMaterialAreOneDrawBetweenTheOpaqueAndTheTransparentPasses) {
    auto* floor = engine_.Keep(Colored("Standard", Color(0.5f, 0.5f, 0.5f, 1)));
    auto* blue = engine_.Keep(Colored("Unlit", Color(0, 0, 1, 0.4f)));
    auto* amber = engine_.Keep(Colored("Unlit", Color(1, 0.6f, 0, 0.5f)));
    auto* glass = engine_.Keep(Colored("Unlit", Color(1, 1, 1, 0.5f)));
    // The queue is set by hand, because with an alpha below one these would otherwise be sorted
    // among the transparent draws.
    blue->renderQueue = engine::RenderQueue::Decal;
    amber->renderQueue = engine::RenderQueue::Decal;
    glass->renderQueue = engine::RenderQueue::Transparent;
    engine_.Object("Floor", Cube(), floor, Vector3(0, -1, 8));
    // Depth order interleaves the two decal looks and the glass; still one draw per look.
    const float depths[] = {3, 4, 5, 6, 7, 8};
    // Blue lands at depths 3, 5 and 7, amber at 4, 6 and 8. Merging only neighbours in depth order
    // would give six decal draws instead of two.
    for (int i = 0; i < 6; ++i)
        engine_.Object(("Cone " + std::to_string(i)).c_str(), Quad(1, 1), i % 2 ? amber : blue,
                       Vector3(float(i % 3) - 1, 0, depths[i]));
    engine_.Object("Glass", Quad(1, 1), glass, Vector3(0, 0.5f, 5.5f));
    engine_->Tick();

    const auto& draws = device_->draws();
    // Floor, two decal looks and glass. Which decal look comes first is left open; the opaque and
    // transparent ends of the list are fixed.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].material, floor);
    EXPECT_EQ(draws[3].material, glass);
    for (const engine::Material* decal : {blue, amber}) {
        const auto* d = DrawOf(decal);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->transparent);
        EXPECT_EQ(d->memberCount, 3);
    }
}

TEST_F(Batching, ABatchIsRebuiltOnlyWhenAMemberChanges) {
    auto* grey = engine_.Keep(Colored("Standard", Color::white()));
    engine::MeshRenderer* a = engine_.Object("A", Cube(), grey, Vector3(-1, 0, 5));
    engine_.Object("B", Cube(), grey, Vector3(1, 0, 5));
    engine_->Tick();
    const engine::Mesh* mesh = DrawOf(grey)->mesh;
    // The version changes when the mesh's data is set, so an equal number after a frame shows that
    // the batch was left alone.
    const std::uint64_t built = mesh->version();
    engine_->Tick();
    EXPECT_EQ(DrawOf(grey)->mesh, mesh);
    EXPECT_EQ(mesh->version(), built) << "nothing moved: nothing rebuilt";

    a->transform()->SetPosition(Vector3(-1, 2, 5));
    engine_->Tick();
    EXPECT_NE(mesh->version(), built);
    // Cube A is now centred at y = 2 and reaches half a unit higher. The mesh is read through the
    // pointer kept from the first frame, since a rebuild rewrites the batch's mesh in place.
    EXPECT_NEAR(mesh->bounds().max().y, 2.5f, 1e-5f);

    // A member's own mesh changing (a cone rewritten in place) shows in the batch too.
    const std::uint64_t moved = mesh->version();
    auto* filter = a->gameObject()->GetComponent<engine::MeshFilter>();
    std::vector<Vector3> v(filter->mesh()->vertices());
    // Only A's own mesh is doubled and its transform stays put, so the half height grows from 0.5
    // to 1 and the top goes from 2.5 to 3.
    for (Vector3& p : v) p = p * 2.0f;
    filter->mesh()->SetVertices(v);
    engine_->Tick();
    EXPECT_NE(mesh->version(), moved);
    EXPECT_NEAR(mesh->bounds().max().y, 3.0f, 1e-5f);
}

TEST_F(Batching, ARendererFindsAMeshFilterAddedOrRemovedLater) {
    auto* grey = engine_.Keep(Colored("Standard", Color::white()));
    engine::GameObject* go = engine::GameObject::Create("Late");
    go->transform()->SetPosition(Vector3(0, 0, 5));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(grey);
    engine_->Tick();
    // A renderer without a filter is legal: it has nothing to draw and puts no draw on the device.
    EXPECT_EQ(r->drawnMesh(), nullptr);
    EXPECT_TRUE(device_->draws().empty());
    auto mesh = Cube();
    go->AddComponent<engine::MeshFilter>()->SetMesh(mesh.get());
    engine_->Tick();
    EXPECT_EQ(r->drawnMesh(), mesh.get());
    EXPECT_EQ(device_->draws().size(), 1u);
    engine::DestroyImmediate(go->GetComponent<engine::MeshFilter>());
    // Asked without a Tick in between: the renderer has to drop the mesh as soon as the filter is
    // destroyed, not at the next frame.
    EXPECT_EQ(r->drawnMesh(), nullptr);
}

TEST_F(Batching, BatchedNormalsFollowNonUniformScale) {
    auto* grey = engine_.Keep(Colored("Standard", Color::white()));
    // A quad tilted 45 degrees about x, then squashed along y: its normal is not the rotated one.
    auto mesh = Quad(0.5f, 0.5f);
    std::vector<Vector3> n(4, Vector3(0, 0.70710678f, -0.70710678f));
    mesh->SetNormals(n);
    engine::MeshRenderer* tilted =
        engine_.Object("Tilted", std::move(mesh), grey, Vector3(0, 0, 5));
    tilted->transform()->SetLocalScale(Vector3(1, 0.5f, 1));
    // Needed to get a batch at all. A single renderer is drawn with its own mesh, whose normals
    // are still in local space.
    engine_.Object("Other", Cube(), grey, Vector3(0, 1, 5));
    engine_->Tick();
    const auto* batch = DrawOf(grey);
    ASSERT_EQ(batch->memberCount, 2);
    // The inverse transpose of diag(1, 0.5, 1) doubles y: (0, 1.414, -0.707), pointing more up.
    const Vector3 normal = batch->mesh->normals()[0].normalized();
    // The vector (0, 1.414, -0.707) has length 1.581, which gives 0.894 and -0.447. Scaling the
    // normal like a position would swap the two sizes: 0.447 and -0.894.
    EXPECT_NEAR(normal.y, 0.894f, 1e-3f);
    EXPECT_NEAR(normal.z, -0.447f, 1e-3f);
}

// Two sub-meshes sharing vertices 0 and 2.
std::unique_ptr<engine::Mesh> TwoPartMesh() {
    auto m = std::make_unique<engine::Mesh>();
    const Vector3 v[5] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    // The last vertex is grey, so that a merge which replaced the vertex colour by the material's,
    // instead of multiplying them, would be noticed.
    const Color c[5] = {Color::white(), Color::white(), Color::white(), Color::white(),
                        Color(0.5f, 0.5f, 0.5f, 1)};
    m->SetVertices(v);
    m->SetColors(c);
    m->SetSubMeshCount(2);
    const std::uint32_t body[3] = {0, 1, 2};
    // Vertices 3 and 4 belong to the visor alone, while 0 and 2 are used by both parts. A merge
    // can recolour the first two in place but has to duplicate the others.
    const std::uint32_t visor[6] = {0, 2, 3, 0, 3, 4};
    m->SetTriangles(body, 0);
    m->SetTriangles(visor, 1);
    return m;
}

TEST_F(Batching, SubMeshesThatDifferOnlyInColourAreOneDraw) {
    auto* body = engine_.Keep(Colored("Standard", Color(0, 0, 1, 1)));
    auto* visor = engine_.Keep(Colored("Standard", Color(0.6f, 0.8f, 1, 1)));
    // A property that the shader ignores cannot change the picture, so a difference in it must not
    // keep the two materials apart.
    visor->SetFloat("_Glossiness", 0.8f);  // the Standard shader does not read it
    engine::MeshRenderer* r = engine_.Object("Crew", TwoPartMesh(), body, Vector3(0, 0, 5));
    r->SetSharedMaterials({body, visor});
    engine_->Tick();

    ASSERT_EQ(device_->draws().size(), 1u);
    const auto& d = device_->draws()[0];
    // The colours have moved into the vertices; a merged material with a colour of its own would
    // tint them a second time.
    EXPECT_TRUE(d.material->color() == Color::white());
    const engine::Mesh& merged = *d.mesh;
    ASSERT_EQ(merged.subMeshCount(), 1);
    ASSERT_EQ(merged.GetTriangles(0).size(), 9u);
    // The shared vertices (0 and 2) stay the body's; the visor gets copies in its colour.
    ASSERT_EQ(merged.vertices().size(), 7u);
    EXPECT_TRUE(merged.colors()[0] == Color(0, 0, 1, 1));
    // Indices 0 to 2 are the body's triangle and the visor's begin at 3. Its 0, 2, 3 becomes 5, 6,
    // 3: copies for the two shared vertices, the original for the third.
    EXPECT_EQ(merged.GetTriangles(0)[3], 5u);
    EXPECT_EQ(merged.GetTriangles(0)[4], 6u);
    EXPECT_TRUE(merged.vertices()[6] == Vector3(1, 1, 0));
    EXPECT_TRUE(merged.colors()[5] == Color(0.6f, 0.8f, 1, 1));
    // Grey 0.5 times (0.6, 0.8, 1) gives (0.3, 0.4, 0.5). Vertex 4 is the visor's alone, so it is
    // recoloured where it stands.
    EXPECT_TRUE(merged.colors()[4] == Color(0.3f, 0.4f, 0.5f, 1));  // vertex colour times _Color

    // A colour change is picked up; a property the shader reads that differs splits the draw.
    visor->SetColor("_Color", Color(1, 0, 0, 1));
    engine_->Tick();
    EXPECT_TRUE(device_->draws()[0].mesh->colors()[5] == Color(1, 0, 0, 1));
    engine::Texture2D texture(2, 2);
    // A texture cannot be folded into vertex colours as _Color can, so with one on the visor alone
    // the sub-meshes go back to a draw apiece.
    visor->SetTexture("_MainTex", &texture);
    engine_->Tick();
    EXPECT_EQ(device_->draws().size(), 2u);
}

TEST_F(Batching, MaterialsThatCannotMergeAreNamed) {
    auto opaque = Colored("Standard", Color::white());
    auto glass = Colored("Standard", Color(1, 1, 1, 0.5f));
    auto unlit = Colored("Unlit", Color::white());
    // Paired with itself in the table, so that nothing but its shader can be the reason for the
    // refusal.
    auto particle = Colored("Particle", Color::white());
    auto culledFront = Colored("Standard", Color::white());
    culledFront->cull = engine::CullMode::Front;
    struct Case {
        const char* what;
        const engine::Material* a;
        const engine::Material* b;
        bool merges;
    };
    const Case cases[] = {
        {"same shader, colours apart", opaque.get(), glass.get(), false},  // one is transparent
        {"another shader", opaque.get(), unlit.get(), false},
        {"shader without the pragma", particle.get(), particle.get(), false},
        {"other culling", opaque.get(), culledFront.get(), false},
        {"a missing slot", opaque.get(), nullptr, false},
        {"the same material twice", opaque.get(), opaque.get(), true},
    };
    for (const Case& c : cases) {
        const engine::Material* slots[2] = {c.a, c.b};
        // Needs neither a mesh nor an earlier merge: the answer depends on the slots alone, and a
        // null among them is a valid question with the answer no.
        EXPECT_EQ(engine::MergedMaterials::CanMerge(slots), c.merges) << c.what;
    }
}

TEST_F(Batching, AKeptMergeIsLookedAtAgainWhenAnySlotChanges) {
    auto body = Colored("Standard", Color(0, 0, 1, 1));
    auto visor = Colored("Standard", Color(0.6f, 0.8f, 1, 1));
    auto unlit = Colored("Unlit", Color::white());
    auto mesh = TwoPartMesh();
    engine::MergedMaterials merged;
    const engine::Material* two[2] = {body.get(), visor.get()};
    // The starting point for the cases: a merge that is in place and could wrongly be kept when a
    // slot changes.
    ASSERT_TRUE(merged.Update(*mesh, two));
    struct Case {
        const char* what;
        // Run from the loop and not while the table is built, since each change has to meet a
        // merge that is intact.
        std::function<bool()> update;  // a change that stops the merge, then the update
    };
    const Case cases[] = {
        {"the culling of a slot",
         [&] {
             visor->cull = engine::CullMode::Front;
             // The slot array holds the same pointers as before. The change can be found only by
             // looking at the material itself, not by comparing addresses.
             return merged.Update(*mesh, two);
         }},
        {"the queue of a slot",
         [&] {
             visor->renderQueue = engine::RenderQueue::Transparent;
             return merged.Update(*mesh, two);
         }},
        {"another material in a slot",
         [&] {
             const engine::Material* other[2] = {body.get(), unlit.get()};
             return merged.Update(*mesh, other);
         }},
        {"a slot more, empty",
         [&] {
             // The mesh has just two sub-meshes, yet the number of slots counts: comparing only
             // the first two would find nothing changed.
             const engine::Material* three[3] = {body.get(), visor.get(), nullptr};
             return merged.Update(*mesh, three);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.update()) << c.what;
        // Both properties are put back whichever case ran. The Update after that must merge again,
        // which shows that a refusal is not kept once its cause is gone and leaves the next case a
        // fresh start.
        visor->cull = engine::CullMode::Back;
        visor->renderQueue = engine::RenderQueue::Auto;
        EXPECT_TRUE(merged.Update(*mesh, two)) << c.what << ", undone";
    }
}

TEST_F(Batching, AMergeIsUpToDateOnlyWhileItsMeshAndSlotsAreAsLastMerged) {
    // The renderer's materials are checked in place, spread over the sub-meshes as MaterialFor
    // spreads them: each step's answer must be whether the slots given are those merged.
    auto body = Colored("Standard", Color(0, 0, 1, 1));
    auto visor = Colored("Standard", Color(0.6f, 0.8f, 1, 1));
    auto mesh = TwoPartMesh();
    auto other = TwoPartMesh();
    using Slots = std::vector<engine::Ref<engine::Material>>;
    const Slots both{body.get(), visor.get()};
    engine::MergedMaterials merged;
    EXPECT_FALSE(merged.UpToDate(*mesh, both));  // never merged
    const engine::Material* two[2] = {body.get(), visor.get()};
    ASSERT_TRUE(merged.Update(*mesh, two));
    EXPECT_TRUE(merged.UpToDate(*mesh, both));
    EXPECT_TRUE(merged.mergeable());
    // `other` has the same content as `mesh`, so the answer depends on which mesh was merged and
    // not on what it looks like.
    EXPECT_FALSE(merged.UpToDate(*other, both));
    // Same materials, other order: the body's triangles would get the visor's colour.
    EXPECT_FALSE(merged.UpToDate(*mesh, Slots{visor.get(), body.get()}));
    EXPECT_FALSE(merged.UpToDate(*mesh, Slots{body.get()}));  // body on both sub-meshes
    EXPECT_FALSE(merged.UpToDate(*mesh, Slots{}));
    visor->SetColor("_Color", Color(1, 0, 0, 1));
    // UpToDate only answers and redoes nothing, so it takes the Update below to make the merge
    // current again.
    EXPECT_FALSE(merged.UpToDate(*mesh, both));
    ASSERT_TRUE(merged.Update(*mesh, two));
    EXPECT_TRUE(merged.UpToDate(*mesh, both));
    // A change to the source mesh counts as much as one to a slot, because the merged vertex
    // colours were computed from these.
    mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color::white()));
    EXPECT_FALSE(merged.UpToDate(*mesh, both));
    // One slot stands for every sub-mesh; none gives none (which does not merge).
    const engine::Material* bodyTwice[2] = {body.get(), body.get()};
    merged.Update(*mesh, bodyTwice);
    EXPECT_TRUE(merged.UpToDate(*mesh, Slots{body.get()}));
    EXPECT_FALSE(merged.UpToDate(*mesh, both));
    const engine::Material* none[2] = {nullptr, nullptr};
    EXPECT_FALSE(merged.Update(*mesh, none));
    // A refusal is remembered like a merge: UpToDate says that the last answer still stands, and
    // mergeable says which answer it was. A true from UpToDate alone therefore does not mean there
    // is a merged mesh to draw.
    EXPECT_TRUE(merged.UpToDate(*mesh, Slots{}));
    EXPECT_FALSE(merged.mergeable());
}

TEST_F(Batching, RedoingAMergeForAColourChangeAllocatesNothingOnceWarm) {
    // A crew member's colour flashes every frame while it is seen: each change redoes the merge.
    auto body = Colored("Standard", Color(0, 0, 1, 1));
    auto visor = Colored("Standard", Color(0.6f, 0.8f, 1, 1));
    auto mesh = TwoPartMesh();
    const engine::Material* slots[2] = {body.get(), visor.get()};
    engine::MergedMaterials merged;
    // Two rounds to warm up: the first builds the merged mesh and material, the second already
    // goes the way of a colour change and may still grow what that needs.
    for (float red : {0.1f, 0.2f}) {
        visor->SetColor("_Color", Color(red, 0, 0, 1));
        ASSERT_TRUE(merged.Update(*mesh, slots));
    }
    const engine::Material* before = &merged.material();
    // Read directly before the measured call. Whatever is put between the two readings counts as
    // well, so setup belongs above this line.
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    visor->SetColor("_Color", Color(0.3f, 0, 0, 1));
    ASSERT_TRUE(merged.Update(*mesh, slots));
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    EXPECT_EQ(&merged.material(), before) << "the merged material is redone in place";
    // Vertex 5 is the visor's copy of vertex 0, which is white, so it shows the new colour
    // unchanged. This rules out an Update that allocated nothing because it did nothing.
    EXPECT_TRUE(merged.mesh().colors()[5] == Color(0.3f, 0, 0, 1));
    EXPECT_EQ(merged.material().name(), body->name() + " (merged)");
}

TEST_F(Batching, AMergeSetAsideForAWholeMeshTakesAPieceWithACapWithoutAllocating) {
    // A cut's second piece: set aside from the whole crew member, drawn once placed with a part
    // of its mesh plus a cap sub-mesh, its body material's instance and the cap's material.
    auto body = Colored("Standard", Color(0, 0, 1, 1));
    body->SetName("CrewBlue");
    auto visor = Colored("Standard", Color(0.6f, 0.8f, 1, 1));
    auto cap = Colored("Standard", Color(1, 0, 0, 1));
    auto whole = TwoPartMesh();
    whole->SetName("CrewBody");
    auto piece = std::make_unique<engine::Mesh>();
    piece->SetName("CrewBody");
    const Vector3 v[5] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}};
    piece->SetVertices(v);
    piece->SetColors(std::vector<Color>(5, Color::white()));
    piece->SetSubMeshCount(3);
    // The body keeps vertices 0, 1 and 2. The visor needs copies of 0 and 2, the cap copies of 0
    // and 3, which makes 5 + 4 = 9 vertices, two more than the whole mesh merges to.
    const std::uint32_t kept[3] = {0, 1, 2}, visorPart[3] = {0, 2, 3}, capped[3] = {0, 3, 4};
    piece->SetTriangles(kept, 0);
    piece->SetTriangles(visorPart, 1);
    piece->SetTriangles(capped, 2);
    const engine::Material* wholeSlots[2] = {body.get(), visor.get()};
    engine::MergedMaterials setAside, unprepared;
    setAside.SetAside(*whole, wholeSlots, 12, 14);  // the piece merges to 9 vertices, 9 indices
    // The body's own instance, made after the copy (a colour change while the crew member lives).
    const std::shared_ptr<engine::Material> instance = engine::Material::CopyOf(*body);
    const engine::Material* pieceSlots[3] = {instance.get(), visor.get(), cap.get()};
    // Merged before the counter is read, so the comparison at the end measures the change to the
    // piece and not a first merge.
    ASSERT_TRUE(unprepared.Update(*whole, wholeSlots));
    std::uint64_t count = engine::MemoryCounters::allocationCount();
    ASSERT_TRUE(setAside.Update(*piece, pieceSlots));
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    EXPECT_EQ(setAside.mesh().GetTriangles(0).size(), 9u);
    // The name has to fit too: it is 28 characters long, against 17 for "CrewBlue (merged)", so
    // room for the first name alone would not do.
    EXPECT_EQ(setAside.material().name(), "CrewBlue (Instance) (merged)");
    // What it saves: merged for the whole mesh only, the piece grows its storage.
    count = engine::MemoryCounters::allocationCount();
    ASSERT_TRUE(unprepared.Update(*piece, pieceSlots));
    // The counterpart to the equality above: it shows that this piece does need more storage and
    // that the counter notices.
    EXPECT_GT(engine::MemoryCounters::allocationCount(), count);
}

TEST_F(Batching, APlacedCopyMadeAheadGrowsNothingInTheRenderer) {
    // A crew member (sub-meshes merged), a level piece and two blood splats (a decal material
    // not drawn before), each copied ahead and placed later, in view, casting blob shadows: the
    // frame's lists, the merge and the batches had room.
    auto* body = engine_.Keep(Colored("Standard", Color(0, 0, 1, 1)));
    auto* visor = engine_.Keep(Colored("Standard", Color(0.6f, 0.8f, 1, 1)));
    auto* grey = engine_.Keep(Colored("Standard", Color(0.5f, 0.5f, 0.5f, 1)));
    engine::MeshRenderer* floor = engine_.Object("Floor", Cube(), grey, Vector3(0, -2, 8));
    floor->transform()->SetLocalScale(Vector3(40, 1, 40));
    floor->castShadows = false;
    engine::MeshRenderer* crew = engine_.Object("Crew", TwoPartMesh(), body, Vector3(-1, 0, 6));
    crew->SetSharedMaterials({body, visor});
    engine::MeshRenderer* piece = engine_.Object("Piece", Cube(), grey, Vector3(1, -1, 6));
    auto* blood = engine_.Keep(Colored("Unlit", Color(0.6f, 0, 0, 1)));
    blood->renderQueue = engine::RenderQueue::Decal;
    engine::MeshRenderer* splat =
        engine_.Object("Splat", Quad(0.2f, 0.2f), blood, Vector3(0, 0, 5));
    splat->castShadows = false;
    // The copies are made from an inactive original and so have to be activated after they are
    // placed, further down.
    splat->gameObject()->SetActive(false);  // the original stays out of sight: only copies show
    std::vector<engine::GameObject*> splats;
    // Copied before the first frame, so that the renderer can count the detached copies when it
    // makes room.
    for (int i = 0; i < 2; ++i) splats.push_back(engine::InstantiateDetached(*splat->gameObject()));
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    engine::GameObject* crewCopy = engine::InstantiateDetached(*crew->gameObject());
    engine::GameObject* pieceCopy = engine::InstantiateDetached(*piece->gameObject());
    // Two frames to settle: the lists and batches take their size here, before the copies are
    // placed.
    engine_->Tick();
    engine_->Tick();
    const size_t draws = device_->draws().size();
    const int shadows = system_->stats().shadows;

    // Placing, activating and moving all happen before the counter is read. The promise covers the
    // frame that draws the copies, not these calls.
    engine::PlaceDetached(*crewCopy, nullptr);
    engine::PlaceDetached(*pieceCopy, nullptr);
    for (engine::GameObject* s : splats) {
        engine::PlaceDetached(*s, nullptr);
        s->SetActive(true);
    }
    crewCopy->transform()->SetPosition(Vector3(-1, 0, 7));
    pieceCopy->transform()->SetPosition(Vector3(1, -1, 7));
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    engine_->Tick();
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    // The piece's copy adds no draw, as it joins the grey batch; the two splats share one, and the
    // crew member's copy brings its own merged mesh and material.
    EXPECT_EQ(device_->draws().size(), draws + 2) << "the crew member's copy and the splats";
    EXPECT_EQ(DrawOf(blood)->memberCount, 2);
    // The floor, the original piece and its copy.
    EXPECT_EQ(DrawOf(grey)->memberCount, 3);
    // One for the crew member's copy and one for the piece's. The splats inherit castShadows =
    // false from their original.
    EXPECT_EQ(system_->stats().shadows, shadows + 2);
}

TEST_F(Batching, EveryBlobShadowIsInOneDrawOnItsOwnSurface) {
    auto* grey = engine_.Keep(Colored("Standard", Color::white()));
    engine::MeshRenderer* floor = engine_.Object("Floor", Cube(), grey, Vector3(0, -2, 8));
    floor->transform()->SetLocalScale(Vector3(20, 1, 20));  // top at y = -1.5
    floor->castShadows = false;
    engine::MeshRenderer* table = engine_.Object("Table", Cube(), grey, Vector3(2, -1, 8));
    table->transform()->SetLocalScale(Vector3(2, 1, 2));  // top at y = -0.5
    table->castShadows = false;
    engine_.Object("On the table", Cube(), grey, Vector3(2, 0, 8));
    // They stand on the floor with their undersides at y = -1.5, from x = -3 to -0.5. The table
    // begins at x = 1, so none of their shadows can fall on it.
    for (int i = 0; i < 6; ++i)
        engine_.Object("On the floor", Cube(), grey, Vector3(-3.0f + float(i) * 0.5f, -1, 6));
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    engine_->Tick();

    EXPECT_EQ(system_->stats().shadows, 7);
    const engine::NullDevice::Record* blobs = nullptr;
    int unowned = 0;
    // The shadow draw belongs to no single object and is recognised by its missing renderer.
    // Counting such draws catches shadows that were split over several.
    for (const auto& d : device_->draws())
        if (!d.renderer) blobs = &d, ++unowned;
    ASSERT_EQ(unowned, 1);
    ASSERT_EQ(blobs->mesh->vertices().size(), 7u * 4);
    int onTable = 0, onFloor = 0;
    for (const Vector3& v : blobs->mesh->vertices()) {
        // A blob lies 0.01 above its surface, so that the two do not fight over the same depth:
        // -0.49 over the table top at -0.5, -1.49 over the floor at -1.5.
        onTable += std::fabs(v.y - -0.49f) < 1e-3f;
        onFloor += std::fabs(v.y - -1.49f) < 1e-3f;
    }
    // One quad of four corners on the table and six on the floor. A shared height for the whole
    // draw would put all 28 vertices on one side.
    EXPECT_EQ(onTable, 4);
    EXPECT_EQ(onFloor, 24);
}

TEST_F(Batching, AMemberChangingShapeWithinItsRoomGrowsNoBatch) {
    // Sight cones are remade every frame within the room they set aside: a cone turning from a
    // wall onto open floor has more triangles than the batch held so far.
    engine::Mesh cones[2];
    const engine::Matrix4x4 place[2] = {
        engine::Matrix4x4::identity(),
        engine::Matrix4x4::TRS(Vector3(2, 0, 0), engine::Quaternion::identity(), Vector3::one())};
    // Makes a fan of `rays` triangles around the origin: rays + 2 vertices and 3 * rays indices.
    // With 15 rays that is 17 and 45, just within the room reserved below.
    auto fan = [](engine::Mesh& m, int rays) {
        std::vector<Vector3> v{Vector3::zero()};
        std::vector<std::uint32_t> t;
        for (int i = 0; i <= rays; ++i) v.push_back(Vector3(float(i), 0, 1));
        for (int i = 0; i < rays; ++i)
            t.insert(t.end(), {0u, std::uint32_t(i + 1), std::uint32_t(i + 2)});
        // Clears the last shape first, so that no old index is left pointing past the end of a
        // shorter vertex list.
        m.Clear();
        m.SetVertices(v);
        m.SetTriangles(t);
    };
    // Has to come before the first Update, because the batch sizes its storage by the room its
    // members have and not by their current shape.
    for (engine::Mesh& cone : cones) cone.Reserve(17, 48);
    const engine::MeshBatch::Member members[2] = {{&cones[0], 0, &place[0]},
                                                  {&cones[1], 0, &place[1]}};
    engine::MeshBatch batch;
    // A small start of 4 vertices and 6 indices per cone. A batch that made room for just that
    // would have to grow at the second Update.
    fan(cones[0], 2);
    fan(cones[1], 2);
    ASSERT_TRUE(batch.Update(members));
    // The fans are built before the counter is read, since the lambda's own vectors allocate.
    fan(cones[0], 15);
    fan(cones[1], 15);
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    ASSERT_TRUE(batch.Update(members));
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    EXPECT_EQ(batch.mesh().vertices().size(), 34u);
    EXPECT_EQ(batch.mesh().GetTriangles().size(), 90u);
    // The first cone fills indices 0 to 44 and vertices 0 to 16, so the second cone's vertex 0
    // becomes 17.
    EXPECT_EQ(batch.mesh().GetTriangles()[45], 17u) << "the second cone's first triangle";
}

}  // namespace

TEST_F(Batching, MembersAndShadowsComingIntoViewGrowNothing) {
    // Turning the view onto crew members and level pieces seen for the first time: the batches
    // and the blob shadows already hold room for what was out of view.
    auto* grey = engine_.Keep(Colored("Standard", Color::white()));
    // A material of its own for the floor, so that the member count of `grey` is the number of
    // pieces.
    auto* ground = engine_.Keep(Colored("Standard", Color(0.5f, 0.5f, 0.5f, 1)));
    auto* cone = engine_.Keep(Colored("Unlit", Color(0, 0, 1, 0.4f)));
    cone->renderQueue = engine::RenderQueue::Decal;
    engine::MeshRenderer* floor = engine_.Object("Floor", Cube(), ground, Vector3(0, -2, 0));
    floor->transform()->SetLocalScale(Vector3(40, 1, 40));
    floor->castShadows = false;
    // Two pieces and two cones in front of the camera and as many behind it, so that no view along
    // the ground holds more than half of them.
    for (float z : {6.0f, -6.0f}) {
        for (float x : {-1.0f, 1.0f}) {
            engine_.Object("Piece", Cube(), grey, Vector3(x, -1, z));
            engine_.Object("Cone", Quad(0.5f, 0.5f), cone, Vector3(x, -1.4f, z))->castShadows =
                false;
        }
    }
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetForward(Vector3(0, -1, 0));
    sun->AddComponent<engine::Light>();
    engine_->Tick();
    engine_->Tick();
    // Finds the shadow draw by its missing renderer and gives 0 if no shadow was drawn.
    auto shadowVertices = [&] {
        for (const auto& d : device_->draws())
            if (!d.renderer) return d.mesh->vertices().size();
        return size_t(0);
    };
    EXPECT_EQ(shadowVertices(), 2u * 4);

    // A look the other way (the pieces and cones behind), then down over all of them.
    camera_->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // Still only two of each in view. All four are first seen together in the measured frame, so
    // the room for them cannot come from an earlier one.
    engine_->Tick();
    // From 30 units up, a 60 degree view covers about 17 units to either side on the ground, well
    // past the pieces at z = 6 and z = -6.
    camera_->transform()->SetPosition(Vector3(0, 30, 0));
    camera_->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    engine_->Tick();
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    // Four shadows of four vertices, twice as many as in any frame before, which shows that the
    // measured frame did have more to hold.
    EXPECT_EQ(shadowVertices(), 4u * 4);
    EXPECT_EQ(DrawOf(grey)->memberCount, 4);
    EXPECT_EQ(DrawOf(cone)->memberCount, 4);
}
