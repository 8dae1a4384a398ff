/*
 * Keeps one subscription to an event asset in step with the component being enabled, and passes
 * each raise through Raised to OnInvoked.
 */
#include "databank/listeners/ScriptableEventListener.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace OrvoGames::Internal::DataBank {

void ScriptableEventListener::Reflect(engine::TypeBuilder<ScriptableEventListener>& t) {
    t.Field("m_event", &ScriptableEventListener::m_event);
    t.Field("OnInvoked", &ScriptableEventListener::OnInvoked);
}

void ScriptableEventListener::SetAsideStorage() {
    if (m_event) m_event->ExpectOnInvoked();
}

void ScriptableEventListener::OnEnable() {
    if (!m_event) {
        engine::Log::Warning("ScriptableEventListener on \"{}\" has no event asset (m_event)",
                             gameObject()->path());
        return;
    }
    // Drops an earlier subscription while subscribedKey_ still holds its key, since the next line
    // overwrites it.
    Unsubscribe();
    subscribedKey_ = m_event->EventKey();
    m_event->AddOnInvoked(Handler<>(this, &ScriptableEventListener::Raised));
    subscribed_ = true;
}

void ScriptableEventListener::OnDisable() {
    Unsubscribe();
}

void ScriptableEventListener::OnDestroy() {
    Unsubscribe();
}

void ScriptableEventListener::Raised() {
    if (m_event) OnInvoked.Invoke();
}

void ScriptableEventListener::Unsubscribe() {
    if (!subscribed_) return;
    // The handler is built anew from the same object and method as in OnEnable, because it is
    // matched by equality; subscribed_ makes a second call, such as destroy after disable, do
    // nothing.
    EventProvider<>::UnregisterEvent(subscribedKey_,
                                     Handler<>(this, &ScriptableEventListener::Raised));
    subscribed_ = false;
}

}  // namespace OrvoGames::Internal::DataBank
