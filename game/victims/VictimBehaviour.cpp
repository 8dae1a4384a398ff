/*
 * Stops a victim for a while after it sees a body, then lets it go on, using coroutines that wait
 * on timers. DetectBody passes through TemporaryStopingBehaviour into one of two look-around
 * routines, and both end in ResumeBehaviour. The isStopped flag is tested on entry and again
 * before resuming, so a victim stopped during a wait stays stopped. InitBehaviour has to run
 * first, since the style choice and the cached components depend on it.
 */
#include "game/victims/VictimBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/victims/FieldOfView.h"
#include "game/victims/Victim.h"

void VictimBehaviour::Reflect(engine::TypeBuilder<VictimBehaviour>& t) {
    t.Field("headTransform", &VictimBehaviour::headTransform);
    t.Field("isLookingForBody", &VictimBehaviour::isLookingForBody, engine::FieldFlags::Shown);
    t.Field("isSuspicious", &VictimBehaviour::isSuspicious, engine::FieldFlags::Shown);
    t.Field("isStopped", &VictimBehaviour::isStopped, engine::FieldFlags::Shown);
    t.Method("InitBehaviour", &VictimBehaviour::InitBehaviour);
    t.Method("StopBehaviour", &VictimBehaviour::StopBehaviour);
    t.Method("DetectBody", &VictimBehaviour::DetectBody);
    t.Method("TemporaryStopingBehaviour", &VictimBehaviour::TemporaryStopingBehaviour);
    t.Method("ResumeBehaviour", &VictimBehaviour::ResumeBehaviour);
    t.Method("OnHearingSomeoneDying", &VictimBehaviour::OnHearingSomeoneDying);
}

void VictimBehaviour::InitBehaviour() {
    // Set before the IsZabbo test below, which reads it; with victim still null the style would
    // count as normal and the head tween would not be looked up.
    victim = GetComponent<Victim>();
    animator = GetComponent<engine::Animator>();
    fieldOfView = GetComponentInChildren<FieldOfView>(true);
    if (IsZabbo() && headTransform)
        lookAroundAnimation = headTransform->gameObject()->GetComponent<engine::Tween>();
}

void VictimBehaviour::StopBehaviour() {
    // Disabling alone is not enough: the operations and the waiting routines test this flag, not
    // the enabled state.
    isStopped = true;
    SetEnabled(false);
}

void VictimBehaviour::DetectBody(engine::Transform* /*bodyTarget*/) {
    if (isStopped) return;
    isLookingForBody = false;
    TemporaryStopingBehaviour();
}

void VictimBehaviour::TemporaryStopingBehaviour() {
    if (isStopped) return;
    isSuspicious = true;
    // Each body seen starts its own look-around; the first to end resumes.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(IsZabbo() ? LookAroundZabbo() : LookAround());
}

void VictimBehaviour::ResumeBehaviour() {
    if (isStopped) return;
    isSuspicious = false;
    // Clears the field of view's suspicion together with this one, so both leave the alerted state
    // in the same call.
    if (FieldOfView* fov = fieldOfView.get()) fov->StopBeingSuspectful();
}

void VictimBehaviour::OnHearingSomeoneDying(engine::Transform* /*deadTransform*/) {}

bool VictimBehaviour::IsZabbo() const {
    const Victim* v = victim.get();
    return v && v->IsZabboCharacter();
}

void VictimBehaviour::PlayWalkState() {
    if (engine::Animator* a = animator.get()) a->Play(IsZabbo() ? "Walk" : "WalkTree", 0, 0.0f);
}

engine::Routine VictimBehaviour::LookAround() {
    if (engine::Animator* a = animator.get()) a->Play("Surprised");
    co_await engine::WaitForSeconds(kLookAroundSeconds);
    if (!isStopped) ResumeBehaviour();
}

engine::Routine VictimBehaviour::LookAroundZabbo() {
    co_await engine::WaitForSeconds(kZabboHoldSeconds);
    if (engine::Transform* head = headTransform.get())
        head->SetLocalRotation(engine::Quaternion::Euler(0, 45, 0));
    if (engine::Tween* tween = lookAroundAnimation.get()) tween->Restart();
    // Counted from the end of the first wait: 1 s still plus 9 s of tween gives the same 10 s as
    // LookAround.
    co_await engine::WaitForSeconds(kZabboHeadSeconds);
    if (isStopped) co_return;
    ResumeBehaviour();
    // Paused before the head is set straight, so a tween still running cannot turn it again.
    if (engine::Tween* tween = lookAroundAnimation.get()) tween->Pause();
    if (engine::Transform* head = headTransform.get())
        head->SetLocalRotation(engine::Quaternion::identity());
}
