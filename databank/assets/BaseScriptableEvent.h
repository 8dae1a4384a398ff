#pragma once
// BaseScriptableEvent: the root of the event assets. An event asset always raises and subscribes
// under its name, whatever UseNameAsKey says: an event is found by name, by the facade as much as
// by listeners, so an event asset named OnPlayerWin and the facade's OnPlayerWin are one event.

#include "databank/assets/ReferenceBase.h"

namespace OrvoGames::Internal::DataBank {

class BaseScriptableEvent : public ReferenceBase {
    ENGINE_TYPE(BaseScriptableEvent, ReferenceBase)
public:
    BaseScriptableEvent() { UseNameAsKey = true; }

    /// The key the event is raised under: the asset's name.
    const DataKey& EventKey() const { return NameKey(); }
};

}  // namespace OrvoGames::Internal::DataBank
