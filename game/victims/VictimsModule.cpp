/*
 * Registers the victim types in one module of the type registry, each under a fixed name.
 */
#include "game/victims/VictimsModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/victims/ComputerTask.h"
#include "game/victims/DoTasksBehaviour.h"
#include "game/victims/FieldOfView.h"
#include "game/victims/LevelTask.h"
#include "game/victims/RotateOnSelfBehaviour.h"
#include "game/victims/TaskProgressionSlider.h"
#include "game/victims/Victim.h"
#include "game/victims/VictimBehaviour.h"

void RegisterVictimsModule() {
    // Held by reference so that the types land in the registry's own module, not in a copy.
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("Crewfall", "1.0.0");
    // Content refers to a type by this string, so renaming one breaks scenes that use it.
    m.Add<Victim>("Victim");
    m.Add<VictimBehaviour>("VictimBehaviour");
    m.Add<RotateOnSelfBehaviour>("RotateOnSelfBehaviour");
    m.Add<DoTasksBehaviour>("DoTasksBehaviour");
    m.Add<FieldOfView>("FieldOfView");
    m.Add<LevelTask>("LevelTask");
    m.Add<ComputerTask>("ComputerTask");
    m.Add<TaskProgressionSlider>("TaskProgressionSlider");
}
