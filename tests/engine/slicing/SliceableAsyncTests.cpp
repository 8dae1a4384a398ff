// The kit's cut of a scene object: the hooks in order and on their threads, the pieces taken up on
// the frame after the request whatever the worker's speed, the copy and its halves, the ragdoll
// split, the deferred-action runner, the knife's plane, and the refusals.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/slicing/DeferredActionRunner.h"
#include "engine/slicing/KnifeSliceableAsync.h"
#include "engine/slicing/RagdollCharacterHandling.h"
#include "engine/slicing/SliceableAsync.h"
#include "engine/slicing/SlicingModule.h"
#include "engine/slicing/SlicingSystem.h"
#include "tests/engine/slicing/SliceTestSupport.h"
#include "tests/support/TempFolder.h"

namespace slicing_test {

// Records what the kit calls, and where.
class Recorder : public engine::SliceableAsync, public engine::ISliceableWithId {
    ENGINE_TYPE(Recorder, engine::SliceableAsync)
public:
    // Hook entries are added outside the worker thread: the worker's outcome is kept in a flag and
    // written here by OnSliceFinished, so "worker:cut" marks the worker's result and not the
    // moment its hook ran.
    std::vector<std::string> calls;
    std::thread::id workerThread;
    int finishedFrame = -1;
    bool refuse = false;
    bool withRagdoll = false;
    int workerDelayMs = 0;
    // A refused request does not reach OnSliceFinished, so after a refusal this still holds the
    // result of the cut before it. Check calls as well when a test mixes the two.
    engine::SliceResult last;
    std::vector<engine::Plane> requests;

    // The id is ignored. The plane is noted before the cut is asked for, so requests also holds
    // planes that SliceAsync then turns down. Calls made straight to SliceAsync leave no entry.
    void Slice(const engine::Plane& plane, int, engine::SliceCallback callback) override {
        requests.push_back(plane);
        SliceAsync(plane, std::move(callback));
    }
    static void Reflect(engine::TypeBuilder<Recorder>&) {}

protected:
    // Returning nullopt ends the request here: no worker runs and OnSliceFinished is not called.
    // PrepareCuts passes through this hook too, which is why the test of prepared cuts finds a
    // "prepare" before it has cut anything.
    std::optional<engine::SliceRequestData> PrepareData(const engine::Plane& plane) override {
        calls.push_back("prepare");
        if (refuse) return std::nullopt;
        engine::SliceRequestData d{plane, nullptr};
        if (withRagdoll) {
            auto colliders = gameObject()->GetComponentsInChildren<engine::Collider>(true);
            d.ragdoll =
                std::make_shared<engine::RagdollCharacterHandling>(*gameObject(), plane, colliders);
        }
        return d;
    }
    void OnSliceFinishedWorkerThread(bool sliced, const engine::SliceRequestData&) override {
        // Only this object's own members: the worker must touch no scene object.
        std::this_thread::sleep_for(std::chrono::milliseconds(workerDelayMs));
        // Compared with the test's own thread id to show that an asynchronous cut runs this hook
        // elsewhere. The synchronous tests leave it unchecked.
        workerThread = std::this_thread::get_id();
        workerSliced_ = sliced;
    }
    // Runs before the callback given with the request, and the "finished" then "callback:cut"
    // order in the first test depends on that.
    void OnSliceFinished(const engine::SliceResult& result) override {
        calls.push_back(std::string("worker:") + (workerSliced_ ? "cut" : "nothing"));
        calls.push_back("finished");
        finishedFrame = engine::Time::frameCount();
        last = result;
        // The runner sits on the copy, but the action captures this recorder, so "deferred" lands
        // in the calls of the object that was cut. Pieces without a runner are passed over.
        if (result.sliced)
            if (auto* runner = result.positive->GetComponent<engine::DeferredActionRunner>())
                runner->Defer([this] { calls.push_back("deferred"); });
    }

private:
    // A plain bool is enough because the hook that writes it on the worker has ended before
    // OnSliceFinished reads it.
    bool workerSliced_ = false;
};

namespace {

using engine::GameObject;
using engine::Plane;

class SliceableTest : public ::testing::Test {
protected:
    // gtest calls this before each test, so the registrations are repeated within one process.
    // They come before the engine is built, and the Recorder type is registered along with the
    // engine's own modules.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::RegisterPhysicsModule();
        engine::RegisterRenderModule();
        engine::RegisterSlicingModule();
        engine::TypeRegistry::Instance().Register(
            "slicing_test", "1.0.0", [](engine::CodeModule& m) { m.Add<Recorder>("Recorder"); });
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = content_.path()});
        flesh_ = std::make_unique<engine::Material>("Standard");
        skin_ = std::make_unique<engine::Material>("Standard");
    }
    // The engine goes first, by hand. Members are destroyed in reverse order, so without this the
    // two materials would be gone while the engine's renderers still held raw pointers to them.
    void TearDown() override { engine_.reset(); }

    // A unit box on a parent, with a mesh renderer and the recorder.
    Recorder* MakeBoxObject() {
        parent_ = GameObject::Create("Parent");
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetParent(parent_->transform(), false);
        // With the unit box centred here it spans y from 0.5 to 1.5 and x from -0.5 to 0.5. The
        // planes in the tests are given in world space, so a cut at y = 1.2 leaves 0.7 of the
        // height below it.
        box->transform()->SetPosition({0, 1, 0});
        auto mesh = std::make_unique<engine::Mesh>();
        slicing_test::MakeBox({0.5f, 0.5f, 0.5f}).WriteTo(*mesh);
        box->AddComponent<engine::MeshFilter>()->SetOwnedMesh(std::move(mesh));
        // The renderer gets a raw pointer and the fixture keeps the ownership, so tests can
        // compare material slots with skin_ and flesh_ by address.
        box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(skin_.get());
        auto* r = box->AddComponent<Recorder>();
        // Required before any cut: SliceAsync throws std::logic_error when there is no cap
        // material.
        r->capMaterial = flesh_.get();
        r->addDeferredRunner = true;
        return r;
    }

    // Reads the mesh the object draws now, in the mesh's own coordinates: the object's position is
    // not in it. Volumes can still be compared with world sizes, since nothing here is scaled.
    static const SliceMeshData Half(const GameObject& go) {
        return SliceMeshData::From(*go.GetComponent<engine::MeshFilter>()->mesh());
    }

    engine::test::TempFolder content_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Material> flesh_, skin_;
    GameObject* parent_ = nullptr;
};

TEST_F(SliceableTest, ACutIsTakenUpOnTheNextFrameWithTheObjectAndACopyAsItsPieces) {
    Recorder* r = MakeBoxObject();
    r->workerDelayMs = 30;  // a slow worker: the take-up waits for it rather than moving
    engine_->Tick();
    // Taken between ticks, so the next Tick is the frame numbered asked + 1, the one the pieces
    // must appear on.
    const int asked = engine::Time::frameCount();
    // The plane is 0.2x + y = 1.1, which meets the box's sides at y = 1.2 (x = -0.5) and y = 1.0
    // (x = 0.5). It therefore crosses the four upright faces and misses the top and bottom.
    r->Slice(Plane(Vector3(0.2f, 1, 0), Vector3(0, 1.1f, 0)), 0,
             [r](const engine::SliceResult& res) {
                 r->calls.push_back(res.sliced ? "callback:cut" : "callback:nothing");
             });
    EXPECT_TRUE(r->sliceInFlight());
    // Preparation happens inside the call itself, while the remaining entries have to wait for the
    // tick, even if the worker is already done.
    EXPECT_EQ(r->calls, (std::vector<std::string>{"prepare"}));
    engine_->Tick();

    EXPECT_EQ(r->finishedFrame, asked + 1);
    // One tick brings all four later entries. The deferred action comes last although it was
    // handed over during "finished", before the callback ran.
    EXPECT_EQ(r->calls, (std::vector<std::string>{"prepare", "worker:cut", "finished",
                                                  "callback:cut", "deferred"}));
    EXPECT_NE(r->workerThread, std::this_thread::get_id());
    ASSERT_TRUE(r->last.sliced);
    GameObject* negative = r->last.negative.get();
    GameObject* positive = r->last.positive.get();
    // The half on the plane's negative side stays with the original object, so pointers to it and
    // its components remain valid after the cut; the positive half is the copy.
    EXPECT_EQ(negative, r->gameObject());
    ASSERT_NE(positive, nullptr);
    EXPECT_EQ(positive->name(), "Box(Clone)");
    EXPECT_EQ(positive->transform()->parent(), parent_->transform());
    EXPECT_TRUE(positive->transform()->position() == Vector3(0, 1, 0));
    EXPECT_NE(positive->GetComponent<Recorder>(), nullptr);  // every component is copied
    EXPECT_NE(negative->GetComponent<engine::DeferredActionRunner>(), nullptr);

    // Each piece draws its closed half, the cap with the flesh material.
    std::string why;
    EXPECT_TRUE(Watertight(Half(*negative), &why)) << why;
    EXPECT_TRUE(Watertight(Half(*positive), &why)) << why;
    EXPECT_NEAR(Volume(Half(*negative)) + Volume(Half(*positive)), 1.0, 0.01);
    // The mean height above the plane is 1.5 - 1.1 = 0.4 on a base of 1 x 1, so the volume is
    // about 0.4. The bound would fail if the two halves were swapped for a sliver or left empty.
    EXPECT_GT(Volume(Half(*positive)), 0.3);  // the upper part (y > 1.1 - 0.2 x)
    auto* rend = positive->GetComponent<engine::MeshRenderer>();
    // The cap is a sub-mesh of its own, so it adds a second material slot after the skin.
    ASSERT_EQ(rend->sharedMaterials.size(), 2u);
    EXPECT_EQ(rend->sharedMaterials[0], skin_.get());
    EXPECT_EQ(rend->sharedMaterials[1], flesh_.get());
    ASSERT_EQ(r->last.renderers.size(), 1u);
    EXPECT_EQ(r->last.renderers[0].positive, rend);
    // A plane through a convex box leaves a single closed outline, hence one on each side.
    EXPECT_EQ(r->last.renderers[0].negativeOutlines.size(), 1u);
    EXPECT_EQ(r->last.renderers[0].positiveOutlines.size(), 1u);
}

// Memory set aside: the meshes for the halves and a job warmed by a trial cut that changes nothing
// in the scene; the cut then draws its halves from them, and its job goes back to the system.
TEST_F(SliceableTest, APreparedObjectCutsIntoMeshesMadeAheadWithAJobTheSystemKeeps) {
    Recorder* r = MakeBoxObject();
    // Counted before PrepareCuts so that the trial cut can be shown to leave no object behind in
    // the scene.
    const size_t objects = engine_->objectCount();
    r->PrepareCuts();
    // One mesh for each half of the object's single renderer.
    EXPECT_EQ(r->spareMeshCount(), 2u);
    auto* system = engine_->GetSystem<engine::SlicingSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->keptJobs(), 1u);
    // Nothing is in flight once PrepareCuts returns, so a real cut can follow at once without a
    // tick in between.
    EXPECT_EQ(system->inFlight(), 0);
    EXPECT_EQ(engine_->objectCount(), objects);
    EXPECT_EQ(r->calls, (std::vector<std::string>{"prepare"}));  // no hooks, no pieces
    // Six faces with four vertices each: the trial cut has left the source mesh whole.
    EXPECT_EQ(r->GetComponent<engine::MeshFilter>()->mesh()->vertices().size(), 24u);

    r->calls.clear();
    // An empty callback is accepted; the expected calls below simply have no "callback" entry.
    r->Slice(Plane(Vector3(0.2f, 1, 0), Vector3(0, 1.1f, 0)), 0, {});
    EXPECT_EQ(system->keptJobs(), 0u);  // in flight
    engine_->Tick();
    ASSERT_TRUE(r->last.sliced);
    EXPECT_EQ(r->calls,
              (std::vector<std::string>{"prepare", "worker:cut", "finished", "deferred"}));
    EXPECT_EQ(r->spareMeshCount(), 0u);
    EXPECT_EQ(system->keptJobs(), 1u);
    std::string why;
    EXPECT_TRUE(Watertight(Half(*r->last.negative), &why)) << why;
    EXPECT_TRUE(Watertight(Half(*r->last.positive), &why)) << why;
    EXPECT_NEAR(Volume(Half(*r->last.negative)) + Volume(Half(*r->last.positive)), 1.0, 0.01);
    ASSERT_EQ(r->last.renderers.size(), 1u);
    EXPECT_EQ(r->last.renderers[0].positiveOutlines.size(), 1u);

    // A cut with nothing made ahead makes its own meshes, with the same halves.
    r->Slice(Plane(Vector3::right(), Vector3(0.1f, 0, 0)), 0, {});
    engine_->Tick();
    ASSERT_TRUE(r->last.sliced);
    EXPECT_TRUE(Watertight(Half(*r->gameObject()), &why)) << why;
}

TEST_F(SliceableTest, APieceCutAgainPutsItsCapsIntoTheSameFleshSubMesh) {
    Recorder* r = MakeBoxObject();
    // With this off the result is in last as soon as Slice returns, so no Tick is needed between
    // the two cuts.
    r->asynchronous = false;  // at once
    r->Slice(Plane(Vector3::up(), Vector3(0, 1.2f, 0)), 0, {});
    ASSERT_TRUE(r->last.sliced);
    r->Slice(Plane(Vector3::right(), Vector3(0.1f, 0, 0)), 0, {});
    ASSERT_TRUE(r->last.sliced);
    auto* rend = r->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(rend->sharedMaterials.size(), 2u);
    const SliceMeshData half = Half(*r->gameObject());
    EXPECT_EQ(half.subMeshes.size(), 2u);
    EXPECT_TRUE(Watertight(half));
    // The first cut leaves y from 0.5 to 1.2, a height of 0.7, and the second x from -0.5 to 0.1,
    // a width of 0.6. The depth is still 1.
    EXPECT_NEAR(Volume(half), 0.7 * 0.6, 1e-3);
}

TEST_F(SliceableTest, RefusalsAndMissesMakeNoPieces) {
    Recorder* r = MakeBoxObject();
    r->asynchronous = false;
    const size_t objects = engine_->objectCount();

    r->Slice(Plane(Vector3::up(), Vector3(0, 5, 0)), 0, {});  // above the box
    EXPECT_FALSE(r->last.sliced);
    // A plane that misses is an ordinary outcome: the worker and OnSliceFinished still run, with
    // sliced false and no error text.
    EXPECT_TRUE(r->last.error.empty());
    EXPECT_EQ(r->calls, (std::vector<std::string>{"prepare", "worker:nothing", "finished"}));

    r->refuse = true;
    r->calls.clear();
    r->Slice(Plane(Vector3::up(), Vector3(0, 1, 0)), 0, {});
    EXPECT_EQ(r->calls, (std::vector<std::string>{"prepare"}));
    EXPECT_EQ(engine_->objectCount(), objects);

    r->capMaterial = nullptr;
    // The refuse flag is still set, so the throw also shows that the missing material is reported
    // ahead of the refusal.
    EXPECT_THROW(r->SliceAsync(Plane(Vector3::up(), Vector3(0, 1, 0))), std::logic_error);

    // One cut at a time.
    r->capMaterial = flesh_.get();
    r->refuse = false;
    r->asynchronous = true;
    EXPECT_TRUE(r->SliceAsync(Plane(Vector3::up(), Vector3(0, 1, 0))));
    // The second request is turned down by its return value, without a throw, and the first one
    // still completes on the next tick.
    EXPECT_FALSE(r->SliceAsync(Plane(Vector3::up(), Vector3(0, 1.1f, 0))));
    engine_->Tick();
    EXPECT_TRUE(r->last.sliced);
}

TEST_F(SliceableTest, AnObjectDestroyedWhileItsCutIsInFlightIsNotTakenUp) {
    Recorder* r = MakeBoxObject();
    r->workerDelayMs = 20;
    r->SliceAsync(Plane(Vector3::up(), Vector3(0, 1, 0)));
    // From here r points to a destroyed component, so the checks below go through names and the
    // slicing system instead.
    engine::DestroyImmediate(r->gameObject());  // waits for the worker, which uses the component
    engine_->Tick();
    EXPECT_EQ(GameObject::Find("Box"), nullptr);
    EXPECT_EQ(GameObject::Find("Box(Clone)"), nullptr);
    EXPECT_EQ(engine_->GetSystem<engine::SlicingSystem>()->inFlight(), 0);
}

TEST_F(SliceableTest, TheRagdollSplitsByBodyAndLosesTheJointAcrossTheCut) {
    // Two jointed boxes stacked under the root: the cut between them.
    Recorder* r = MakeBoxObject();
    r->asynchronous = false;
    r->withRagdoll = true;
    GameObject* root = r->gameObject();
    // The heights are world positions set after parenting, so they do not add up along the chain.
    // With 0.4 cubes, Low spans 0.6 to 1.0, High 1.1 to 1.5 and Hand 1.15 to 1.55.
    auto part = [&](const char* name, float y, engine::Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetPosition({0, y, 0});
        go->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        return go;
    };
    GameObject* low = part("Low", 0.8f, root->transform());
    GameObject* high = part("High", 1.3f, low->transform());
    GameObject* hand = part("Hand", 1.35f, high->transform());
    // This joint links bodies on opposite sides of the plane; the one on Hand links two that are
    // both above it.
    high->AddComponent<engine::CharacterJoint>()->connectedBody =
        low->GetComponent<engine::Rigidbody>();
    hand->AddComponent<engine::CharacterJoint>()->connectedBody =
        high->GetComponent<engine::Rigidbody>();

    // The plane at 1.05 passes through the gap between Low and High, so no collider is cut and
    // each body falls wholly on one side.
    r->Slice(Plane(Vector3::up(), Vector3(0, 1.05f, 0)), 0, {});
    ASSERT_TRUE(r->last.sliced);
    GameObject* copy = r->last.positive.get();
    auto has = [](GameObject* go, const char* path, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // A missing child and a missing component both give false. The copy still answers for
        // "Low/High" after Low has lost its body, so the emptied transforms stay as links in the
        // path.
        engine::Transform* t = go->transform()->Find(path);
        return t && t->gameObject()->GetComponent<T>() != nullptr;
    };
    // These stay null: has() uses their types to choose the component and does not read the
    // pointers.
    const engine::Rigidbody* rb = nullptr;
    const engine::CharacterJoint* joint = nullptr;
    const engine::BoxCollider* box = nullptr;
    // The lower body stays with the object itself, the upper ones go with the copy...
    EXPECT_TRUE(has(root, "Low", rb) && has(root, "Low", box));
    EXPECT_FALSE(has(root, "Low/High", rb) || has(root, "Low/High", box));
    EXPECT_FALSE(has(root, "Low/High/Hand", rb));
    EXPECT_FALSE(has(copy, "Low", rb) || has(copy, "Low", box));
    EXPECT_TRUE(has(copy, "Low/High", rb) && has(copy, "Low/High/Hand", box));
    // ...and only the joint across the cut is gone from both.
    EXPECT_FALSE(has(root, "Low/High", joint));
    EXPECT_FALSE(has(copy, "Low/High", joint));
    EXPECT_TRUE(has(copy, "Low/High/Hand", joint));
    // The copied joint must point to the High of the copy. Had it kept the original reference, the
    // hand would hang on a body of the other piece.
    EXPECT_EQ(copy->transform()
                  ->Find("Low/High/Hand")
                  ->gameObject()
                  ->GetComponent<engine::CharacterJoint>()
                  ->connectedBody.get(),
              copy->transform()->Find("Low/High")->gameObject()->GetComponent<engine::Rigidbody>());
}

TEST_F(SliceableTest, TheKnifeCutsAlongThePlaneOfItsFirstThreeMarkers) {
    Recorder* r = MakeBoxObject();
    auto* knife = r->gameObject()->AddComponent<engine::KnifeSliceableAsync>();
    // A call without markers returns false and sends no request, which the single entry in
    // requests confirms further down.
    EXPECT_FALSE(knife->Slice());  // no markers yet
    // The order of the markers decides which way the normal points. Swapping the last two would
    // reverse it, and the upper part would then stay with the object instead of going to the copy.
    for (Vector3 p : {Vector3(0, 1.1f, 0), Vector3(0, 1.1f, 1), Vector3(1, 1.3f, 0)}) {
        GameObject* marker = GameObject::Create("CutPoint");
        marker->transform()->SetParent(r->transform(), false);
        marker->transform()->SetPosition(p);
        knife->cutPoints.push_back(marker->transform());
    }
    ASSERT_TRUE(knife->Slice());
    ASSERT_EQ(r->requests.size(), 1u);
    // normal = Cross(b - a, c - a) = Cross((0, 0, 1), (1, 0.2, 0)): up and to the left.
    const Vector3 n = Vector3::Cross({0, 0, 1}, {1, 0.2f, 0}).normalized();
    EXPECT_TRUE(r->requests[0].normal == n);
    EXPECT_NEAR(r->requests[0].GetDistanceToPoint({0, 1.1f, 0}), 0, 1e-6f);
    engine_->Tick();
    EXPECT_TRUE(r->last.sliced);
}

}  // namespace
}  // namespace slicing_test
