#pragma once
// Cage: drops on the player when the level is lost. Bound to the lose event: the component's object
// moves under the player (at height 0), the cage model (`cageObject`, inactive at start, with its
// own drop animation) is activated, and 0.6 s later the shock wave plays, as the cage lands.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Ref.h"
#include "engine/render/ParticleSystem.h"

class Cage : public engine::Behaviour {
    ENGINE_TYPE(Cage, engine::Behaviour)
public:
    /// Seconds from the drop to the shock wave.
    static constexpr float kShockwaveDelay = 0.6f;

    // -- Set in the editor --
    /// The cage model that drops; inactive until the loss.
    engine::Ref<engine::GameObject> cageObject;
    /// The shock wave when the cage lands.
    engine::Ref<engine::ParticleSystem> shockwaveParticles;

    /// Bound to the lose event: place and drop the cage, shock wave after 0.6 s.
    void OnPlayerLosing();

    static void Reflect(engine::TypeBuilder<Cage>& t);

private:
    engine::Routine PlayShockwave();
};
