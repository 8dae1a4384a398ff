#pragma once
// The game's code module, "Crewfall": the game-flow folder adds its reflected types (the Datakeys
// and EventsKeys enumerations) here. Each game folder adds its own types to the same module with a
// function like this one; call them all at start-up, before loading content (safe to call again).

void RegisterGameFlowModule();
