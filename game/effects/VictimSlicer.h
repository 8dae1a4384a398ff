#pragma once
// VictimSlicer: the game's side of the slicing kit on a crew member. It gates cut requests (from
// the knife, Victim::Slice), hands the kit the ragdoll to split along with the body, and once the
// kit has made the two pieces it turns them into ragdolls, puts blood on every cut face, pushes
// the copy away from the player and tells both pieces' Victims that they are dead (copy first).
//
// Request gate: a request without id (0) waits delayBetweenSlices after the last accepted one (the
// first always passes); a request with an id is accepted once per id; a piece carrying the kit's
// deferred-action runner is never cut again; with _maxSliceCount at 0 the kit is given nothing.
// Only the first cut of a victim makes ragdolls; later cuts of a piece add blood and split it.
//
// The pieces' root objects get a rigid body each, but after the conversion a root has no solid
// collider of its own (the bones carry the ragdoll's): such a root body is made kinematic, so it
// stays where the victim stood instead of falling through the floor forever. The push away from
// the player goes to the copy's dynamic bodies (its ragdoll, or its root when that is the one with
// a shape) as a change of velocity: each gets PushImpulse and the turn PushTorque (rad/s), so the
// piece flies the same whatever the number and mass of its bones.
//
// A cut that makes no pieces (the plane missed the body, or the counter was 0) would leave a
// living victim without its kill trigger, and the level could never be won: such a victim dies
// whole instead (as a Zabbo-style victim does, without the body swap), with a warning.
//
// Events log: "victim_cut" {victim, piece, outlines} right before the two kills, and
// "victim_died_whole" {victim} for a victim that dies uncut.
//
// Blood: one instance of _bloodPrefub per cut outline, at the outline's centre, its
// _prefubDirection turned onto the outline's normal; on a skinned body it goes under the bone the
// outline is weighted to most (the lowest bone on ties), so it follows that bone as a ragdoll.
// A living victim's slicer makes its blood copies ahead, when it starts (eight per body mesh: a
// plane through the trunk and both arms leaves three or four rims on each side), kept out of the
// scene until a cut places them; a cut with more rims copies the rest then. It makes the copy that
// becomes the cut's second piece ahead as well (SliceableAsync::MakePieceAhead).

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/slicing/ISliceable.h"
#include "engine/slicing/SliceableAsync.h"

namespace engine {
class RagdollCharacterHandling;
class GameObject;
class Collider;
class Renderer;
class Rigidbody;
struct SliceOutline;
}  // namespace engine

class Victim;

class VictimSlicer : public engine::SliceableAsync,
                     public engine::ISliceableWithId,
                     public engine::IDeadFlag {
    ENGINE_TYPE(VictimSlicer, engine::SliceableAsync)
public:
    int _sliceId = 0;
    float _lastSliceTime = std::numeric_limits<float>::lowest();
    int _maxSliceCount = 3;
    engine::Ref<engine::Prefab> _bloodPrefub;
    engine::Vector3 _prefubDirection;
    bool _convertToRagdoll = true;
    bool _alignPrefSize = false;
    engine::Ref<Victim> victim;
    float delayBetweenSlices = 1;

    /// The request gate, then the kit's cut.
    void Slice(const engine::Plane& plane, int sliceId, engine::SliceCallback callBack) override;
    bool IsDead() const override { return isDead_; }

    /// The bone an outline is weighted to most: its four weights per vertex summed per bone; the
    /// lowest index wins ties; 0 when every sum is 0.
    static int HeaviestBone(const engine::SliceOutline& outline, int boneCount);
    /// The push given to the copy (a change of velocity): 2.5 times the horizontal part of the
    /// direction from the player to the victim, plus 1 up; the turn (a change of angular velocity)
    /// is 15 times that direction's horizontal part. A player on the victim's spot gives no
    /// direction: a push straight up and no turn.
    static engine::Vector3 PushImpulse(const engine::Vector3& own, const engine::Vector3& player);
    static engine::Vector3 PushTorque(const engine::Vector3& own, const engine::Vector3& player);
    static engine::Vector3 AVG(const std::vector<engine::Vector3>& vertices);

    static void Reflect(engine::TypeBuilder<VictimSlicer>& t);

protected:
    void Start() override;
    void OnDestroy() override;
    std::optional<engine::SliceRequestData> PrepareData(const engine::Plane& plane) override;
    void OnSliceFinishedWorkerThread(bool sliced, const engine::SliceRequestData& addData) override;
    void OnSliceFinished(const engine::SliceResult& result) override;

private:
    void ConvertToRagdoll(engine::GameObject& negative, engine::GameObject& positive);
    void ConvertToRagdoll(engine::GameObject& go, const engine::Vector3& velocityContinue,
                          const engine::Vector3& angularVelocityContinue, int side);
    void SetVelocity(engine::GameObject& go, const engine::Vector3& velocityContinue,
                     const engine::Vector3& angularVelocityContinue);
    /// `side` 0 or 1: the piece's slot in depenetration_.
    engine::Routine SmoothDepenetration(engine::Ref<engine::GameObject> go, int side);
    void AddBlood(const engine::SliceResult& result);
    void SetBleedingObjects(const engine::SliceOutline& edge, engine::Renderer& renderer);
    void Push(engine::GameObject& positive);
    void PinIfShapeless(engine::GameObject& piece);
    void PushBodies(engine::GameObject& piece, const engine::Vector3& impulse,
                    const engine::Vector3& torque);
    void DieWhole(const char* why);
    Victim* OwnVictim();

    engine::GameObject* TakeBlood(engine::Transform& parent);
    void SetAsideCutComponents();
    void StopWaitingForCut();

    bool isDead_ = false;
    // Counted among the crew members whose cut's components wait as spares (see the .cpp).
    bool waitingCut_ = false;
    static int s_waitingCuts;
    // Blood copies made ahead and not placed yet (see above).
    std::vector<engine::Ref<engine::GameObject>> spareBlood_;
    // The colliders the ragdoll conversion has just removed (they go at the end of the frame).
    std::vector<const engine::Collider*> removedColliders_;
    // The ragdoll handed to the kit with each cut, and the colliders it records, kept between cuts.
    std::shared_ptr<engine::RagdollCharacterHandling> ragdoll_;
    std::vector<engine::Collider*> colliders_;
    // The lists a cut walks over the pieces with, kept between cuts (main thread).
    std::vector<engine::Collider*> pieceColliders_;
    std::vector<engine::Rigidbody*> pieceBodies_;
    // Per piece of the ragdoll conversion (which happens once): its bodies and the depenetration
    // speeds they had, restored a second later; room for every body when the crew member starts.
    std::array<std::vector<std::pair<engine::Ref<engine::Rigidbody>, float>>, 2> depenetration_;
};
