#pragma once
// RotateOnSelfBehaviour: a victim that stands in place and keeps turning right by quarter turns:
// 0.5 s of pause, then timeToRotate seconds of turning (a normalised linear blend of the two
// rotations), for ever. A body seen freezes the turn where it is; the resume after the look-around
// continues it from the same fraction. Deaths it hears leave it unmoved.

#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "game/victims/VictimBehaviour.h"

class RotateOnSelfBehaviour : public VictimBehaviour {
    ENGINE_TYPE(RotateOnSelfBehaviour, VictimBehaviour)
public:
    /// Pause between two turns, seconds.
    static constexpr float kPauseSeconds = 0.5f;

    /// Seconds a quarter turn takes (editor).
    float timeToRotate = 1.5f;

    void InitBehaviour() override;
    void StopBehaviour() override;
    void DetectBody(engine::Transform* bodyTarget) override;
    void TemporaryStopingBehaviour() override;
    void ResumeBehaviour() override;

    bool IsRotating() const { return isRotating; }

    static void Reflect(engine::TypeBuilder<RotateOnSelfBehaviour>& t);

protected:
    void Update() override;

private:
    void GenerateNewRotation();
    engine::Routine DelayBeforeRotating();

    engine::Quaternion startRotation = engine::Quaternion::identity();
    engine::Quaternion targetRotation = engine::Quaternion::identity();
    float currentTime = 0.0f;
    bool isRotating = false;
    engine::RoutineHandle rotateCoroutine;
};
