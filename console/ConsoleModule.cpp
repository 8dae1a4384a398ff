/*
 * Enters the console's types in the reflection registry, so that they can be found by name. One
 * function registers three engine modules, fetches the console's own code module and adds the
 * types to it one by one. What each name exposes is described elsewhere, in Reflect functions such
 * as those of Foldout and OrvoConsole. The order of the last three Add calls matters, because it
 * shows in the debug panel.
 */
#include "console/ConsoleModule.h"

#include "console/Activator.h"
#include "console/Foldout.h"
#include "console/LiveDebugModule.h"
#include "console/LogsModule.h"
#include "console/ModuleLink.h"
#include "console/OrvoConsole.h"
#include "console/OrvoConsoleModule.h"
#include "console/PerformanceModule.h"
#include "console/SafeAreaFitter.h"
#include "console/SystemInfo.h"
#include "console/SystemInfoModule.h"
#include "console/core/DebugAction.h"
#include "console/core/JoystickData.h"
#include "console/core/ZoomSliderData.h"
#include "console/creatives/CreativeCamera.h"
#include "console/creatives/CreativeDefaultDebugs.h"
#include "console/creatives/CreativeObjectPicker.h"
#include "console/layout/ButtonLongPress.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableActionGUI.h"
#include "console/layout/DebuggableBoolGUI.h"
#include "console/layout/DebuggableColorGUI.h"
#include "console/layout/DebuggableFloatGUI.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "console/layout/DebuggableIntGUI.h"
#include "console/layout/DebuggableJoystickGUI.h"
#include "console/layout/DebuggableStringGUI.h"
#include "console/layout/DebuggableVector2GUI.h"
#include "console/layout/DebuggableVector3GUI.h"
#include "console/layout/DebuggableZoomSliderGUI.h"
#include "console/layout/PointerReleaseNotifier.h"
#include "console/layout/ValueSlider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"

namespace OrvoGames::OrvoConsole {

void RegisterConsoleModule() {
    // Fields of the console types refer to engine types such as Button, Toggle and RectTransform,
    // so a caller gets those modules through this one call.
    engine::RegisterRenderModule();
    engine::RegisterUiModule();
    engine::RegisterPhysicsModule();
    // The performance overlay adds to a module of this same name, so a different spelling here
    // would split the package in two.
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("OrvoGames.OrvoConsole");
    // Core::JoystickData stays out: content files name the virtual joystick's data asset type
    // "JoystickData" by its short name, which must remain unique. Value records need no name.
    m.Add<Core::ZoomSliderData>("OrvoGames::OrvoConsole::Core::ZoomSliderData");
    // The type argument and the string are independent: renaming a class leaves its string as it
    // was, and the registered name changes only when the string is edited too.
    m.Add<Core::DebugAction>("OrvoGames::OrvoConsole::Core::DebugAction");
    m.Add<OrvoConsole>("OrvoGames::OrvoConsole::OrvoConsole");
    // The base type that OrvoConsole's list of modules refers to; pages such as LiveDebugModule
    // and LogsModule derive from it.
    m.Add<OrvoConsoleModule>("OrvoGames::OrvoConsole::OrvoConsoleModule");
    m.Add<LiveDebugModule>("OrvoGames::OrvoConsole::LiveDebugModule");
    m.Add<PerformanceModule>("OrvoGames::OrvoConsole::PerformanceModule");
    m.Add<SystemInfoModule>("OrvoGames::OrvoConsole::SystemInfoModule");
    m.Add<LogsModule>("OrvoGames::OrvoConsole::LogsModule");
    // OrvoConsole copies its link prefab once per module and initialises the copy through this
    // type.
    m.Add<ModuleLink>("OrvoGames::OrvoConsole::ModuleLink");
    // The code of Activator and OrvoConsole never refers to each other. The asset joins
    // OnActivated to ToggleConsole, which is why both types need a registered name.
    m.Add<Activator>("OrvoGames::OrvoConsole::Activator");
    m.Add<SafeAreaFitter>("OrvoGames::OrvoConsole::SafeAreaFitter");
    m.Add<Foldout>("OrvoGames::OrvoConsole::Foldout");
    m.Add<SystemInfo>("OrvoGames::OrvoConsole::SystemInfo");
    m.Add<Layout::DebugPanelWindow>("OrvoGames::OrvoConsole::Layout::DebugPanelWindow");
    m.Add<Layout::DebuggableGroupGUI>("OrvoGames::OrvoConsole::Layout::DebuggableGroupGUI");
    // The declaration arrives through one of the layout headers above, none of which is named
    // after this type.
    m.Add<Layout::DebuggableItemBaseGUI>("OrvoGames::OrvoConsole::Layout::DebuggableItemBaseGUI");
    m.Add<Layout::DebuggableActionGUI>("OrvoGames::OrvoConsole::Layout::DebuggableActionGUI");
    m.Add<Layout::DebuggableBoolGUI>("OrvoGames::OrvoConsole::Layout::DebuggableBoolGUI");
    m.Add<Layout::DebuggableColorGUI>("OrvoGames::OrvoConsole::Layout::DebuggableColorGUI");
    m.Add<Layout::DebuggableFloatGUI>("OrvoGames::OrvoConsole::Layout::DebuggableFloatGUI");
    m.Add<Layout::DebuggableIntGUI>("OrvoGames::OrvoConsole::Layout::DebuggableIntGUI");
    m.Add<Layout::DebuggableJoystickGUI>("OrvoGames::OrvoConsole::Layout::DebuggableJoystickGUI");
    m.Add<Layout::DebuggableStringGUI>("OrvoGames::OrvoConsole::Layout::DebuggableStringGUI");
    m.Add<Layout::DebuggableVector2GUI>("OrvoGames::OrvoConsole::Layout::DebuggableVector2GUI");
    m.Add<Layout::DebuggableVector3GUI>("OrvoGames::OrvoConsole::Layout::DebuggableVector3GUI");
    m.Add<Layout::DebuggableZoomSliderGUI>(
        "OrvoGames::OrvoConsole::Layout::DebuggableZoomSliderGUI");
    m.Add<Layout::PointerReleaseNotifier>("OrvoGames::OrvoConsole::Layout::PointerReleaseNotifier");
    m.Add<Layout::ValueSlider>("OrvoGames::OrvoConsole::Layout::ValueSlider");
    m.Add<Layout::ButtonLongPress>("OrvoGames::OrvoConsole::Layout::ButtonLongPress");
    // Definition order is the live debug panel's order: camera, general items, picker.
    m.Add<Creatives::CreativeCamera>("OrvoGames::OrvoConsole::Creatives::CreativeCamera");
    // BootStrap also adds this class's Init as a start-up hook, so the class is used both by name
    // and by direct call.
    m.Add<Creatives::CreativeDefaultDebugs>(
        "OrvoGames::OrvoConsole::Creatives::CreativeDefaultDebugs");
    m.Add<Creatives::CreativeObjectPicker>(
        "OrvoGames::OrvoConsole::Creatives::CreativeObjectPicker");
}

}  // namespace OrvoGames::OrvoConsole
