#pragma once
// DebuggableVector3GUI: a row with three decimal text fields (x, y, z) for a 3D vector member.

#include "console/layout/DebuggableVectorGUI.h"
#include "engine/math/Vector3.h"

namespace OrvoGames::OrvoConsole::Layout {

// The macro takes one argument per comma: the base goes in by this name.
using DebuggableVector3Base = DebuggableVectorGUI<engine::Vector3, 3>;

class DebuggableVector3GUI : public DebuggableVector3Base {
    ENGINE_TYPE(DebuggableVector3GUI, DebuggableVector3Base)
};

}  // namespace OrvoGames::OrvoConsole::Layout
