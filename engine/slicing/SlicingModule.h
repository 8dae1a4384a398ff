#pragma once

namespace engine {

/// Registers the slicing kit's components ("engine.slicing").
void RegisterSlicingModule();

}  // namespace engine
