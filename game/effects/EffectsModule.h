#pragma once
// Registers the death and end-of-level effects' components in the game's code module.

void RegisterEffectsModule();
