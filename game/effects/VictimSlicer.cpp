#include "game/effects/VictimSlicer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/SpareComponents.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/slicing/DeferredActionRunner.h"
#include "engine/slicing/RagdollCharacterHandling.h"
#include "game/player/PlayerController.h"
#include "game/victims/Victim.h"

using engine::GameObject;
using engine::Vector3;

void VictimSlicer::Reflect(engine::TypeBuilder<VictimSlicer>& t) {
    t.PrivateField("_sliceId", &VictimSlicer::_sliceId);
    t.PrivateField("_lastSliceTime", &VictimSlicer::_lastSliceTime);
    t.PrivateField("_maxSliceCount", &VictimSlicer::_maxSliceCount);
    t.PrivateField("_bloodPrefub", &VictimSlicer::_bloodPrefub);
    t.PrivateField("_prefubDirection", &VictimSlicer::_prefubDirection);
    t.PrivateField("_convertToRagdoll", &VictimSlicer::_convertToRagdoll);
    t.PrivateField("_alignPrefSize", &VictimSlicer::_alignPrefSize);
    t.Field("victim", &VictimSlicer::victim, engine::FieldFlags::Public);
    t.Field("delayBetweenSlices", &VictimSlicer::delayBetweenSlices);
    t.Property("IsDead", &VictimSlicer::IsDead);
    t.Field("isDead", &VictimSlicer::isDead_, engine::FieldFlags::Shown);
}

void VictimSlicer::Start() {
    victim = GetComponent<Victim>();
    // The pieces of a cut start dead: their copy and blood, if they are ever cut again, are made
    // then.
    if (isDead_ || _maxSliceCount == 0) return;
    // A Zabbo-style victim dies whole (Victim::Slice): it is never cut, so it needs no copy.
    if (!victim || !victim->IsZabboCharacter()) {
        MakePieceAhead();
        SetAsideCutComponents();
    }
    if (!_bloodPrefub) return;
    constexpr size_t kRimsPerSide = 4;
    size_t bodyMeshes = 0;
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        if (CuttableMesh(*r)) ++bodyMeshes;
    spareBlood_.reserve(bodyMeshes * 2 * kRimsPerSide);
    for (size_t i = 0; i < bodyMeshes * 2 * kRimsPerSide; ++i)
        spareBlood_.emplace_back(engine::InstantiateDetached(*_bloodPrefub));
    // The kit's halves, its job and the ragdoll's lists, made ahead as the blood is.
    ragdoll_ = std::make_shared<engine::RagdollCharacterHandling>();
    PrepareCuts();
    // Room for the pieces' lists (each piece is a copy of this tree, less what went elsewhere).
    gameObject()->GetComponentsInChildren<engine::Collider>(pieceColliders_, true);
    gameObject()->GetComponentsInChildren<engine::Rigidbody>(pieceBodies_, true);
    removedColliders_.reserve(2);
    for (auto& saved : depenetration_) saved.reserve(pieceBodies_.size());
    // Blood goes under the bones of both pieces, the copy made ahead's among them: room there for
    // every rim of a cut.
    for (GameObject* tree : {gameObject(), pieceAhead()})
        if (tree)
            for (engine::Transform* t : tree->GetComponentsInChildren<engine::Transform>(true))
                t->ReserveChildren(t->children().size() + bodyMeshes * 2 * kRimsPerSide);
}

// A cut adds a body to each piece (OnSliceFinished, Push) and a trigger to the piece that goes on
// (Victim::KillPiece): spares for every crew member still waiting for its cut, counted anew each
// time, so that those left when a level ends serve the next one.
int VictimSlicer::s_waitingCuts = 0;

void VictimSlicer::SetAsideCutComponents() {
    if (waitingCut_) return;
    waitingCut_ = true;
    ++s_waitingCuts;
    engine::SpareComponents::SetAsideAtLeast<engine::Rigidbody>(2 * size_t(s_waitingCuts));
    engine::SpareComponents::SetAsideAtLeast<engine::MeshCollider>(size_t(s_waitingCuts));
}

void VictimSlicer::StopWaitingForCut() {
    if (!waitingCut_) return;
    waitingCut_ = false;
    --s_waitingCuts;
}

void VictimSlicer::OnDestroy() {
    StopWaitingForCut();
    SliceableAsync::OnDestroy();
    for (const engine::Ref<GameObject>& spare : spareBlood_)
        if (spare && spare->isTemplate()) engine::DestroyImmediate(spare.get());
    spareBlood_.clear();
}

GameObject* VictimSlicer::TakeBlood(engine::Transform& parent) {
    while (!spareBlood_.empty()) {
        engine::Ref<GameObject> spare = spareBlood_.back();
        spareBlood_.pop_back();
        if (!spare) continue;
        engine::PlaceDetached(*spare, &parent);
        return spare.get();
    }
    return engine::Instantiate(*_bloodPrefub->root(), &parent, false);
}

Victim* VictimSlicer::OwnVictim() {
    if (!victim) victim = GetComponent<Victim>();  // a cut may come before the first frame
    return victim.get();
}

void VictimSlicer::Slice(const engine::Plane& plane, int sliceId, engine::SliceCallback callBack) {
    const float now = engine::Time::time();
    if (sliceId == 0 && now < _lastSliceTime + delayBetweenSlices) return;
    if (sliceId != 0 && sliceId == _sliceId) return;
    if (GetComponent<engine::DeferredActionRunner>()) return;
    _lastSliceTime = now;
    _sliceId = sliceId;
    if (!SliceAsync(plane, std::move(callBack)) && !sliceInFlight())
        DieWhole("its slicer refused the cut (no cuts left)");
}

std::optional<engine::SliceRequestData> VictimSlicer::PrepareData(const engine::Plane& plane) {
    if (_maxSliceCount == 0) return std::nullopt;
    // Kept from one cut to the next: the kit carries one cut at a time per object, so the handling
    // is never recorded again while a cut that uses it is in flight.
    gameObject()->GetComponentsInChildren<engine::Collider>(colliders_, true);
    if (!ragdoll_) ragdoll_ = std::make_shared<engine::RagdollCharacterHandling>();
    ragdoll_->Record(*gameObject(), plane, colliders_);
    return engine::SliceRequestData{plane, ragdoll_};
}

void VictimSlicer::OnSliceFinishedWorkerThread(bool, const engine::SliceRequestData&) {
    // Nothing here: every step that touches the scene runs on the main thread.
}

void VictimSlicer::OnSliceFinished(const engine::SliceResult& result) {
    if (!result.sliced) {
        DieWhole("the cut crossed nothing of its body");
        return;
    }
    StopWaitingForCut();
    AddBlood(result);
    GameObject& negative = *result.negative;
    GameObject& positive = *result.positive;
    auto* negativeSlicer = negative.GetComponent<VictimSlicer>();
    auto* positiveSlicer = positive.GetComponent<VictimSlicer>();
    if (_convertToRagdoll && !isDead_) ConvertToRagdoll(negative, positive);
    const int left = _maxSliceCount - 1;
    for (VictimSlicer* s : {this, negativeSlicer, positiveSlicer}) {
        if (!s) continue;
        s->isDead_ = true;
        s->_maxSliceCount = left;
    }
    if (!negative.GetComponent<engine::Rigidbody>()) negative.AddComponent<engine::Rigidbody>();
    Push(positive);
    PinIfShapeless(negative);
    removedColliders_.clear();
    if (auto* a = positive.GetComponent<engine::Animator>()) a->SetEnabled(false);
    if (auto* a = negative.GetComponent<engine::Animator>()) a->Play("DeathLegs", 0, 0);
    Victim* own = OwnVictim();
    const int id = own ? own->GetID() : -1;
    size_t outlines = 0;
    for (const engine::RendererSliceResult& r : result.renderers)
        outlines += r.negativeOutlines.size() + r.positiveOutlines.size();
    // The piece's path is built for the events log alone.
    if (engine::EventLog::isOpen())
        engine::EventLog::Write(
            "victim_cut", {{"victim", id}, {"piece", positive.path()}, {"outlines", outlines}});
    if (auto* v = positive.GetComponent<Victim>()) v->Kill(id);
    if (auto* v = negative.GetComponent<Victim>()) v->Kill(id);
}

void VictimSlicer::DieWhole(const char* why) {
    StopWaitingForCut();
    Victim* own = OwnVictim();
    if (!own || own->isDead) return;
    engine::Log::Warning("\"{}\" dies whole: {}", gameObject()->path(), why);
    engine::EventLog::Write("victim_died_whole", {{"victim", own->GetID()}});
    own->Kill(own->GetID());
}

Vector3 VictimSlicer::PushImpulse(const Vector3& own, const Vector3& player) {
    const Vector3 d = (own - player).normalized();
    return {2.5f * d.x, 1.0f, 2.5f * d.z};
}

Vector3 VictimSlicer::PushTorque(const Vector3& own, const Vector3& player) {
    const Vector3 d = (own - player).normalized();
    return {15.0f * d.x, 0.0f, 15.0f * d.z};
}

void VictimSlicer::Push(GameObject& positive) {
    auto* rb = positive.GetComponent<engine::Rigidbody>();
    if (!rb) rb = positive.AddComponent<engine::Rigidbody>();
    rb->isKinematic = false;
    rb->useGravity = true;
    PinIfShapeless(positive);
    const Vector3 own = transform()->position();
    // Without a player the push has no direction: only its upward part remains.
    const Vector3 player =
        PlayerController::Instance ? PlayerController::Instance->transform()->position() : own;
    PushBodies(positive, PushImpulse(own, player), PushTorque(own, player));
}

// A root body left without a solid collider of its own would fall forever, dragging every object
// below it (and every position in the snapshot) down with it: it stays where the victim stood, and
// the ragdoll's bones, their own bodies, carry the visible piece.
void VictimSlicer::PinIfShapeless(GameObject& piece) {
    auto* rb = piece.GetComponent<engine::Rigidbody>();
    if (!rb || rb->isKinematic) return;
    piece.GetComponentsInChildren<engine::Collider>(pieceColliders_, true);
    for (engine::Collider* c : pieceColliders_) {
        const bool removed = std::find(removedColliders_.begin(), removedColliders_.end(), c) !=
                             removedColliders_.end();
        if (!removed && c->enabled() && !c->isTrigger && c->attachedRigidbody() == rb) return;
    }
    rb->isKinematic = true;
}

void VictimSlicer::PushBodies(GameObject& piece, const Vector3& impulse, const Vector3& torque) {
    // The push is meant for one body of unit mass; given to every moving body as a change of
    // velocity, it moves the piece the same way however many bones it has and whatever they weigh.
    piece.GetComponentsInChildren<engine::Rigidbody>(pieceBodies_, true);
    for (engine::Rigidbody* rb : pieceBodies_) {
        if (rb->isKinematic || !rb->enabled()) continue;
        rb->AddForce(impulse, engine::ForceMode::VelocityChange);
        rb->AddTorque(torque, engine::ForceMode::VelocityChange);
    }
}

void VictimSlicer::ConvertToRagdoll(GameObject& negative, GameObject& positive) {
    Vector3 v, w;
    if (auto* a = GetComponent<engine::Animator>()) {
        v = a->velocity();
        w = a->angularVelocity();
    }
    ConvertToRagdoll(negative, v, w, 0);
    ConvertToRagdoll(positive, v, w, 1);
}

void VictimSlicer::ConvertToRagdoll(GameObject& go, const Vector3& velocityContinue,
                                    const Vector3& angularVelocityContinue, int side) {
    engine::Destroy(go.GetComponent<engine::Animator>());
    engine::Collider* removed = go.GetComponent<engine::Collider>();
    engine::Destroy(removed);
    if (removed) removedColliders_.push_back(removed);
    SetVelocity(go, velocityContinue, angularVelocityContinue);
    StartCoroutine(SmoothDepenetration(&go, side));
    go.GetComponentsInChildren<engine::Collider>(pieceColliders_, true);
    for (engine::Collider* c : pieceColliders_) {
        if (c == removed) continue;
        c->SetEnabled(true);
        c->isTrigger = false;
    }
    go.GetComponentsInChildren<engine::Rigidbody>(pieceBodies_, true);
    for (engine::Rigidbody* rb : pieceBodies_) {
        rb->isKinematic = false;
        rb->useGravity = true;
    }
}

void VictimSlicer::SetVelocity(GameObject& go, const Vector3& velocityContinue,
                               const Vector3& angularVelocityContinue) {
    go.GetComponentsInChildren<engine::Rigidbody>(pieceBodies_, true);
    for (engine::Rigidbody* rb : pieceBodies_) {
        rb->SetVelocity(velocityContinue);
        rb->SetAngularVelocity(angularVelocityContinue);
    }
}

engine::Routine VictimSlicer::SmoothDepenetration(engine::Ref<GameObject> go, int side) {
    auto& saved = depenetration_[size_t(side)];
    saved.clear();
    if (go) {
        go->GetComponentsInChildren<engine::Rigidbody>(pieceBodies_, true);
        for (engine::Rigidbody* rb : pieceBodies_) {
            saved.emplace_back(rb, rb->maxDepenetrationVelocity);
            rb->maxDepenetrationVelocity = 0.1f;
        }
    }
    co_await engine::WaitForSeconds(1);
    for (auto& [rb, speed] : saved)
        if (rb) rb->maxDepenetrationVelocity = speed;
    saved.clear();
}

void VictimSlicer::AddBlood(const engine::SliceResult& result) {
    for (const engine::RendererSliceResult& r : result.renderers) {
        if (r.negative)
            for (const engine::SliceOutline& o : r.negativeOutlines)
                SetBleedingObjects(o, *r.negative);
        if (r.positive)
            for (const engine::SliceOutline& o : r.positiveOutlines)
                SetBleedingObjects(o, *r.positive);
    }
}

int VictimSlicer::HeaviestBone(const engine::SliceOutline& outline, int boneCount) {
    // On the stack for a skeleton of usual size: a cut's blood takes nothing from the heap.
    constexpr int kOnStack = 128;
    float onStack[kOnStack];
    std::vector<float> onHeap;
    boneCount = std::max(boneCount, 0);
    float* weights = onStack;
    if (boneCount > kOnStack) {
        onHeap.resize(size_t(boneCount));
        weights = onHeap.data();
    }
    std::fill(weights, weights + boneCount, 0.0f);
    for (const engine::BoneWeight& bw : outline.boneWeights)
        for (size_t k = 0; k < 4; ++k) {
            const int b = bw.boneIndex[k];
            if (b >= 0 && b < boneCount) weights[b] += bw.weight[k];
        }
    int best = 0;
    for (int b = 1; b < boneCount; ++b)
        if (weights[b] > weights[best]) best = b;
    return best;
}

Vector3 VictimSlicer::AVG(const std::vector<Vector3>& vertices) {
    Vector3 sum;
    for (const Vector3& v : vertices) sum += v;
    return vertices.empty() ? sum : sum / float(vertices.size());
}

void VictimSlicer::SetBleedingObjects(const engine::SliceOutline& edge,
                                      engine::Renderer& renderer) {
    if (!_bloodPrefub) return;
    const Vector3 p = AVG(edge.vertices);
    const Vector3 n = AVG(edge.normals).normalized();
    const engine::Quaternion r = engine::Quaternion::FromToRotation(_prefubDirection, n);
    GameObject* blood = nullptr;
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&renderer)) {
        const engine::Mesh* mesh = skinned->sharedMesh.get();
        const int best = HeaviestBone(edge, int(skinned->bones.size()));
        engine::Transform* bone =
            best < int(skinned->bones.size()) ? skinned->bones[size_t(best)].get() : nullptr;
        if (!mesh || !bone || best >= int(mesh->bindposes().size())) return;
        const Vector3 q = mesh->bindposes()[size_t(best)].MultiplyPoint3x4(p);
        blood = TakeBlood(*bone);
        blood->transform()->SetLocalPositionAndRotation(q, r);
    } else if (dynamic_cast<engine::MeshRenderer*>(&renderer)) {
        blood = TakeBlood(*renderer.transform());
        blood->transform()->SetLocalPositionAndRotation(p, r);
    }
    if (!blood || !_alignPrefSize) return;
    const Vector3 parentScale = blood->transform()->parent()->lossyScale();
    const Vector3 s = blood->transform()->localScale();
    blood->transform()->SetLocalScale(
        {s.x / parentScale.x, s.y / parentScale.y, s.z / parentScale.z});
}
