/*
 * Puts both behaviour types into the module registered as Crewfall 1.0.0, each under its own class
 * name.
 */
#include "game/player/PlayerModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/player/PlayerController.h"
#include "game/player/Ventilation.h"

void RegisterPlayerModule() {
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("Crewfall", "1.0.0");
    m.Add<PlayerController>("PlayerController");
    m.Add<Ventilation>("Ventilation");
}
