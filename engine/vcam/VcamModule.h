#pragma once
// The virtual-camera code module: VirtualCamera, CameraBrain and their enumerations and structs,
// so that scenes and prefabs can name them. Safe to call more than once.

namespace engine {

void RegisterVcamModule();

}  // namespace engine
