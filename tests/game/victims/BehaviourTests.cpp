// The behaviours: the turning victim's quarter turns and their freeze on a body, the task-doing
// victim's walk, work and reactions, and the stations it is handed.

#include "game/ui/UIPool.h"
#include "game/victims/ComputerTask.h"
#include "game/victims/LevelTask.h"
#include "game/victims/TaskProgressionSlider.h"
#include "tests/game/victims/VictimTestScene.h"

namespace victim_test {
namespace {

class TurningTest : public VictimScene {
protected:
    RotateOnSelfBehaviour* Turner() {
        Victim* v = AddVictim({.viewRadius = 1});
        v->Init(0, nullptr);
        return v->GetComponent<RotateOnSelfBehaviour>();
    }
};

TEST_F(TurningTest, TurnsAQuarterEveryPauseAndTurn) {
    // Each pause ends in the routine pass after the frame's updates, so every cycle starts its turn
    // one frame late: a degree per turn at 60 frames a second.
    RotateOnSelfBehaviour* b = Turner();
    Run(0.5f + 1.5f);
    EXPECT_NEAR(Yaw(*b->transform()), 90.0f, 1.1f);
    Run(2.0f);
    EXPECT_NEAR(std::fabs(Yaw(*b->transform())), 180.0f, 2.1f);
    Run(2.0f);
    EXPECT_NEAR(Yaw(*b->transform()), -90.0f, 3.1f);
    Run(1.0f);  // wherever a turn is, it is towards the next quarter, to the right
    const float yaw = Yaw(*b->transform());
    EXPECT_TRUE(yaw > -92.0f && yaw < 1.0f) << yaw;
}

TEST_F(TurningTest, ABodyFreezesTheTurnAndTheResumeContinuesIt) {
    RotateOnSelfBehaviour* b = Turner();
    Run(0.5f + 0.75f);  // halfway through the first turn
    const float frozen = Yaw(*b->transform());
    EXPECT_NEAR(frozen, 45.0f, 2.0f);
    b->DetectBody(nullptr);
    EXPECT_TRUE(b->IsSuspicious());
    Run(9.9f);
    EXPECT_NEAR(Yaw(*b->transform()), frozen, 1e-3f);
    Run(0.2f);  // the look-around has ended: the walk state plays again and the turn goes on
    EXPECT_FALSE(b->IsSuspicious());
    EXPECT_TRUE(b->IsRotating());
    EXPECT_EQ(b->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).name, "WalkTree");
    Run(0.75f);
    EXPECT_NEAR(Yaw(*b->transform()), 90.0f, 2.0f);
}

TEST_F(TurningTest, ABodySeenDuringThePauseHoldsTheTurnUntilTheResume) {
    RotateOnSelfBehaviour* b = Turner();
    Run(0.25f);
    b->DetectBody(nullptr);
    Run(5);
    EXPECT_FALSE(b->IsRotating());
    EXPECT_NEAR(Yaw(*b->transform()), 0.0f, 1e-3f);
    Run(5.1f);
    EXPECT_TRUE(b->IsRotating());
}

TEST_F(TurningTest, StoppedDuringTheLookAroundNeverResumesAndDeathsAreIgnored) {
    RotateOnSelfBehaviour* b = Turner();
    b->OnHearingSomeoneDying(b->transform());
    EXPECT_FALSE(b->IsSuspicious());
    b->DetectBody(nullptr);
    b->StopBehaviour();
    Run(11);
    EXPECT_TRUE(b->IsSuspicious());
    EXPECT_FALSE(b->IsRotating());
    EXPECT_EQ(b->GetComponent<Victim>()->fieldOfView->viewMeshRenderer->sharedMaterial(), search_);
}

TEST_F(TurningTest, AZabboVictimLooksAroundByTurningItsHead) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped);
        Victim* v =
            AddVictim({.at = {stopped ? 3.0f : -3.0f, 0, 0}, .viewRadius = 1, .zabbo = true});
        auto* b = v->GetComponent<RotateOnSelfBehaviour>();
        engine::GameObject* head = engine::GameObject::Create("Head");
        head->SetActive(false);
        head->transform()->SetParent(v->transform(), false);
        auto* tween = head->AddComponent<engine::Tween>();
        tween->property = engine::TweenProperty::LocalRotation;
        tween->endValue = Vector3(0, -45, 0);
        tween->duration = 2;
        tween->loops = -1;
        tween->autoPlay = false;
        tween->loopType = engine::TweenLoopType::Yoyo;
        head->SetActive(true);
        b->headTransform = head->transform();
        v->Init(0, nullptr);
        b->DetectBody(nullptr);
        Run(0.9f);
        EXPECT_NEAR(head->transform()->localEulerAngles().y, 0.0f, 1e-3f);  // holds still first
        Run(0.12f);
        EXPECT_NEAR(head->transform()->localEulerAngles().y, 45.0f, 3.0f);
        Run(1.0f);
        EXPECT_GT(std::fabs(head->transform()->localEulerAngles().y - 45.0f), 5.0f);  // the tween
        if (stopped) b->StopBehaviour();
        Run(8.1f);
        EXPECT_EQ(b->IsSuspicious(), stopped);
        if (!stopped) {
            EXPECT_NEAR(head->transform()->localEulerAngles().y, 0.0f, 1e-3f);
        }
    }
}

// Task-doing victims in a level with computer stations, the UI pool and its progress bars.
class TasksTest : public VictimScene {
protected:
    TasksTest() {
        engine::GameObject* barTemplate = engine::GameObject::Create("TaskProgression");
        barTemplate->SetActive(false);
        engine::GameObject* sliderObject = engine::GameObject::Create("Slider");
        sliderObject->transform()->SetParent(barTemplate->transform(), false);
        auto* slider = sliderObject->AddComponent<engine::Slider>();
        barTemplate->AddComponent<TaskProgressionSlider>()->slider = slider;
        engine::GameObject* poolObject = engine::GameObject::Create("UIPool");
        poolObject->SetActive(false);
        poolObject->AddComponent<UIPool>()->itemsToPool.push_back({barTemplate, 2, true});
        poolObject->SetActive(true);
        screen_ = AddMaterial("Screen");
        screen_->SetColor(ComputerTask::kScreenColor, engine::Color::black());
    }

    ComputerTask* AddStation(const Vector3& at, float duration = 3) {
        engine::GameObject* go = engine::GameObject::Create("Station");
        go->transform()->SetParent(level_->transform());
        go->transform()->SetPosition(at);
        engine::GameObject* stand = engine::GameObject::Create("TaskPosition");
        stand->transform()->SetParent(go->transform(), false);
        stand->transform()->SetLocalPosition(Vector3(0, 0, -1));
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterials({search_, screen_});
        auto* task = go->AddComponent<ComputerTask>();
        task->duration = duration;
        task->activeColor = engine::Color(0, 1, 0, 1);
        engine::GameObject* smoke = engine::GameObject::Create("Damaged");
        smoke->transform()->SetParent(go->transform(), false);
        auto* particles = smoke->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        task->damagedParticles = particles;
        return task;
    }

    DoTasksBehaviour* Worker(const Vector3& at) {
        Victim* v = AddVictim({.at = at, .kind = Kind::Tasks});
        v->GetComponent<engine::NavMeshAgent>()->speed = 3.0f;
        return v->GetComponent<DoTasksBehaviour>();
    }

    /// Runs until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    bool RunUntil(F done, float seconds = 20) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    engine::Material* screen_ = nullptr;
};

TEST_F(TasksTest, WalksToAFreeStationWorksWithItsConeOffAndMovesOn) {
    AddStation(Vector3(-4, 0, 4));
    AddStation(Vector3(4, 0, 4));
    DoTasksBehaviour* b = Worker(Vector3(0, 0, -2));
    InitLevel();
    FieldOfView& fov = *b->GetComponent<Victim>()->fieldOfView;
    LevelTask* first = b->CurrentTask();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(b->IsGoingToTask());
    EXPECT_FALSE(first->IsAvailable());
    EXPECT_TRUE(fov.isCurrentlySearching);

    ASSERT_TRUE(RunUntil([&] { return b->IsDoingTask(); }));
    EXPECT_FALSE(fov.isCurrentlySearching);
    EXPECT_FALSE(fov.viewMeshRenderer->gameObject()->activeSelf());
    const auto started = Events("task_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["station"], first->GetID());
    // The bar floats 3 units above the worker and fills with the work.
    UIPool& pool = *UIPool::Instance;
    auto* bar = pool.pooledObjects[0]->GetComponent<TaskProgressionSlider>();
    EXPECT_TRUE(bar->slider->gameObject()->activeSelf());
    EXPECT_NEAR(bar->transform()->position().y, b->transform()->position().y + 3, 1e-4f);
    EXPECT_FLOAT_EQ(bar->slider->maxValue(), 3.0f);
    Run(1.5f);
    EXPECT_NEAR(bar->slider->value(), 1.5f, 0.05f);

    ASSERT_TRUE(RunUntil([&] { return !b->IsDoingTask(); }, 2));
    EXPECT_EQ(Events("task_finished").size(), 1u);
    EXPECT_FALSE(bar->slider->gameObject()->activeSelf());
    EXPECT_NE(b->CurrentTask(), first);
    EXPECT_TRUE(first->IsAvailable());
    EXPECT_TRUE(fov.isCurrentlySearching);
}

TEST_F(TasksTest, NoTwoVictimsWorkAtOneStation) {
    for (int i = 0; i < 4; ++i) AddStation(Vector3(-6.0f + 4.0f * float(i), 0, 5), 1.0f);
    std::vector<DoTasksBehaviour*> workers;
    for (int i = 0; i < 3; ++i) workers.push_back(Worker(Vector3(-3.0f + 3.0f * float(i), 0, -3)));
    InitLevel();
    for (int frame = 0; frame < 60 * 30; ++frame) {
        for (size_t a = 0; a < workers.size(); ++a)
            for (size_t c = a + 1; c < workers.size(); ++c)
                if (workers[a]->CurrentTask()) {
                    ASSERT_NE(workers[a]->CurrentTask(), workers[c]->CurrentTask()) << frame;
                }
        Frames(1);
    }
    EXPECT_GE(Events("task_finished").size(), 6u);
}

TEST_F(TasksTest, GoesToLookAtADeathItHeardAndLooksAroundAtTheBody) {
    // The stations lie ahead of the worker, the body behind it: it sees the body only once it
    // turns round to look.
    AddStation(Vector3(-3, 0, -20));
    AddStation(Vector3(3, 0, -20));
    DoTasksBehaviour* b = Worker(Vector3(0, 0, -9));
    b->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    Victim* dying =
        AddVictim({.at = {0, 0, 0}, .yaw = 180, .kind = Kind::Turning, .viewRadius = 1});
    InitLevel();
    const Vector3 station = b->Destination();
    dying->Kill(dying->ID);
    EXPECT_EQ(Events("heard_death").size(), 1u);
    Run(0.35f);
    EXPECT_TRUE(b->IsLookingForBody());
    // It walks towards the body, sees it in its cone, and looks around for 10 s.
    ASSERT_TRUE(RunUntil([&] { return b->IsSuspicious(); }, 10));
    EXPECT_FALSE(b->IsLookingForBody());
    ASSERT_EQ(Events("body_found").size(), 1u);
    EXPECT_EQ(Events("body_found")[0]["body"], dying->ID);
    const Vector3 stoppedAt = b->transform()->position();
    Run(9.5f);
    EXPECT_LT((b->transform()->position() - stoppedAt).magnitude(), 0.3f);
    // Then on to the same station as before.
    ASSERT_TRUE(RunUntil([&] { return b->IsDoingTask(); }, 15));
    EXPECT_EQ(b->Destination(), station);
}

TEST_F(TasksTest, OfTwoDeathsHeardTheLaterIsTheOneToLookAt) {
    AddStation(Vector3(-3, 0, -20));
    AddStation(Vector3(3, 0, -20));
    DoTasksBehaviour* b = Worker(Vector3(0, 0, -9));
    Victim* first = AddVictim({.at = {-6, 0, -2}, .viewRadius = 1});
    Victim* second = AddVictim({.at = {6, 0, -2}, .viewRadius = 1});
    InitLevel();
    first->Kill(first->ID);
    Run(0.1f);
    second->Kill(second->ID);
    Run(0.35f);
    EXPECT_TRUE(b->IsLookingForBody());
    ASSERT_NE(b->GetComponent<engine::NavMeshAgent>(), nullptr);
    const Vector3 target = b->GetComponent<engine::NavMeshAgent>()->destination();
    EXPECT_NEAR(target.x, 6.0f, 0.3f);
    EXPECT_NEAR(target.z, -2.0f, 0.3f);
}

TEST_F(TasksTest, AWorkingVictimDoesNotNoticeBodies) {
    AddStation(Vector3(-4, 0, 4));
    AddStation(Vector3(4, 0, 4));
    DoTasksBehaviour* b = Worker(Vector3(0, 0, -2));
    InitLevel();
    ASSERT_TRUE(RunUntil([&] { return b->IsDoingTask(); }));
    b->DetectBody(nullptr);
    EXPECT_FALSE(b->IsSuspicious());
    // Its cone is off, so a body in front of it is not even reported.
    FieldOfView& fov = *b->GetComponent<Victim>()->fieldOfView;
    EXPECT_FALSE(fov.isCurrentlySearching);
}

TEST_F(TasksTest, DeathsHeardWhileSuspiciousOrStoppedAreIgnored) {
    AddStation(Vector3(-4, 0, 4));
    AddStation(Vector3(4, 0, 4));
    DoTasksBehaviour* b = Worker(Vector3(0, 0, -2));
    InitLevel();
    b->DetectBody(nullptr);
    b->OnHearingSomeoneDying(b->transform());
    Run(0.5f);
    EXPECT_FALSE(b->IsLookingForBody());
    b->StopBehaviour();
    b->ResumeBehaviour();
    EXPECT_TRUE(b->IsSuspicious());
}

TEST_F(TasksTest, AVictimKilledReleasesItsStationAndItsBar) {
    AddStation(Vector3(-4, 0, 4));
    AddStation(Vector3(4, 0, 4));
    DoTasksBehaviour* walker = Worker(Vector3(0, 0, -2));
    DoTasksBehaviour* worker = Worker(Vector3(2, 0, -2));
    InitLevel();
    LevelTask* walking = walker->CurrentTask();
    walker->GetComponent<Victim>()->Kill(0);
    EXPECT_TRUE(walking->IsAvailable());
    ASSERT_TRUE(RunUntil([&] { return worker->IsDoingTask(); }));
    LevelTask* working = worker->CurrentTask();
    worker->GetComponent<Victim>()->Kill(1);
    EXPECT_TRUE(working->IsAvailable());
    for (const auto& bar : UIPool::Instance->pooledObjects) EXPECT_FALSE(bar->activeSelf());
}

TEST_F(TasksTest, AVictimWithoutAnAnimatorStillWorksAndFreesItsStation) {
    AddStation(Vector3(-4, 0, 4));
    AddStation(Vector3(4, 0, 4));
    Victim* v = AddVictim({.at = {0, 0, -2}, .kind = Kind::Tasks, .withAnimator = false});
    v->GetComponent<engine::NavMeshAgent>()->speed = 3.0f;
    auto* b = v->GetComponent<DoTasksBehaviour>();
    InitLevel();
    ASSERT_TRUE(RunUntil([&] { return b->IsDoingTask(); }));
    LevelTask* station = b->CurrentTask();
    v->Kill(v->ID);
    EXPECT_TRUE(station->IsAvailable());
    EXPECT_EQ(ProblemsMentioning("no Animator"), 1);
}

TEST_F(TasksTest, ALevelWithoutStationsLeavesTheVictimStanding) {
    DoTasksBehaviour* b = Worker(Vector3(0, 0, 0));
    InitLevel();
    Run(2);
    EXPECT_EQ(b->CurrentTask(), nullptr);
    EXPECT_FALSE(b->IsGoingToTask());
    EXPECT_EQ(ProblemsMentioning("the level has no free station"), 1);
    // A station that turns up later is taken at the next ask.
    AddStation(Vector3(3, 0, 3))->Init(0);
    level_->GetComponent<Level>()->tasks.push_back(level_->GetComponentInChildren<ComputerTask>());
    Run(0.6f);
    EXPECT_NE(b->CurrentTask(), nullptr);
}

TEST_F(TasksTest, AWorkerFindingTheOnlyStationJustLeftWaitsWithoutAWarning) {
    // Crowding during play (its one station is the one it left) is waited out quietly: a message
    // would cost the frame in the middle of play.
    AddStation(Vector3(0, 0, 4));
    DoTasksBehaviour* b = Worker(Vector3(0, 0, 0));
    InitLevel();
    ASSERT_TRUE(RunUntil([&] { return b->IsDoingTask(); }));
    ASSERT_TRUE(RunUntil([&] { return !b->IsDoingTask(); }, 5));
    Run(1);
    EXPECT_FALSE(b->IsGoingToTask());
    EXPECT_EQ(ProblemsMentioning("no free station"), 0);
}

TEST_F(TasksTest, ComputerScreenFadesWhileWorkedAndTheDamageEndsWithTheWork) {
    ComputerTask* c = AddStation(Vector3(0, 0, 4));
    c->Init(0);
    engine::Material* screen = c->ScreenMaterial();
    ASSERT_NE(screen, nullptr);
    const engine::Color start = c->StartColor();
    // Reserved, then freed unfinished while still "ongoing" from construction: one fade back.
    c->GoToTask();
    EXPECT_TRUE(c->damagedParticles->isPlaying());
    c->FreeTask(false);
    EXPECT_TRUE(c->IsFading());
    EXPECT_TRUE(c->damagedParticles->isPlaying());
    Run(0.6f);
    EXPECT_FALSE(c->IsFading());
    EXPECT_EQ(screen->GetColor(ComputerTask::kScreenColor), start);
    // Worked at: the screen reaches the active colour in 0.5 s, back after a finished task.
    c->GoToTask();
    c->StartTask();
    Run(0.25f);
    const engine::Color mid = screen->GetColor(ComputerTask::kScreenColor);
    EXPECT_GT(mid.g, 0.3f);
    EXPECT_LT(mid.g, 0.7f);
    Run(0.35f);
    EXPECT_EQ(screen->GetColor(ComputerTask::kScreenColor), c->activeColor);
    c->FreeTask(true);
    EXPECT_FALSE(c->damagedParticles->isPlaying());
    Run(0.6f);
    EXPECT_EQ(screen->GetColor(ComputerTask::kScreenColor), start);
    // A fade that replaces a running one starts from its own start colour at once.
    c->StartTask();
    Run(0.25f);
    c->FreeTask(false);
    Frames(1);
    EXPECT_GT(screen->GetColor(ComputerTask::kScreenColor).g, 0.9f);
    // The station's screen material is its own: the shared screen material is untouched.
    EXPECT_EQ(screen_->GetColor(ComputerTask::kScreenColor), engine::Color::black());
}

}  // namespace
}  // namespace victim_test
