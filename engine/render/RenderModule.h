#pragma once
// The render module: its reflected types (cameras, lights, renderers, particle systems, materials,
// textures, shaders) under "engine.render", and the asset loaders for "*.material.json", ".png"
// and shaders (content/shaders/<Name>.vert with its <Name>.frag). Safe to call more than once.

namespace engine {

void RegisterRenderModule();

}  // namespace engine
