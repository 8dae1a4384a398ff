#pragma once
// VictimBehaviour: how a victim moves and reacts. The victim drives it through six virtual
// operations: InitBehaviour (once, from Victim::Init), StopBehaviour (for good: killed, player
// seen, game over), DetectBody (a new body seen), TemporaryStopingBehaviour / ResumeBehaviour (stop
// for a while and go on) and OnHearingSomeoneDying (a death within hearing range).
//
// The base supplies the reaction to a body: stop and look around ("Surprised" for 10 s, or for a
// Zabbo-style victim its head turned to 45 degrees with the head tween running from 1 s to 10 s),
// then resume, unless stopped meanwhile. A stopped behaviour ignores every operation but
// InitBehaviour and StopBehaviour; each body seen starts its own look-around routine, and the
// first to finish resumes.

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Ref.h"

class Victim;
class FieldOfView;

class VictimBehaviour : public engine::Behaviour {
    ENGINE_TYPE(VictimBehaviour, engine::Behaviour)
public:
    /// Seconds a normal-style victim looks around after seeing a body.
    static constexpr float kLookAroundSeconds = 10.0f;
    /// Zabbo style: the still moment before the head turns, and the head tween's run after it.
    static constexpr float kZabboHoldSeconds = 1.0f;
    static constexpr float kZabboHeadSeconds = 9.0f;

    /// Zabbo style: the head object (editor).
    engine::Ref<engine::Transform> headTransform;

    virtual void InitBehaviour();
    virtual void StopBehaviour();
    virtual void DetectBody(engine::Transform* bodyTarget);
    virtual void TemporaryStopingBehaviour();
    virtual void ResumeBehaviour();
    virtual void OnHearingSomeoneDying(engine::Transform* deadTransform);

    bool IsLookingForBody() const { return isLookingForBody; }
    bool IsSuspicious() const { return isSuspicious; }
    bool IsStopped() const { return isStopped; }

    static void Reflect(engine::TypeBuilder<VictimBehaviour>& t);

protected:
    engine::Ref<Victim> victim;
    engine::Ref<engine::Animator> animator;
    engine::Ref<FieldOfView> fieldOfView;
    /// Walking towards a death that was heard.
    bool isLookingForBody = false;
    /// Stopped for a while, looking around.
    bool isSuspicious = false;
    /// Stopped for good; never cleared.
    bool isStopped = false;
    /// Zabbo style: the head's look-around tween, found at InitBehaviour.
    engine::Ref<engine::Tween> lookAroundAnimation;

    bool IsZabbo() const;
    /// Plays "Walk" (Zabbo style) or "WalkTree" on layer 0 from its start.
    void PlayWalkState();

private:
    engine::Routine LookAround();
    engine::Routine LookAroundZabbo();
};
