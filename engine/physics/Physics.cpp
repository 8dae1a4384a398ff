/*
 * Forwards the static query and settings calls to the current PhysicsWorld, turning each signature
 * into the world's more general one. The world's multi-hit queries take two outputs, a fixed span
 * and a growable vector: the vector forms here pass an empty span and a local vector, the NonAlloc
 * forms pass the caller's buffer and null. No state is kept here, so settings such as gravity live
 * and die with the world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Takes the world that has announced itself, which avoids a look-up through the engine. Before one
// exists, the first call of any kind creates it through the engine, so even reading gravity() can
// bring the physics into being.
PhysicsWorld& World() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) return *world;
    return Engine::Current().GetOrAddSystem<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // The world clears the vector before filling it and leaves it empty for bad input, so the
    // caller needs no separate check.
    World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, {}, &hits);
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    return World().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers, results,
                              nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    World().OverlapSphere(center, radius, layerMask, triggers, {}, &found);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return World().OverlapSphere(center, radius, layerMask, triggers, results, nullptr);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // A buffer of one entry is enough, because only the question whether the count is above 0
    // matters. The world still collects every overlap before it copies one out.
    Collider* one[1];
    return World().OverlapSphere(center, radius, layerMask, triggers, one, nullptr) > 0;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, true, {},
                          &hits);
    return hits;
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    return World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, true,
                                 results, nullptr);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    RaycastHit one[1];
    // The `false` leaves out colliders overlapped at the start, so the single entry is the nearest
    // one met by the sweep itself. `hit` is written only on success; on a miss the caller's value
    // stays as it was.
    if (World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, false,
                              one, nullptr) == 0)
        return false;
    hit = one[0];
    return true;
}

Vector3 Physics::gravity() {
    return World().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    World().queriesHitTriggers = hit;
}
void Physics::SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace engine
