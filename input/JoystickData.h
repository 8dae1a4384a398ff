#pragma once
// JoystickData: the data asset holding the joystick's record under its name. Its designer value
// gives the start record, and with it the ring radius and axis orientation that no code changes.

#include "databank/assets/ScriptableData.h"
#include "input/JoystickInput.h"

namespace OrvoGames::Internal::VirtualInput {

class JoystickData : public DataBank::ScriptableData<JoystickInput> {
    ENGINE_TYPE(JoystickData, DataBank::ScriptableData<JoystickInput>)
};

}  // namespace OrvoGames::Internal::VirtualInput
