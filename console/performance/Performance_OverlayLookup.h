#pragma once
// How the overlay's parts find each other: the manager is the first PerformanceManager on the root
// of the part's object hierarchy or below it (inactive objects included, since a module may start
// switched off).

namespace engine {
class Component;
}

namespace OrvoGames::OrvoConsole::Performance {

class PerformanceManager;

PerformanceManager* FindOverlayManager(const engine::Component& part);

}  // namespace OrvoGames::OrvoConsole::Performance
