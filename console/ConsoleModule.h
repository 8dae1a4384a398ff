#pragma once
// Registers the console package's reflected types in the code module "OrvoGames.OrvoConsole" (the
// engine's UI, render and physics modules with them, since the console asset uses their types).
// The performance overlay adds its own types to the same module from its own registration call.

namespace OrvoGames::OrvoConsole {

void RegisterConsoleModule();

}  // namespace OrvoGames::OrvoConsole
