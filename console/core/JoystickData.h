#pragma once
// JoystickData: the console's value record for a two-axis pad. An item of this type gets the
// joystick pad widget (a stick deflection in the unit disc that springs back to the centre). Not
// the virtual joystick's data asset of the same name.

#include "engine/math/Vector2.h"
#include "engine/reflect/TypeOf.h"

namespace OrvoGames::OrvoConsole::Core {

struct JoystickData {
    ENGINE_STRUCT(JoystickData)
    engine::Vector2 value{0, 0};

    friend bool operator==(const JoystickData& a, const JoystickData& b) {
        return a.value.x == b.value.x && a.value.y == b.value.y;
    }
    static void Reflect(engine::TypeBuilder<JoystickData>& t) {
        t.Field("value", &JoystickData::value);
    }
};

}  // namespace OrvoGames::OrvoConsole::Core
