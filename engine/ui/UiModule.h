#pragma once
// The UI module: every reflected UI type under "engine.ui" (so scenes and prefabs can build UI by
// type name) and the asset loaders for "*.sprite.json" and ".ttf". Safe to call more than once.

namespace engine {

void RegisterUiModule();

}  // namespace engine
