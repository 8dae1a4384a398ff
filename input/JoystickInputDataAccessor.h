#pragma once
// JoystickInputDataAccessor: reads and writes the joystick record stored under one data-bank key,
// for code that knows the key's name rather than holding the JoystickData asset.
//
//     JoystickInputDataAccessor stick("JoystickData");
//     JoystickInput record;
//     if (stick.TryGetValue(record)) Walk(record.joystick);

#include <string>

#include "databank/core/Handler.h"
#include "engine/reflect/TypeBuilder.h"
#include "input/JoystickInput.h"

namespace OrvoGames::Internal::VirtualInput {

struct JoystickInputDataAccessor {
    ENGINE_STRUCT(JoystickInputDataAccessor)

    JoystickInputDataAccessor() = default;
    explicit JoystickInputDataAccessor(std::string key) : key(std::move(key)) {}

    /// The data-bank key (a JoystickData asset's name, unless the asset is its own key).
    std::string key;

    /// The stored record; throws std::out_of_range when the key holds none.
    JoystickInput Value() const;
    /// True and the record when the key holds one; false and the all-zero record otherwise.
    bool TryGetValue(JoystickInput& value) const;
    /// Writes the record (subscribers are told when it changes).
    void SetValue(const JoystickInput& value) const;

    void AddOnValueChange(const DataBank::Handler<JoystickInput>& handler) const;
    void RemoveOnValueChange(const DataBank::Handler<JoystickInput>& handler) const;

    static void Reflect(engine::TypeBuilder<JoystickInputDataAccessor>& t) {
        t.Field("key", &JoystickInputDataAccessor::key);
    }
};

}  // namespace OrvoGames::Internal::VirtualInput
