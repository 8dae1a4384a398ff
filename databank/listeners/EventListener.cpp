/*
 * Enabling registers Raised in the static EventProvider<> table, and each raise then runs
 * OnInvoked. The pair subscribed_ and subscribedKey_ records the registration currently held.
 * Disable and destroy both go through Unsubscribe, so whichever comes second finds the flag
 * cleared and does nothing.
 */
#include "databank/listeners/EventListener.h"

#include "databank/core/EventProvider.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace OrvoGames::Internal::DataBank {

void EventListener::Reflect(engine::TypeBuilder<EventListener>& t) {
    t.Field("eventName", &EventListener::eventName);
    t.Field("OnInvoked", &EventListener::OnInvoked);
}

void EventListener::OnEnable() {
    if (eventName.eventKey.empty()) {
        engine::Log::Warning("EventListener on \"{}\" has no event name (eventName.eventKey)",
                             gameObject()->path());
        return;
    }
    Unsubscribe();
    // Keeps its own copy of the key, because eventName is a public field and removal must use the
    // key that was registered.
    subscribedKey_ = DataKey(eventName.eventKey);
    EventProvider<>::RegisterEvent(subscribedKey_, Handler<>(this, &EventListener::Raised));
    subscribed_ = true;
}

void EventListener::OnDisable() {
    Unsubscribe();
}

void EventListener::OnDestroy() {
    Unsubscribe();
}

void EventListener::Raised() {
    OnInvoked.Invoke();
}

void EventListener::Unsubscribe() {
    if (!subscribed_) return;
    EventProvider<>::UnregisterEvent(subscribedKey_, Handler<>(this, &EventListener::Raised));
    subscribed_ = false;
}

}  // namespace OrvoGames::Internal::DataBank
