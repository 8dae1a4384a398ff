/*
 * Forwards raising and subscribing to EventProvider<> and keeps no handlers in the asset. The key
 * is asked for on each call, so adding and removing a handler use the same key only while the
 * asset's name is unchanged.
 */
#include "databank/assets/ScriptableEvent.h"

namespace OrvoGames::Internal::DataBank {

void ScriptableEvent<void>::Invoke() const {
    EventProvider<>::Invoke(EventKey());
}

void ScriptableEvent<void>::AddOnInvoked(const Handler<>& handler) const {
    EventProvider<>::RegisterEvent(EventKey(), handler);
}

void ScriptableEvent<void>::RemoveOnInvoked(const Handler<>& handler) const {
    EventProvider<>::UnregisterEvent(EventKey(), handler);
}

void ScriptableEvent<void>::ExpectOnInvoked() const {
    EventProvider<>::ExpectHandler(EventKey());
}

void ScriptableEvent<void>::Reflect(engine::TypeBuilder<Self>& t) {
    t.Method("Invoke", &Self::Invoke);
}

}  // namespace OrvoGames::Internal::DataBank
