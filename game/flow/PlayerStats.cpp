/*
 * Ties integer keys of the data bank to stored PlayerInt values: construction copies each stored
 * value into the bank, then subscribes the PlayerInt to later changes. Destruction undoes the
 * subscriptions.
 */
#include "game/flow/PlayerStats.h"

#include "game/flow/Extensions.h"

using OrvoGames::Internal::Persistence::PlayerInt;

PlayerStats::PlayerStats() {
    try {
        SetBoundPropertyInt(Datakeys::CurrentLevel);
        SetBoundPropertyInt(Datakeys::CoinsAmount);
        SetBoundPropertyInt(Datakeys::UsingVibrations);
    } catch (...) {
        // The destructor will not run: take back what was already registered.
        Unbind();
        throw;
    }
}

PlayerStats::~PlayerStats() {
    Unbind();
}

// Handlers hold raw pointers to the PlayerInts, so they must be removed before `bindings_` frees
// those. Zeroing the count makes a second call do nothing.
void PlayerStats::Unbind() {
    for (size_t i = 0; i < bound_; ++i) {
        Binding& b = bindings_[i];
        Extensions::UnSubscribe<int>(b.key, {b.value.get(), &PlayerInt::Set});
    }
    bound_ = 0;
}

const PlayerInt* PlayerStats::boundInt(Datakeys key) const {
    for (size_t i = 0; i < bound_; ++i)
        if (bindings_[i].key == key) return bindings_[i].value.get();
    return nullptr;
}

void PlayerStats::SetBoundPropertyInt(Datakeys dataInt) {
    const std::string& name = Extensions::Name(dataInt);
    auto p = std::make_unique<PlayerInt>(name, 0);
    // Set notifies only on a change, so passing through -1 makes listeners hear a stored 5 even if
    // the bank already held 5.
    Extensions::Set<int>(dataInt, -1);
    Extensions::Set<int>(dataInt, p->value);
    PlayerInt* target = p.get();
    // Recorded before subscribing, because Subscribe can throw after it has registered the
    // handler, and Unbind must then find it. Moving the unique_ptr leaves `target` valid.
    bindings_[bound_++] = Binding{dataInt, std::move(p)};
    Extensions::Subscribe<int>(dataInt, {target, &PlayerInt::Set});
}
