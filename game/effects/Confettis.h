#pragma once
// Confettis: the confetti burst around the player when the level is won. Bound to the win event:
// the component's object moves under the player (at height 0) and every effect plays, in list
// order, in the same frame.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/render/ParticleSystem.h"

class Confettis : public engine::Behaviour {
    ENGINE_TYPE(Confettis, engine::Behaviour)
public:
    // -- Set in the editor --
    std::vector<engine::Ref<engine::ParticleSystem>> confettis;

    /// Bound to the win event: place and play all confetti effects.
    void OnWinning();

    static void Reflect(engine::TypeBuilder<Confettis>& t);
};
