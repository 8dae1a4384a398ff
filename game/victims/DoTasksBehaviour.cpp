/*
 * Runs a victim's round of work. SelectNewTask takes a station from the level and sends the agent
 * there, Update calls StartTask on arrival, and DoTask counts the time, frees the station and
 * calls SelectNewTask again. isGoingToTask and isDoingTask choose the step Update runs;
 * isSuspicious holds both back. The agent is switched off while the victim works or reacts to a
 * sound, and must be on again before it gets a destination, since SetAgentDestination ignores a
 * disabled one.
 */
#include "game/victims/DoTasksBehaviour.h"

#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "game/flow/Level.h"
#include "game/ui/UIPool.h"
#include "game/victims/FieldOfView.h"
#include "game/victims/LevelTask.h"
#include "game/victims/TaskProgressionSlider.h"
#include "game/victims/Victim.h"

const int DoTasksBehaviour::Velocity = engine::Animator::StringToHash("Velocity");

namespace {

// Powers of two, so reported_ can hold several at once: a missing bar and a missing level give 1 |
// 2 = 3. A set bit keeps the same message from being logged again.
enum Missing : unsigned { kBar = 1, kLevel = 2, kNoStation = 4, kFieldOfView = 8 };

const int kWorking = engine::Animator::StringToHash("Working");

// Height is left out because destination and deadBodyPosition are stored with y = 0 while the
// victim keeps its own height: from (0, 2, 0) to (3, 0, 4) the result is 5.
float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void DoTasksBehaviour::Reflect(engine::TypeBuilder<DoTasksBehaviour>& t) {
    constexpr auto kShown = engine::FieldFlags::Shown;
    t.Field("isGoingToTask", &DoTasksBehaviour::isGoingToTask, kShown);
    t.Field("isDoingTask", &DoTasksBehaviour::isDoingTask, kShown);
    t.Field("taskDuration", &DoTasksBehaviour::taskDuration, kShown);
    t.Field("currentTaskDuration", &DoTasksBehaviour::currentTaskDuration, kShown);
    t.Field("destination", &DoTasksBehaviour::destination, kShown);
    t.Field("deadBodyPosition", &DoTasksBehaviour::deadBodyPosition, kShown);
    t.Field("currentTask", &DoTasksBehaviour::currentTask, kShown);
}

LevelTask* DoTasksBehaviour::CurrentTask() const {
    return currentTask.get();
}

void DoTasksBehaviour::InitBehaviour() {
    VictimBehaviour::InitBehaviour();
    initialised_ = true;
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    animator = GetComponent<engine::Animator>();
    // The match counts only as a direct child; an object of that name deeper down is not taken.
    if (engine::Transform* q = transform()->Find("AlertQuestion"); q && q->parent() == transform())
        questionParticle = q->gameObject()->GetComponent<engine::ParticleSystem>();
    engine::GameObject* bar =
        UIPool::Instance ? UIPool::Instance->GetPooledObject("TaskProgression") : nullptr;
    if (bar) {
        bar->SetActive(true);
        taskProgressionSlider = bar->GetComponent<TaskProgressionSlider>();
    }
    if (TaskProgressionSlider* s = taskProgressionSlider.get()) {
        s->Hide();
    } else if (!(reported_ & kBar)) {
        reported_ |= kBar;
        engine::Log::Error(
            "DoTasksBehaviour on '{}': no \"TaskProgression\" bar from the UI pool; "
            "work is shown without a progress bar",
            gameObject()->path());
    }
    // Comes last because it uses the agent, the animator and the field of view straight away.
    SelectNewTask();
}

void DoTasksBehaviour::SelectNewTask() {
    // StartTask left the agent off, and a disabled one would ignore the destination set below.
    SetAgentEnabled(true);
    if (!level && victim) level = victim->GetLevel();
    if (FieldOfView* fov = fieldOfView.get()) {
        fov->StartSearching();
    } else if (!(reported_ & kFieldOfView)) {
        reported_ |= kFieldOfView;
        engine::Log::Error("DoTasksBehaviour on '{}': no FieldOfView; the victim walks blind",
                           gameObject()->path());
    }
    Level* lvl = level.get();
    // currentTask still holds the station worked at last, or null on the first call; it is
    // replaced only once the level hands out another.
    LevelTask* next = lvl ? lvl->GetTask(currentTask.get()) : nullptr;
    const bool firstAsk = !askedForStation_;
    askedForStation_ = true;
    if (!next) {
        // No station to give (none in the level, or all busy): stand and ask again shortly. A
        // level short of stations shows at its workers' start; crowding later is play, not news.
        const unsigned bit = lvl ? kNoStation : kLevel;
        if (!(reported_ & bit) && (!lvl || firstAsk)) {
            reported_ |= bit;
            if (lvl)
                engine::Log::Warning(
                    "DoTasksBehaviour on '{}': the level has no free station; waiting for one",
                    gameObject()->path());
            else
                engine::Log::Error("DoTasksBehaviour on '{}': no level; the victim stands",
                                   gameObject()->path());
        }
        isGoingToTask = false;
        SetVelocity(0.0f);
        // The flag allows one pending retry at a time, however often this branch is reached. An
        // inactive object cannot run the routine, so none is started.
        if (!waitingForTask_ && gameObject()->activeInHierarchy()) {
            waitingForTask_ = true;
            StartCoroutine(RetrySelectNewTask());
        }
        return;
    }
    currentTask = next;
    next->GoToTask();
    const engine::Vector3 p = next->GetPlayerTaskPosition();
    destination = engine::Vector3(p.x, 0.0f, p.z);
    SetAgentDestination(destination);
    SetVelocity(kWalkVelocity);
    isGoingToTask = true;
}

engine::Routine DoTasksBehaviour::RetrySelectNewTask() {
    co_await engine::WaitForSeconds(kRetrySeconds);
    // Cleared before the call below; otherwise SelectNewTask would take a retry to be pending
    // still and the asking would end after one try.
    waitingForTask_ = false;
    // The state is checked after the wait, as the victim may have been stopped or given a station
    // in the meantime.
    if (!isStopped && !isGoingToTask && !isDoingTask) SelectNewTask();
}

void DoTasksBehaviour::Update() {
    const engine::Vector3 here = transform()->position();
    // While this is set neither arrival nor work is looked at, so currentTaskDuration stands still
    // and carries on from the same value later.
    if (isSuspicious) {
        if (isLookingForBody && !isStopped && deadBodyTransform &&
            HorizontalDistance(here, deadBodyPosition) < kBodyReachedDistance)
            DetectBody(deadBodyTransform.get());
        return;
    }
    if (isGoingToTask) {
        // Standing 0.3 off on both x and z is a distance of 0.42, so work starts; 0.4 off on both
        // is 0.57, so the victim walks on.
        if (HorizontalDistance(here, destination) < kArrivalDistance) StartTask();
    } else if (isDoingTask) {
        DoTask();
    }
}

void DoTasksBehaviour::StartTask() {
    SetAgentEnabled(false);
    isGoingToTask = false;
    if (FieldOfView* fov = fieldOfView.get()) fov->StopSearching();
    SetVelocity(0.0f);
    LevelTask* task = currentTask.get();
    if (!task) return;
    const engine::Vector3 station = task->transform()->position();
    // The target is put at the victim's own height, so it turns about the vertical axis and does
    // not tilt towards a lower or higher station.
    transform()->LookAt(engine::Vector3(station.x, transform()->position().y, station.z));
    task->StartTask();
    taskDuration = task->GetDuration();
    currentTaskDuration = 0.0f;
    if (TaskProgressionSlider* s = taskProgressionSlider.get())
        s->PrepareSlider(0.0f, taskDuration, transform());
    if (engine::Animator* a = animator.get()) a->SetBool(kWorking, true);
    isDoingTask = true;
    engine::EventLog::Write(
        "task_started", {{"victim", victim ? victim->GetID() : -1}, {"station", task->GetID()}});
}

void DoTasksBehaviour::DoTask() {
    currentTaskDuration += engine::Time::deltaTime();
    // With a duration of 2 s, a count of 1.99 and a frame of 0.02 s give 2.01: the work ends in
    // this frame and the count is set back to 2, so CurrentTaskDuration does not report more than
    // the duration.
    if (currentTaskDuration > taskDuration) {
        currentTaskDuration = taskDuration;
        // Must be false before SelectNewTask: if no station is free, RetrySelectNewTask asks again
        // only when this flag is down.
        isDoingTask = false;
        if (TaskProgressionSlider* s = taskProgressionSlider.get()) s->Hide();
        // The old station is released before the next is asked for. currentTask keeps pointing at
        // it, so the event below and the level can still use it.
        if (LevelTask* task = currentTask.get()) {
            task->FreeTask(true);
            engine::EventLog::Write("task_finished", {{"victim", victim ? victim->GetID() : -1},
                                                      {"station", task->GetID()}});
        }
        if (engine::Animator* a = animator.get()) a->SetBool(kWorking, false);
        SelectNewTask();
        return;
    }
    if (TaskProgressionSlider* s = taskProgressionSlider.get()) s->UpdateValue(currentTaskDuration);
}

void DoTasksBehaviour::DetectBody(engine::Transform* bodyTarget) {
    if (isDoingTask) return;  // a working victim does not look up
    VictimBehaviour::DetectBody(bodyTarget);
}

void DoTasksBehaviour::TemporaryStopingBehaviour() {
    VictimBehaviour::TemporaryStopingBehaviour();
    // A stop for good outranks a pause; ResumeBehaviour has the same test, so a stopped victim
    // does not walk again.
    if (isStopped) return;
    SetVelocity(0.0f);
    SetAgentEnabled(false);
}

void DoTasksBehaviour::ResumeBehaviour() {
    VictimBehaviour::ResumeBehaviour();
    if (isStopped) return;
    SetVelocity(kWalkVelocity);
    SetAgentEnabled(true);
    // destination still holds the station, because ReactOnSound sends the agent to a body without
    // changing it. The agent has to be enabled first, as above.
    SetAgentDestination(destination);
    PlayWalkState();
}

void DoTasksBehaviour::StopBehaviour() {
    VictimBehaviour::StopBehaviour();
    // Never initialised (a piece cut off a victim): nothing to release. Whether it was is its own
    // flag, not the animator's presence, so a victim lacking an animator still frees its station.
    if (!initialised_) return;
    SetVelocity(0.0f);
    if (TaskProgressionSlider* s = taskProgressionSlider.get()) s->gameObject()->SetActive(false);
    // False marks the work as unfinished; a ComputerTask, for one, then keeps its damage effect
    // playing.
    if (LevelTask* task = currentTask.get()) task->FreeTask(false);
}

void DoTasksBehaviour::OnHearingSomeoneDying(engine::Transform* deadTransform) {
    if (isSuspicious || isStopped || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(ReactOnSound(deadTransform));
}

engine::Routine DoTasksBehaviour::ReactOnSound(engine::Transform* deadTransform) {
    // The transform may be destroyed during the wait, so it is held as a Ref and tested again
    // afterwards instead of using the raw pointer.
    engine::Ref<engine::Transform> dead = deadTransform;
    SetVelocity(0.0f);
    SetAgentEnabled(false);
    if (engine::ParticleSystem* p = questionParticle.get()) p->Play();
    co_await engine::WaitForSeconds(kReactSeconds);
    if (isStopped || !dead) co_return;
    deadBodyTransform = dead;
    const engine::Vector3 at = dead->position();
    // The flattened copy serves the distance test in Update; the agent gets the true position with
    // its height.
    deadBodyPosition = engine::Vector3(at.x, 0.0f, at.z);
    isLookingForBody = true;
    SetAgentEnabled(true);
    SetVelocity(kWalkVelocity);
    SetAgentDestination(at);
}

void DoTasksBehaviour::SetVelocity(float value) {
    if (engine::Animator* a = animator.get()) a->SetFloat(Velocity, value);
}

void DoTasksBehaviour::SetAgentEnabled(bool on) {
    // A missing agent is reported by the victim when it starts.
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->SetEnabled(on);
}

void DoTasksBehaviour::SetAgentDestination(const engine::Vector3& target) {
    // Dropped silently when the agent is missing or off, so callers switch it on first.
    if (engine::NavMeshAgent* agent = navMeshAgent.get())
        if (agent->enabled()) agent->SetDestination(target);
}
