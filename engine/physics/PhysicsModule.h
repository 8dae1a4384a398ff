#pragma once
// The physics layer's code module: its component types, so that scenes and prefabs can name them.
// Call once at start-up before loading content (the physics world also calls it); safe to repeat.

namespace engine {

void RegisterPhysicsModule();

}  // namespace engine
