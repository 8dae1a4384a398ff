/*
 * Places and shows the cage at once, and leaves the delayed shock wave to a coroutine so that the
 * event handler does not wait.
 */
#include "game/effects/Cage.h"

#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"

void Cage::Reflect(engine::TypeBuilder<Cage>& t) {
    t.Field("cageObject", &Cage::cageObject);
    t.Field("shockwaveParticles", &Cage::shockwaveParticles);
    t.Method("OnPlayerLosing", &Cage::OnPlayerLosing);
}

void Cage::OnPlayerLosing() {
    // With no player the object stays put and the drop still runs; a player at (3, 1, 5) gives (3,
    // 0, 5).
    if (PlayerController* player = PlayerController::Instance.get()) {
        const engine::Vector3 p = player->transform()->position();
        transform()->SetPosition(engine::Vector3(p.x, 0.0f, p.z));
    }
    if (engine::GameObject* cage = cageObject.get()) cage->SetActive(true);
    StartCoroutine(PlayShockwave());
}

engine::Routine Cage::PlayShockwave() {
    co_await engine::WaitForSeconds(kShockwaveDelay);
    if (engine::ParticleSystem* wave = shockwaveParticles.get()) wave->Play();
}
