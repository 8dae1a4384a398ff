/*
 * Runs a character's passage through a linked pair of vents as two coroutines. The trigger
 * callback filters what walked in, then EnterVentilationCoroutine moves the character along an arc
 * into this vent and starts the partner's ExitVentilationCoroutine, which carries it out again.
 * Each vent's inUse flag keeps a second jump from starting there, and the player controller is
 * told at the start and the end of the passage.
 */
#include "game/player/Ventilation.h"

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/player/PlayerController.h"

void Ventilation::Reflect(engine::TypeBuilder<Ventilation>& t) {
    t.Field("destinationVent", &Ventilation::destinationVent);
    t.Field("enterFinalPoint", &Ventilation::enterFinalPoint);
    t.Field("exitPoint", &Ventilation::exitPoint);
    t.Field("openDoorAnimation", &Ventilation::openDoorAnimation);
    t.Field("jumpingTime", &Ventilation::jumpingTime, engine::FieldFlags::Public);
    t.Field("inUse", &Ventilation::inUse, engine::FieldFlags::Public);
}

// The weights sum to 1, so level ground gives a hump above a straight line. At t = 0.5 they are
// 0.125, 0.375, 0.375 and 0.125: halfway along, raised by 0.375 * 7 = 2.625. With p2 equal to p3
// the motion slows to a stop at the end.
engine::Vector3 Ventilation::GetBezierJumpPosition(const engine::Vector3& startPosition,
                                                   const engine::Vector3& endPosition, float t) {
    const engine::Vector3 p0 = startPosition;
    const engine::Vector3 p1 = startPosition + engine::Vector3::up() * kJumpRise;
    const engine::Vector3 p2 = endPosition;
    const engine::Vector3 p3 = endPosition;
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

void Ventilation::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* entering = other.gameObject();
    if (entering->layer() != kPlayerLayer || inUse) return;
    // The player's collider may sit on a child of the character (a separate sensor object).
    PlayerController* player = entering->GetComponentInParent<PlayerController>();
    if (!player) return;
    if (!ReadyForJump()) return;
    StartCoroutine(EnterVentilationCoroutine(player));
}

bool Ventilation::ReadyForJump() const {
    const char* missing = nullptr;
    // The partner is tested before its points are read through it, and only the first gap is
    // named. This vent's own exitPoint is not required, since jumping in never uses it.
    if (!destinationVent)
        missing = "destinationVent";
    else if (!enterFinalPoint)
        missing = "enterFinalPoint";
    else if (!destinationVent->enterFinalPoint)
        missing = "destinationVent's enterFinalPoint";
    else if (!destinationVent->exitPoint)
        missing = "destinationVent's exitPoint";
    if (!missing) return true;
    engine::Log::Error("Ventilation on '{}': no {} set; the player does not jump in",
                       gameObject()->path(), missing);
    return false;
}

void Ventilation::OpenDoor() {
    if (engine::Tween* door = openDoorAnimation.get()) door->Restart();
}

void Ventilation::CloseDoor() {
    if (engine::Tween* door = openDoorAnimation.get()) door->PlayBackwards();
}

// Both jumps keep weak references across their waits: a character or vent destroyed mid-jump ends
// the jump instead of leaving the routine with a dangling pointer.

engine::Routine Ventilation::EnterVentilationCoroutine(PlayerController* playerController) {
    engine::Ref<Ventilation> self = this;
    engine::Ref<PlayerController> player = playerController;
    if (!player) co_return;
    // Set before the first wait, so a further trigger event during the jump is turned away.
    inUse = true;
    OpenDoor();
    player->EnterVentilation();
    // Replaying tools follow the impostor through the level by these.
    engine::EventLog::Write("vent_jump", {{"vent", gameObject()->name()},
                                          {"to", destinationVent->gameObject()->name()}});

    engine::Transform* character = player->transform();
    const engine::Vector3 start = character->position();
    const engine::Vector3 vent = transform()->position();
    // Aiming at the character's own height turns it towards the vent without tilting it.
    character->LookAt(engine::Vector3(vent.x, start.y, vent.z));

    float t = 0;
    while (t < jumpingTime) {
        co_await engine::WaitForEndOfFrame();
        // Must come first after the wait: the lines below read this vent's members.
        if (!self) co_return;
        if (!player || !enterFinalPoint) {
            inUse = false;
            CloseDoor();
            co_return;
        }
        // Time is added before the move, so the first step already leaves the start. A jumpingTime
        // of 0 skips the loop and its division.
        t += engine::Time::deltaTime();
        player->transform()->SetPosition(
            GetBezierJumpPosition(start, enterFinalPoint->position(), t / jumpingTime));
    }

    // The partner's routine reads the partner's own points, door, flag and time; this vent runs it.
    if (Ventilation* partner = destinationVent.get())
        StartCoroutine(partner->ExitVentilationCoroutine(player.get()));
    else
        player->ExitVentilation();  // the partner vanished: give the player back its walk here
    inUse = false;
    CloseDoor();
}

engine::Routine Ventilation::ExitVentilationCoroutine(PlayerController* playerController) {
    engine::Ref<Ventilation> self = this;
    engine::Ref<PlayerController> player = playerController;
    if (!player) co_return;
    // Checked again because the points may have gone during the entering jump; the player then
    // gets its walk back where it stands.
    if (!enterFinalPoint || !exitPoint) {
        player->ExitVentilation();
        co_return;
    }
    // Marked busy before the character is placed inside, so this vent's own trigger ignores it.
    inUse = true;
    OpenDoor();

    engine::Transform* character = player->transform();
    const engine::Vector3 start = enterFinalPoint->position();
    character->SetPosition(start);
    const engine::Vector3 out = exitPoint->position();
    character->LookAt(engine::Vector3(out.x, start.y, out.z));

    float t = 0;
    while (t < jumpingTime) {
        co_await engine::WaitForEndOfFrame();
        // The routine runs on the other vent and can outlive this one, so the player is released
        // without touching any member here.
        if (!self) {
            if (player) player->ExitVentilation();
            co_return;
        }
        if (!player || !enterFinalPoint || !exitPoint) {
            if (player) player->ExitVentilation();
            inUse = false;
            CloseDoor();
            co_return;
        }
        t += engine::Time::deltaTime();
        // Both ends are read anew on each step, so the arc follows a vent that moves during the
        // jump.
        player->transform()->SetPosition(GetBezierJumpPosition(
            enterFinalPoint->position(), exitPoint->position(), t / jumpingTime));
    }

    player->ExitVentilation();
    inUse = false;
    CloseDoor();
}
