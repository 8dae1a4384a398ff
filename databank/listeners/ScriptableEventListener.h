#pragma once
// ScriptableEventListener: forwards an event asset to a handler list made in a content file — how
// the reactions to winning and losing are wired in a scene.
//
//     {"type": "ScriptableEventListener", "fields": {
//         "m_event": {"asset": "resources/events/OnPlayerWin.asset.json"},
//         "OnInvoked": [{"target": {"ref": "gameManager"}, "method": "OnLevelWin"}]}}
//
// Subscribed to m_event while enabled (unsubscribed when disabled and when destroyed); each raise
// runs OnInvoked, provided m_event is still set. Enabled without an event asset, it logs a warning
// naming its object and listens to nothing.

#include "databank/assets/ScriptableEvent.h"
#include "databank/core/DataKey.h"
#include "engine/core/Component.h"
#include "engine/reflect/HandlerList.h"

namespace OrvoGames::Internal::DataBank {

class ScriptableEventListener : public engine::Component {
    ENGINE_TYPE(ScriptableEventListener, engine::Component)
public:
    engine::Ref<ScriptableEvent<>> m_event;
    engine::HandlerList OnInvoked;

    static void Reflect(engine::TypeBuilder<ScriptableEventListener>& t);

protected:
    /// A copy made ahead subscribes when placed: the event's handler set keeps room for it.
    void SetAsideStorage() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Raised();
    void Unsubscribe();

    // What was subscribed to, so that unsubscribing finds it even if m_event has changed since.
    DataKey subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace OrvoGames::Internal::DataBank
