#pragma once
// Victim: the hub of one crew member. The level numbers it (Init), the player's kill routine asks
// for its cut (Slice), the victim slicer tells it and the piece cut off it that they are dead
// (Kill), its field of view reports the player and bodies (DetectPlayer, DetectBody), and the
// end-of-level wiring ends its game (OnGameOver). It has no movement of its own: it forwards to its
// behaviour and field of view and raises the two event assets through which the game learns of a
// death (onEnemyKilled) and of a loss (playerLoseEvent).
//
// States: alive (from creation), alive and game over (OnGameOver: DetectPlayer ignored), dead
// victim (Kill with a real ID: layer 10, view destroyed, navigation off, behaviour stopped, kill
// event raised, kill panel crossed, "SwordHit" shown, neighbours within 13 units hear) and dead
// piece (Kill while ID is -1: layer 10, behaviour disabled, a convex trigger mesh collider, ID =
// the parent's; no event, no panel, no effect, nobody hears). isDead never returns to false.
//
// Scene set-up: the victim object is on layer 8 with its kill trigger volume, a NavMeshAgent, an
// Animator with the trigger "ImposterFound", a VictimBehaviour (a DoTasksBehaviour is added when
// there is none), a FieldOfView at or below it, and the direct children "AlertExclamation" and
// "AlertWTF" with particle effects. A missing piece is reported once, naming the object, and the
// step that needs it is skipped.
//
// Events log: "kill" {victim} (the victim itself, not a piece), "player_detected" {victim} and
// "heard_death" {victim, dead} (one line per victim told of a death). FieldOfView writes
// "body_found".

#include <vector>

#include "databank/assets/ScriptableEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

class Level;
class VictimBehaviour;
class FieldOfView;
namespace engine {
class KnifeSliceableAsync;
}

class Victim : public engine::Behaviour {
    ENGINE_TYPE(Victim, engine::Behaviour)
public:
    using ScriptableEvent = OrvoGames::Internal::DataBank::ScriptableEvent<>;

    /// Physics layers of the victim side.
    static constexpr int kPlayerLayer = 7;
    static constexpr int kLivingLayer = 8;
    static constexpr int kDeadLayer = 10;
    /// Radius within which living victims hear a death (walls do not block it).
    static constexpr float kHearingRadius = 13.0f;
    /// Height above the victim at which the pooled "SwordHit" effect is shown.
    static constexpr float kSwordHitHeight = 0.7f;

    /// Index of the victim in its level; -1 until Init (and on a cut-off piece until Kill). Not
    /// serialised, so a copy of a victim starts at -1.
    int ID = -1;
    /// The slicing kit's knife on the own object (normal style), found at creation.
    engine::Ref<engine::KnifeSliceableAsync> knifeSliceableAsync;
    /// Body renderer whose own material colour tints this victim's kill-panel icon (editor).
    engine::Ref<engine::Renderer> meshRenderer;
    /// The behaviour on the own object, found at creation.
    engine::Ref<VictimBehaviour> victimBehaviour;
    /// The field of view at or below the object, found at creation.
    engine::Ref<FieldOfView> fieldOfView;
    /// The trigger volume the player touches to kill this victim (editor).
    engine::Ref<engine::Collider> triggerCollider;
    /// Raised when this victim sees the player (editor).
    engine::Ref<ScriptableEvent> playerLoseEvent;
    /// Raised when this victim dies (editor).
    engine::Ref<ScriptableEvent> onEnemyKilled;
    /// Zabbo character style: not cut, swaps live body parts for dead ones (editor).
    bool isZabboCharacter = false;
    /// Zabbo style: live body parts, hidden at death (editor).
    std::vector<engine::Ref<engine::GameObject>> bodyMeshesGO;
    /// Zabbo style: dead body parts, shown at death (editor).
    std::vector<engine::Ref<engine::GameObject>> deadMeshesGO;
    /// On the child "AlertExclamation"; played when the player is seen.
    engine::Ref<engine::ParticleSystem> alertExclamation;
    /// On the child "AlertWTF"; played when a body is seen.
    engine::Ref<engine::ParticleSystem> alertWTF;
    /// The animation controller on the own object.
    engine::Ref<engine::Animator> animator;
    /// Set once by Kill.
    bool isDead = false;
    /// The level this victim belongs to.
    engine::Ref<Level> level;
    /// Set by OnGameOver, never cleared.
    bool gameIsOver = false;

    /// Numbers the victim, starts its field of view and behaviour, tints its kill-panel icon.
    void Init(int id, Level* level);
    /// Kill request of the player's kill routine: removes the trigger, then kills (Zabbo style) or
    /// asks the knife to cut (normal style; the slicer calls Kill when the cut is done).
    void Slice();
    /// Death of the victim itself, or of a piece cut off it while ID is -1. Runs once.
    void Kill(int parentID);
    /// Seen the player: stop, raise the lose event, face the player, alert. Ignored after the game
    /// is over.
    void DetectPlayer(engine::Transform* playerTransform);
    /// Seen a body: alert, and the behaviour reacts.
    void DetectBody(engine::Transform* bodyTarget);
    /// Forwards to the behaviour.
    void OnHearingSomeoneDying(engine::Transform* deadTransform);
    /// Bound to the end-of-level events: behaviour stopped, navigation off.
    void OnGameOver();

    Level* GetLevel() const;
    int GetID() const { return ID; }
    bool IsZabboCharacter() const { return isZabboCharacter; }

    static void Reflect(engine::TypeBuilder<Victim>& t);

protected:
    void Awake() override;

private:
    void KillPiece(int parentID);
    void KillVictim();
    void SwapZabboBody();
    void ShowSwordHit();
    void TellNeighbours();
    void SetNavigationEnabled(bool on);
    /// Logs once per missing part (one bit each), naming the object.
    void ReportMissing(unsigned bit, const char* what);

    unsigned reported_ = 0;
};
