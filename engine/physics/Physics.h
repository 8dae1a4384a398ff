#pragma once
// Physics: the scene's physics queries and settings (the PhysicsWorld of the current engine).
//
// Every query takes a layer mask (bit n set: layer n is searched; kAllLayers by default) and a
// QueryTriggerInteraction, and skips disabled colliders and inactive objects. Results come nearest
// first (casts) or in the order colliders joined the physics (overlaps), so runs are repeatable.
//
// Bad input finds nothing: a zero or non-finite direction, a negative radius or distance.
//
// Queries see every placement as of the last fixed step or the first query of the frame, whichever
// is later; SyncTransforms() makes them see moves made since then at once.
//
// The "NonAlloc" forms write into the caller's buffer and return how many entries they wrote (the
// nearest ones first when there are more hits than room); they allocate nothing once the physics is
// warmed up. The forms that return a vector allocate it.

#include <span>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr int kAllLayers = ~0;

    // -- Rays --
    /// True when the ray hits something within maxDistance; `hit` then describes the nearest hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray meets (one hit per collider, where the ray enters it), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(
        const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
        int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // -- Spheres --
    /// Every collider that overlaps the sphere (touching counts).
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(
        const Vector3& center, float radius, std::span<Collider*> results,
        int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// A sphere swept from `origin` along `direction` for maxDistance: every collider it touches,
    /// nearest first. Colliders the sphere overlaps at its start come first, at distance 0; a sweep
    /// of length 0 reports exactly those.
    static std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction,
        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(
        const Vector3& origin, float radius, const Vector3& direction,
        std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
        int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest hit of the sweep, overlaps at the start excluded (as a ray starting inside a
    /// collider does not hit it).
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // -- Settings --
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    /// What QueryTriggerInteraction::UseGlobal means; true by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Brings the physics up to date with every transform now.
    static void SyncTransforms();
};

}  // namespace engine
