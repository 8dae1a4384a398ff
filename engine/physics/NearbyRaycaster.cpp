/*
 * Answers many short rays from one set of copied collider shapes, so the world is searched once
 * and not for every ray. Gather fills the copies and decides whether they may be used at all; both
 * Raycast forms then go through Cast, which either scans the copies for the nearest hit or hands
 * the ray to Physics::Raycast with the gathered mask and triggers. Gather must therefore come
 * before the rays, and again whenever later movement should be seen.
 */
#include "engine/physics/NearbyRaycaster.h"

#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/math/FiniteNumber.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticColliderTree.h"

namespace engine {

namespace {

// Rays that end on the box's face, within rounding, still count as inside it.
constexpr float kMargin = 1e-3f;

}  // namespace

void NearbyRaycaster::Gather(const Vector3& min, const Vector3& max, int layerMask,
                             QueryTriggerInteraction triggers) {
    // The state is reset before any early return, so a gathering that stops halfway leaves local_
    // false and its rays go to Physics::Raycast.
    layerMask_ = layerMask;
    triggers_ = triggers;
    count_ = 0;
    local_ = false;
    fellBack_ = false;
    if (!FiniteNumber::IsFinite(min) || !FiniteNumber::IsFinite(max)) return;
    min_ = min - Vector3::one() * kMargin;
    max_ = max + Vector3::one() * kMargin;
    PhysicsWorld* current = PhysicsWorld::TryCurrent();
    PhysicsWorld& world = current ? *current : Engine::Current().GetOrAddSystem<PhysicsWorld>();
    bool meshes = false;
    const int found = world.GatherQueryShapes(min_, max_, layerMask, triggers, shapes_, meshes);
    // A partial set could miss the nearest collider, so 33 shapes are treated like a mesh: nothing
    // is kept and count_ stays 0.
    if (meshes || found > int(kCapacity)) return;
    count_ = size_t(found);
    local_ = true;
}

bool NearbyRaycaster::SameAs(const NearbyRaycaster& other) const {
    // Compares bytes, not values: 0.0 and -0.0 count as different, which can only cause a needless
    // redo.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (local_ != other.local_ || count_ != other.count_ || layerMask_ != other.layerMask_ ||
        triggers_ != other.triggers_ || !same(min_, other.min_) || !same(max_, other.max_))
        return false;
    // Shapes are compared index by index, so the same colliders gathered in another order do not
    // match.
    for (size_t i = 0; i < count_; ++i) {
        const QueryShape& a = shapes_[i];
        const QueryShape& b = other.shapes_[i];
        if (a.collider != b.collider || a.gameObject != b.gameObject || a.layerBit != b.layerBit ||
            a.type != b.type || !same(a.center, b.center) || !same(a.end, b.end) ||
            !same(a.axisX, b.axisX) || !same(a.axisY, b.axisY) || !same(a.axisZ, b.axisZ) ||
            !same(a.half, b.half) || !same(a.radius, b.radius) || !same(a.boundsMin, b.boundsMin) ||
            !same(a.boundsMax, b.boundsMax))
            return false;
    }
    return true;
}

bool NearbyRaycaster::Inside(const Vector3& p) const {
    return p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y && p.z >= min_.z &&
           p.z <= max_.z;
}

bool NearbyRaycaster::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                              float maxDistance) const {
    return Cast(origin, direction, maxDistance, &hit);
}

bool NearbyRaycaster::Raycast(const Vector3& origin, const Vector3& direction,
                              float maxDistance) const {
    return Cast(origin, direction, maxDistance, nullptr);
}

bool NearbyRaycaster::Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit) const {
    const float len = direction.magnitude();
    // What the world query refuses or cannot be answered here goes to it.
    const bool valid = FiniteNumber::IsFinite(origin) && std::isfinite(len) && len > 1e-12f &&
                       std::isfinite(maxDistance) && maxDistance >= 0;
    // Unit length makes t a world distance: direction (0, 0, 2) with maxDistance 5 ends 5 units
    // away, not 10.
    const Vector3 d = valid ? direction / len : Vector3::zero();
    // The box is convex, so a segment with both ends inside never leaves it. An infinite
    // maxDistance already fails `valid`.
    if (!valid || !local_ || !Inside(origin) || !Inside(origin + d * maxDistance)) {
        RaycastHit ignored;
        fellBack_ = true;
        return Physics::Raycast(origin, direction, hit ? *hit : ignored, maxDistance, layerMask_,
                                triggers_);
    }
    const float org[3] = {origin.x, origin.y, origin.z};
    float inv[3];
    detail::RayInverse(d, inv);
    float best = maxDistance;
    const QueryShape* nearest = nullptr;
    Vector3 normal;
    for (size_t i = 0; i < count_; ++i) {
        const QueryShape& s = shapes_[i];
        // `best` shrinks with each hit: after one at 4, a shape whose bounds start at 6 is skipped
        // without the exact test.
        if (detail::RayEnterBox(&s.boundsMin.x, &s.boundsMax.x, org, inv, best) == Mathf::Infinity)
            continue;
        float t;
        Vector3 n;
        if (RayShape(s, origin, d, best, t, n)) {
            best = t;
            nearest = &s;
            normal = n;
        }
    }
    // A local miss leaves the caller's `hit` untouched.
    if (!nearest) return false;
    if (hit) {
        hit->collider = nearest->collider;
        hit->distance = best;
        hit->point = origin + d * best;
        hit->normal = normal;
    }
    return true;
}

}  // namespace engine
