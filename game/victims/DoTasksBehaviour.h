#pragma once
// DoTasksBehaviour: a victim that keeps busy. It walks on the navigation mesh to a station its
// level hands out, faces it and works there for the station's duration with a progress bar
// floating above it and its vision cone off, then frees the station and walks to another, for
// ever. A death it hears stops it for 0.3 s with a question mark, then sends it to the body with
// its cone on; a body it sees (not while working) makes it look around for 10 s before it walks on
// to its station. It is also the behaviour a victim gets when its content gave it none.
//
// States: going to a station (isGoingToTask) → working (isDoingTask) → going to the next one;
// suspicious (looking around, no walking or working), reacting to a death (isLookingForBody),
// stopped (for good: the held station is freed, the bar hidden).
//
// When the level has no free station to give, the victim stands and asks again every
// kRetrySeconds (reported once); a level without stations is reported once as well.
//
// Events log: "task_started" / "task_finished" {victim, station}.

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/victims/VictimBehaviour.h"

class Level;
class LevelTask;
class TaskProgressionSlider;

class DoTasksBehaviour : public VictimBehaviour {
    ENGINE_TYPE(DoTasksBehaviour, VictimBehaviour)
public:
    /// Animator parameter id of "Velocity".
    static const int Velocity;
    /// Walking speed fed to the animator.
    static constexpr float kWalkVelocity = 0.6f;
    /// Horizontal distance to the standing point at which work starts.
    static constexpr float kArrivalDistance = 0.5f;
    /// Horizontal distance to a heard death at which the body counts as found.
    static constexpr float kBodyReachedDistance = 1.0f;
    /// The question-mark pause before walking to a death heard.
    static constexpr float kReactSeconds = 0.3f;
    /// How often a victim without a station asks its level again.
    static constexpr float kRetrySeconds = 0.5f;

    void InitBehaviour() override;
    void StopBehaviour() override;
    void DetectBody(engine::Transform* bodyTarget) override;
    void TemporaryStopingBehaviour() override;
    void ResumeBehaviour() override;
    void OnHearingSomeoneDying(engine::Transform* deadTransform) override;

    LevelTask* CurrentTask() const;
    bool IsGoingToTask() const { return isGoingToTask; }
    bool IsDoingTask() const { return isDoingTask; }
    float CurrentTaskDuration() const { return currentTaskDuration; }
    const engine::Vector3& Destination() const { return destination; }

    static void Reflect(engine::TypeBuilder<DoTasksBehaviour>& t);

protected:
    void Update() override;

private:
    void SelectNewTask();
    void StartTask();
    void DoTask();
    engine::Routine ReactOnSound(engine::Transform* deadTransform);
    engine::Routine RetrySelectNewTask();
    void SetVelocity(float value);
    void SetAgentEnabled(bool on);
    void SetAgentDestination(const engine::Vector3& target);

    engine::Ref<Level> level;
    engine::Ref<LevelTask> currentTask;
    engine::Vector3 destination;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<TaskProgressionSlider> taskProgressionSlider;
    bool isGoingToTask = false;
    bool isDoingTask = false;
    float taskDuration = 0.0f;
    float currentTaskDuration = 0.0f;
    engine::Ref<engine::ParticleSystem> questionParticle;
    engine::Ref<engine::Transform> deadBodyTransform;
    engine::Vector3 deadBodyPosition;
    bool initialised_ = false;
    bool waitingForTask_ = false;
    unsigned reported_ = 0;
    // A station has been asked for once: a worker that finds every station busy later on (one
    // left its station while the others are taken) waits without a warning, which would cost
    // the frame a message in the middle of play.
    bool askedForStation_ = false;
};
