#pragma once
// The performance overlay's reflected types and enumerations, added to the console package's code
// module "OrvoGames.OrvoConsole". Safe to call more than once.

namespace OrvoGames::OrvoConsole::Performance {

void RegisterPerformanceOverlayModule();

}  // namespace OrvoGames::OrvoConsole::Performance
