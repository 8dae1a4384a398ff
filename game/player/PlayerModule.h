#pragma once
// The player folder's reflected types (PlayerController, Ventilation), added to the game's module
// "Crewfall" so that scenes find them by name. Call at start-up, before loading content (safe to
// call again).

void RegisterPlayerModule();
