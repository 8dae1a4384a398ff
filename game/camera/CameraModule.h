#pragma once
// The camera folder's reflected types (CameraTargetSetter, CMOrbitalIdle, WallChecker), added to
// the game's module "Crewfall" so that scenes find them by name. Call at start-up, before loading
// content (safe to call again).

void RegisterCameraModule();
