#pragma once
// EventListener: forwards a plain data-bank event, named by text, to a handler list made in a
// content file — ScriptableEventListener without the asset:
//
//     {"type": "EventListener", "fields": {"eventName": {"eventKey": "OnPlayerWin"},
//                                          "OnInvoked": [...]}}
//
// Subscribed to EventProvider<> under eventName.eventKey while enabled (unsubscribed when disabled
// and when destroyed); each raise runs OnInvoked. An empty key logs a warning naming the object.

#include "databank/core/DataKey.h"
#include "databank/listeners/EventAccessor.h"
#include "engine/core/Component.h"
#include "engine/reflect/HandlerList.h"

namespace OrvoGames::Internal::DataBank {

class EventListener : public engine::Component {
    ENGINE_TYPE(EventListener, engine::Component)
public:
    EventAccessor eventName;
    engine::HandlerList OnInvoked;

    static void Reflect(engine::TypeBuilder<EventListener>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Raised();
    void Unsubscribe();

    DataKey subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace OrvoGames::Internal::DataBank
