#pragma once
// The victims folder's reflected types (Victim, behaviours, FieldOfView, stations, progress bar),
// added to the game's module "Crewfall" so that scenes find them by name. Call at start-up, before
// loading content (safe to call again).

void RegisterVictimsModule();
