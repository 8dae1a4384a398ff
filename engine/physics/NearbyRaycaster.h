#pragma once
// NearbyRaycaster: many rays cast in one place at one moment (a sight fan drawn on the floor, a
// burst of line-of-sight checks) for the price of one look-up of what stands there. Gather takes
// the box, sphere and capsule colliders of the asked layers whose bounds meet a box, as they stand
// at that moment (copies: what moves, changes layer or goes afterwards does not reach them). Each
// ray that stays inside the box is then tested against those few alone, with the exact tests
// Physics::Raycast uses, and gives the hit Physics::Raycast would give then.
//
// Any ray the copies cannot answer goes to Physics::Raycast instead, so that the answer never
// depends on the shortcut: a ray that leaves the box (an infinite one always does), more colliders
// than kCapacity, or mesh colliders on the asked layers (Bullet answers for those). Of two hits at
// exactly the same distance either collider may be reported, as with Physics::Raycast.
//
// Nothing is allocated: the copies live in the object (a few kilobytes; a local of the function
// that casts the rays is the usual place).
//
// Work that is redone each frame from the same place can be skipped when nothing it meets has
// changed: SameAs tells whether two gatherings hold the same copies (same box, layers, triggers
// and shapes, bit for bit), and answeredAll whether every ray since the gathering was answered
// from them. Rays cast through two such gatherings, both answering all, give the same hits.

#include <array>
#include <cstddef>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryShape.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class NearbyRaycaster {
public:
    /// The colliders one gathering holds; more send every ray to Physics::Raycast.
    static constexpr size_t kCapacity = 32;

    /// Takes what the rays inside [min, max] may meet on layerMask, as it stands now. A box with a
    /// non-finite corner holds nothing and sends every ray to Physics::Raycast.
    void Gather(const Vector3& min, const Vector3& max, int layerMask,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// As Physics::Raycast with the gathered layer mask and triggers.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = Mathf::Infinity) const;
    bool Raycast(const Vector3& origin, const Vector3& direction,
                 float maxDistance = Mathf::Infinity) const;

    /// The colliders gathered (0 when they did not fit).
    size_t size() const { return count_; }
    /// Whether the copies answer rays inside the box (false: every ray goes to Physics::Raycast).
    bool answersLocally() const { return local_; }
    /// Whether every ray since the last Gather was answered from the copies (none went to
    /// Physics::Raycast, whose answer depends on the whole world).
    bool answeredAll() const { return local_ && !fellBack_; }
    /// Whether both hold the same copies of the same box, layers and triggers, bit for bit.
    bool SameAs(const NearbyRaycaster& other) const;

private:
    bool Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
              RaycastHit* hit) const;
    bool Inside(const Vector3& p) const;

    std::array<QueryShape, kCapacity> shapes_;
    size_t count_ = 0;
    bool local_ = false;
    mutable bool fellBack_ = false;
    Vector3 min_, max_;
    int layerMask_ = 0;
    QueryTriggerInteraction triggers_ = QueryTriggerInteraction::UseGlobal;
};

}  // namespace engine
