#pragma once
// EventAccessor: the name of a plain data-bank event, as a listener's field holds it
// ({"eventKey": "OnPlayerWin"} in a content file).

#include <string>

#include "engine/reflect/TypeOf.h"

namespace OrvoGames::Internal::DataBank {

struct EventAccessor {
    ENGINE_STRUCT(EventAccessor)

    std::string eventKey;

    static void Reflect(engine::TypeBuilder<EventAccessor>& t) {
        t.Field("eventKey", &EventAccessor::eventKey);
    }
};

}  // namespace OrvoGames::Internal::DataBank
