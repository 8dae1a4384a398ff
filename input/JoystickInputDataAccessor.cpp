/*
 * Passes each call straight to the data bank's table for JoystickInput under `key`, keeping no
 * copy of the record, so accessors with equal keys read and write the same one.
 */
#include "input/JoystickInputDataAccessor.h"

#include "databank/core/DataProvider.h"

namespace OrvoGames::Internal::VirtualInput {

using Table = DataBank::DataProvider<JoystickInput>;

JoystickInput JoystickInputDataAccessor::Value() const {
    return Table::GetValue(key);
}

bool JoystickInputDataAccessor::TryGetValue(JoystickInput& value) const {
    return Table::TryGetValue(key, value);
}

void JoystickInputDataAccessor::SetValue(const JoystickInput& value) const {
    Table::SetValue(key, value);
}

void JoystickInputDataAccessor::AddOnValueChange(
    const DataBank::Handler<JoystickInput>& handler) const {
    Table::RegisterOnValueChange(key, handler);
}

// `key` is public and read at each call, so it must be the same here as when the handler was
// added.
void JoystickInputDataAccessor::RemoveOnValueChange(
    const DataBank::Handler<JoystickInput>& handler) const {
    Table::UnregisterOnValueChange(key, handler);
}

}  // namespace OrvoGames::Internal::VirtualInput
