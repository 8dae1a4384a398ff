#pragma once
// The engine core's code module: its reflected types and its asset loaders (*.asset.json,
// *.prefab.json). Registered by every Engine on construction; safe to call again.

namespace engine {

void RegisterCoreModule();

}  // namespace engine
