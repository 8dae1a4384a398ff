#pragma once
// ZoomSliderData: the console's value record for a spring-back slider. An item of this type gets a
// slider that returns to 0 whenever it is let go, so the value is a rate that lasts while held.

#include "engine/reflect/TypeOf.h"

namespace OrvoGames::OrvoConsole::Core {

struct ZoomSliderData {
    ENGINE_STRUCT(ZoomSliderData)
    float value = 0;

    friend bool operator==(const ZoomSliderData& a, const ZoomSliderData& b) {
        return a.value == b.value;
    }
    static void Reflect(engine::TypeBuilder<ZoomSliderData>& t) {
        t.Field("value", &ZoomSliderData::value);
    }
};

}  // namespace OrvoGames::OrvoConsole::Core
