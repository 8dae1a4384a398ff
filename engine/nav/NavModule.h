#pragma once
// The navigation layer's code module: its component types and enumerations, so that scenes and
// prefabs can name them. Call once at start-up (the application, or a test); safe to call again.

namespace engine {

void RegisterNavModule();

}  // namespace engine
