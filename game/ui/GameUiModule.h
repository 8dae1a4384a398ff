#pragma once
// The game's HUD folder's reflected types (pools, kill panel, HUD), added to the game's module
// "Crewfall" so that scenes find them by name. Call at start-up, before loading content (safe to
// call again).

void RegisterGameUiModule();
