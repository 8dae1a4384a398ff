/*
 * Registers the HUD's reflected types under their scene names in one module.
 */
#include "game/ui/GameUiModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ui/KillPanel.h"
#include "game/ui/Pool.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPool.h"
#include "game/ui/VibrationButton.h"

void RegisterGameUiModule() {
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("Crewfall", "1.0.0");
    m.Add<Pool>("Pool");
    m.Add<UIPool>("UIPool");
    // KillPanel's base class is a reflected type of its own, registered under its qualified name
    // just before the class deriving from it.
    m.Add<OrvoGames::Internal::Utilities::Singleton<KillPanel>>(
        "OrvoGames::Internal::Utilities::Singleton<KillPanel>");
    m.Add<KillPanel>("KillPanel");
    m.Add<UIManager>("UIManager");
    m.Add<VibrationButton>("VibrationButton");
}
