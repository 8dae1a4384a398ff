/*
 * Carries a character from set-up to death and passes what it sees and hears to its behaviour.
 * Awake gathers the components, then Init gives the number and level and starts sight and
 * behaviour. Slice either hands over to the knife or calls Kill, which takes effect once and
 * treats a cut piece (ID -1) apart from a numbered victim. A victim's death is announced to the
 * living ones nearby, whose behaviours decide how to react. Missing content is logged once per
 * kind, and the rest carries on without it.
 */
#include "game/victims/Victim.h"

#include <algorithm>
#include <array>

#include "engine/core/EventLog.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/slicing/KnifeSliceableAsync.h"
#include "game/flow/Level.h"
#include "game/ui/KillPanel.h"
#include "game/ui/Pool.h"
#include "game/victims/DoTasksBehaviour.h"
#include "game/victims/FieldOfView.h"
#include "game/victims/VictimBehaviour.h"

namespace {

// Bits of reported_, one for each kind of complaint, so they combine: a missing agent and a
// missing effect give 4 + 64 = 68.
enum Missing : unsigned {
    kFieldOfView = 1,
    kAnimator = 2,
    kAgent = 4,
    kRenderer = 8,
    kKnife = 16,
    kNotVictim = 32,
    kAlerts = 64,
};

constexpr int kLivingMask = 1 << Victim::kLivingLayer;
// Bounds both arrays in TellNeighbours: one death handles at most 64 hits.
constexpr size_t kMaxHeard = 64;

const int kImposterFound = engine::Animator::StringToHash("ImposterFound");

// Looks at direct children only. The first one with the name decides, so the result is null if
// that child has no particle system.
engine::ParticleSystem* ChildEffect(engine::Transform* parent, std::string_view name) {
    for (engine::Transform* child : parent->children())
        if (child->gameObject()->name() == name)
            return child->gameObject()->GetComponent<engine::ParticleSystem>();
    return nullptr;
}

}  // namespace

void Victim::Reflect(engine::TypeBuilder<Victim>& t) {
    constexpr auto kShown = engine::FieldFlags::Shown;
    t.Field("ID", &Victim::ID, kShown);
    t.Field("meshRenderer", &Victim::meshRenderer);
    t.Field("triggerCollider", &Victim::triggerCollider);
    t.Field("playerLoseEvent", &Victim::playerLoseEvent);
    t.Field("onEnemyKilled", &Victim::onEnemyKilled);
    t.Field("isZabboCharacter", &Victim::isZabboCharacter);
    t.Field("bodyMeshesGO", &Victim::bodyMeshesGO);
    t.Field("deadMeshesGO", &Victim::deadMeshesGO);
    t.Field("isDead", &Victim::isDead, kShown);
    t.Field("gameIsOver", &Victim::gameIsOver, kShown);
    t.Field("level", &Victim::level, kShown);
    t.Method("Slice", &Victim::Slice);
    t.Method("Kill", &Victim::Kill);
    t.Method("OnGameOver", &Victim::OnGameOver);
    t.Method("GetID", &Victim::GetID);
    t.Method("IsZabboCharacter", &Victim::IsZabboCharacter);
}

void Victim::Awake() {
    if (!isZabboCharacter) knifeSliceableAsync = GetComponent<engine::KnifeSliceableAsync>();
    victimBehaviour = GetComponent<VictimBehaviour>();
    if (!victimBehaviour) {
        engine::Log::Warning("Victim '{}': no VictimBehaviour; it is given a DoTasksBehaviour",
                             gameObject()->path());
        victimBehaviour = gameObject()->AddComponent<DoTasksBehaviour>();
    }
    fieldOfView = GetComponentInChildren<FieldOfView>(true);
    animator = GetComponent<engine::Animator>();
    alertExclamation = ChildEffect(transform(), "AlertExclamation");
    alertWTF = ChildEffect(transform(), "AlertWTF");
}

Level* Victim::GetLevel() const {
    return level.get();
}

void Victim::Init(int id, Level* lvl) {
    // Level and ID are set before sight and behaviour start, so both are in place for whatever
    // those ask of the victim.
    level = lvl;
    ID = id;
    // What the content forgot is said once, now, rather than when it is first needed.
    if (!GetComponent<engine::NavMeshAgent>())
        ReportMissing(kAgent, "no NavMeshAgent; it cannot walk");
    if (!animator) ReportMissing(kAnimator, "no Animator; it is not animated");
    if (FieldOfView* fov = fieldOfView.get()) {
        fov->Init();
        // Every other crew member of the level can be found dead: finding one mid-level then
        // adds no storage.
        if (lvl) fov->bodiesIDAlreadyDiscovered.reserve(size_t(std::max(0, lvl->victimCount())));
    } else
        ReportMissing(kFieldOfView, "no FieldOfView at or below it; it sees nothing");
    if (VictimBehaviour* b = victimBehaviour.get()) b->InitBehaviour();
    if (engine::Renderer* r = meshRenderer.get())
        KillPanel::Instance()->SetColor(ID, r->material()->GetColor("_Color"));
    else
        ReportMissing(kRenderer, "no meshRenderer set; its kill-panel icon keeps its colour");
}

void Victim::Slice() {
    // The reference is cleared as well, so a second Slice finds no trigger to destroy.
    if (engine::Collider* trigger = triggerCollider.get()) engine::Destroy(trigger);
    triggerCollider = nullptr;
    if (isZabboCharacter) {
        // The argument is used only for a piece; a victim with its own number goes to KillVictim
        // and ignores the -1.
        Kill(-1);
        return;
    }
    if (engine::KnifeSliceableAsync* knife = knifeSliceableAsync.get()) {
        // Nothing is marked dead on this path: isDead changes only when Kill is called.
        knife->Slice();
        return;
    }
    // Without the slicing kit the victim still dies, uncut, so the level can be finished.
    ReportMissing(kKnife, "no KnifeSliceableAsync; it dies without being cut");
    Kill(ID);
}

void Victim::Kill(int parentID) {
    if (isDead) return;
    // Set before anything else, so a Kill or OnGameOver set off by the steps below returns at
    // once.
    isDead = true;
    // Must come before TellNeighbours, which searches the living layer: the dead victim's own
    // object is then no longer among the hits.
    gameObject()->SetLayer(kDeadLayer);
    if (FieldOfView* fov = fieldOfView.get()) fov->DestroyView();
    SetNavigationEnabled(false);
    if (VictimBehaviour* b = victimBehaviour.get()) b->StopBehaviour();
    // Tested before KillPiece replaces the -1, which is the only thing here that tells a piece
    // from a victim.
    if (ID == -1)
        KillPiece(parentID);
    else
        KillVictim();
}

void Victim::KillPiece(int parentID) {
    if (VictimBehaviour* b = victimBehaviour.get()) b->SetEnabled(false);
    // The piece's own convex trigger, shaped like its first mesh collider. Without one there is no
    // shape to give it (a mesh collider without a mesh is inert); the piece's ragdoll colliders
    // still show it to the fields of view.
    const engine::MeshCollider* first = GetComponent<engine::MeshCollider>();
    // Looked up before the new collider is added, so the shape comes from the piece's existing
    // one. The mesh is assigned last, when the collider is already convex and a trigger.
    if (engine::Mesh* shared = first ? first->sharedMesh.get() : nullptr) {
        auto* body = gameObject()->AddComponent<engine::MeshCollider>();
        body->convex = true;
        body->isTrigger = true;
        body->sharedMesh = shared;
    }
    // A piece of victim 3 ends with ID 3, so fields of view count it and its parent as one body.
    ID = parentID;
}

void Victim::KillVictim() {
    // Written before the event is raised, so anything its listeners log comes after the kill.
    engine::EventLog::Write("kill", {{"victim", ID}});
    if (ScriptableEvent* e = onEnemyKilled.get()) e->Invoke();
    KillPanel::Instance()->Kill(ID);
    if (isZabboCharacter) SwapZabboBody();
    ShowSwordHit();
    TellNeighbours();
}

void Victim::SwapZabboBody() {
    // Physics moves the body from here on, while its collider, now a trigger, no longer blocks
    // others.
    if (engine::Rigidbody* rb = GetComponent<engine::Rigidbody>()) rb->isKinematic = false;
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->isTrigger = true;
    for (const auto& part : bodyMeshesGO)
        if (engine::GameObject* go = part.get()) go->SetActive(false);
    for (const auto& part : deadMeshesGO)
        if (engine::GameObject* go = part.get()) go->SetActive(true);
}

void Victim::ShowSwordHit() {
    // The effect is optional: with no pool, or no object to be had from it, the death goes on
    // without it.
    if (!Pool::Instance) return;
    engine::GameObject* hit = Pool::Instance->GetPooledObject("SwordHit");
    if (!hit) return;
    // Placed before it is activated, so it never shows at the spot of its last use.
    hit->transform()->SetPosition(transform()->position() +
                                  engine::Vector3::up() * kSwordHitHeight);
    hit->SetActive(true);
}

void Victim::TellNeighbours() {
    // A sweep of length 0 reports exactly the colliders the sphere overlaps; walls do not matter.
    std::array<engine::RaycastHit, kMaxHeard> hits;
    const int count = engine::Physics::SphereCastNonAlloc(
        transform()->position(), kHearingRadius, transform()->forward(), hits, 0.0f, kLivingMask);
    // Victims already written to the log for this death. It cannot overflow, since each hit adds
    // at most one entry.
    std::array<const Victim*, kMaxHeard> logged{};
    size_t loggedCount = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = hits[size_t(i)].gameObject();
        Victim* other = go ? go->GetComponent<Victim>() : nullptr;
        if (!other) {
            if (go && !(reported_ & kNotVictim)) {
                reported_ |= kNotVictim;
                engine::Log::Warning(
                    "Victim '{}': '{}' is on the victims' layer but has no Victim; "
                    "it does not hear deaths",
                    gameObject()->path(), go->path());
            }
            continue;
        }
        // A victim with several colliders gives several hits. Hits A, A, B write two log entries,
        // but the call below runs for each hit, three times.
        if (std::find(logged.begin(), logged.begin() + loggedCount, other) ==
            logged.begin() + loggedCount) {
            logged[loggedCount++] = other;
            engine::EventLog::Write("heard_death", {{"victim", other->GetID()}, {"dead", ID}});
        }
        other->OnHearingSomeoneDying(transform());
    }
}

void Victim::DetectPlayer(engine::Transform* playerTransform) {
    if (gameIsOver) return;
    // Stopped before the turn towards the player, so the behaviour does not go on steering the
    // victim.
    if (VictimBehaviour* b = victimBehaviour.get()) b->StopBehaviour();
    engine::EventLog::Write("player_detected", {{"victim", ID}});
    if (ScriptableEvent* e = playerLoseEvent.get()) e->Invoke();
    if (playerTransform) {
        const engine::Vector3 p = playerTransform->position();
        // The player's height is replaced by the victim's own, so it turns without tilting: from
        // height 0, a player at (4, 2, 1) is looked at as (4, 0, 1).
        transform()->LookAt(engine::Vector3(p.x, transform()->position().y, p.z));
    }
    if (engine::ParticleSystem* fx = alertExclamation.get())
        fx->Play();
    else
        ReportMissing(kAlerts, "no \"AlertExclamation\" / \"AlertWTF\" child effect");
    if (engine::Animator* a = animator.get())
        a->SetTrigger(kImposterFound);
    else
        ReportMissing(kAnimator, "no Animator; it is not animated");
}

void Victim::DetectBody(engine::Transform* bodyTarget) {
    if (engine::ParticleSystem* fx = alertWTF.get())
        fx->Play();
    else
        ReportMissing(kAlerts, "no \"AlertExclamation\" / \"AlertWTF\" child effect");
    // The effect above plays in any case; what the victim does about the body is left to its
    // behaviour.
    if (VictimBehaviour* b = victimBehaviour.get()) b->DetectBody(bodyTarget);
}

void Victim::OnHearingSomeoneDying(engine::Transform* deadTransform) {
    if (VictimBehaviour* b = victimBehaviour.get()) b->OnHearingSomeoneDying(deadTransform);
}

void Victim::OnGameOver() {
    // Kill has already stopped the behaviour and the navigation of a dead victim.
    if (isDead) return;
    gameIsOver = true;
    if (VictimBehaviour* b = victimBehaviour.get()) b->StopBehaviour();
    SetNavigationEnabled(false);
}

void Victim::SetNavigationEnabled(bool on) {
    if (engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>())
        agent->SetEnabled(on);
    else
        ReportMissing(kAgent, "no NavMeshAgent; it cannot walk");
}

void Victim::ReportMissing(unsigned bit, const char* what) {
    // Only the bit is compared, not the text: both alert effects share kAlerts, so lacking the two
    // gives one message.
    if (reported_ & bit) return;
    reported_ |= bit;
    engine::Log::Error("Victim '{}': {}", gameObject()->path(), what);
}
