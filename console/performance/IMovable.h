#pragma once
// IMovable: a module of the overlay that can be placed in a screen corner.

#include "console/performance/PerformanceEnums.h"

namespace OrvoGames::OrvoConsole::Performance {

class IMovable {
public:
    virtual ~IMovable() = default;
    virtual void SetPosition(ModulePosition newModulePosition) = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
