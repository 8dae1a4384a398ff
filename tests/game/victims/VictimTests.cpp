// The victim hub: its kill (once, the piece path, layer, events, panel, effect, hearing), its
// sighting of the player, the end of the game, and content that lacks what a victim expects.

#include "engine/ui/Image.h"
#include "game/ui/KillPanel.h"
#include "game/ui/Pool.h"
#include "tests/game/victims/VictimTestScene.h"

namespace victim_test {
namespace {

// Drives victims through scenes built with the base fixture's helpers and reads the outcome from
// their public fields, the kills_ and lose_ counters, recorded events and reported problems. Init
// comes first because it gives a victim its ID; a victim killed without it is treated as a cut-off
// piece and raises no kill. Kill, Slice, DetectPlayer or OnGameOver then runs, and the checks
// follow directly, mostly without running a frame. GoogleTest builds a new fixture object for each
// test, so no count carries over from one test to the next.
class VictimTest : public VictimScene {};

// The first Kill does all the work: it marks the victim dead, moves it to layer 10 and switches
// off sight, navigation and behaviour. The second must find isDead set and leave the counter at 1.
TEST_F(VictimTest, KilledTwiceRaisesTheKillEventOnce) {
    Victim* v = AddVictim({});
    v->Init(0, nullptr);
    v->Kill(0);
    v->Kill(0);
    EXPECT_EQ(kills_.count, 1);
    EXPECT_TRUE(v->isDead);
    EXPECT_EQ(v->gameObject()->layer(), 10);
    EXPECT_FALSE(v->fieldOfView->enabled());
    EXPECT_FALSE(v->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_TRUE(v->victimBehaviour->IsStopped());
}

TEST_F(VictimTest, APieceTakesItsParentsIdAndStaysQuiet) {
    // Stands 3 units away, well inside the 13-unit hearing range, so its silence comes from the
    // piece being quiet and not from distance.
    Victim* listener = AddVictim({.at = {3, 0, 0}, .kind = Kind::Tasks});
    for (bool withMesh : {true, false}) {
        SCOPED_TRACE(withMesh);
        Victim* piece = AddVictim({.kind = Kind::Tasks});  // never initialised: ID -1
        engine::Mesh shape;                                // a usable hull: a tetrahedron
        const Vector3 corners[] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 1.6f, 0}, {0, 0, 0.5f}};
        const std::uint32_t faces[] = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
        shape.SetVertices(corners);
        shape.SetTriangles(faces);
        // Only the first round gives the piece a mesh collider, which makes the second round the
        // case with nothing to copy.
        if (withMesh)
            piece->gameObject()->AddComponent<engine::MeshCollider>()->sharedMesh = &shape;
        piece->Kill(5);
        EXPECT_EQ(piece->ID, 5);
        EXPECT_EQ(piece->gameObject()->layer(), 10);
        EXPECT_FALSE(piece->victimBehaviour->enabled());
        auto colliders = piece->gameObject()->GetComponents<engine::MeshCollider>();
        // A convex trigger copied from the first mesh collider; none without a mesh to copy.
        ASSERT_EQ(colliders.size(), withMesh ? 2u : 0u);
        // Index 0 is the collider added above and index 1 the copy made by Kill; both point to the
        // same mesh.
        if (withMesh) {
            EXPECT_TRUE(colliders[1]->convex);
            EXPECT_TRUE(colliders[1]->isTrigger);
            EXPECT_EQ(colliders[1]->sharedMesh, &shape);
        }
        // The colliders hold a plain pointer to shape, which dies at the end of this round, so the
        // piece has to go first. It also keeps this piece out of the next round.
        engine::DestroyImmediate(piece->gameObject());
    }
    EXPECT_EQ(kills_.count, 0);
    EXPECT_TRUE(Events("heard_death").empty());
    EXPECT_TRUE(Events("kill").empty());
    EXPECT_FALSE(listener->victimBehaviour->IsLookingForBody());
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(VictimTest, DeathsAreHeardWithin13UnitsThroughWalls) {
    // Listeners' capsules have radius 0.5: a centre 13.4 away is 12.9 from the collider's surface.
    struct Case {
        float centreDistance;
        bool heard;
    };
    const Case cases[] = {{13.4f, true}, {14.0f, false}};
    // The wall at z = 6 lies between the dying victim and both listeners, who stand at z of about
    // 13.1 and 13.7.
    AddWall(Vector3(0, 0, 6), Vector3(40, 2.5f, 0.2f));
    Victim* dying = AddVictim({.at = {0, 0, 0}, .kind = Kind::Turning});
    dying->Init(0, nullptr);
    std::vector<Victim*> listeners;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = i == 0 ? -3.0f : 3.0f;
        // Solves x² + z² = distance² so that the sideways shift leaves the distance exact: for
        // 13.4 and x = -3, z = sqrt(179.56 - 9), about 13.06. The shift to opposite sides keeps
        // the two listeners apart.
        const float z = std::sqrt(cases[i].centreDistance * cases[i].centreDistance - x * x);
        listeners.push_back(AddVictim({.at = {x, 0, z}, .kind = Kind::Turning}));
        // IDs start at 1 because the dying victim has 0, so the nearer listener is the "victim" 1
        // expected in the event below.
        listeners.back()->Init(int(i) + 1, nullptr);
    }
    dying->Kill(0);
    const auto heard = Events("heard_death");
    // An assertion rather than an expectation, since heard[0] must not be read from an empty list.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["victim"], 1);
    EXPECT_EQ(heard[0]["dead"], 0);
}

TEST_F(VictimTest, ADeathShowsTheSwordHitAndCrossesTheKillPanelIcon) {
    engine::GameObject* fx = engine::GameObject::Create("SwordHit");
    fx->SetActive(false);
    engine::GameObject* poolObject = engine::GameObject::Create("Pool");
    // The pool stays inactive until its item list is filled, so that it wakes with the effect
    // already listed.
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<Pool>();
    pool->itemsToPool.push_back({fx, 1, false});
    poolObject->SetActive(true);

    engine::GameObject* panelObject = engine::GameObject::Create("KillPanel");
    auto* panel = panelObject->AddComponent<KillPanel>();
    // Icons and crosses are matched by index to the victim's ID. With two of each, the test can
    // show that victim 1 leaves entry 0 untouched.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* icon = engine::GameObject::Create("Icon");
        panel->killIcons.push_back(icon->AddComponent<engine::Image>());
        engine::GameObject* cross = engine::GameObject::Create("Cross");
        cross->SetActive(false);
        panel->redCrosses.push_back(cross);
    }

    Victim* v = AddVictim({.at = {2, 0, 1}});
    auto* renderer = v->gameObject()->AddComponent<engine::MeshRenderer>();
    auto red = std::make_unique<engine::Material>("Standard");
    red->SetColor("_Color", engine::Color(0.9f, 0.1f, 0.1f, 1));
    renderer->SetSharedMaterial(
        static_cast<engine::Material*>(engine_->assets().Add("materials/TestRed", std::move(red))));
    // Must be set before Init, which copies the material's colour to the icon.
    v->meshRenderer = renderer;
    v->Init(1, nullptr);
    EXPECT_EQ(panel->killIcons[1]->color(), engine::Color(0.9f, 0.1f, 0.1f, 1));
    EXPECT_EQ(panel->killIcons[0]->color(), engine::Color::white());
    v->Kill(1);
    EXPECT_TRUE(panel->redCrosses[1]->activeSelf());
    EXPECT_FALSE(panel->redCrosses[0]->activeSelf());
    engine::GameObject* hit = pool->pooledObjects[0].get();
    EXPECT_TRUE(hit->activeSelf());
    EXPECT_NEAR(hit->transform()->position().y, 0.7f, 1e-5f);
    EXPECT_NEAR(hit->transform()->position().x, 2.0f, 1e-5f);
}

TEST_F(VictimTest, SightingTurnsToThePlayerAndIsIgnoredOnceTheGameIsOver) {
    Victim* v = AddVictim({});
    v->Init(0, nullptr);
    engine::GameObject* player = AddPlayer(Vector3(3, 0, 3));
    v->DetectPlayer(player->transform());
    // The player is equally far along x and z, so facing it from the origin is a yaw of 45
    // degrees.
    EXPECT_NEAR(Yaw(*v->transform()), 45.0f, 1e-3f);
    EXPECT_EQ(lose_.count, 1);

    Victim* other = AddVictim({.at = {5, 0, 0}});
    other->Init(1, nullptr);
    // Comes before the sighting, so the lose count must stay at the 1 raised by the first victim.
    other->OnGameOver();
    other->DetectPlayer(player->transform());
    EXPECT_EQ(lose_.count, 1);
    EXPECT_TRUE(other->gameIsOver);
    EXPECT_TRUE(other->victimBehaviour->IsStopped());

    v->Kill(0);
    Victim* dead = v;
    // A dead victim ignores the end of the game, so its flag keeps the value false.
    dead->OnGameOver();
    EXPECT_FALSE(dead->gameIsOver);
}

TEST_F(VictimTest, ZabboStyleDiesAtOnceWhenSlicedAndSwapsItsBody) {
    engine::GameObject* live = engine::GameObject::Create("Live");
    engine::GameObject* deadBody = engine::GameObject::Create("Dead");
    deadBody->SetActive(false);
    Victim* v = AddVictim({.zabbo = true});
    v->bodyMeshesGO = {live};
    v->deadMeshesGO = {deadBody};
    v->Init(0, nullptr);
    // Slice alone has to lead to the kill; no Kill call follows it here.
    v->Slice();
    EXPECT_TRUE(v->isDead);
    EXPECT_EQ(kills_.count, 1);
    EXPECT_FALSE(live->activeSelf());
    EXPECT_TRUE(deadBody->activeSelf());
    EXPECT_FALSE(v->triggerCollider);
}

TEST_F(VictimTest, IncompleteContentIsReportedOnceAndNeverCrashes) {
    Victim* bare = AddVictim(
        {.kind = Kind::None, .withFieldOfView = false, .withAnimator = false, .withAgent = false});
    // No behaviour on the object: the victim adds a task-doing one.
    ASSERT_NE(bare->GetComponent<DoTasksBehaviour>(), nullptr);
    bare->Init(0, nullptr);
    AddPlayer(Vector3(0, 0, 2));
    bare->DetectPlayer(nullptr);
    bare->Kill(0);
    // Repeats the kill so that a problem reported on every call would show up as a count above 1.
    bare->Kill(0);
    Run(1);
    EXPECT_EQ(ProblemsMentioning("no FieldOfView at or below it"), 1);
    EXPECT_EQ(ProblemsMentioning("no NavMeshAgent"), 1);
    EXPECT_EQ(ProblemsMentioning("no VictimBehaviour; it is given a DoTasksBehaviour"), 1);
    EXPECT_EQ(ProblemsMentioning("no Animator"), 1);
    EXPECT_EQ(ProblemsMentioning("no level"), 1);

    // A collider on the victims' layer without a victim: the hearing step skips it.
    engine::GameObject* stray = engine::GameObject::Create("Stray");
    stray->SetLayer(8);
    stray->AddComponent<engine::BoxCollider>();
    Victim* v = AddVictim({.at = {4, 0, 0}});
    v->Init(1, nullptr);
    // No frame has run since the new objects were placed, so their positions are pushed to physics
    // before Kill searches for nearby colliders.
    engine::Physics::SyncTransforms();
    v->Kill(1);
    EXPECT_EQ(ProblemsMentioning("'Stray' is on the victims' layer but has no Victim"), 1);
}

}  // namespace
}  // namespace victim_test
