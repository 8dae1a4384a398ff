#include "game/effects/Coin.h"

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Log.h"

void Coin::Reflect(engine::TypeBuilder<Coin>& t) {
    t.Field("moneyAmount", &Coin::moneyAmount);
    t.Field("coinsInLevel", &Coin::coinsInLevel);
    t.Field("pickSound", &Coin::pickSound);
}

void Coin::OnCollisionEnter(const engine::Collision& collision) {
    // The object lives until the end of the frame: a second contact in the same step (the
    // player's two colliders) must not pay twice.
    if (picked_ || !collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (!moneyAmount || !coinsInLevel) {
        engine::Log::Error("Coin '{}': moneyAmount or coinsInLevel is not set",
                           gameObject()->path());
        return;
    }
    picked_ = true;
    moneyAmount->SetValue(moneyAmount->Value() + 1);
    coinsInLevel->SetValue(coinsInLevel->Value() - 1);
    engine::EventLog::Write(
        "coin_picked", {{"coin", gameObject()->name()}, {"coinsInLevel", coinsInLevel->Value()}});
    if (engine::AudioSource* sound = pickSound.get()) sound->Play();
    engine::Destroy(gameObject());
}
