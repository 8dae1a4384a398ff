/*
 * Makes the joystick's types available by name through the engine's type registry. The modules
 * they depend on are registered first, then the types go into the "OrvoGames.Internal" module,
 * each under its full C++ name.
 */
#include "input/VirtualInputModule.h"

#include "databank/DataBankModule.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "input/GestureDetectionBase.h"
#include "input/JoystickData.h"
#include "input/JoystickGestureDetection.h"
#include "input/JoystickInputDataAccessor.h"
#include "input/SingleAxisGestureDetection.h"
#include "input/TwoAxisGestureDetection.h"
#include "input/UIJoystick.h"

namespace OrvoGames::Internal::VirtualInput {

void RegisterVirtualInputModule() {
    // The package's components live on UI objects; content that uses them needs the UI types.
    DataBank::RegisterDataBankModule();
    engine::RegisterRenderModule();
    engine::RegisterUiModule();
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("OrvoGames.Internal");
    // The two literals join into one name, template argument included. It has to be spelled out in
    // full, with no space at the join.
    m.Add<DataBank::ScriptableData<JoystickInput>>(
        "OrvoGames::Internal::DataBank::ScriptableData<OrvoGames::Internal::VirtualInput::"
        "JoystickInput>");
    m.Add<JoystickData>("OrvoGames::Internal::VirtualInput::JoystickData");
    m.Add<JoystickInputDataAccessor>(
        "OrvoGames::Internal::VirtualInput::JoystickInputDataAccessor");
    // Base classes go in ahead of the classes derived from them: JoystickGestureDetection comes
    // before the two-axis and single-axis sticks, which both name it as their base. Keep that
    // order when adding another gesture type.
    m.Add<GestureDetectionBase>("OrvoGames::Internal::VirtualInput::GestureDetectionBase");
    m.Add<JoystickGestureDetection>("OrvoGames::Internal::VirtualInput::JoystickGestureDetection");
    m.Add<TwoAxisGestureDetection>("OrvoGames::Internal::VirtualInput::TwoAxisGestureDetection");
    m.Add<SingleAxisGestureDetection>(
        "OrvoGames::Internal::VirtualInput::SingleAxisGestureDetection");
    m.Add<UIJoystick>("OrvoGames::Internal::VirtualInput::UIJoystick");
}

}  // namespace OrvoGames::Internal::VirtualInput
