#pragma once
// Ventilation: one vent of a linked pair. When the player character (layer 7) walks into the
// vent's trigger volume while the vent is free, the character jumps in an arc into the vent, is
// moved to the partner vent and jumps out of it in a second arc; each vent's door opens while it is
// used. The player controller is told when the passage starts (it stops walking, its agent goes
// off) and when it ends (it walks again unless the level has ended).
//
// A vent is busy (`inUse`) from the start of a jump into it until the exit jump begins, and during
// a jump out of it; a busy vent ignores the player, which is how the character landing inside the
// partner does not jump straight back.
//
// Scene set-up: the vent object carries a trigger collider (the player's kinematic body makes the
// physics report it), `destinationVent`, `enterFinalPoint` (inside the vent) and `exitPoint`
// (outside it, on the walkable floor) set; `openDoorAnimation` is optional. A vent missing its
// partner or its points is reported when the player walks in, and no jump starts (the player would
// otherwise be left stuck inside it).

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"

class PlayerController;

class Ventilation : public engine::Behaviour {
    ENGINE_TYPE(Ventilation, engine::Behaviour)
public:
    /// Physics layer of the player character.
    static constexpr int kPlayerLayer = 7;
    /// Height of the arc's rising control point above the jump's start.
    static constexpr float kJumpRise = 7.0f;

    // -- Set in the editor --
    /// The partner vent the player comes out of.
    engine::Ref<Ventilation> destinationVent;
    /// Inside this vent: where an entering jump ends and an exiting jump starts.
    engine::Ref<engine::Transform> enterFinalPoint;
    /// Outside this vent: where an exiting jump ends.
    engine::Ref<engine::Transform> exitPoint;
    /// The door: played forward to open, backward to close.
    engine::Ref<engine::Tween> openDoorAnimation;

    // -- Run time (not serialised) --
    /// Seconds each jump takes.
    float jumpingTime = 0.7f;
    /// This vent is being jumped into or out of.
    bool inUse = false;

    /// The entering jump, then the partner's exiting jump (started on this vent).
    engine::Routine EnterVentilationCoroutine(PlayerController* playerController);
    /// The exiting jump out of this vent.
    engine::Routine ExitVentilationCoroutine(PlayerController* playerController);
    /// The cubic Bezier arc P0 = start, P1 = start + 7 up, P2 = P3 = end at `t` (not clamped: t a
    /// little above 1 continues slightly past the end).
    static engine::Vector3 GetBezierJumpPosition(const engine::Vector3& startPosition,
                                                 const engine::Vector3& endPosition, float t);

    static void Reflect(engine::TypeBuilder<Ventilation>& t);

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// True when the partner and both points are set; else reports what is missing.
    bool ReadyForJump() const;
    void OpenDoor();
    void CloseDoor();
};
