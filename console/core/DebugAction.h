#pragma once
// DebugAction: the marker type of a published method (a parameterless callback). Records of
// published methods carry it as their value type, which picks the action button widget.

#include "engine/reflect/TypeOf.h"

namespace OrvoGames::OrvoConsole::Core {

struct DebugAction {
    ENGINE_STRUCT(DebugAction)
};

}  // namespace OrvoGames::OrvoConsole::Core
