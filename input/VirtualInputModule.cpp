#include "input/VirtualInputModule.h"

#include "databank/DataBankModule.h"
#include "engine/reflect/TypeRegistry.h"
#include "input/JoystickData.h"

namespace OrvoGames::Internal::VirtualInput {

void RegisterVirtualInputModule() {
    DataBank::RegisterDataBankModule();
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("OrvoGames.Internal");
    m.Add<DataBank::ScriptableData<JoystickInput>>(
        "OrvoGames::Internal::DataBank::ScriptableData<OrvoGames::Internal::VirtualInput::"
        "JoystickInput>");
    m.Add<JoystickData>("OrvoGames::Internal::VirtualInput::JoystickData");
}

}  // namespace OrvoGames::Internal::VirtualInput
