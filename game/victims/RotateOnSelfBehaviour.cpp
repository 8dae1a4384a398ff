/*
 * Alternates a pause, timed by a coroutine, with a quarter turn advanced by Update.
 * GenerateNewRotation sets up the next turn and starts the pause, whose end sets isRotating;
 * Update then blends the rotation and, at the end, calls GenerateNewRotation again. Suspicion
 * holds this cycle and StopBehaviour ends it.
 */
#include "game/victims/RotateOnSelfBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotateOnSelfBehaviour::Reflect(engine::TypeBuilder<RotateOnSelfBehaviour>& t) {
    t.Field("timeToRotate", &RotateOnSelfBehaviour::timeToRotate);
    t.Field("currentTime", &RotateOnSelfBehaviour::currentTime, engine::FieldFlags::Shown);
    t.Field("isRotating", &RotateOnSelfBehaviour::isRotating, engine::FieldFlags::Shown);
}

void RotateOnSelfBehaviour::InitBehaviour() {
    VictimBehaviour::InitBehaviour();
    // GenerateNewRotation starts from the last target, so the target is first set to the present
    // rotation.
    targetRotation = transform()->rotation();
    GenerateNewRotation();
}

void RotateOnSelfBehaviour::GenerateNewRotation() {
    // Turns chain from target to target, not from the blended transform: yaw 30 leads to 120, then
    // 210.
    startRotation = targetRotation;
    const engine::Vector3 e = startRotation.eulerAngles();
    targetRotation = engine::Quaternion::Euler(e.x, e.y + 90.0f, e.z);
    currentTime = 0.0f;
    if (gameObject()->activeInHierarchy()) rotateCoroutine = StartCoroutine(DelayBeforeRotating());
}

engine::Routine RotateOnSelfBehaviour::DelayBeforeRotating() {
    co_await engine::WaitForSeconds(kPauseSeconds);
    // If suspicion outlasts the pause, the turn is left for ResumeBehaviour to start.
    if (!isSuspicious) isRotating = true;
}

void RotateOnSelfBehaviour::Update() {
    if (isSuspicious || !isRotating) return;
    currentTime += engine::Time::deltaTime();
    bool turnDone = false;
    if (currentTime >= timeToRotate) {
        // Clamped so that the turn ends exactly on its target: 1.53 of 1.5 s becomes 1.5, a
        // fraction of 1.
        currentTime = timeToRotate;
        isRotating = false;
        turnDone = true;
    }
    // A duration of zero completes the turn in one frame instead of dividing by zero.
    const float fraction = timeToRotate > 0.0f ? currentTime / timeToRotate : 1.0f;
    transform()->SetRotation(engine::Quaternion::Lerp(startRotation, targetRotation, fraction));
    // Comes after SetRotation, because it overwrites both ends of the blend.
    if (turnDone) GenerateNewRotation();
}

void RotateOnSelfBehaviour::StopBehaviour() {
    isStopped = true;
    SetEnabled(false);
    if (rotateCoroutine) {
        StopCoroutine(rotateCoroutine);
        rotateCoroutine = {};
    }
}

void RotateOnSelfBehaviour::DetectBody(engine::Transform* bodyTarget) {
    VictimBehaviour::DetectBody(bodyTarget);
}

void RotateOnSelfBehaviour::TemporaryStopingBehaviour() {
    VictimBehaviour::TemporaryStopingBehaviour();
    // currentTime is kept, which lets the turn go on from the same fraction.
    if (!isStopped) isRotating = false;
}

void RotateOnSelfBehaviour::ResumeBehaviour() {
    VictimBehaviour::ResumeBehaviour();
    if (isStopped) return;
    isRotating = true;
    PlayWalkState();
}
