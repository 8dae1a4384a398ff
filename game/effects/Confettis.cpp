/*
 * Moves the object to the player's ground position first, then starts the effects.
 */
#include "game/effects/Confettis.h"

#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"

void Confettis::Reflect(engine::TypeBuilder<Confettis>& t) {
    t.Field("confettis", &Confettis::confettis);
    t.Method("OnWinning", &Confettis::OnWinning);
}

void Confettis::OnWinning() {
    if (PlayerController* player = PlayerController::Instance.get()) {
        const engine::Vector3 p = player->transform()->position();
        transform()->SetPosition(engine::Vector3(p.x, 0.0f, p.z));
    }
    // Empty references are skipped and the rest still play, even when no player was found to move
    // to.
    for (const auto& effect : confettis)
        if (engine::ParticleSystem* e = effect.get()) e->Play();
}
