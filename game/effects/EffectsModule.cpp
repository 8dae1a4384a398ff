/*
 * Adds the folder's behaviours to the registry's "Crewfall" module, each under a name string equal
 * to its class name.
 */
#include "game/effects/EffectsModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/effects/Cage.h"
#include "game/effects/Coin.h"
#include "game/effects/Confettis.h"
#include "game/effects/VictimSlicer.h"

void RegisterEffectsModule() {
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("Crewfall", "1.0.0");
    m.Add<Cage>("Cage");
    m.Add<Confettis>("Confettis");
    m.Add<Coin>("Coin");
    m.Add<VictimSlicer>("VictimSlicer");
}
