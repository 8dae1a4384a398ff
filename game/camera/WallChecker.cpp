/*
 * Fades whatever wall the ray from this object toward the player meets, and restores it later. A
 * coroutine begun in Start drives the work: it waits, prepares the materials once, then runs one
 * check per interval. The faded renderer is remembered between checks, and it has to be restored
 * before another takes its place, or the earlier wall would stay faded.
 */
#include "game/camera/WallChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "game/player/PlayerController.h"

namespace {

// Reads the colour first and changes its alpha alone, so the wall keeps its red, green and blue.
void SetAlpha(engine::MeshRenderer& renderer, float alpha) {
    // material() is the renderer's own instance: walls sharing the asset keep their colour.
    engine::Material* material = renderer.material();
    engine::Color c = material->color();
    c.a = alpha;
    material->SetColorMain(c);
}

}  // namespace

void WallChecker::Reflect(engine::TypeBuilder<WallChecker>& t) {
    t.Field("playerTransform", &WallChecker::playerTransform, engine::FieldFlags::Public);
    t.Field("lastCheckObjectRenderer", &WallChecker::lastCheckObjectRenderer,
            engine::FieldFlags::Public);
}

void WallChecker::Start() {
    Player();
    StartCoroutine(CheckWallsForever());
}

// Searches the scene only while the reference is empty; the result may still be null, in which
// case CheckWall skips that check.
engine::Transform* WallChecker::Player() {
    if (!playerTransform) {
        if (auto* player = engine::FindObjectOfType<PlayerController>())
            playerTransform = player->transform();
    }
    return playerTransform.get();
}

engine::Routine WallChecker::CheckWallsForever() {
    for (bool first = true;; first = false) {
        co_await engine::WaitForSeconds(kCheckInterval);
        // By the first check the level stands (it is made at the scene's start too).
        if (first) PrepareWalls();
        CheckWall();
    }
}

void WallChecker::PrepareWalls() {
    // Applies the same trigger and layer filter as the ray in CheckWall. Layer 0 gives 1 & 1 = 1
    // and is kept; layer 3 gives 8 & 1 = 0 and is skipped.
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
        if (collider->isTrigger || (kWallMask & (1 << collider->gameObject()->layer())) == 0)
            continue;
        if (auto* renderer = collider->GetComponentInChildren<engine::MeshRenderer>())
            renderer->PrepareMaterial();
    }
}

void WallChecker::CheckWall() {
    engine::Transform* player = Player();
    if (!player) return;
    const engine::Vector3 origin = transform()->position();
    engine::RaycastHit hit;
    const bool hitWall =
        engine::Physics::Raycast(origin, player->position() - origin, hit, kRayLength, kWallMask,
                                 engine::QueryTriggerInteraction::Ignore);
    engine::MeshRenderer* renderer = nullptr;
    if (hitWall) {
        if (engine::Collider* collider = hit.collider.get())
            renderer = collider->GetComponentInChildren<engine::MeshRenderer>();
    }
    if (!renderer) {
        // Nothing in the way (or nothing that can fade): the player is visible.
        if (lastCheckObjectRenderer.wasAssigned()) ClearLastObject();
        return;
    }
    // When the same wall is hit again nothing is restored, so it does not flash opaque between
    // checks.
    if (lastCheckObjectRenderer.wasAssigned() && lastCheckObjectRenderer.get() != renderer)
        ClearLastObject();
    lastCheckObjectRenderer = renderer;
    SetAlpha(*renderer, kFadedAlpha);
}

void WallChecker::ClearLastObject() {
    // An assigned reference can still yield null here; then there is no alpha to restore and just
    // the reference is dropped.
    if (engine::MeshRenderer* renderer = lastCheckObjectRenderer.get()) SetAlpha(*renderer, 1.0f);
    lastCheckObjectRenderer.reset();
}
