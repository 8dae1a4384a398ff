#pragma once
// DebuggableVector2GUI: a row with two decimal text fields (x, y) for a 2D vector member.

#include "console/layout/DebuggableVectorGUI.h"
#include "engine/math/Vector2.h"

namespace OrvoGames::OrvoConsole::Layout {

// The macro takes one argument per comma: the base goes in by this name.
using DebuggableVector2Base = DebuggableVectorGUI<engine::Vector2, 2>;

class DebuggableVector2GUI : public DebuggableVector2Base {
    ENGINE_TYPE(DebuggableVector2GUI, DebuggableVector2Base)
};

}  // namespace OrvoGames::OrvoConsole::Layout
