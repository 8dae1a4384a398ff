#pragma once
// IModifiableState: a module of the overlay with display states. A silent update changes the state
// without remembering the one it replaces.

#include "console/performance/PerformanceEnums.h"

namespace OrvoGames::OrvoConsole::Performance {

class IModifiableState {
public:
    virtual ~IModifiableState() = default;
    virtual void SetState(ModuleState newState, bool silentUpdate) = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
