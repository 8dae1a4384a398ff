#pragma once
// Coin: a coin lying in a level. When the player (tag "Player") bumps into it — a collision, not a
// trigger entry — one coin moves from the level's remaining reward into the coin total, the pick-up
// is recorded (event "coin_picked"), the coin's sound plays and the coin's object is destroyed.
// Anything else bumping into it leaves it in place.
//
// Scene set-up: a non-trigger collider on a dynamic body without gravity (collisions are reported
// only where one side is dynamic; the player's body carries a solid collider besides its trigger);
// `moneyAmount` and `coinsInLevel` are the data assets keyed CoinsAmount and CoinsInLevel.
// `pickSound` (optional) is a source outside the coin's object — it must outlive the coin — that
// plays once per pick-up.

#include "databank/assets/IntScriptableData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"

class Coin : public engine::Behaviour {
    ENGINE_TYPE(Coin, engine::Behaviour)
public:
    using IntScriptableData = OrvoGames::Internal::DataBank::IntScriptableData;

    // -- Set in the editor --
    /// The coin total (CoinsAmount).
    engine::Ref<IntScriptableData> moneyAmount;
    /// The level's remaining reward (CoinsInLevel).
    engine::Ref<IntScriptableData> coinsInLevel;
    /// Played at each pick-up (may be unset).
    engine::Ref<engine::AudioSource> pickSound;

    static void Reflect(engine::TypeBuilder<Coin>& t);

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool picked_ = false;
};
