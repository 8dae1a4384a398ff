/*
 * Adds the folder's component types to the shared game module, each under the exact name that
 * scenes look up.
 */
#include "game/camera/CameraModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/camera/CMOrbitalIdle.h"
#include "game/camera/CameraTargetSetter.h"
#include "game/camera/WallChecker.h"

void RegisterCameraModule() {
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("Crewfall", "1.0.0");
    m.Add<CameraTargetSetter>("CameraTargetSetter");
    m.Add<CMOrbitalIdle>("CMOrbitalIdle");
    m.Add<WallChecker>("WallChecker");
}
