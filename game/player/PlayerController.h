#pragma once
// PlayerController: the impostor. Every frame in which it may move it reads the joystick's record,
// steps forward along the way it faces at `speed` times the stick's length, turns toward the stick
// at up to 1000 degrees per second and feeds the stick's length to the animator as "Velocity".
// After the frame's updates its navigation agent is told where the character is, so the
// navigation keeps the walk on the level's walkable surface.
//
// States: walking (canMove), busy (a kill or a vent jump: not canMove, not gameIsOver) and ended
// (gameIsOver: never left until the scene reloads). The vents call EnterVentilation /
// ExitVentilation; the win and lose event listeners of the scene call OnWinning / OnLosing.
//
// Kills: a living victim's trigger (layer 8) touching the character starts KillVictim, or
// ZabboKillVictim for a Zabbo-style character; a new touch abandons the running kill wherever it
// is, and losing abandons it too (a victim not yet cut stays alive and whole).
//
// Scene set-up: the character object is on layer 7, tagged "Player", with a trigger collider and a
// kinematic Rigidbody (so that victims' and vents' trigger volumes report it), a NavMeshAgent and
// an Animator (the model below it). A missing designer reference is reported once, naming the
// object and the field, when it is first needed; the part that needs it is then skipped.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Ref.h"
#include "input/JoystickData.h"

class Victim;

class PlayerController : public engine::Behaviour {
    ENGINE_TYPE(PlayerController, engine::Behaviour)
public:
    using JoystickData = OrvoGames::Internal::VirtualInput::JoystickData;
    using JoystickInput = OrvoGames::Internal::VirtualInput::JoystickInput;

    /// The player character of the current scene (null before one is created and after it dies).
    static engine::Ref<PlayerController> Instance;
    /// The animator parameter id of "Velocity".
    static const int Velocity;
    /// Degrees per second the character turns toward the stick.
    static constexpr float kTurnSpeed = 1000.0f;
    /// Physics layer of living victims' kill trigger volumes.
    static constexpr int kVictimLayer = 8;

    // -- Set in the editor --
    /// The joystick record read every frame.
    engine::Ref<JoystickData> joystickData;
    /// Plays the character's states and takes the "Velocity" parameter.
    engine::Ref<engine::Animator> animator;
    /// World units per second at full stick deflection.
    float speed = 0.0f;
    /// Keeps the character on the walkable navigation mesh.
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    /// The weapon, shown only during a kill.
    engine::Ref<engine::GameObject> knife;
    /// The Zabbo-style character kills with the dagger routine.
    bool isZabboCharacter = false;
    /// Only for the Zabbo character: restarted by its kill routine.
    std::vector<engine::Ref<engine::Tween>> daggerAnimation;

    // -- Run time (not serialised) --
    /// The joystick moves the character.
    bool canMove = true;
    /// The level has ended for the player: kills are ignored and movement is not given back.
    bool gameIsOver = false;
    /// The kill routine started last.
    engine::RoutineHandle killCoroutine;

    /// Seconds the player stands still before the cut: normal and Zabbo style.
    static constexpr float kStabTime = 0.3f;
    static constexpr float kZabboSwingTime = 0.2f;
    /// Seconds from the cut until the knife is hidden again.
    static constexpr float kStabRecoverTime = 0.5f;
    static constexpr float kZabboRecoverTime = 1.5f;

    /// The normal kill: freeze, "Stab", knife shown; 0.3 s later the red slash and the cut (the
    /// player walks again unless the level has ended); 0.5 s later the knife is hidden.
    engine::Routine KillVictim(Victim* victim);
    /// The Zabbo kill: freeze, knife shown, the dagger tweens restarted in list order and the
    /// slash at once; 0.2 s later the cut; 1.5 s later the knife is hidden.
    engine::Routine ZabboKillVictim(Victim* victim);

    /// The vent jump takes control: stop walking, agent off, "Velocity" 0, play "JumpStart".
    void EnterVentilation();
    /// The vent jump ends: agent back on, play "JumpEnd", walk again unless the level has ended.
    void ExitVentilation();
    /// Bound to the win event: freeze and dance.
    void OnWinning();
    /// Bound to the lose event: freeze, raise the hands and abandon a running kill.
    void OnLosing();

    static void Reflect(engine::TypeBuilder<PlayerController>& t);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// Freeze without animation.
    void StopMoving();
    void MovementStep();
    /// Plays `state` on layer 0 from its start.
    void PlayState(const char* state);
    void SetVelocityParameter(float value);
    /// The animator, or null after reporting once that none is set.
    engine::Animator* AnimatorOrReport();
    engine::NavMeshAgent* AgentOrReport();
    /// The pooled "SwordSlashRed" 1.5 above the player, turned (-90, heading - 65, 0), shown.
    void PlaceSwordSlash();
    void ShowKnife(bool shown);
    /// The stab's sound: the AudioSource on the character's object, when it has one.
    void PlayStabSound();

    // Which missing references have been reported (one bit per field), so that a broken scene
    // logs one clear line instead of one per frame.
    unsigned reported_ = 0;
};
