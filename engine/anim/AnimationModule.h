#pragma once
// The animation layer's model and animator types, and the loaders of their files: glTF models
// (".gltf", ".glb") and animator controllers (".controller.json"). Call once at start-up (the
// application, or a test), next to RegisterAnimModule for the tweens; safe to call again.

namespace engine {

void RegisterAnimationModule();

}  // namespace engine
