#pragma once
// The animation layer's code module: the tween component and its enumerations, so that scenes and
// prefabs can name them. Call once at start-up (the application, or a test); safe to call again.

namespace engine {

void RegisterAnimModule();

}  // namespace engine
