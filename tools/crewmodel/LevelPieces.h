#pragma once
// LevelPieces: the simple building blocks of levels, one top-level node each, all in glTF's frame
// (right-handed, +y up, metres), standing on y = 0 at the origin:
//   FloorTile        2 x 2 m, top face at y = 0;
//   Wall             2 m wide, 2.5 m high, 0.2 m thick, centred on x and z;
//   ComputerStation  a desk with a monitor facing +z; slot 0 the casing, slot 1 the screen;
//   Vent             a floor grate frame 1 x 1 m with a child node "VentDoor", hinged on the
//   frame's
//                    -z edge, that opens by turning about its local x axis (negative angles lift).

#include <string>
#include <vector>

#include "tools/crewmodel/GltfBuilder.h"

namespace crewfall::tools {

class LevelPieces {
public:
    static const std::vector<std::string>& PieceNames();
    static void Build(GltfBuilder& out);
};

}  // namespace crewfall::tools
