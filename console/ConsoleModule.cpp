#include "console/ConsoleModule.h"

#include "console/OrvoConsoleModule.h"
#include "console/PerformanceModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"

namespace OrvoGames::OrvoConsole {

void RegisterConsoleModule() {
    engine::RegisterRenderModule();
    engine::RegisterUiModule();
    engine::RegisterPhysicsModule();
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("OrvoGames.OrvoConsole");
    m.Add<OrvoConsoleModule>("OrvoGames::OrvoConsole::OrvoConsoleModule");
    m.Add<PerformanceModule>("OrvoGames::OrvoConsole::PerformanceModule");
}

}  // namespace OrvoGames::OrvoConsole
