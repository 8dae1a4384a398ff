/*
 * Exposes the module's title as a field and its pin through accessors, since the backing flag is
 * private.
 */
#include "console/OrvoConsoleModule.h"

namespace OrvoGames::OrvoConsole {

void OrvoConsoleModule::Reflect(engine::TypeBuilder<OrvoConsoleModule>& t) {
    t.Field("moduleName", &OrvoConsoleModule::moduleName);
    t.Property("KeepInGame", &OrvoConsoleModule::KeepInGame, &OrvoConsoleModule::SetKeepInGame);
}

}  // namespace OrvoGames::OrvoConsole
