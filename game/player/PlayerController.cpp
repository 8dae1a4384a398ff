/*
 * Drives the player character from the joystick and runs its kills as coroutines. Update moves and
 * turns the transform while canMove holds, and LateUpdate then passes the resulting position to
 * the navigation agent. A trigger contact with a victim starts a kill routine, which clears
 * canMove, waits, cuts and gives movement back. Vent jumps and level endings work through the same
 * two flags: gameIsOver is tested before movement is returned, so a routine that outlives the
 * level cannot set the player walking again.
 */
#include "game/player/PlayerController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/ui/Pool.h"
#include "game/victims/Victim.h"

engine::Ref<PlayerController> PlayerController::Instance;
// Hashed once at start-up, so the parameter write in each movement step passes an id instead of
// hashing the string again.
const int PlayerController::Velocity = engine::Animator::StringToHash("Velocity");

namespace {

// The values are separate bits so that reports combine in reported_: a missing joystick and a
// missing animator give 1 | 2 = 3, and the agent's bit is still clear.
enum MissingField : unsigned { kJoystick = 1, kAnimator = 2, kAgent = 4 };

// The stick counts as released below this squared length: float noise from the joystick's easing
// must not creep the character along.
constexpr float kStickDeadSqr = 1e-10f;

engine::Ref<PlayerController> GetInstance() {
    return PlayerController::Instance;
}

}  // namespace

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
    t.StaticProperty("Instance", &GetInstance);
    t.Field("joystickData", &PlayerController::joystickData);
    t.Field("animator", &PlayerController::animator);
    t.Field("speed", &PlayerController::speed);
    t.Field("navMeshAgent", &PlayerController::navMeshAgent);
    t.Field("knife", &PlayerController::knife);
    t.Field("isZabboCharacter", &PlayerController::isZabboCharacter);
    t.Field("daggerAnimation", &PlayerController::daggerAnimation);
    t.Field("canMove", &PlayerController::canMove, engine::FieldFlags::Public);
    t.Field("gameIsOver", &PlayerController::gameIsOver, engine::FieldFlags::Public);
    t.Method("EnterVentilation", &PlayerController::EnterVentilation);
    t.Method("ExitVentilation", &PlayerController::ExitVentilation);
    t.Method("OnWinning", &PlayerController::OnWinning);
    t.Method("OnLosing", &PlayerController::OnLosing);
}

void PlayerController::Awake() {
    // Set without a check, so if several controllers wake, the last one is the one Instance refers
    // to.
    Instance = this;
    // The controller turns the character itself (fast, toward the stick); the agent only keeps
    // the position on the walkable surface.
    if (navMeshAgent) navMeshAgent->updateRotation = false;
}

void PlayerController::Update() {
    if (canMove) MovementStep();
}

void PlayerController::LateUpdate() {
    // Every frame, walking or not: the agent adopts where the character is, so that a character
    // moved by the vents or by code does not get pulled back to a stale agent position.
    if (engine::NavMeshAgent* agent = navMeshAgent.get())
        agent->SetNextPosition(transform()->position());
}

void PlayerController::MovementStep() {
    JoystickInput record;
    if (JoystickData* data = joystickData.get()) {
        // No stored record yet reads as the all-zero record: the stick at rest.
        data->TryGetValue(record);
    } else if (!(reported_ & kJoystick)) {
        reported_ |= kJoystick;
        engine::Log::Error("PlayerController on '{}': no joystickData set; the player cannot move",
                           gameObject()->path());
    }
    const engine::Vector2 s = record.joystick;
    // The stick's y becomes world z: (0, 1) gives (0, 0, 1). Steering therefore follows the world
    // axes, whatever way the character faces.
    const engine::Vector3 stick(s.x, 0.0f, s.y);
    const float length = s.magnitude();
    // Squared lengths are compared, so the cutoff is a stick length of 0.00001. It also keeps a
    // zero vector, which has no direction, away from LookRotation.
    if (stick.sqrMagnitude() >= kStickDeadSqr) {
        const float dt = engine::Time::deltaTime();
        engine::Transform* t = transform();
        // The step goes along the facing before this frame's turn: with the fast turn this is
        // what keeps the walk from sliding sideways when the stick swings round.
        t->SetPosition(t->position() + t->forward() * (speed * length * dt));
        const engine::Quaternion target =
            engine::Quaternion::LookRotation(stick, engine::Vector3::up());
        // The turn is capped per frame and stops at the target: with dt = 0.02 the cap is 1000 *
        // 0.02 = 20 degrees, so a half turn takes 9 frames.
        t->SetRotation(engine::Quaternion::RotateTowards(t->rotation(), target, kTurnSpeed * dt));
    }
    // Sent even with the stick at rest, so that the parameter drops back instead of keeping the
    // last walking value.
    SetVelocityParameter(length);
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (gameIsOver) return;
    engine::GameObject* victim = other.gameObject();
    if (victim->layer() != kVictimLayer) return;
    // A new touch abandons the running kill wherever it is.
    if (killCoroutine) {
        StopCoroutine(killCoroutine);
        killCoroutine = {};
    }
    Victim* target = victim->GetComponent<Victim>();
    if (!target) {
        engine::Log::Warning("PlayerController: '{}' is on the victims' layer but has no Victim",
                             victim->path());
        return;
    }
    // The new routine freezes the player afresh, and its own cut gives movement back in place of
    // the routine stopped above.
    killCoroutine = StartCoroutine(isZabboCharacter ? ZabboKillVictim(target) : KillVictim(target));
}

engine::Routine PlayerController::KillVictim(Victim* victim) {
    // Taken before the first wait because the victim may be destroyed while the routine sleeps;
    // the reference then tests false and the cut is skipped, where the raw pointer would dangle.
    engine::Ref<Victim> target = victim;
    canMove = false;
    PlayState("Stab");
    ShowKnife(true);
    PlayStabSound();
    co_await engine::WaitForSeconds(kStabTime);
    PlaceSwordSlash();
    if (target) target->Slice();
    // Tested after the cut, so a level end that comes during the wait or from within Slice keeps
    // the player frozen. Otherwise walking resumes here, 0.3 s in, with the knife still shown
    // until 0.8 s.
    if (!gameIsOver) canMove = true;
    co_await engine::WaitForSeconds(kStabRecoverTime);
    ShowKnife(false);
}

// Differs from KillVictim in its timing: the slash appears before the wait rather than with the
// cut, and no animator state is played because the tweens carry the motion. The cut falls at 0.2 s
// and the knife is hidden at 0.2 + 1.5 = 1.7 s.
engine::Routine PlayerController::ZabboKillVictim(Victim* victim) {
    engine::Ref<Victim> target = victim;
    canMove = false;
    ShowKnife(true);
    // Restarted rather than resumed, so a kill that interrupts another swings from the beginning;
    // unset entries are skipped.
    for (const auto& tween : daggerAnimation)
        if (engine::Tween* t = tween.get()) t->Restart();
    PlaceSwordSlash();
    PlayStabSound();
    co_await engine::WaitForSeconds(kZabboSwingTime);
    if (target) target->Slice();
    if (!gameIsOver) canMove = true;
    co_await engine::WaitForSeconds(kZabboRecoverTime);
    ShowKnife(false);
}

void PlayerController::PlaceSwordSlash() {
    Pool* pool = Pool::Instance.get();
    engine::GameObject* slash = pool ? pool->GetPooledObject("SwordSlashRed") : nullptr;
    // The slash is only an effect: without a pool or a pooled object the kill goes on without it.
    if (!slash) return;
    const float heading = transform()->eulerAngles().y;
    slash->transform()->SetPosition(transform()->position() + engine::Vector3::up() * 1.5f);
    // Only the heading is taken from the player, so a heading of 90 gives a yaw of 25. The object
    // is placed and turned before it is activated, so it does not show at its former place.
    slash->transform()->SetRotation(engine::Quaternion::Euler(-90.0f, heading - 65.0f, 0.0f));
    slash->SetActive(true);
}

void PlayerController::PlayStabSound() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}

void PlayerController::ShowKnife(bool shown) {
    if (engine::GameObject* k = knife.get()) k->SetActive(shown);
}

void PlayerController::EnterVentilation() {
    canMove = false;
    // With the agent off, the jump can carry the character across ground that is not on the
    // navigation mesh.
    if (engine::NavMeshAgent* agent = AgentOrReport()) agent->SetEnabled(false);
    // Needed because Update skips MovementStep once canMove is false, so the last walking value
    // would otherwise remain during the jump.
    SetVelocityParameter(0.0f);
    PlayState("JumpStart");
}

void PlayerController::ExitVentilation() {
    if (engine::NavMeshAgent* agent = AgentOrReport()) agent->SetEnabled(true);
    PlayState("JumpEnd");
    // The level may end during the jump, in which case the character lands but stays frozen.
    if (!gameIsOver) canMove = true;
}

// Leaves a running kill alone, so the routine that made the winning cut can still hide the knife;
// gameIsOver stops it from returning movement.
void PlayerController::OnWinning() {
    canMove = false;
    gameIsOver = true;
    PlayState("VictoryDance");
}

void PlayerController::OnLosing() {
    canMove = false;
    gameIsOver = true;
    PlayState("HandsUp");
    // gameIsOver alone only bars new kills: a routine still waiting would wake and call Slice, so
    // it has to be stopped here.
    if (killCoroutine) {
        StopCoroutine(killCoroutine);
        killCoroutine = {};
    }
}

void PlayerController::StopMoving() {
    canMove = false;
    gameIsOver = true;
}

void PlayerController::PlayState(const char* state) {
    // The start time of 0 makes a touch during a running stab show the stab from its beginning.
    if (engine::Animator* a = AnimatorOrReport()) a->Play(state, 0, 0.0f);
}

void PlayerController::SetVelocityParameter(float value) {
    if (engine::Animator* a = AnimatorOrReport()) a->SetFloat(Velocity, value);
}

engine::Animator* PlayerController::AnimatorOrReport() {
    // Looked up before the report bit is tested, so an animator assigned after the error was
    // logged is used from the next call on.
    if (engine::Animator* a = animator.get()) return a;
    if (!(reported_ & kAnimator)) {
        reported_ |= kAnimator;
        engine::Log::Error(
            "PlayerController on '{}': no animator set; the character is not animated",
            gameObject()->path());
    }
    return nullptr;
}

engine::NavMeshAgent* PlayerController::AgentOrReport() {
    if (engine::NavMeshAgent* a = navMeshAgent.get()) return a;
    // Has its own bit, so an earlier report about the animator or joystick does not silence this
    // one.
    if (!(reported_ & kAgent)) {
        reported_ |= kAgent;
        engine::Log::Error("PlayerController on '{}': no navMeshAgent set", gameObject()->path());
    }
    return nullptr;
}
